# Run by CPack between staging the files and making the Debian package:
# Debian keeps the launchers of games in /usr/games, so they move there from
# /usr/bin (the symlinks point to ../lib/<program>/<program> from either).
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${stage}/games")
foreach(program wanderer mapsmith)
  if(IS_SYMLINK "${stage}/bin/${program}")
    file(RENAME "${stage}/bin/${program}" "${stage}/games/${program}")
  endif()
endforeach()
file(GLOB left "${stage}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${stage}/bin")
endif()

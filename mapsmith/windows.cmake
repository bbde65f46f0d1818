# Checks the editor's rule for its windows: a window's folder includes the
# model, the shared code, the actions every window takes and itself, never
# another window's folder nor the editor (only Editor, at the top of the
# room, knows them all). Run by the build before the windows are compiled.
#   cmake -DWINDOWS_DIR=<mapsmith/windows> -DSTAMP=<file> -P windows.cmake
cmake_minimum_required(VERSION 3.21)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${WINDOWS_DIR} ${WINDOWS_DIR}/*)
set(windows "")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${WINDOWS_DIR}/${folder} AND NOT folder STREQUAL "actions")
    list(APPEND windows ${folder})
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/includerule.cmake)
set(wrong "")
foreach(folder IN LISTS windows)
  file(GLOB sources ${WINDOWS_DIR}/${folder}/*.h ${WINDOWS_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    quoted_includes(${source} includes)
    foreach(included IN LISTS includes)
      string(REGEX REPLACE "/.*" "" top "${included}")
      if((NOT top STREQUAL folder AND top IN_LIST windows) OR included MATCHES "^(editor|module1)\\.h$")
        file(RELATIVE_PATH shown ${WINDOWS_DIR} ${source})
        list(APPEND wrong "  ${shown}: #include \"${included}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
finish_include_check("A window includes another window or the editor" "${wrong}" ${STAMP})

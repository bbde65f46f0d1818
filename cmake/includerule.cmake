# Shared by the scripts that check which folders a program's folders may
# include (wanderer/layers.cmake, mapsmith/windows.cmake).

# The quoted includes of a source file, each as written between the quotes.
function(quoted_includes source out)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    list(APPEND found "${included}")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Ends the script with the wrong includes, one a line under the title, or
# marks the check passed by touching the stamp file.
function(finish_include_check title wrong stamp)
  if(wrong)
    list(JOIN wrong "\n" report)
    message(FATAL_ERROR "${title}:\n${report}")
  endif()
  file(TOUCH ${stamp})
endfunction()

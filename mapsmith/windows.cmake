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

set(wrong "")
foreach(folder IN LISTS windows)
  file(GLOB sources ${WINDOWS_DIR}/${folder}/*.h ${WINDOWS_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX REPLACE "/.*" "" top "${included}")
      if((NOT top STREQUAL folder AND top IN_LIST windows) OR included MATCHES "^(editor|module1)\\.h$")
        file(RELATIVE_PATH shown ${WINDOWS_DIR} ${source})
        list(APPEND wrong "  ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n" report)
  message(FATAL_ERROR "A window includes another window or the editor:\n${report}")
endif()
file(TOUCH ${STAMP})

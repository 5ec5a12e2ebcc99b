# The include check of the floors, run by the build before it compiles
# anything (cmake -P):
#   cmake -DTABLE=<floors.txt> -DSOURCE=<src> -DSTAMP=<file> -P check_includes.cmake
# TABLE holds one line per floor: "floor|folder folder...|floor floor...",
# the floors it may use being every floor below it.  A file of a floor's
# folders may include headers of its own floor's folders and of the floors
# it may use; any other #include "folder/..." fails the build, naming the
# file, the header and the floors.  Files directly in SOURCE (the host
# entry) may include anything.
cmake_minimum_required(VERSION 3.20)
file(STRINGS "${TABLE}" lines)
set(floors "")
foreach(line ${lines})
  string(REPLACE "|" ";" parts "${line}")
  list(GET parts 0 floor)
  list(GET parts 1 folders)
  list(GET parts 2 uses)
  separate_arguments(folders)
  separate_arguments(uses)
  list(APPEND floors ${floor})
  set(folders_of_${floor} ${folders})
  set(uses_of_${floor} ${uses})
  foreach(folder ${folders})
    set(floor_of_${folder} ${floor})
  endforeach()
endforeach()

set(failures "")
foreach(floor ${floors})
  set(allowed ${floor} ${uses_of_${floor}})
  foreach(folder ${folders_of_${floor}})
    file(GLOB files "${SOURCE}/${folder}/*.cpp" "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.inc")
    foreach(file ${files})
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"/]+\"")
      foreach(include ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)/[^\"/]+\".*" "\\1" included_folder "${include}")
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${include}")
        set(to "${floor_of_${included_folder}}")
        file(RELATIVE_PATH name "${SOURCE}" "${file}")
        if(to STREQUAL "")
          string(APPEND failures "  src/${name} includes ${header}, which is in no floor\n")
          continue()
        endif()
        list(FIND allowed ${to} found)
        if(found EQUAL -1)
          list(JOIN uses_of_${floor} ", " below)
          if(below STREQUAL "")
            set(below "none")
          endif()
          string(APPEND failures
            "  src/${name} includes ${header}: floor ${floor} may use only itself and the floors below it (${below}); ${header} is in floor ${to}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "An include runs up a floor (see the table of floors in CMakeLists.txt):\n${failures}")
endif()
file(WRITE "${STAMP}" "checked\n")

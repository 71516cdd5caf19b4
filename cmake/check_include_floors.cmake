# The runtime's folders stand on floors, lowest first. A folder may include
# its own headers and those of folders on floors below it, never above:
# control comes down from program/, the top floor, and data stays in its
# folder. Only entry/ may include program/. Run with
#   cmake -DRUNTIME_DIR=<runtime> -P check_include_floors.cmake
# which fails, naming each offending line, when an include reaches up.
set(FLOORS platform values path files input sound frame gfx2d gfx3d net program entry)

if(NOT RUNTIME_DIR)
  message(FATAL_ERROR "RUNTIME_DIR is not set")
endif()

set(violations "")
foreach(folder IN LISTS FLOORS)
  list(FIND FLOORS ${folder} floor)
  file(GLOB_RECURSE sources "${RUNTIME_DIR}/${folder}/*.cpp" "${RUNTIME_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z0-9_]+)/.*" "\\1" target "${line}")
      list(FIND FLOORS ${target} targetFloor)
      file(RELATIVE_PATH shown "${RUNTIME_DIR}" "${source}")
      if(targetFloor EQUAL -1)
        list(APPEND violations "${shown}: ${line} (a folder without a floor)")
      elseif(targetFloor GREATER floor)
        list(APPEND violations "${shown}: ${line} (${target}/ stands above ${folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every folder of the runtime has its floor, so a new one cannot slip past.
file(GLOB children LIST_DIRECTORIES true RELATIVE "${RUNTIME_DIR}" "${RUNTIME_DIR}/*")
foreach(child IN LISTS children)
  if(IS_DIRECTORY "${RUNTIME_DIR}/${child}" AND NOT child STREQUAL "include")
    list(FIND FLOORS ${child} known)
    if(known EQUAL -1)
      list(APPEND violations "${child}/: a folder without a floor")
    endif()
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " shown)
  message(FATAL_ERROR "Includes that reach up a floor:\n  ${shown}")
endif()

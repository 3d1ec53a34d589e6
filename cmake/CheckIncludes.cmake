# Run as a test: cmake -DSOURCE_DIR=<repo> -P CheckIncludes.cmake
# Every project include in src/ names its folder ("drills/Selection.h"). A bare
# or relative name would be found beside the including file and so go around
# the layer include trees (see Layers.cmake).
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(bad "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/[A-Za-z0-9_]+\\.h\"")
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
      string(APPEND bad "\n  ${rel}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes that do not name their folder:${bad}")
endif()

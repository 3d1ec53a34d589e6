# Layers the build enforces.
#
# Every folder of src/ holds up to two layers: plain C++ (the core) and Qt
# windows. Each layer is its own static library, and each library publishes its
# headers through an include tree of its own (build/layers/<library>/<folder>/),
# made of links to the headers in src/. src/ itself is on no include path, so a
# file sees exactly the headers of its own layer and of the layers it USES
# (and, transitively, theirs). Including a header of a layer above fails to
# compile. Every header in src/ must belong to exactly one layer; configuring
# stops otherwise.
#
#   quillory_layer(<library> FOLDER <folder> [QT]
#                  SOURCES <stem>...   # <stem>.cpp, with <stem>.h when it exists
#                  HEADERS <stem>...   # headers without a source of their own
#                  USES <library>...)

set(QUILLORY_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY QUILLORY_LAYERS "")
set_property(GLOBAL PROPERTY QUILLORY_CORE_LAYERS "")

function(quillory_layer name)
  cmake_parse_arguments(L "QT" "FOLDER" "SOURCES;HEADERS;USES" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${L_FOLDER})
  set(tree ${QUILLORY_LAYER_ROOT}/${name})
  set(files)
  set(headers ${L_HEADERS})
  foreach(stem IN LISTS L_SOURCES)
    list(APPEND files ${dir}/${stem}.cpp)
    if(EXISTS ${dir}/${stem}.h)
      list(APPEND headers ${stem})
    endif()
  endforeach()

  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree}/${L_FOLDER})
  foreach(stem IN LISTS headers)
    set(header ${dir}/${stem}.h)
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "Layer ${name}: no header src/${L_FOLDER}/${stem}.h")
    endif()
    get_property(owner GLOBAL PROPERTY QUILLORY_HEADER_OWNER_${L_FOLDER}_${stem})
    if(owner)
      message(FATAL_ERROR "src/${L_FOLDER}/${stem}.h belongs to both ${owner} and ${name}")
    endif()
    set_property(GLOBAL PROPERTY QUILLORY_HEADER_OWNER_${L_FOLDER}_${stem} ${name})
    file(CREATE_LINK ${header} ${tree}/${L_FOLDER}/${stem}.h SYMBOLIC)
    list(APPEND files ${header})
  endforeach()

  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${tree})
  target_link_libraries(${name} PUBLIC ${L_USES})
  if(NOT L_QT)
    set_property(GLOBAL APPEND PROPERTY QUILLORY_CORE_LAYERS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUILLORY_LAYERS ${name})
endfunction()

# Stops configuring when a header in src/ belongs to no layer: it would be
# unreachable, or reachable only by a path that goes around the layers.
function(quillory_check_layers)
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.h)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "^([^/]+)/(.+)\\.h$" "\\1_\\2" key ${header})
    get_property(owner GLOBAL PROPERTY QUILLORY_HEADER_OWNER_${key})
    if(NOT owner)
      message(FATAL_ERROR "src/${header} belongs to no layer: add it to a quillory_layer() in CMakeLists.txt")
    endif()
  endforeach()
endfunction()

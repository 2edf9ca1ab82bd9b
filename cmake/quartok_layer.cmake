# quartok_layer(NAME [PROGRAM] FOLDERS folder... [LINKS layer...]
#               [SYSTEM_HEADERS pattern...] [EDITIONS edition...] SOURCES file...)
#
# Declares one layer: a library (or, with PROGRAM, an executable) of its
# folders' sources, over the layers it LINKS. Its include root
# (build/layers/NAME/) links to its own folders only, and a layer sees the
# roots of those it links, so an #include that reaches up or sideways does
# not compile. SYSTEM_HEADERS are the headers beyond the C++ standard
# library its code may include, as shell patterns (`sys/*`); a layer without
# them talks to no system. EDITIONS (terminal, windows, web; all three when
# left out) are the builds that make it.
#
# Each declaration is also a row of the layer table, one line of
#   name|kind|folders|links|system headers|editions|sources
# written to QUARTOK_LAYER_TABLE: scripts/check-layers.sh reads it (through
# cmake/layer_table.cmake, without configuring a build) and holds the code,
# the CMake files and the guide's table to it.
#
# In script mode (cmake -P) the function only writes the row.

if(NOT QUARTOK_LAYER_TABLE)
  set(QUARTOK_LAYER_TABLE ${CMAKE_BINARY_DIR}/layers/table.txt)
endif()
file(WRITE ${QUARTOK_LAYER_TABLE} "")

if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(EMSCRIPTEN)
    set(QUARTOK_EDITION web)
  elseif(WIN32)
    set(QUARTOK_EDITION windows)
  else()
    set(QUARTOK_EDITION terminal)
  endif()
endif()

function(quartok_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "PROGRAM" "" "FOLDERS;LINKS;SYSTEM_HEADERS;EDITIONS;SOURCES")
  if(layer_UNPARSED_ARGUMENTS OR NOT layer_FOLDERS OR NOT layer_SOURCES)
    message(FATAL_ERROR "quartok_layer(${name}): give FOLDERS and SOURCES (and only the arguments it knows)")
  endif()
  if(NOT layer_EDITIONS)
    set(layer_EDITIONS terminal windows web)
  endif()
  set(kind library)
  if(layer_PROGRAM)
    set(kind program)
  endif()
  set(row "${name}|${kind}")
  foreach(cell FOLDERS LINKS SYSTEM_HEADERS EDITIONS SOURCES)
    list(JOIN layer_${cell} " " words)
    string(APPEND row "|${words}")
  endforeach()
  file(APPEND ${QUARTOK_LAYER_TABLE} "${row}\n")

  if(CMAKE_SCRIPT_MODE_FILE OR NOT QUARTOK_EDITION IN_LIST layer_EDITIONS)
    return()
  endif()
  set(sources ${layer_SOURCES})
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
  if(layer_PROGRAM)
    add_executable(${name} ${sources})
    set(visibility PRIVATE)
  else()
    add_library(${name} STATIC ${sources})
    set(visibility PUBLIC)
    set_property(GLOBAL APPEND PROPERTY QUARTOK_LIBRARIES ${name})
  endif()
  quartok_include_folders(${name} ${visibility} ${layer_FOLDERS})
  if(layer_LINKS)
    target_link_libraries(${name} ${visibility} ${layer_LINKS})
  endif()
endfunction()

# Gives the target an include root that links to these folders only.
function(quartok_include_folders target visibility)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# For each library of this build, a program that links every object of it
# (the whole archive) with nothing but the layers it declares: a test
# builds each one, and fails on a symbol the library uses but neither it nor
# the layers below define (a global defined in a layer above, say).
function(quartok_library_link_tests)
  set(main ${CMAKE_BINARY_DIR}/links-alone/main.cpp)
  file(WRITE ${main} "int main() { return 0; }\n")
  get_property(libraries GLOBAL PROPERTY QUARTOK_LIBRARIES)
  foreach(library ${libraries})
    add_executable(${library}_links_alone EXCLUDE_FROM_ALL ${main})
    target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    add_test(NAME LibraryLinksAlone.${library}
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${library}_links_alone)
    # One build at a time in the build folder.
    set_tests_properties(LibraryLinksAlone.${library} PROPERTIES LABELS unit RESOURCE_LOCK build_folder)
  endforeach()
endfunction()

# Helpers for the explicit source lists: a static library from a list of files, and a
# configure-time check that no source file of a folder is left out of every target.

# A static library of the tree, built from exactly the files given.
function(palvento_library name)
  add_library(${name} STATIC ${ARGN})
endfunction()

# Stops the configuration when a .cpp or .c file directly inside `folder` (relative to the
# calling CMakeLists.txt) belongs to no target defined in that directory: a new file must be
# added to its library's list, not compiled by accident or silently forgotten.
function(palvento_check_listed folder)
  get_directory_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} BUILDSYSTEM_TARGETS)
  set(listed "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(s ${sources})
      if(s MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(abs "${s}" ABSOLUTE BASE_DIR "${dir}")
      list(APPEND listed "${abs}")
    endforeach()
  endforeach()
  file(GLOB present LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  foreach(f ${present})
    get_filename_component(f "${f}" ABSOLUTE)
    if(NOT f IN_LIST listed)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      message(FATAL_ERROR "${rel} belongs to no target: add it to its library's (or program's) "
                          "source list in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()

# Builds the consumer program one way and runs it (cmake -P, from the consumer tests):
#   MODE=find_package    against the installed package in PREFIX
#   MODE=pkg_config      with the compiler and the flags of PREFIX's vorm_model.pc
#   MODE=add_subdirectory  embedding the tree at TREE, with GoogleTest and the test tools hidden
#   MODE=fresh_install  the tree at TREE configured, built and installed as on a machine without
#                       GoogleTest, then the guide's programs (docs/using.md) and the viewer
#                       example built against that install, with CMake and with pkg-config
# SOURCE is the consumer's folder, WORK a scratch folder, GENERATOR and CXX the build's own,
# FLAGS extra compile and link flags, SANITIZE the tree's sanitizer switch (sanitized runs) and
# LAUNCHER the build's compiler launcher (ccache), if any.
cmake_minimum_required(VERSION 3.22)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

if(MODE STREQUAL "find_package")
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
      -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK}/build)
  set(program ${WORK}/build/consumer)
elseif(MODE STREQUAL "pkg_config")
  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND pkg-config --cflags --libs vorm_model OUTPUT_VARIABLE flags
                  RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know vorm_model under ${PREFIX}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${FLAGS} ${flags}")
  set(program ${WORK}/consumer)
  run(${CXX} -std=c++20 ${SOURCE}/consumer.cpp -o ${program} ${flags})
elseif(MODE STREQUAL "add_subdirectory")
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
      -DPALVENTO_SOURCE_DIR=${TREE} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
      -DPALVENTO_SANITIZE=${SANITIZE} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK}/build)
  set(program ${WORK}/build/consumer)
elseif(MODE STREQUAL "fresh_install")
  include(${CMAKE_CURRENT_LIST_DIR}/fresh_install.cmake)
  return()
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()

set(ENV{SDL_VIDEODRIVER} offscreen)
run(${program} ${WORK})

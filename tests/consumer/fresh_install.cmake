# The install as docs/using.md tells it, on a machine set up without GoogleTest: the tree is
# configured at the top level with the tests off and GoogleTest hidden, built whole (library,
# tools, showcase, examples) and installed; then every program of the guide and the viewer
# example (from the installed documentation) are built against that prefix, with CMake and with
# pkg-config, GoogleTest still hidden. Included by run_consumer.cmake (MODE=fresh_install).

set(tree ${WORK}/tree)
set(prefix ${WORK}/prefix)
set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} -S ${TREE} -B ${tree} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DPALVENTO_SANITIZE=${SANITIZE} ${launcher})
run(${CMAKE_COMMAND} --build ${tree})
run(${CMAKE_COMMAND} --install ${tree} --prefix ${prefix})

# What the install holds, and what it must not.
set(doc ${prefix}/share/doc/palvento)
foreach(f bin/vorm bin/make_showcase_data include/palvento/Palvento.h include/palvento/VORM_Model.h
          include/palvento/capture/capture.h ${LIBDIR}/libvorm_capture.a ${LIBDIR}/pkgconfig/vorm_capture.pc
          share/doc/palvento/README.md share/doc/palvento/LICENSE share/doc/palvento/docs/using.md
          share/doc/palvento/docs/vorm-format.md share/doc/palvento/examples/model_viewer.cpp
          share/doc/palvento/examples/model_viewer/viewer.cpp)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/bin/textmask)
  message(FATAL_ERROR "a test helper (textmask) is installed")
endif()
file(READ ${prefix}/${LIBDIR}/pkgconfig/palvento.pc pc)
if(pc MATCHES "-std=")
  message(FATAL_ERROR "palvento.pc forces a language standard: ${pc}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
foreach(f ${installed})
  if(f MATCHES "gtest|gmock|GTest")
    message(FATAL_ERROR "the install holds ${f}")
  endif()
endforeach()

# Every C++ program of the guide, as the reader copies it. (The blocks are cut out by position:
# a CMake list would split the code at its semicolons.)
file(READ ${doc}/docs/using.md guide)
set(src ${WORK}/src)
file(MAKE_DIRECTORY ${src})
set(programs "")
set(n 0)
set(open_fence "```cpp\n")
string(LENGTH "${open_fence}" fence_length)
while(TRUE)
  string(FIND "${guide}" "${open_fence}" begin)
  if(begin EQUAL -1)
    break()
  endif()
  math(EXPR begin "${begin} + ${fence_length}")
  string(SUBSTRING "${guide}" ${begin} -1 guide)
  string(FIND "${guide}" "```" end)
  string(SUBSTRING "${guide}" 0 ${end} code)
  string(SUBSTRING "${guide}" ${end} -1 guide)
  if(NOT code MATCHES "int main")
    continue()  # a fragment, not a program
  endif()
  math(EXPR n "${n} + 1")
  file(WRITE ${src}/guide_${n}.cpp "${code}")
  list(APPEND programs guide_${n})
endwhile()
if(n EQUAL 0)
  message(FATAL_ERROR "no complete C++ program in ${doc}/docs/using.md")
endif()

# With CMake: the guide's programs and the viewer example.
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.22)
project(GuidePrograms LANGUAGES CXX)
find_package(Palvento 1.0 REQUIRED)
foreach(p ${programs})
  add_executable(\${p} \${p}.cpp)
  target_link_libraries(\${p} PRIVATE Palvento::VORM_Model)
endforeach()
add_executable(model_viewer ${doc}/examples/model_viewer.cpp ${doc}/examples/model_viewer/viewer.cpp)
target_include_directories(model_viewer PRIVATE ${doc}/examples)
target_link_libraries(model_viewer PRIVATE Palvento::VORM_Model Palvento::Capture)
")
run(${CMAKE_COMMAND} -S ${src} -B ${WORK}/guide-build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/guide-build)

# With pkg-config, as the guide's command line says.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs vorm_capture OUTPUT_VARIABLE flags RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know vorm_capture under ${prefix}")
endif()
separate_arguments(flags UNIX_COMMAND "${FLAGS} ${flags}")
foreach(p ${programs})
  run(${CXX} -std=c++20 ${src}/${p}.cpp -o ${WORK}/${p} ${flags})
endforeach()
run(${CXX} -std=c++20 -I${doc}/examples ${doc}/examples/model_viewer.cpp ${doc}/examples/model_viewer/viewer.cpp
    -o ${WORK}/model_viewer ${flags})

# The installed viewer and tool say what is missing, in one line.
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND ${prefix}/bin/vorm view ${WORK}/none.vorm RESULT_VARIABLE rc ERROR_VARIABLE said)
if(NOT rc EQUAL 1 OR NOT said MATCHES "^vorm view: [^\n]*none.vorm: no such file[^\n]*\n$")
  message(FATAL_ERROR "vorm view of a missing model: exit ${rc}, said: ${said}")
endif()
execute_process(COMMAND ${WORK}/guide-build/model_viewer ${WORK}/none.vorm --frames 2 RESULT_VARIABLE rc ERROR_VARIABLE said)
if(NOT rc EQUAL 0 OR NOT said MATCHES "^model_viewer: [^\n]*none.vorm: no such file[^\n]*\n$")
  message(FATAL_ERROR "the viewer example with a missing model: exit ${rc}, said: ${said}")
endif()
# The guide's programs, started where no model is (and with no display to open), say so first.
file(MAKE_DIRECTORY ${WORK}/empty)
set(ENV{SDL_VIDEODRIVER} no-such-driver)
foreach(p ${programs})
  execute_process(COMMAND ${WORK}/guide-build/${p} WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT said MATCHES "^[a-z_]+: [^\n]*: no such file")
    message(FATAL_ERROR "${p} started without its model said: ${said}")
  endif()
endforeach()

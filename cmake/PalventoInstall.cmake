# Install rules: libraries, headers, the CMake package (find_package(Palvento) gives
# Palvento::Palvento and Palvento::VORM_Model) and the pkg-config files palvento.pc and
# vorm_model.pc. Headers go to include/palvento/, one folder per library, as the tree includes
# them (<palvento/core/fatal.h>, <palvento/model/loader.h>); the include path is include/.
include(CMakePackageConfigHelpers)

set(PALVENTO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Palvento)

# On the portable GL layer, the layer and GLU's tessellator are installed with the libraries.
set(PALVENTO_INSTALLED_GL "")
set(PALVENTO_PC_GL_REQUIRES "gl glu")
set(PALVENTO_PC_GL_LIBS "")
if(PALVENTO_GL STREQUAL "es")
  set(PALVENTO_INSTALLED_GL palvento_portable_gl palvento_glu)
  set(PALVENTO_PC_GL_REQUIRES "")
  set(PALVENTO_PC_GL_LIBS " -lpalvento_portable_gl -lpalvento_glu")
  install(FILES portable_gl/portable_gl.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/portable_gl)
endif()
install(TARGETS palvento_core palvento_io palvento_image palvento_render palvento_text palvento_winsys
                palvento_sdl palvento_window vorm_model vorm_capture ${PALVENTO_INSTALLED_GL}
                palvento palvento_vorm_model
        EXPORT PalventoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The public headers, by folder. Private ones stay out: the window system's shared tables
# (winsys/state.h), the font library's types (text/font_face.h), the SDL event translation,
# the capture's recording and the context check the libraries make.
set(PALVENTO_PUBLIC_HEADERS
  core: checked.h fatal.h messagebox.h metrics.h types.h window_globals.h
  io: encoding.h files.h regional.h valuefile.h
  image: bmp.h image_result.h pcx.h pixelswap.h regionscan.h texture_budget.h tga.h tgatexture.h
  render: gl_seam.h normals.h picking.h solids.h tgaslots.h view.h
  text: outline_font.h text3d.h text_raster.h
  window: compose.h imagebutton.h msgpump.h status_bar.h window.h
  winsys: backend.h context.h gdi.h messages.h native_backend.h region.h resources.h types.h window_system.h windows.h
  winsys/sdl: sdl_backend.h
)
set(PALVENTO_MODEL_HEADERS builder.h draw.h faces.h loader.h modeltable.h textures.h tubes.h)
set(installed Palvento.h VORM_Model.h)
set(sources toolkit/Palvento.h model/VORM_Model.h)
foreach(entry ${PALVENTO_PUBLIC_HEADERS})
  if(entry MATCHES ":$")
    string(REGEX REPLACE ":$" "" folder "${entry}")
  else()
    install(FILES toolkit/${folder}/${entry} DESTINATION ${PALVENTO_INSTALL_INCLUDEDIR}/${folder})
    list(APPEND installed ${folder}/${entry})
    list(APPEND sources toolkit/${folder}/${entry})
  endif()
endforeach()
install(FILES toolkit/Palvento.h model/VORM_Model.h DESTINATION ${PALVENTO_INSTALL_INCLUDEDIR})
foreach(header ${PALVENTO_MODEL_HEADERS})
  install(FILES model/${header} DESTINATION ${PALVENTO_INSTALL_INCLUDEDIR}/model)
  list(APPEND installed model/${header})
  list(APPEND sources model/${header})
endforeach()
# The capture (a model slot as triangle meshes), which the model-viewer example frames by.
install(FILES capture/capture.h DESTINATION ${PALVENTO_INSTALL_INCLUDEDIR}/capture)
list(APPEND installed capture/capture.h)
list(APPEND sources capture/capture.h)
# An installed header that includes one left out would not compile where it is installed.
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^#include <palvento/")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include <palvento/([^>]+)>.*" "\\1" included "${line}")
    if(NOT included IN_LIST installed)
      message(FATAL_ERROR "${source} includes <palvento/${included}>, which is not in the public headers' list")
    endif()
  endforeach()
endforeach()

install(EXPORT PalventoTargets NAMESPACE Palvento:: DESTINATION ${PALVENTO_CMAKE_DIR}
        FILE PalventoTargets.cmake)
configure_package_config_file(cmake/PalventoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/PalventoConfig.cmake INSTALL_DESTINATION ${PALVENTO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PalventoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/PalventoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/PalventoConfigVersion.cmake
        DESTINATION ${PALVENTO_CMAKE_DIR})

# pkg-config: the static libraries in link order, then the libraries they call. The prefix is
# found from the .pc file's own place, so that an install with --prefix elsewhere stays true.
file(RELATIVE_PATH PALVENTO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" PALVENTO_PC_TO_PREFIX "${PALVENTO_PC_TO_PREFIX}")
foreach(pc palvento vorm_model vorm_capture)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The tools and the licence.
foreach(tool make_showcase_data vorm)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The documentation as in the tree (README.md beside docs/, so that its links hold), and the
# examples' sources, which build against the installed package.
set(PALVENTO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/palvento)
install(FILES LICENSE README.md DESTINATION ${PALVENTO_DOC_DIR})
install(DIRECTORY docs/ DESTINATION ${PALVENTO_DOC_DIR}/docs)
install(FILES examples/model_viewer.cpp examples/image_buttons.cpp DESTINATION ${PALVENTO_DOC_DIR}/examples)
install(FILES examples/model_viewer/viewer.cpp examples/model_viewer/viewer.h
        DESTINATION ${PALVENTO_DOC_DIR}/examples/model_viewer)

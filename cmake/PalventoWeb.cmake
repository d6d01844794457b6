# The browser build's dependencies, as scripts/build-web.sh prepares them: FreeType and GLU
# (tessellator and projection helpers) compiled with emscripten from Debian's sources, GL
# through the portable GL layer over WebGL, the page as the window system's backend.
set(PALVENTO_WEB_FREETYPE "" CACHE PATH "FreeType built for the browser (install prefix)")
set(PALVENTO_WEB_GLU "" CACHE PATH "GLU built for the browser (install prefix)")
foreach(prefix PALVENTO_WEB_FREETYPE PALVENTO_WEB_GLU)
  if(NOT EXISTS "${${prefix}}/lib")
    message(FATAL_ERROR "${prefix} names no built library: configure through scripts/build-web.sh")
  endif()
endforeach()
foreach(option PALVENTO_TESTS PALVENTO_BENCH PALVENTO_FUZZ PALVENTO_INSTALL PALVENTO_SANITIZE)
  if(${option})
    message(FATAL_ERROR "${option} has no browser build: configure the browser build without it")
  endif()
endforeach()

# C++ exceptions carry the fatal stops to the program's entry.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES
  IMPORTED_LOCATION ${PALVENTO_WEB_FREETYPE}/lib/libfreetype.a
  INTERFACE_INCLUDE_DIRECTORIES ${PALVENTO_WEB_FREETYPE}/include/freetype2)
add_library(palvento_glu STATIC IMPORTED)
set_target_properties(palvento_glu PROPERTIES
  IMPORTED_LOCATION ${PALVENTO_WEB_GLU}/lib/libGLU.a
  INTERFACE_INCLUDE_DIRECTORIES ${PALVENTO_WEB_GLU}/include)

# GL/gl.h comes with the compiler, GL/glu.h with the GLU build.
set(OPENGL_INCLUDE_DIR ${PALVENTO_WEB_GLU}/include)
# GL 1.1 through the portable GL layer, GLU's tessellator from the build above.
set(PALVENTO_GL es CACHE STRING "OpenGL of the programs: system or es" FORCE)
set(PALVENTO_GL_LIBRARIES palvento_portable_gl palvento_glu)
set(PALVENTO_BACKEND palvento_web)
set(PALVENTO_FACE_LOOKUP toolkit/text/face_lookup_packed.cpp)

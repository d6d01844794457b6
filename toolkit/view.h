// View set-up and render state: the 3D perspective view, the 2D overlay view, culling,
// sprite (alpha-test) switches, lights and the texturing switch.
#pragma once
#include "runtime/checked.h"
#include "types.h"

namespace Palvento {

// Light parameter vectors (R, G, B, A or X, Y, Z, W). The colours are what SETGLLIGHT hands
// to a light; LIGHTPOSITION is the last position given to SETGLLIGHT or PUTGLPOINTLIGHT.
using LIGHTVECTOR = CheckedArray<float, 0, 3>;
inline LIGHTVECTOR AMBIENTLIGHT = {{0.5f, 0.5f, 0.5f, 1.0f}};
inline LIGHTVECTOR DIFFUSELIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
inline LIGHTVECTOR SPECULARLIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
inline LIGHTVECTOR LIGHTPOSITION = {{0.0f, 0.0f, 0.0f, 0.0f}};

// Whole-window viewport, 45-degree perspective to far plane DEPTH, default render state.
// A, R, G, B: the clear colour (alpha first).
void OPENGL_INIT(REAL DEPTH, REAL A, REAL R, REAL G, REAL B);
// Orthographic overlay: x -2..2, y following the window's aspect, z -2..2.
void OPENGL_I2D(REAL A, REAL R, REAL G, REAL B);
void SETGLREFRACTIVE();
void SETGLSPRITE();
void SETGLSPRITEOFF();
void SETGLLIGHT(LONGWORD NLIGHT, SINGLE L0, SINGLE L1, SINGLE L2, SINGLE L3);
void PUTGLPOINTLIGHT(LONGWORD NLIGHT, SINGLE SIZE, SINGLE LX, SINGLE LY, SINGLE LZ, SINGLE LVAL);
void TEXTUREON();
void TEXTUREOFF();

}  // namespace Palvento

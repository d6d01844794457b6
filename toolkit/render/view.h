// View set-up and render state: the 3D perspective view, the 2D overlay view, culling,
// sprite (alpha-test) switches, lights and the texturing switch.
#pragma once
#include <palvento/core/checked.h>
#include <palvento/core/types.h>

namespace Palvento {

// Light parameter vectors (R, G, B, A or X, Y, Z, W). The colours are what SETGLLIGHT hands
// to a light; LIGHTPOSITION is the last position given to SETGLLIGHT or PUTGLPOINTLIGHT.
using LIGHTVECTOR = CheckedArray<float, 0, 3>;
// Ambient colour of every light SETGLLIGHT switches on.
inline LIGHTVECTOR AMBIENTLIGHT = {{0.5f, 0.5f, 0.5f, 1.0f}};
// Diffuse colour of every light SETGLLIGHT switches on.
inline LIGHTVECTOR DIFFUSELIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
// Specular colour of every light SETGLLIGHT switches on.
inline LIGHTVECTOR SPECULARLIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
// The last light position given (W = 0: a direction, else a point).
inline LIGHTVECTOR LIGHTPOSITION = {{0.0f, 0.0f, 0.0f, 0.0f}};

// Whole-window viewport, 45-degree perspective to far plane DEPTH, default render state.
// A, R, G, B: the clear colour (alpha first).
void OPENGL_INIT(REAL DEPTH, REAL A, REAL R, REAL G, REAL B);
// Orthographic overlay: x -2..2, y following the window's aspect, z -2..2.
void OPENGL_I2D(REAL A, REAL R, REAL G, REAL B);
// Back faces culled, counter-clockwise faces in front.
void SETGLREFRACTIVE();
// Sprite drawing: alpha test on, pixels with alpha above 0.4 kept.
void SETGLSPRITE();
// Ends sprite drawing: alpha test and blending off, depth writes on.
void SETGLSPRITEOFF();
// Lighting on, light NLIGHT on with the three colours above, at (L0, L1, L2, L3).
void SETGLLIGHT(LONGWORD NLIGHT, SINGLE L0, SINGLE L1, SINGLE L2, SINGLE L3);
// Moves light NLIGHT to (LX, LY, LZ, LVAL) and draws a point of SIZE pixels there.
void PUTGLPOINTLIGHT(LONGWORD NLIGHT, SINGLE SIZE, SINGLE LX, SINGLE LY, SINGLE LZ, SINGLE LVAL);
// 2D texturing on.
void TEXTUREON();
// 2D texturing off.
void TEXTUREOFF();

}  // namespace Palvento

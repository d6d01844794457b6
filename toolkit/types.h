// Scalar types of the toolkit and the model module.
#pragma once
#include <cstdint>

namespace Palvento {

using SINGLE = float;      // geometry, model values, emitter arguments
using REAL = double;       // view set-up arguments, face normals
using LONGINT = int32_t;
using LONGWORD = uint32_t; // handles and OpenGL names
using BOOLEAN = bool;
using BYTE = uint8_t;
using PCHAR = const char*; // zero-terminated 8-bit text (Windows-1252)

}  // namespace Palvento

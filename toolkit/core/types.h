// Scalar types of the toolkit and the model module.
#pragma once
#include <cstdint>

namespace Palvento {

// Single precision: geometry, model values, emitter arguments.
using SINGLE = float;
// Double precision: view set-up arguments, face normals.
using REAL = double;
// Signed 32-bit integer: counts, indices, slots, message arguments.
using LONGINT = int32_t;
// Unsigned 32-bit integer: handles and OpenGL names.
using LONGWORD = uint32_t;
// Truth value.
using BOOLEAN = bool;
// One byte of pixel or file data.
using BYTE = uint8_t;
// Zero-terminated 8-bit text (Windows-1252).
using PCHAR = const char*;

}  // namespace Palvento

// Windows-1252 text (the system's 8-bit character set) and its Unicode code points.
#pragma once
#include <cstdint>
#include <string>

namespace Palvento::platform {

// The Unicode code point of a Windows-1252 byte; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
char32_t cp1252_to_unicode(uint8_t byte);

// The text as UTF-8 (for captions and message boxes).
std::string cp1252_to_utf8(const char* text);

}  // namespace Palvento::platform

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

// The Windows-1252 byte of a code point, the inverse of cp1252_to_unicode; -1 for a code point
// the code page does not hold.
int unicode_to_cp1252(char32_t code_point);

// The code points of UTF-8 text (typed text as the display hands it over). A malformed or
// overlong sequence, a surrogate and anything above U+10FFFF give U+FFFD each.
std::u32string utf8_to_code_points(const char* text);

}  // namespace Palvento::platform

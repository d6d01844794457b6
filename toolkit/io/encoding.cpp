// Windows-1252 to Unicode.
#include <palvento/io/encoding.h>

namespace Palvento::platform {

namespace {
// 0x80..0x9F, the only range that differs from Latin-1.
constexpr char32_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t cp1252_to_unicode(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return HIGH_CONTROLS[byte - 0x80];
  return byte;
}

std::string cp1252_to_utf8(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) append_utf8(out, cp1252_to_unicode(static_cast<uint8_t>(*p)));
  return out;
}

}  // namespace Palvento::platform

// Windows-1252 to Unicode and back; UTF-8 both ways.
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

// Length of the sequence a UTF-8 lead byte starts; 0 for a byte that cannot lead.
int utf8_length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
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

int unicode_to_cp1252(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<int>(code_point);
  for (int i = 0; i < 32; ++i)
    if (HIGH_CONTROLS[i] == code_point) return 0x80 + i;
  return -1;
}

std::u32string utf8_to_code_points(const char* text) {
  constexpr char32_t REPLACEMENT = 0xFFFD;
  std::u32string out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p) {
    const int n = utf8_length(*p);
    if (n == 0) {
      out += REPLACEMENT;
      ++p;
      continue;
    }
    char32_t cp = n == 1 ? *p : *p & (0x7F >> n);
    int k = 1;
    for (; k < n && (p[k] & 0xC0) == 0x80; ++k) cp = cp << 6 | (p[k] & 0x3F);
    // A cut-off sequence gives one replacement; its bytes so far are consumed, and the byte
    // that cut it off starts the next.
    const bool whole = k == n;
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
    out += whole && !overlong && !invalid ? cp : REPLACEMENT;
    p += k;
  }
  return out;
}

}  // namespace Palvento::platform

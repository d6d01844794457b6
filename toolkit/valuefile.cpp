// Value-file reader: marker-line search, column slices, the integer and float value syntax,
// and the file-name routines.
#include "valuefile.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/filebytes.h"
#include "platform/files.h"
#include "platform/regional.h"
#include "runtime/checked.h"
#include "runtime/fatal.h"

namespace Palvento {

namespace {

const std::string MARKER = "[";

std::string cut_name(const std::string& name) { return name.substr(0, MAX_FILE_NAME); }

[[noreturn]] void io_error(const std::string& what) { throw InOutError(what); }

// Reads the whole file; the text ends at its first Ctrl-Z.
void read_whole_file(text_file& f) {
  std::FILE* in = platform::open_file(f.name, "rb");
  if (!in) io_error("Cannot open file \"" + f.name + "\"");
  f.data.clear();
  struct stat st;
  if (fstat(fileno(in), &st) == 0 && st.st_size > 0) f.data.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) f.data.append(chunk, n);
  bool failed = std::ferror(in);
  std::fclose(in);
  if (failed) io_error("Read error in file \"" + f.name + "\"");
  std::size_t eof = f.data.find('\x1a');
  if (eof != std::string::npos) f.data.resize(eof);
}

// The next line of F without its end (LF, CR LF or a lone CR); false at the end of the file.
bool next_line(text_file& f, std::string_view& line) {
  const char* d = f.data.data();
  std::size_t n = f.data.size(), p = f.pos;
  if (p >= n) return false;
  std::size_t e = p;
  while (e < n && d[e] != '\n' && d[e] != '\r') ++e;
  line = std::string_view(d + p, e - p);
  if (e < n) e += (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? 2 : 1;
  f.pos = e;
  return true;
}

// Columns X .. X+LENGHT-1 (from 1) of the line, cut at its end; columns before 1 do not exist.
std::string_view value_slice(std::string_view line, LONGINT X, LONGINT LENGHT) {
  long long first = X, past = static_cast<long long>(X) + LENGHT;
  long long limit = static_cast<long long>(line.size()) + 1;
  if (first < 1) first = 1;
  if (past > limit) past = limit;
  if (past <= first) return {};
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(past - first));
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Blanks, a sign, an optional radix prefix, then digits to the end of the slice.
bool parse_longint(std::string_view s, LONGINT& out) {
  std::size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < n) {
    char c = s[i];
    if (c == '$' || c == 'x' || c == 'X') base = 16, i += 1;
    else if (c == '&') base = 8, i += 1;
    else if (c == '%') base = 2, i += 1;
    else if (c == '0' && i + 1 < n && s[i + 1] == 'x') base = 16, i += 2;
  }
  if (i >= n) return false;
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t v = 0;
  for (; i < n; ++i) {
    int d = digit_value(s[i]);
    if (d >= base) return false;
    v = v * base + d;
    if (v > limit) return false;
  }
  out = static_cast<LONGINT>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  return true;
}

// Powers of ten that a long double holds exactly (5^27 < 2^64).
constexpr int EXACT_POW10 = 27;
constexpr std::array<long double, EXACT_POW10 + 1> POW10 = [] {
  std::array<long double, EXACT_POW10 + 1> t{};
  t[0] = 1.0L;
  for (int k = 1; k <= EXACT_POW10; ++k) t[k] = t[k - 1] * 10.0L;
  return t;
}();

// The decimal number of a float slice after its grammar is checked: `mantissa` x 10^`exponent`
// when `exact`, otherwise only `text` (no sign, '.' as the point) gives the value.
struct decimal_number {
  bool negative;
  uint64_t mantissa;
  long exponent;
  bool exact;
  std::string_view text;
};

constexpr int MANTISSA_DIGITS = 19;  // 10^19 - 1 < 2^64
constexpr long EXPONENT_CAP = 100000;  // far beyond any long double; keeps the sum from overflowing

bool is_blank_or_control(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Checks the float grammar on the trimmed slice, reading `point` as the one decimal point.
bool scan_float(std::string_view s, std::size_t point, decimal_number& num) {
  std::size_t i = 0, n = s.size();
  num = {false, 0, 0, true, {}};
  if (i < n && (s[i] == '+' || s[i] == '-')) num.negative = s[i++] == '-';
  num.text = s.substr(i);
  bool any_digit = false, seen_point = false;
  int significant = 0;
  for (; i < n; ++i) {
    char c = s[i];
    if (i == point || c == '.') {
      if (seen_point) return false;
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      any_digit = true;
      if (significant < MANTISSA_DIGITS) {
        num.mantissa = num.mantissa * 10 + static_cast<unsigned>(c - '0');
        if (num.mantissa != 0) ++significant;
        if (seen_point) --num.exponent;
      } else {
        if (c != '0') num.exact = false;
        if (!seen_point) ++num.exponent;
      }
    } else {
      break;
    }
  }
  if (!any_digit) return false;
  if (i == n) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  ++i;
  bool exponent_negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
  if (i == n) return false;
  long e = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (e < EXPONENT_CAP) e = e * 10 + (s[i] - '0');
  }
  num.exponent += exponent_negative ? -e : e;
  return true;
}

// The value rounded once to extended precision, then to the nearest 32-bit float; false
// when it does not fit a float.
bool round_to_single(const decimal_number& num, std::size_t point_in_text, SINGLE& out) {
  long double v;
  if (num.mantissa == 0 && num.exact) {
    v = 0.0L;
  } else if (num.exact && num.exponent >= -EXACT_POW10 && num.exponent <= EXACT_POW10) {
    // Both operands are exact, so the one operation rounds correctly.
    v = static_cast<long double>(num.mantissa);
    v = num.exponent >= 0 ? v * POW10[num.exponent] : v / POW10[-num.exponent];
  } else {
    std::string text(num.text);
    if (point_in_text != std::string::npos) text[point_in_text] = '.';
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
      if (num.exponent > 0) return false;
      v = 0.0L;  // below the smallest extended value: rounds to zero
    } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
      return false;
    }
  }
  float f = static_cast<float>(v);
  if (std::isinf(f)) return false;
  out = num.negative ? -f : f;
  return true;
}

bool parse_single(std::string_view slice, SINGLE& out) {
  platform::regional_separators sep = platform::number_separators();
  if (sep.thousands != sep.decimal && slice.find(sep.thousands) != std::string_view::npos) return false;
  if (sep.decimal != '.' && slice.find('.') != std::string_view::npos) return false;
  std::size_t point = slice.find(sep.decimal);
  std::size_t first = 0, past = slice.size();
  while (first < past && is_blank_or_control(slice[first])) ++first;
  while (past > first && is_blank_or_control(slice[past - 1])) --past;
  std::string_view s = slice.substr(first, past - first);
  point = (point == std::string_view::npos || point < first) ? std::string_view::npos : point - first;
  decimal_number num;
  if (!scan_float(s, point, num)) return false;
  std::size_t sign = s.size() - num.text.size();
  return round_to_single(num, point == std::string_view::npos ? point : point - sign, out);
}

[[noreturn]] void conversion_error(std::string_view slice, const char* what) {
  throw ConversionError("\"" + std::string(slice) + "\" is an invalid " + what);
}

void require_open(const text_file& f) {
  if (!f.open) io_error("File not open");
}

}  // namespace

BOOLEAN FILEEXIST(const std::string& NOMEFILE) {
  std::string name = cut_name(NOMEFILE);
  if (name.empty()) return false;
  // Only a regular file that opens counts: a FIFO or device is missing, and is never opened
  // in a way that could wait.
  return platform::data_file_readable(name);
}

void READSTR(LONGINT X, LONGINT LENGHT, const std::string& CHAR, text_file& F, std::string& S) {
  require_open(F);
  std::string_view line;
  for (;;) {
    // A text reader would hand out empty lines at the end for ever; stop instead.
    if (!next_line(F, line)) io_error("Read beyond end of file \"" + F.name + "\"");
    if (!line.empty() && value_slice(line, X, LENGHT) == CHAR) break;
  }
  S.assign(line);
}

std::string READEXT(const std::string& FNAME) {
  if (FNAME.size() < 3) range_check_error();
  std::string ext = FNAME.substr(FNAME.size() - 3);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext;
}

void LOADFILEBEGIN(const std::string& FILENAME) {
  FILEIN.name = cut_name(FILENAME);
  FILEIN.pos = 0;
  FILEIN.open = false;
  read_whole_file(FILEIN);
  FILEIN.open = true;
  READSTR(2, 1, MARKER, FILEIN, FILELINE);
  FILELINE.erase(0, 11);
}

LONGINT LOADFILEDATEI(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL) {
  if (VERTICAL) READSTR(2, 1, MARKER, FILEIN, FILELINE);
  std::string_view slice = value_slice(FILELINE, X, LENGHT);
  LONGINT value;
  if (!parse_longint(slice, value)) conversion_error(slice, "integer");
  return value;
}

SINGLE LOADFILEDATEF(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL) {
  if (VERTICAL) READSTR(2, 1, MARKER, FILEIN, FILELINE);
  std::string_view slice = value_slice(FILELINE, X, LENGHT);
  SINGLE value;
  if (!parse_single(slice, value)) conversion_error(slice, "float");
  return value;
}

void LOADFILEEND() {
  require_open(FILEIN);
  FILEIN.open = false;
  FILEIN.pos = 0;
  FILEIN.data.clear();  // keeps its capacity for the next file
}

}  // namespace Palvento

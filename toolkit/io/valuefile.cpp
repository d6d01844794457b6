// Value-file reader: marker-line search, column slices, the integer and float value syntax,
// and the file-name routines.
#include <palvento/io/valuefile.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <palvento/io/files.h>
#include <palvento/io/regional.h>
#include <palvento/core/checked.h>
#include <palvento/core/fatal.h>

namespace Palvento {

namespace {

std::string cut_name(const std::string& name) { return name.substr(0, MAX_FILE_NAME); }

[[noreturn]] void io_error(const std::string& what) { throw InOutError(what); }

constexpr std::size_t CHUNK = 65536;  // bytes taken from the file at a time
constexpr char CTRL_Z = '\x1a';

// Brings more of the file into the buffer, dropping what was handed out; false when nothing
// more comes. A Ctrl-Z ends the text: the bytes from it on are never looked at.
bool refill(text_file& f) {
  if (f.ended || !f.handle) return false;
  if (f.pos > 0) {
    f.data.erase(0, f.pos);
    f.pos = 0;
  }
  std::size_t old = f.data.size();
  f.data.resize(old + CHUNK);
  std::size_t n = std::fread(f.data.data() + old, 1, CHUNK, f.handle);
  f.data.resize(old + n);
  if (n < CHUNK) {
    if (std::ferror(f.handle)) io_error("Read error in file \"" + f.name + "\"");
    f.ended = true;
  }
  std::size_t eof = f.data.find(CTRL_Z, old);
  if (eof != std::string::npos) {
    f.data.resize(eof);
    f.ended = true;
  }
  return n > 0;
}

// Offset of the first line end (LF or CR) in data[from, size), or size. Eight bytes at a time
// while eight are there: a byte equal to LF or CR leaves a zero in x ^ LF or x ^ CR, and the
// lowest such zero is found exactly.
std::size_t line_end(const std::string& data, std::size_t from) {
  constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
  const char* d = data.data();
  const std::size_t n = data.size();
  while (from + 8 <= n) {
    uint64_t x;
    std::memcpy(&x, d + from, 8);
    const uint64_t lf = x ^ (ONES * '\n'), cr = x ^ (ONES * '\r');
    const uint64_t found = (((lf - ONES) & ~lf) | ((cr - ONES) & ~cr)) & HIGHS;
    if (found) {
      if constexpr (std::endian::native == std::endian::little) return from + std::countr_zero(found) / 8;
      break;  // elsewhere the byte loop below finds it
    }
    from += 8;
  }
  // The buffer holds nothing from a Ctrl-Z on (refill cuts it there).
  while (from < n && d[from] != '\n' && d[from] != '\r') ++from;
  return from;
}

// The next line of F without its end (LF, CR LF or a lone CR); false at the end of the file.
// A line is read whole, however long; `line` stays valid until the next read of F. With
// `markers_only`, a line that shows it is no marker line (column 2 is not "[") is dropped as
// it is read and handed out empty, so a long comment never fills the memory.
bool next_line(text_file& f, std::string_view& line, bool markers_only = false) {
  bool dropped = false;
  std::size_t e = line_end(f.data, f.pos);
  while (e == f.data.size()) {
    if (markers_only && (dropped || (e - f.pos >= 2 && f.data[f.pos + 1] != '['))) {
      f.pos = e;  // the next refill forgets it
      dropped = true;
    }
    std::size_t scanned = e - f.pos;
    if (!refill(f)) break;
    e = line_end(f.data, f.pos + scanned);
  }
  const std::size_t n = f.data.size();
  if (f.pos >= n && !dropped) return false;
  // A CR at the end of the buffer may be the first half of a CR LF.
  if (e + 1 == n && f.data[e] == '\r') {
    std::size_t offset = e - f.pos;
    refill(f);
    e = f.pos + offset;
  }
  const char* d = f.data.data();
  line = dropped ? std::string_view() : std::string_view(d + f.pos, e - f.pos);
  if (e < f.data.size()) e += (d[e] == '\r' && e + 1 < f.data.size() && d[e + 1] == '\n') ? 2 : 1;
  f.pos = e;
  ++f.line;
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
// The decimal text [first, last) as an extended value, rounded once. The browser build's C++
// library reads no floating text with from_chars; its C library's strtold reads the same
// syntax there, and its locale is always the plain "C" one, whose decimal point is '.'.
std::errc read_extended(const char* first, const char* last, long double& v, const char** end) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  *end = r.ptr;
  return r.ec;
#else
  const std::string text(first, last);
  char* stop = nullptr;
  errno = 0;
  v = std::strtold(text.c_str(), &stop);
  *end = first + (stop - text.c_str());
  if (stop == text.c_str()) return std::errc::invalid_argument;
  return errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#endif
}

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
    const char* end = nullptr;
    const std::errc ec = read_extended(text.data(), text.data() + text.size(), v, &end);
    if (ec == std::errc::result_out_of_range) {
      if (num.exponent > 0) return false;
      v = 0.0L;  // below the smallest extended value: rounds to zero
    } else if (ec != std::errc() || end != text.data() + text.size()) {
      return false;
    }
  }
  float f = static_cast<float>(v);
  if (std::isinf(f)) return false;
  out = num.negative ? -f : f;
  return true;
}

// Mantissas and decimal counts for which doubles give the extended route's float, below.
constexpr uint64_t SHORT_MANTISSA = uint64_t{1} << 52;
constexpr int SHORT_DECIMALS = 11;
constexpr std::array<double, SHORT_DECIMALS + 1> POW10_DOUBLE = [] {
  std::array<double, SHORT_DECIMALS + 1> t{};
  t[0] = 1.0;
  for (int k = 1; k <= SHORT_DECIMALS; ++k) t[k] = t[k - 1] * 10.0;
  return t;
}();

constexpr std::array<double, SHORT_DECIMALS + 1> INVERSE_POW10_DOUBLE = {
    1.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11};
// The 29 bits of a double's significand that a float drops; a normal double exactly between
// two floats has them 1 followed by zeros.
constexpr uint64_t FLOAT_DROPPED_BITS = (uint64_t{1} << 29) - 1;
constexpr uint64_t FLOAT_MIDPOINT_BITS = uint64_t{1} << 28;
constexpr uint64_t NEAR_MIDPOINT = 8;  // units in a double's last place

// The common case in one pass: blanks, an optional sign, at most 19 digits with at most one
// decimal separator, blanks. Computes exactly as the general path below does; anything else
// (exponents, control characters, long digit runs, every malformed text) is left to it.
bool simple_single(std::string_view slice, char decimal, SINGLE& out) {
  const char* p = slice.data();
  const char* end = p + slice.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t mantissa = 0;
  int digits = 0, after_point = 0;
  bool seen_point = false;
  for (; p < end; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      after_point += seen_point;
    } else if (c == decimal && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  while (p < end && *p == ' ') ++p;
  if (p != end || digits == 0 || digits > MANTISSA_DIGITS || after_point > EXACT_POW10) return false;
  float f;
  if (mantissa < SHORT_MANTISSA && after_point <= SHORT_DECIMALS) {
    // The float nearest m / 10^k is the float that rounding to extended precision and then to
    // a float gives: a second rounding can differ from one rounding only where the first lands
    // exactly on a midpoint between two floats, and m / 10^k (m < 2^52, k <= 11) is either such
    // a midpoint or further than 2^-50 of its size from every one (its distance is a whole
    // multiple of 10^-k 2^-j, at least 2^-25 5^-k of the value). The product m x 10^-k in
    // doubles is within 2^-52 of m / 10^k, so it rounds to the same float unless it lies
    // within a few units of its last place of a midpoint, where the exact division decides.
    const double m = static_cast<double>(static_cast<int64_t>(mantissa));
    const double product = m * INVERSE_POW10_DOUBLE[after_point];
    uint64_t product_bits;
    std::memcpy(&product_bits, &product, sizeof product_bits);  // (no std::bit_cast in every library)
    const uint64_t below_float = product_bits & FLOAT_DROPPED_BITS;
    if (below_float - (FLOAT_MIDPOINT_BITS - NEAR_MIDPOINT) <= 2 * NEAR_MIDPOINT)
      f = static_cast<float>(m / POW10_DOUBLE[after_point]);
    else
      f = static_cast<float>(product);
  } else {
    f = static_cast<float>(static_cast<long double>(mantissa) / POW10[after_point]);
  }
  out = negative ? -f : f;
  return true;
}

bool parse_single(std::string_view slice, platform::regional_separators sep, SINGLE& out) {
  if (sep.decimal == '.' || sep.decimal == ',') {
    if (simple_single(slice, sep.decimal, out)) return true;
  }
  // One pass for the separator rules: no thousands separator, no "." unless it is the decimal
  // separator, and where the first decimal separator stands.
  const bool refuse_thousands = sep.thousands != sep.decimal;
  const bool refuse_point = sep.decimal != '.';
  std::size_t point = std::string_view::npos;
  for (std::size_t k = 0; k < slice.size(); ++k) {
    char c = slice[k];
    if ((refuse_thousands && c == sep.thousands) || (refuse_point && c == '.')) return false;
    if (c == sep.decimal && point == std::string_view::npos) point = k;
  }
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

// The slice with every "." and "," replaced by the decimal separator in force.
std::string other_separator_swapped(std::string_view slice, char decimal) {
  std::string swapped(slice);
  for (char& c : swapped)
    if (c == '.' || c == ',') c = decimal;
  return swapped;
}

// How to run the program so that it reads files written with `other` as decimal separator,
// when the separators come from the locale variables; "" when the program set them.
std::string how_to_read_with(char other) {
  const std::string variable = platform::number_separators_variable();
  const bool from_environment = platform::number_separators_origin().rfind("LC_NUMERIC ", 0) == 0;
  if (!from_environment) return "";
  std::string run = other == '.' ? "LC_NUMERIC=C" : "LC_NUMERIC set to a locale that writes \",\" (e.g. LC_NUMERIC=it_IT.UTF-8)";
  if (variable == "LC_ALL") run += " and LC_ALL unset (it overrides LC_NUMERIC)";
  return std::string("; to read files written with \"") + other + "\", run the program with " + run;
}

[[noreturn]] void conversion_error(std::string_view slice, const char* what) {
  ConversionError e("\"" + std::string(slice) + "\" is an invalid " + what);
  if (FILEIN.open) locate_stop(e, FILEIN.name, FILELINENUMBER);
  if (what[0] == 'f') {  // "float": was the one trouble the other decimal separator?
    platform::regional_separators sep = platform::number_separators();
    char other = sep.decimal == '.' ? ',' : '.';
    SINGLE ignored;
    if (slice.find(other) != std::string_view::npos &&
        parse_single(other_separator_swapped(slice, sep.decimal), {sep.decimal, sep.decimal}, ignored))
      add_stop_note(e, std::string("the decimal separator in force is \"") + sep.decimal + "\" (" +
                           platform::number_separators_origin() + "); this value is written with \"" + other + "\"" +
                           how_to_read_with(other));
  }
  throw e;
}

void require_open(const text_file& f) {
  if (!f.open) io_error("File not open");
}

void close_file(text_file& f) {
  if (f.handle) std::fclose(f.handle);
  f.handle = nullptr;
  f.open = false;
  f.ended = false;
  f.pos = 0;
  f.line = 0;
  f.data.clear();  // keeps its capacity for the next file
}

[[noreturn]] void end_of_file_error(const text_file& f) {
  InOutError e("Read beyond end of file \"" + f.name + "\"");
  locate_stop(e, f.name, f.line > 0 ? f.line : 1);
  throw e;
}

// Advances FILELINE to the next marker line of the open value file: READSTR(2, 1, "[") with
// the slice test written out, as every value read runs it. A line that ends inside the buffer,
// with the byte after its end there too, is taken on the spot; next_line does the rest.
void next_marker_line() {
  require_open(FILEIN);
  text_file& f = FILEIN;
  std::string_view line;
  do {
    const std::size_t e = line_end(f.data, f.pos);
    if (e + 1 < f.data.size()) {
      const char* d = f.data.data();
      line = std::string_view(d + f.pos, e - f.pos);
      f.pos = e + ((d[e] == '\r' && d[e + 1] == '\n') ? 2 : 1);
      ++f.line;
    } else if (!next_line(f, line, true)) {
      end_of_file_error(f);
    }
  } while (line.size() < 2 || line[1] != '[');
  // A plain copy: the line never overlaps FILELINE, whose capacity is kept from line to line.
  FILELINE.resize(line.size());
  std::memcpy(FILELINE.data(), line.data(), line.size());
  FILELINENUMBER = f.line;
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
    if (!next_line(F, line)) end_of_file_error(F);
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
  close_file(FILEIN);
  FILEIN.name = cut_name(FILENAME);
  FILEIN.handle = platform::open_file(FILEIN.name, "rb");
  if (!FILEIN.handle) io_error("Cannot open file \"" + FILEIN.name + "\"");
  FILEIN.open = true;
  try {
    next_marker_line();
  } catch (...) {
    close_file(FILEIN);  // a file without a header line is not left open
    throw;
  }
  FILELINE.erase(0, 11);
}

LONGINT LOADFILEDATEI(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL) {
  if (VERTICAL) next_marker_line();
  std::string_view slice = value_slice(FILELINE, X, LENGHT);
  LONGINT value;
  if (!parse_longint(slice, value)) conversion_error(slice, "integer");
  return value;
}

SINGLE LOADFILEDATEF(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL) {
  if (VERTICAL) next_marker_line();
  std::string_view slice = value_slice(FILELINE, X, LENGHT);
  SINGLE value;
  if (!parse_single(slice, platform::number_separators(), value)) conversion_error(slice, "float");
  return value;
}

void LOADFILEEND() {
  require_open(FILEIN);
  close_file(FILEIN);
}

}  // namespace Palvento

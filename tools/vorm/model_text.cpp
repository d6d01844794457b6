// Model files as lines, and the field names written after column 18.
#include "model_text.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace vorm_tool {

namespace {

// As a zero-based index, 18 is the first character after column 18, so the blank test below looks
// at columns 18 and 19.
constexpr std::size_t NAME_COLUMN = 18;  // names stand after the value slice (columns 5-18)

// Every field a value line can hold, in any table, and the tables.
const char* const FIELDS[] = {"X", "Y", "Z", "SX", "SY", "SZ", "COUNT", "SETBLEND", "SETSPRITE", "SETBACKFACE",
                              "SETPLANETEXTURE", "TX", "TY", "TX2", "TSX", "TSY", "TR", "X1", "Y1", "Z1", "X2",
                              "Y2", "Z2", "X3", "Y3", "Z3", "X4", "Y4", "Z4", "RX", "RY", "RZ", "N", "DIVISION",
                              "START", "FINE", "R", "RY1", "RY2", "H", "RS1", "RS2", "RI1", "RI2", "ND1", "ND2",
                              "NDS", "NDI", "TUBER", "SIDES", "RINGS"};
const char* const TABLES[] = {"CONRECTION", "TRIANGLE", "QUAD", "CUBE", "JOINTTUBE",
                              "MORPHTUBE", "SEMISPHERE", "SPHERE", "TORUS"};

// Exact, case-sensitive match by a linear scan, so "sx" or "cube.SX" is not a name.
template <std::size_t N>
bool listed(const std::string& word, const char* const (&list)[N]) {
  for (const char* w : list)
    if (word == w) return true;
  return false;
}

}  // namespace

// A Ctrl-Z cuts the text first, so nothing after it is split into lines. A final line without an
// end gets an empty end, and text ending in a newline gives no empty last line: "a\r\nb\rc" gives
// lines a, b, c with ends "\r\n", "\r", "".
model_lines split_lines(const std::string& text) {
  model_lines m;
  std::size_t end = text.find('\x1a');
  if (end == std::string::npos) end = text.size();
  m.tail = text.substr(end);
  std::size_t i = 0;
  while (i < end) {
    std::size_t e = i;
    while (e < end && text[e] != '\n' && text[e] != '\r') ++e;
    m.lines.push_back(text.substr(i, e - i));
    std::size_t past = e;
    // The bound stops a CR LF pair from reaching past the Ctrl-Z, so any LF there stays in the
    // tail.
    if (past < end) past += (text[past] == '\r' && past + 1 < end && text[past + 1] == '\n') ? 2 : 1;
    m.ends.push_back(text.substr(e, past - e));
    i = past;
  }
  return m;
}

// Rebuilds the text byte for byte from split_lines's output, because every end and the tail are
// kept.
std::string join_lines(const model_lines& m) {
  std::string text;
  for (std::size_t k = 0; k < m.lines.size(); ++k) text += m.lines[k] + m.ends[k];
  return text + m.tail;
}

bool read_whole_file(const std::string& name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  // Binary mode keeps each CR, so split_lines sees the real line ends.
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading to the end sets eof and fail, so only bad counts as an error.
  return !in.bad();
}

bool name_after_column_18(const std::string& line, written_name& out) {
  if (line.size() <= NAME_COLUMN) return false;
  std::size_t i = NAME_COLUMN;
  // A name joined to the value ("1.0SX") is part of the value, not a name.
  if (line[i - 1] != ' ' && line[i - 1] != '\t' && line[i] != ' ' && line[i] != '\t') return false;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t e = i;
  while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
  written_name n;
  n.word = line.substr(i, e - i);
  std::string w = n.word;
  const std::size_t open = w.find('[');
  if (open != std::string::npos) {
    // Needs a closing bracket and at least one digit: "SX[]" has open 2 and size 4, so 4 >= 4
    // refuses it.
    if (w.back() != ']' || open + 2 >= w.size()) return false;
    const std::string digits = w.substr(open + 1, w.size() - open - 2);
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // Six digits keep stol in range; "[0]" reads as element 0, the same as no element.
    if (digits.size() > 6) return false;
    n.element = std::stol(digits);
    w = w.substr(0, open);
  }
  const std::size_t dot = w.find('.');
  if (dot != std::string::npos) {
    n.table = w.substr(0, dot);
    w = w.substr(dot + 1);
    if (!listed(n.table, TABLES)) return false;
  }
  // An empty word (only blanks after column 18) fails here.
  if (!listed(w, FIELDS)) return false;
  n.field = w;
  std::size_t r = e;
  while (r < line.size() && (line[r] == ' ' || line[r] == '\t')) ++r;
  std::size_t past = line.size();
  while (past > r && (line[past - 1] == ' ' || line[past - 1] == '\t')) --past;
  n.rest = line.substr(r, past - r);
  // out is written only on success.
  out = n;
  return true;
}

// An unwritten table or element fits any: "SX[2]" fits CUBE, SX, 2 but not element 1.
bool name_fits(const written_name& n, const std::string& table, const std::string& field, long element) {
  if (n.field != field) return false;
  if (!n.table.empty() && n.table != table) return false;
  return n.element == 0 || n.element == element;
}

}  // namespace vorm_tool

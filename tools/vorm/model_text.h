// A model file as the reader sees its lines, and the field names authors write after column 18.
#pragma once
#include <string>
#include <vector>

namespace vorm_tool {

// The file's text split as the value-file reader splits it: a line ends at LF, CR LF or a lone
// CR, and a Ctrl-Z ends the text. Line N (from 1) is lines[N - 1], its end ends[N - 1]; `tail`
// holds the Ctrl-Z and what follows it, untouched.
struct model_lines {
  std::vector<std::string> lines;
  std::vector<std::string> ends;
  std::string tail;
};

model_lines split_lines(const std::string& text);
std::string join_lines(const model_lines& m);

// Reads a whole file; false when it cannot be read.
bool read_whole_file(const std::string& name, std::string& text);

// The name written after column 18 of a value line, when the first word there names a field:
// "SX", "CUBE.SX", "CUBE.SX[1]", "COUNT", "TORUS.COUNT". Parts that are not written stay empty
// (table) or 0 (element).
struct written_name {
  std::string word;   // as written
  std::string table;  // "CUBE", or empty
  std::string field;  // "SX"
  long element = 0;   // 1.., or 0 when not written
  std::string rest;   // the text after the word, blanks trimmed
};

// True when the text after column 18 of LINE begins with a field's name (see above).
bool name_after_column_18(const std::string& line, written_name& out);

// True when the written name fits the value read as TABLE.FIELD[ELEMENT] (element 0 for the
// placement and the counts): its field, and its table and element where they are written.
bool name_fits(const written_name& n, const std::string& table, const std::string& field, long element);

}  // namespace vorm_tool

// Model files as text: the element records of the eight primitive kinds, each value on a
// marker line of its own in columns 5-18, with comment lines naming piece and element.
#pragma once
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace showcase_data {

// The primitive kinds in file order.
enum Kind { TRIANGLES, QUADS, BOXES, JOINT_TUBES, MORPH_TUBES, SEMISPHERES, SPHERES, TORI, KINDS };

inline const char* const KIND_NAMES[KINDS] = {"triangles",   "quads",       "boxes",   "joint tubes",
                                              "morph tubes", "semispheres", "spheres", "tori"};

// One value of an element: its field name and whether the file carries it as an integer.
struct Value {
  const char* name;
  bool integer;
  double number;
};

struct Element {
  std::string note;  // what the element is, written on the comment line above it
  std::vector<Value> values;
};

struct Model {
  std::string file;   // name inside modelli/
  std::string piece;  // what the piece is
  std::array<std::vector<Element>, KINDS> kinds;
};

// A float as the file writes it: rounded to 5 decimals, trailing zeros dropped but one kept,
// "." as separator whatever the locale (the digits are formed by hand).
inline std::string float_text(double v) {
  long long scaled = std::llround(v * 100000.0);
  bool negative = scaled < 0;
  unsigned long long a = static_cast<unsigned long long>(negative ? -scaled : scaled);
  std::string frac = std::to_string(a % 100000);
  frac.insert(0, 5 - frac.size(), '0');
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return (negative ? "-" : "") + std::to_string(a / 100000) + "." + frac;
}

// A marker line: blank, "[", two blanks, the value right-aligned in the 14 columns 5-18, and
// after column 18 the field name (the reader ignores everything past the slice). An integer
// thus ends exactly at column 18, with no blank after it inside the slice.
inline std::string value_line(const Value& v) {
  std::string text = v.integer ? std::to_string(std::llround(v.number)) : float_text(v.number);
  if (text.size() > 14) text = "(too wide)";  // never produced; would stop the reader
  return " [  " + std::string(14 - text.size(), ' ') + text + "   " + v.name + "\n";
}

inline std::string model_text(const Model& m) {
  std::string out;
  out += "; " + m.file + " - " + m.piece + "\n";
  out += "; Written by tools/make_showcase_data; edit the generator, not this file.\n";
  out += "; One value per marker line (\"[\" in column 2), value in columns 5-18.\n";
  out += " [ VORM model: " + m.piece + "\n";
  out += "; placement X, Y, Z, SX, SY, SZ\n";
  const char* names[] = {"X", "Y", "Z", "SX", "SY", "SZ"};
  double placement[] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; ++i) out += value_line({names[i], false, placement[i]});
  for (int k = 0; k < KINDS; ++k) {
    const auto& list = m.kinds[k];
    out += ";\n; " + std::string(KIND_NAMES[k]) + ": " + std::to_string(list.size()) + "\n";
    out += value_line({"COUNT", true, static_cast<double>(list.size())});
    for (size_t i = 0; i < list.size(); ++i) {
      out += "; " + m.piece + ", " + KIND_NAMES[k] + " " + std::to_string(i + 1) + ": " + list[i].note + "\n";
      for (const Value& v : list[i].values) out += value_line(v);
    }
  }
  out += "; end of " + m.file + "\n";
  return out;
}

}  // namespace showcase_data

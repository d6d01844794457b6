// Model files for the loading benchmarks: a header, a placement, then each kind with the given
// number of elements, every value on a marker line of its own, a comment line between kinds.
// The values are arbitrary numbers of the right type: loading does not look at their meaning.
#pragma once
#include <cstdio>
#include <string>

namespace bench {

// The values of one element of each kind in file order: 'i' integer, 'f' float.
inline const char* const KIND_VALUES[8] = {
    "iii" "fffffffffffffffffffff",                 // triangle, 24
    "iii" "fffffffffffffffffffffff",               // quad, 26
    "ii" "ffffffffffffff",                         // box, 16
    "iii" "ffffffffffffff" "iiii" "ffff",          // joint tube, 25
    "iiii" "ffffffffffffff" "iii" "fffff",         // morph tube, 26
    "iii" "ffffffffffffff" "f" "iiiii",            // semisphere, 23
    "ii" "ffffffffffffff" "f" "i",                 // sphere, 18
    "ii" "ffffffffffffff" "ff" "ii",               // torus, 20
};

inline void add_value(std::string& text, bool integer, int n) {
  char line[40];
  if (integer) std::snprintf(line, sizeof line, " [  %d\n", n % 7);
  else std::snprintf(line, sizeof line, " [  %.4f\n", (n % 2003) * 0.0137 - 13.0);
  text += line;
}

// counts[k]: the elements of kind k, in file order (triangles first, tori last).
inline std::string model_text(const int (&counts)[8]) {
  std::string text = "; benchmark model\n [ header\n";
  int n = 0;
  for (int k = 0; k < 6; ++k) add_value(text, false, n++);
  for (int k = 0; k < 8; ++k) {
    text += "; next kind\n";
    text += " [  " + std::to_string(counts[k]) + "\n";
    for (int e = 0; e < counts[k]; ++e)
      for (const char* v = KIND_VALUES[k]; *v; ++v) add_value(text, *v == 'i', n++);
  }
  return text;
}

inline int marker_lines(const std::string& text) {
  int lines = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if ((i == 0 || text[i - 1] == '\n') && text[i + 1] == '[') ++lines;
  return lines;
}

}  // namespace bench

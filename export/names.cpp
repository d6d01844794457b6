// Names of images and materials from their source files and looks; text converted to UTF-8.
#include <palvento/export/names.h>

#include <palvento/io/encoding.h>

namespace vorm_export {

namespace {

bool valid_utf8(const std::string& text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length and the range of the second byte (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    size_t more;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c == 0xE0) more = 2, lo = 0xA0;
    else if (c == 0xED) more = 2, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) more = 2;
    else if (c == 0xF0) more = 3, lo = 0x90;
    else if (c == 0xF4) more = 3, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) more = 3;
    else return false;
    if (n - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const unsigned char b = static_cast<unsigned char>(text[i + k]);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

// Different texts for equal ones: the second "x" becomes "x_2", the third "x_3".
void make_unique(std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    int n = 1;
    for (size_t j = 0; j < i; ++j)
      if (names[j] == names[i]) {
        names[i] += "_" + std::to_string(++n);
        j = static_cast<size_t>(-1);  // the new name must differ from every earlier one too
      }
  }
}

const char* look_word(const material& m) {
  return m.mode == material::BLEND ? "blended" : m.mode == material::MASK ? "cut-out" : "opaque";
}

}  // namespace

bool same_material(const material& a, const material& b) {
  return a.image == b.image && a.mode == b.mode && a.double_sided == b.double_sided &&
         (a.mode != material::MASK || a.cutoff == b.cutoff);
}

material material_of(const capture::look& look, int image) {
  material m;
  m.image = look.textured ? image : -1;
  // Blending wins over the alpha test: a blended cut-out fades where it is kept.
  if (look.blend) {
    m.mode = material::BLEND;
  } else if (look.alpha_test) {
    m.mode = material::MASK;
    m.cutoff = look.alpha_ref;
    m.test = look.alpha_func;
  }
  m.double_sided = look.double_sided;
  return m;
}

int material_index(std::vector<material>& list, const material& m) {
  for (size_t k = 0; k < list.size(); ++k)
    if (same_material(list[k], m)) return static_cast<int>(k);
  list.push_back(m);
  return static_cast<int>(list.size()) - 1;
}

std::string file_part(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::vector<std::string> image_labels(const scene& s) {
  std::vector<std::string> labels;
  for (const std::string& name : s.image_names) {
    std::string label = file_part(name);
    for (char& c : label) {
      const unsigned char u = static_cast<unsigned char>(c);
      const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' ||
                        c == '_' || u >= 0x80;
      if (!keep) c = '_';
    }
    labels.push_back(utf8_of(label.empty() ? "image" : label));
  }
  make_unique(labels);
  return labels;
}

std::vector<std::string> material_names(const std::vector<material>& list, const std::vector<std::string>& labels) {
  std::vector<std::string> names;
  for (const material& m : list) {
    std::string name = m.image >= 0 ? labels[m.image] : "untextured";
    name += "_";
    name += look_word(m);
    if (m.double_sided) name += "_two-sided";
    names.push_back(name);
  }
  make_unique(names);
  return names;
}

std::string utf8_of(const std::string& text) {
  return valid_utf8(text) ? text : Palvento::platform::cp1252_to_utf8(text.c_str());
}

}  // namespace vorm_export

// The sans face for a request among the faces packed with the program (no font configuration
// there): the regular and the bold face of one family; a slant the family lacks is sheared in,
// as the desktop's configuration does for a face without its italic.
#include <sys/stat.h>

#include "face_lookup.h"

namespace Palvento::platform::fonts {

namespace {

std::string folder = "/fonts";

bool regular_file_exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void set_packed_font_folder(const std::string& f) { folder = f; }

bool find_sans_face(int weight, bool italic, face_match& out) {
  out = face_match{};
  const bool bold = weight > 500;  // semibold and heavier take the bold face
  const std::string regular = folder + "/DejaVuSans.ttf";
  const std::string heavy = folder + "/DejaVuSans-Bold.ttf";
  if (bold && regular_file_exists(heavy)) {
    out.file = heavy;
  } else if (regular_file_exists(regular)) {
    out.file = regular;
    out.embolden = bold;
  } else {
    return false;
  }
  if (italic) {
    out.transformed = true;
    out.matrix[1] = 0.2;  // the usual synthetic oblique: x += 0.2 y
  }
  return true;
}

}  // namespace Palvento::platform::fonts

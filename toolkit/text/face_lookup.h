// Which outline face file answers a font request: the system's font configuration on the
// desktop, the faces packed with the program where there is none (the web page).
#pragma once
#include <string>

namespace Palvento::platform::fonts {

struct face_match {
  std::string file;
  int index = 0;             // face within the file
  bool embolden = false;     // the face is lighter than asked: thicken its outlines
  bool transformed = false;  // the face lacks the slant asked for: shear its shapes by `matrix`
  double matrix[4] = {1, 0, 0, 1};  // xx, xy, yx, yy
};

// The sans face for `weight` (100..900, 0 for regular) and slant; false when none is found.
bool find_sans_face(int weight, bool italic, face_match& out);

// The packed faces' folder (only where faces are packed with the program).
void set_packed_font_folder(const std::string& folder);

}  // namespace Palvento::platform::fonts

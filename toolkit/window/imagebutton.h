// Shaped image buttons: the "IMAGEBUTTON" child-window class.
#pragma once
#include <string>

#include "types.h"

namespace Palvento {

inline const char* const SZHOVERCLASS = "IMAGEBUTTON";

// Prefix of the image file names of buttons created from now on.
inline std::string BMPTYPE;

// Window procedure of the class.
LONGINT HOVERBUTTONHANDLER(LONGWORD WND, LONGINT IMSG, LONGINT WPARAM, LONGINT LPARAM);

}  // namespace Palvento

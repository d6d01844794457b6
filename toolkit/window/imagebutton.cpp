// The image-button window procedure. Buttons are not built yet: the class is registered
// with the main window and, until they are, handles every message by default.
#include "window/imagebutton.h"

#include "platform/window_system.h"

namespace Palvento {

LONGINT HOVERBUTTONHANDLER(LONGWORD WND, LONGINT IMSG, LONGINT WPARAM, LONGINT LPARAM) {
  return platform::def_window_proc(WND, IMSG, WPARAM, LPARAM);
}

}  // namespace Palvento

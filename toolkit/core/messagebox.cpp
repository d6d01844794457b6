// Message-box dispatch to the installed handler.
#include <palvento/core/messagebox.h>

#include <cstdio>

namespace Palvento::platform {

namespace {
// The one handler for the whole process; nullptr keeps the stderr default.
MessageBoxHandler installed_handler = nullptr;
}

int message_box(const char* text, const char* caption, unsigned style) {
  // An installed handler alone decides the answer, whatever the style asks.
  if (installed_handler) return installed_handler(text, caption, style);
  // Without a handler no button can be pressed, so the quiet and stderr paths both answer IDOK.
  if (style & MB_QUIET_WITHOUT_DESKTOP) return IDOK;
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  return IDOK;
}

MessageBoxHandler set_message_box_handler(MessageBoxHandler handler) {
  // Handing back the previous handler lets a test that installs its own recorder put the earlier
  // one back afterwards.
  MessageBoxHandler previous = installed_handler;
  installed_handler = handler;
  return previous;
}

bool message_box_handler_installed() { return installed_handler != nullptr; }

}  // namespace Palvento::platform

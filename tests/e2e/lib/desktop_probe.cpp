// A toolkit window for the desktop end-to-end test: one message per frame as the showcase
// handles them, frames made slow on purpose, and a line on stdout for every change the test
// looks for (the last mouse position, keys going down or up, characters typed as the window
// procedure receives them, the context-menu hook, the count of mouse moves handled).
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <palvento/Palvento.h>
#include <palvento/winsys/sdl/sdl_backend.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

using namespace Palvento;

namespace {

long frame = 0;
long moves_handled = 0;

void say(const char* what, long a = 0, long b = 0) {
  std::printf("%s %ld %ld frame %ld moves %ld\n", what, a, b, frame, moves_handled);
  std::fflush(stdout);
}

}  // namespace

int main() {
  platform::use_sdl_backend();
  platform::use_desktop_message_boxes();
  SHOWMENUBAR = true;
  CREATEMOUSEMENU = [] { say("menu"); };
  try {
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    CREATEOGLWINDOW("desktop probe", 400, 300, 32, false);
  } catch (const ProgramExit& e) {
    return e.code;
  }
  say("ready");
  LONGINT last_x = -1, last_y = -1;
  LONGINT keys[256] = {};
  do {
    ++frame;
    platform::MSG next;
    const bool waiting = platform::peek_message(&next);
    if (waiting && next.MESSAGE == platform::WM_MOUSEMOVE) ++moves_handled;
    if (waiting && next.MESSAGE == platform::WM_CHAR) say("char", next.WPARAM);
    SETGLMSG();
    if (SETOMX != last_x || SETOMY != last_y) {
      last_x = SETOMX;
      last_y = SETOMY;
      say("pos", last_x, last_y);
    }
    for (int k = 0; k < 256; ++k)
      if (SETKEY[k] != keys[k]) {
        keys[k] = SETKEY[k];
        say(keys[k] ? "down" : "up", k);
      }
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::swap_buffers(DCWINDOW);
    // A heavy frame: input comes faster than frames are made.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}

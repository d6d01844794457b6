// Entry of the showcase: asks for full screen, opens the window, sets the view, the render
// state and the light, builds the scene, runs the frame loop, then releases what it made.
#include <palvento/Palvento.h>
#include "frame.h"
#include <palvento/core/messagebox.h>
#include <palvento/winsys/native_backend.h>
#include <palvento/winsys/window_system.h>
#include "scene.h"
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

using namespace Palvento;

namespace {

const char* const QUESTION = "Settare lo schermo intero?  ";
const char* const QUESTION_CAPTION = "Video!";
const char* const APPNAME =
    "Esempio del caricamento di file VORM ed assemblaggio di modello composto mediante file inc ";

int showcase() {
  platform::use_native_backend();
  platform::use_native_message_boxes();
  FULLSCREEN = platform::message_box(QUESTION, QUESTION_CAPTION, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
               platform::IDNO;
  open_showcase_window(APPNAME, FULLSCREEN);
  OPENGL_CREATELIST();
  do showcase_frame();
  while (ACTIVE);
  DELETEGLTEXT();
  DELETEOGLWINDOW();
  return 0;
}

}  // namespace

int main() {
  keep_heap_between_frames();
  return run_program("showcase", showcase);
}

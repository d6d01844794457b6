// Modal message boxes on the desktop through SDL. Return answers Yes (or OK); Escape answers
// No in a Yes/No box.
#include <SDL2/SDL.h>

#include <cstdio>

#include <palvento/io/encoding.h>
#include <palvento/core/messagebox.h>
#include <palvento/winsys/sdl/sdl_backend.h>
#include <palvento/winsys/backend.h>
#include <palvento/winsys/native_backend.h>

namespace Palvento::platform {

namespace {

constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

int desktop_message_box(const char* text, const char* caption, unsigned style) {
  const bool yes_no = (style & 0x0F) == MB_YESNO;
  const std::string utf8_text = cp1252_to_utf8(text);
  const std::string utf8_caption = cp1252_to_utf8(caption);
  SDL_MessageBoxButtonData buttons[2];
  int count;
  if (yes_no) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
    count = 1;
  }
  uint32_t flags = 0;
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: flags = SDL_MESSAGEBOX_INFORMATION; break;
    default: break;
  }
  SDL_MessageBoxData data{flags, nullptr, utf8_caption.c_str(), utf8_text.c_str(), count, buttons, nullptr};
  // The box opens a display connection of its own and closes it again. Holding the video
  // connection from the first box on keeps the display server from seeing its last client go
  // (a server may then reset and refuse the window that comes next).
  window_backend_in_use().start();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No desktop to show it on: say it on stderr; a question is answered No.
    if (style & MB_QUIET_WITHOUT_DESKTOP) return IDOK;
    std::fprintf(stderr, "[%s] %s (no message box: %s)\n", utf8_caption.c_str(), utf8_text.c_str(), SDL_GetError());
    return yes_no ? IDNO : IDOK;
  }
  return pressed;
}

}  // namespace

void use_desktop_message_boxes() { set_message_box_handler(desktop_message_box); }
void use_native_message_boxes() { use_desktop_message_boxes(); }

}  // namespace Palvento::platform

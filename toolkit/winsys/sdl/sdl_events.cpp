// SDL events become the window system's device input: one event, at most one message (a
// character message per typed character). Nothing here asks the display server anything: the
// positions, buttons and modifiers all come with the event.
#include <palvento/winsys/sdl/sdl_events.h>

#include <palvento/winsys/backend.h>
#include <palvento/winsys/messages.h>

namespace Palvento::platform::sdl {

namespace {

// SDL key codes to the virtual-key numbering (letters and digits are their upper-case ASCII).
int32_t virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    case SDLK_APPLICATION: case SDLK_MENU: return VK_APPS;
    default: return 0;
  }
}

int32_t button_flags(uint32_t sdl_state) {
  int32_t flags = 0;
  if (sdl_state & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (sdl_state & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (sdl_state & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  return flags;
}

HANDLE window_of_id(uint32_t id) {
  return window_of_native(reinterpret_cast<const native_window*>(SDL_GetWindowFromID(id)));
}

uint32_t held_buttons = 0;  // SDL button mask as the button events so far leave it

// Gives the event to the window system; false when it belongs to no window the system knows
// yet (it then stays in SDL's queue to be taken later).
bool translate_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      const HANDLE w = window_of_id(e.window.windowID);
      if (!w) return false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) device_close(w);
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) device_expose(w);
      else if (e.window.event == SDL_WINDOWEVENT_MOVED) device_moved(w, e.window.data1, e.window.data2);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const HANDLE w = window_of_id(e.key.windowID);
      if (!w) return false;
      // Alt with Ctrl is AltGr on many layouts: the keys typed with it are ordinary keys.
      const uint16_t mod = e.key.keysym.mod;
      const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
      device_key(w, e.type == SDL_KEYDOWN, virtual_key(e.key.keysym.sym), e.key.keysym.scancode, alt,
                 (mod & KMOD_SHIFT) != 0, e.key.timestamp);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const HANDLE top = window_of_id(e.motion.windowID);
      if (!top) return false;
      device_mouse_move(top, e.motion.x, e.motion.y, button_flags(e.motion.state), e.motion.timestamp);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const HANDLE top = window_of_id(e.button.windowID);
      if (!top) return false;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message;
      if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      else return true;
      // The buttons held as of this event (the live state may already be past it).
      const uint32_t mask = SDL_BUTTON(e.button.button);
      held_buttons = down ? (held_buttons | mask) : (held_buttons & ~mask);
      device_mouse_button(top, message, e.button.x, e.button.y, button_flags(held_buttons), e.button.timestamp);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const HANDLE top = window_of_id(e.wheel.windowID);
      if (!top) return false;
      device_mouse_wheel(top, e.wheel.y * 120, e.wheel.timestamp);
      return true;
    }
    case SDL_TEXTINPUT: {
      const HANDLE w = window_of_id(e.text.windowID);
      if (!w) return false;
      // Only single-byte text reaches the character messages (ASCII; the rest of the
      // 8-bit set would need the reverse code-page mapping, which no handler uses).
      for (const char* p = e.text.text; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x80) device_char(w, *p, e.text.timestamp);
      return true;
    }
    default:
      return false;
  }
}

// Called by SDL for every event it is about to queue: taken events are dropped from SDL's queue.
int take_event(void*, SDL_Event* e) { return translate_event(*e) ? 0 : 1; }

}  // namespace

void take_events_as_they_come() { SDL_SetEventFilter(take_event, nullptr); }

bool pump_events(bool wait) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // Events the filter took never reach SDL's queue, so a wait cannot rest on SDL's wait alone:
  // wait in short steps until the window system's queue holds something.
  constexpr int WAIT_STEP_MS = 10;
  do {
    if (wait) SDL_WaitEventTimeout(nullptr, WAIT_STEP_MS);
    SDL_PumpEvents();
    // What the filter left: events of windows unknown when they came, and kinds no message
    // stands for (dropped here, so they cannot pile up).
    SDL_Event batch[64];
    int got;
    while ((got = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
      for (int i = 0; i < got; ++i) translate_event(batch[i]);
  } while (wait && queued_message_count() == 0);
  return true;
}

}  // namespace Palvento::platform::sdl

// SDL events become the window system's device input: one event, at most one message (a
// character message per typed character). Nothing here asks the display server anything: the
// positions, buttons and modifiers all come with the event.
#include <palvento/winsys/sdl/sdl_events.h>

#include <palvento/io/encoding.h>
#include <palvento/winsys/backend.h>
#include <palvento/winsys/messages.h>

namespace Palvento::platform::sdl {

namespace {

// SDL key codes to the virtual-key numbering.
int32_t virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return VK_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  // SDL numbers the keypad 1..9 and then 0.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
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
      // The typed text as code points; the window system decides which reach a message.
      for (char32_t c : utf8_to_code_points(e.text.text)) device_char(w, c, e.text.timestamp);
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

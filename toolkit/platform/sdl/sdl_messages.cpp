// The message queue: SDL events become queued messages (one event, at most one message, plus
// a character message for typed text); peek, get, dispatch, send, post; capture and cursor.
#include "platform/sdl/sdl_state.h"

namespace Palvento::platform {

using sdl::find_window;
using sdl::state;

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
    case SDLK_LALT: case SDLK_RALT: return 18;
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
    default: return 0;
  }
}

int32_t pack_position(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

int32_t button_flags(uint32_t sdl_state) {
  int32_t flags = 0;
  if (sdl_state & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (sdl_state & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (sdl_state & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  return flags;
}

// The window that receives a mouse message at (x, y) of top-level window `top`, and the
// position in that window's client coordinates: the capturing window if any, else the
// deepest visible child under the point.
HANDLE mouse_target(HANDLE top, int32_t& x, int32_t& y) {
  if (!state().capture) {
    POINT client{x, y};
    const HANDLE target = child_window_from_point(top, x, y, &client);
    x = client.X;
    y = client.Y;
    return target;
  }
  // Client coordinates of the capturing window: subtract the offsets of its chain of parents.
  const HANDLE target = state().capture;
  for (HANDLE p = target; p && p != top;) {
    sdl::Window* pw = find_window(p);
    if (!pw || pw->native) break;
    x -= pw->rect.LEFT;
    y -= pw->rect.TOP;
    p = pw->parent;
  }
  return target;
}

MSG make_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  MSG m{};
  m.HWND = window;
  m.MESSAGE = message;
  m.WPARAM = wparam;
  m.LPARAM = lparam;
  m.TIME = SDL_GetTicks();
  int x = 0, y = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetGlobalMouseState(&x, &y);
  m.PT = {x, y};
  return m;
}

void queue_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  state().queue.push_back({make_message(window, message, wparam, lparam), false, 0, 0});
}

// A mouse message at client position (x, y) of top-level window `top`, routed later.
void queue_mouse(HANDLE top, uint32_t message, int32_t wparam, int32_t x, int32_t y) {
  state().queue.push_back({make_message(top, message, wparam, 0), true, x, y});
}

// Chooses the window of the message at the front, if it is a mouse message still unrouted.
void route_front() {
  sdl::QueuedMessage& q = state().queue.front();
  if (!q.unrouted) return;
  int32_t x = q.x, y = q.y;
  q.msg.HWND = find_window(q.msg.HWND) ? mouse_target(q.msg.HWND, x, y) : 0;
  q.msg.LPARAM = pack_position(x, y);
  q.unrouted = false;
}

uint32_t held_buttons = 0;  // SDL button mask as the button events so far leave it

void translate_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      const HANDLE w = sdl::window_of_native(e.window.windowID);
      if (!w) return;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        queue_message(w, WM_CLOSE, 0, 0);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        sdl::Window* win = find_window(w);
        if (!win->paint_pending) {
          win->paint_pending = true;
          queue_message(w, WM_PAINT, 0, 0);
        }
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      HANDLE w = sdl::window_of_native(e.key.windowID);
      const int32_t vk = virtual_key(e.key.keysym.sym);
      if (!w || !vk) return;
      const int32_t lparam = 1 | ((e.key.keysym.scancode & 0xFF) << 16) | (e.type == SDL_KEYUP ? (3 << 30) : 0);
      queue_message(w, e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk, lparam);
      return;
    }
    case SDL_MOUSEMOTION: {
      HANDLE top = sdl::window_of_native(e.motion.windowID);
      if (!top) return;
      queue_mouse(top, WM_MOUSEMOVE, button_flags(e.motion.state), e.motion.x, e.motion.y);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HANDLE top = sdl::window_of_native(e.button.windowID);
      if (!top) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message;
      if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      else return;
      // The buttons held as of this event (the live state may already be past it).
      const uint32_t mask = SDL_BUTTON(e.button.button);
      held_buttons = down ? (held_buttons | mask) : (held_buttons & ~mask);
      queue_mouse(top, message, button_flags(held_buttons), e.button.x, e.button.y);
      return;
    }
    case SDL_MOUSEWHEEL: {
      HANDLE top = sdl::window_of_native(e.wheel.windowID);
      if (!top) return;
      int mx = 0, my = 0;
      SDL_GetGlobalMouseState(&mx, &my);
      queue_message(top, WM_MOUSEWHEEL, static_cast<int32_t>(static_cast<uint32_t>(e.wheel.y * 120) << 16),
                    pack_position(mx, my));
      return;
    }
    case SDL_TEXTINPUT: {
      HANDLE w = sdl::window_of_native(e.text.windowID);
      // Only single-byte text reaches the character messages (ASCII; the rest of the
      // 8-bit set would need the reverse code-page mapping, which no handler uses).
      for (const char* p = e.text.text; w && *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x80) queue_message(w, WM_CHAR, *p, 1);
      return;
    }
    default:
      return;
  }
}

}  // namespace

HANDLE child_window_from_point(HANDLE window, int32_t x, int32_t y, POINT* client) {
  if (!find_window(window)) return 0;
  HANDLE target = window;
  for (bool descended = true; descended;) {
    descended = false;
    // The child made last lies on top: test the children from the last one back.
    for (auto it = state().windows.rbegin(); it != state().windows.rend(); ++it) {
      const sdl::Window& w = it->second;
      if (w.parent != target || w.native || !(w.style & WS_VISIBLE)) continue;
      const int32_t cx = x - w.rect.LEFT, cy = y - w.rect.TOP;
      if (cx < 0 || cy < 0 || cx >= w.rect.RIGHT - w.rect.LEFT || cy >= w.rect.BOTTOM - w.rect.TOP) continue;
      if (w.region && !point_in_region(w.region, cx, cy)) continue;
      target = it->first;
      x = cx;
      y = cy;
      descended = true;
      break;
    }
  }
  if (client) *client = {x, y};
  return target;
}

namespace sdl {
void pump_events() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate_event(e);
}
}  // namespace sdl

bool peek_message(MSG* msg) {
  sdl::pump_events();
  if (state().queue.empty()) return false;
  route_front();
  if (msg) *msg = state().queue.front().msg;
  return true;
}

void get_message(MSG* msg) {
  sdl::pump_events();
  while (state().queue.empty()) {
    SDL_Event e;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_WaitEvent(&e)) return;
    translate_event(e);
  }
  route_front();
  if (msg) *msg = state().queue.front().msg;
  state().queue.pop_front();
}

// Characters arrive as their own messages from the text-input events; nothing to add here.
void translate_message(const MSG*) {}

int32_t dispatch_message(const MSG* msg) {
  if (!msg || !msg->HWND) return 0;
  sdl::Window* w = find_window(msg->HWND);
  if (!w || !w->proc) return 0;
  if (msg->MESSAGE == WM_PAINT) w->paint_pending = false;
  return w->proc(msg->HWND, static_cast<int32_t>(msg->MESSAGE), msg->WPARAM, msg->LPARAM);
}

int32_t send_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  sdl::Window* w = find_window(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, static_cast<int32_t>(message), wparam, lparam);
}

bool post_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (window && !find_window(window)) return false;
  queue_message(window, message, wparam, lparam);
  return true;
}

void post_quit_message(int32_t code) { queue_message(0, WM_QUIT, code, 0); }

HANDLE set_capture(HANDLE window) {
  const HANDLE previous = state().capture;
  if (!find_window(window)) return previous;
  state().capture = window;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(SDL_TRUE);
  return previous;
}

bool release_capture() {
  const HANDLE had = state().capture;
  state().capture = 0;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_CaptureMouse(SDL_FALSE);
  // The window now under the pointer learns of it at once, as if the mouse had moved: a shaped
  // button left for another one would otherwise wait for the next real motion to light up.
  SDL_Window* focus = SDL_GetMouseFocus();
  const HANDLE top = focus ? sdl::window_of_native(SDL_GetWindowID(focus)) : 0;
  if (had && top) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    queue_mouse(top, WM_MOUSEMOVE, button_flags(held_buttons), x, y);
  }
  return true;
}

HANDLE get_capture() { return state().capture; }

void use_virtual_pointer(bool on) { state().virtual_pointer = on; }

bool get_cursor_pos(POINT* pos) {
  if (pos && state().virtual_pointer) {
    *pos = state().pointer;
    return true;
  }
  if (!pos || !sdl::ensure_video()) return false;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  *pos = {x, y};
  return true;
}

bool set_cursor_pos(int32_t x, int32_t y) {
  if (state().virtual_pointer) {
    state().pointer = {x, y};
    return true;
  }
  if (!sdl::ensure_video()) return false;
  return SDL_WarpMouseGlobal(x, y) == 0;
}

HANDLE get_foreground_window() {
  if (state().virtual_pointer) {
    for (auto& [h, w] : state().windows)
      if (!w.parent) return h;
    return 0;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  return focus ? sdl::window_of_native(SDL_GetWindowID(focus)) : 0;
}

}  // namespace Palvento::platform

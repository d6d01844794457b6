// The message queue: device input from the backend and posted messages become queued
// messages; peek, get, dispatch, send, post; mouse routing, capture and the cursor position.
#include <palvento/winsys/messages.h>

#include <palvento/io/encoding.h>
#include <palvento/winsys/gdi.h>
#include "state.h"
#include <palvento/winsys/windows.h>

namespace Palvento::platform {

using winsys::find_window;
using winsys::native;
using winsys::state;

namespace {

int32_t pack_position(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

MSG make_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam, uint32_t time, POINT pt) {
  MSG m{};
  m.HWND = window;
  m.MESSAGE = message;
  m.WPARAM = wparam;
  m.LPARAM = lparam;
  m.TIME = time;
  m.PT = pt;
  return m;
}

// Posted and system messages carry the time of posting and the pointer as the last device
// message left it (asking the display where the pointer is would cost a round trip each).
void queue_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  state().queue.push_back(
      {make_message(window, message, wparam, lparam, native().ticks(), state().last_device_pointer), false, false, 0, 0});
}

void queue_device_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam, uint32_t time) {
  state().queue.push_back(
      {make_message(window, message, wparam, lparam, time, state().last_device_pointer), false, true, 0, 0});
}

// The screen position of client point (x, y) of top-level window `top`.
POINT screen_point(HANDLE top, int32_t x, int32_t y) {
  const winsys::Window* w = find_window(top);
  return w ? POINT{w->rect.LEFT + x, w->rect.TOP + y} : POINT{x, y};
}

// A mouse message at client position (x, y) of top-level window `top`, routed later.
void queue_mouse(HANDLE top, uint32_t message, int32_t wparam, int32_t x, int32_t y, uint32_t time, bool device) {
  const POINT pt = screen_point(top, x, y);
  if (device) state().last_device_pointer = pt;
  state().queue.push_back({make_message(top, message, wparam, 0, time, pt), true, device, x, y});
}

// Chooses the window of the message at the front, if it is a mouse message still unrouted.
void route_front() {
  winsys::QueuedMessage& q = state().queue.front();
  if (!q.unrouted) return;
  POINT client{q.x, q.y};
  q.msg.HWND = find_window(q.msg.HWND) ? mouse_message_target(q.msg.HWND, q.x, q.y, &client) : 0;
  q.msg.LPARAM = pack_position(client.X, client.Y);
  q.unrouted = false;
}

// The last message of the device input still in the queue; null when there is none.
winsys::QueuedMessage* last_device_message() {
  auto& queue = state().queue;
  for (auto it = queue.rbegin(); it != queue.rend(); ++it)
    if (it->device) return &*it;
  return nullptr;
}

}  // namespace

HANDLE mouse_message_target(HANDLE top, int32_t x, int32_t y, POINT* client) {
  if (!state().capture) return child_window_from_point(top, x, y, client);
  // Client coordinates of the capturing window: subtract the offsets of its chain of parents.
  const HANDLE target = state().capture;
  for (HANDLE p = target; p && p != top;) {
    winsys::Window* pw = find_window(p);
    if (!pw || pw->native) break;
    x -= pw->rect.LEFT;
    y -= pw->rect.TOP;
    p = pw->parent;
  }
  if (client) *client = {x, y};
  return target;
}

void device_mouse_move(HANDLE top, int32_t x, int32_t y, int32_t buttons, uint32_t time) {
  state().buttons = buttons;
  // The pending move takes the new position when no other device message came after it and it
  // has not been looked at yet (a peeked message stays as it was seen).
  winsys::QueuedMessage* last = last_device_message();
  if (last && last->unrouted && last->msg.MESSAGE == WM_MOUSEMOVE && last->msg.HWND == top) {
    last->x = x;
    last->y = y;
    last->msg.WPARAM = buttons;
    last->msg.TIME = time;
    last->msg.PT = state().last_device_pointer = screen_point(top, x, y);
    return;
  }
  queue_mouse(top, WM_MOUSEMOVE, buttons, x, y, time, true);
}

void device_mouse_button(HANDLE top, uint32_t message, int32_t x, int32_t y, int32_t buttons, uint32_t time) {
  state().buttons = buttons;
  queue_mouse(top, message, buttons, x, y, time, true);
}

void device_mouse_wheel(HANDLE top, int32_t delta, uint32_t time) {
  const POINT at = state().last_device_pointer;
  queue_device_message(top, WM_MOUSEWHEEL, static_cast<int32_t>(static_cast<uint32_t>(delta) << 16),
                       pack_position(at.X, at.Y), time);
}

void device_key(HANDLE top, bool down, int32_t virtual_key, int32_t scancode, bool alt, bool shift, uint32_t time) {
  if (virtual_key <= 0 || virtual_key > 255) return;
  // Alt itself, F10, and every key pressed while Alt is held are system keys; a key's release
  // goes out as its press did.
  bool system;
  if (down) {
    system = alt || virtual_key == VK_MENU || virtual_key == VK_F10;
    state().system_key_down[virtual_key] = system;
  } else {
    system = state().system_key_down[virtual_key] || virtual_key == VK_MENU;
    state().system_key_down[virtual_key] = false;
  }
  int32_t lparam = 1 | ((scancode & 0xFF) << 16) | (down ? 0 : (3 << 30));
  if (alt) lparam |= KF_ALTDOWN_BIT;
  state().shift_held = shift;
  const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  queue_device_message(top, message, virtual_key, lparam, time);
}

void device_char(HANDLE top, char32_t code_point, uint32_t time) {
  const int byte = unicode_to_cp1252(code_point);
  if (byte >= 0) queue_device_message(top, WM_CHAR, byte, 1, time);
}

void device_close(HANDLE top) { queue_message(top, WM_CLOSE, 0, 0); }

void device_expose(HANDLE top) {
  winsys::Window* win = find_window(top);
  if (!win || win->paint_pending) return;
  win->paint_pending = true;
  queue_message(top, WM_PAINT, 0, 0);
}

void device_moved(HANDLE top, int32_t x, int32_t y) {
  winsys::Window* w = find_window(top);
  if (!w || !w->native) return;
  const int32_t width = w->rect.RIGHT - w->rect.LEFT, height = w->rect.BOTTOM - w->rect.TOP;
  w->rect = {x, y, x + width, y + height};
}

size_t queued_message_count() { return state().queue.size(); }

HANDLE child_window_from_point(HANDLE window, int32_t x, int32_t y, POINT* client) {
  if (!find_window(window)) return 0;
  HANDLE target = window;
  for (bool descended = true; descended;) {
    descended = false;
    // The child made last lies on top: test the children from the last one back.
    for (auto it = state().windows.rbegin(); it != state().windows.rend(); ++it) {
      const winsys::Window& w = it->second;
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

bool peek_message(MSG* msg) {
  native().pump_events(false);
  if (state().queue.empty()) return false;
  route_front();
  if (msg) *msg = state().queue.front().msg;
  return true;
}

void get_message(MSG* msg) {
  native().pump_events(false);
  while (state().queue.empty())
    if (!native().pump_events(true)) return;
  route_front();
  if (msg) *msg = state().queue.front().msg;
  state().queue.pop_front();
}

// Characters arrive as their own messages from the text-input events; nothing to add here.
void translate_message(const MSG*) {}

int32_t dispatch_message(const MSG* msg) {
  if (!msg || !msg->HWND) return 0;
  winsys::Window* w = find_window(msg->HWND);
  if (!w || !w->proc) return 0;
  if (msg->MESSAGE == WM_PAINT) w->paint_pending = false;
  return w->proc(msg->HWND, static_cast<int32_t>(msg->MESSAGE), msg->WPARAM, msg->LPARAM);
}

int32_t send_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam) {
  winsys::Window* w = find_window(window);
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
  native().capture_mouse(true);
  return previous;
}

bool release_capture() {
  const HANDLE had = state().capture;
  state().capture = 0;
  native().capture_mouse(false);
  // The window now under the pointer learns of it at once, as if the mouse had moved: a shaped
  // button left for another one would otherwise wait for the next real motion to light up.
  POINT at{};
  const HANDLE top = had ? window_of_native(native().mouse_focus(&at)) : 0;
  if (top) queue_mouse(top, WM_MOUSEMOVE, state().buttons, at.X, at.Y, native().ticks(), true);
  return true;
}

HANDLE get_capture() { return state().capture; }

void use_virtual_pointer(bool on) { state().virtual_pointer = on; }

bool get_cursor_pos(POINT* pos) {
  if (pos && state().virtual_pointer) {
    *pos = state().pointer;
    return true;
  }
  if (!pos || !winsys::ensure_native()) return false;
  return native().cursor_pos(pos);
}

bool set_cursor_pos(int32_t x, int32_t y) {
  if (state().virtual_pointer) {
    state().pointer = {x, y};
    return true;
  }
  if (!winsys::ensure_native()) return false;
  return native().set_cursor_pos(x, y);
}

HANDLE get_foreground_window() {
  if (state().virtual_pointer) {
    for (auto& [h, w] : state().windows)
      if (!w.parent) return h;
    return 0;
  }
  return window_of_native(native().keyboard_focus());
}

}  // namespace Palvento::platform

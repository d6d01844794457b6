// The fake backend of fake_backend.h.
#include "support/unit/fake_backend.h"

#include <map>
#include <memory>

#include <palvento/winsys/backend.h>
#include <palvento/winsys/windows.h>

namespace testsupport {

using namespace Palvento::platform;

namespace {

// The only thing a fake window keeps is its screen rectangle.
struct fake_window {
  RECT rect;
};

// Lives as a static inside fake(), built on first use, so it exists whenever a backend call needs
// it.
struct fake_state {
  // Owns each window; the key is the window's own address, which create_window hands out as the
  // handle.
  std::map<native_window*, std::unique_ptr<fake_window>> windows;
  POINT next_at{0, 0};
  std::vector<std::function<void()>> input;
  bool reachable = true;
  std::string reason;
  uint32_t ticks = 0;
};

fake_state& fake() {
  static fake_state s;
  return s;
}

// Returns nullptr for handles not in the map, so window_rect leaves *rect unchanged and
// move_window does nothing.
fake_window* find(native_window* w) {
  auto it = fake().windows.find(w);
  return it == fake().windows.end() ? nullptr : it->second.get();
}

bool start() { return fake().reachable; }
std::string last_error() { return fake().reason; }

// Fails while the display is unreachable. Otherwise the window sits at next_at with the given
// size: next_at (10, 20) and 300 x 200 give {10, 20, 310, 220}. next_at does not advance, so later
// windows share that corner until place_next_window moves it.
native_window* create_window(const char*, uint32_t, int32_t, int32_t, int32_t width, int32_t height) {
  if (!fake().reachable) return nullptr;
  auto w = std::make_unique<fake_window>();
  w->rect = {fake().next_at.X, fake().next_at.Y, fake().next_at.X + width, fake().next_at.Y + height};
  native_window* handle = reinterpret_cast<native_window*>(w.get());
  fake().windows[handle] = std::move(w);
  return handle;
}

// Erasing the map entry frees the record; an unknown handle erases nothing.
void destroy_window(native_window* w) { fake().windows.erase(w); }
void show_window(native_window*) {}
void window_rect(native_window* w, RECT* rect) {
  if (fake_window* f = find(w)) *rect = f->rect;
}
void move_window(native_window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (fake_window* f = find(w)) f->rect = {x, y, x + width, y + height};
}
void set_window_look(native_window*, native_cursor*, native_icon*) {}

// The queue is swapped out before it runs, so input that a callback scripts waits for the next
// pump; reports true on every call.
bool pump_events(bool) {
  std::vector<std::function<void()>> input;
  input.swap(fake().input);
  for (auto& f : input) f();
  return true;
}

// The fake offers no GL: no context is made and none is ever current.
native_context* gl_create_context(native_window*) { return nullptr; }
bool gl_make_current(native_window*, native_context*) { return false; }
void gl_delete_context(native_context*) {}
void gl_swap(native_window*) {}
bool gl_current_on(native_window*) { return false; }
void gl_drawable_size(native_window*, int32_t* width, int32_t* height) { *width = *height = 0; }
void capture_mouse(bool) {}
bool cursor_pos(POINT*) { return false; }
bool set_cursor_pos(int32_t, int32_t) { return false; }
native_window* keyboard_focus() { return nullptr; }
native_window* mouse_focus(POINT*) { return nullptr; }
native_cursor* system_cursor(int) { return nullptr; }
native_cursor* image_cursor(const cursor_image&, native_icon**) { return nullptr; }
bool screen_size(int32_t* width, int32_t* height) {
  *width = 1024;
  *height = 768;
  return true;
}
// Each call returns one more than the one before, starting at 1.
uint32_t ticks() { return ++fake().ticks; }

constexpr window_backend FAKE{
    .start = start,
    .last_error = last_error,
    .create_window = create_window,
    .destroy_window = destroy_window,
    .show_window = show_window,
    .window_rect = window_rect,
    .move_window = move_window,
    .set_window_look = set_window_look,
    .pump_events = pump_events,
    .gl_create_context = gl_create_context,
    .gl_make_current = gl_make_current,
    .gl_delete_context = gl_delete_context,
    .gl_swap = gl_swap,
    .gl_current_on = gl_current_on,
    .gl_drawable_size = gl_drawable_size,
    .capture_mouse = capture_mouse,
    .cursor_pos = cursor_pos,
    .set_cursor_pos = set_cursor_pos,
    .keyboard_focus = keyboard_focus,
    .mouse_focus = mouse_focus,
    .system_cursor = system_cursor,
    .image_cursor = image_cursor,
    .screen_size = screen_size,
    .ticks = ticks,
};

}  // namespace

// The window system is reset with the fake in place; then the scripted input, the placement and
// the display state go back to their defaults, while the tick count carries on.
void use_fake_backend() {
  set_window_backend(&FAKE);
  reset_window_system();
  fake().input.clear();
  fake().next_at = {0, 0};
  fake().reachable = true;
  fake().reason.clear();
}

// The fake is in place only for the reset, after which the window system is left with no backend.
void use_no_backend() {
  set_window_backend(&FAKE);
  reset_window_system();
  set_window_backend(nullptr);
}

void place_next_window(int32_t x, int32_t y) { fake().next_at = {x, y}; }
void script_input(std::function<void()> input) { fake().input.push_back(std::move(input)); }
size_t fake_windows_alive() { return fake().windows.size(); }
// While reachable is false, start and create_window fail, and last_error returns reason.
void fake_display(bool reachable, const std::string& reason) {
  fake().reachable = reachable;
  fake().reason = reason;
}

}  // namespace testsupport

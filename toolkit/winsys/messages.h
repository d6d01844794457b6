// The message queue of the portable window system (peek, get, translate, dispatch, send,
// post), mouse routing and capture, the cursor position and the foreground window; and the
// device-input entry points through which a backend feeds native events into the queue.
#pragma once
#include <palvento/winsys/types.h>

namespace Palvento::platform {

// Message queue of the thread: peek (without removing), get, translate, dispatch, send, post.
// Peek and get first take every event the backend holds into the queue.
bool peek_message(MSG* msg);
void get_message(MSG* msg);  // blocks until a message is waiting
void translate_message(const MSG* msg);
int32_t dispatch_message(const MSG* msg);
int32_t send_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam);
bool post_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam);
void post_quit_message(int32_t code);
size_t queued_message_count();  // messages waiting in the queue (tests and bursts)

// The visible child under a client point of `window` (inside its shape), the deepest one; the
// window itself when none. *client receives the point in that window's client coordinates.
HANDLE child_window_from_point(HANDLE window, int32_t x, int32_t y, POINT* client);
// The window a mouse message at client point (x, y) of top-level window `top` goes to: the
// capturing window if any, else the deepest visible child under the point; *client receives
// the point in that window's client coordinates.
HANDLE mouse_message_target(HANDLE top, int32_t x, int32_t y, POINT* client);

// Mouse capture, cursor position (screen coordinates), foreground window.
HANDLE set_capture(HANDLE window);  // returns the window that had the capture
bool release_capture();
HANDLE get_capture();
bool get_cursor_pos(POINT* pos);
bool set_cursor_pos(int32_t x, int32_t y);
HANDLE get_foreground_window();

// For tests: a pointer that exists only in the layer. While on, the cursor position is a
// stored point that set_cursor_pos moves, and the foreground window is the first top-level
// window, so free-mouse handling can be driven without a desktop pointer.
void use_virtual_pointer(bool on);

// Device input, as a backend reports it. Positions are client coordinates of the top-level
// window `top`; `buttons` holds the MK_ flags after the event; `time` is the event's tick.
// A device move arriving while the last queued device message is a move of the same window
// replaces that move's position (and buttons) instead of being appended.
void device_mouse_move(HANDLE top, int32_t x, int32_t y, int32_t buttons, uint32_t time);
// message: one of the button down and up messages.
void device_mouse_button(HANDLE top, uint32_t message, int32_t x, int32_t y, int32_t buttons, uint32_t time);
void device_mouse_wheel(HANDLE top, int32_t delta, uint32_t time);  // delta: 120 per notch, away from the user
// A key going down or up. `alt` says Alt was held; `shift` that Shift was. Alt alone, F10 and
// any key with Alt held become system-key messages; Menu and Shift+F10 also ask for a context
// menu through the default handling of the key-down.
void device_key(HANDLE top, bool down, int32_t virtual_key, int32_t scancode, bool alt, bool shift, uint32_t time);
// A typed character as a Unicode code point. It reaches the window as a character message
// carrying its Windows-1252 byte (è as 0xE8, € as 0x80); one the code page lacks is dropped.
void device_char(HANDLE top, char32_t code_point, uint32_t time);
void device_close(HANDLE top);
void device_expose(HANDLE top);
void device_moved(HANDLE top, int32_t x, int32_t y);  // the native window's new screen position

}  // namespace Palvento::platform

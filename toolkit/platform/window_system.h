// The windowing layer: windows and their classes, the message queue, mouse capture and
// cursor, system metrics, cursors and icons, device and OpenGL contexts. Implemented on SDL2
// (toolkit/platform/sdl/); handles are small numbers, 0 meaning none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Palvento::platform {

using HANDLE = uint32_t;

// Window procedure: window, message, two parameters; returns the message's result.
using WNDPROC = int32_t (*)(HANDLE window, int32_t message, int32_t wparam, int32_t lparam);

struct POINT {
  int32_t X, Y;
};

struct RECT {
  int32_t LEFT, TOP, RIGHT, BOTTOM;
};

// One queued message.
struct MSG {
  HANDLE HWND;
  uint32_t MESSAGE;
  int32_t WPARAM;
  int32_t LPARAM;
  uint32_t TIME;
  POINT PT;
};

// Message numbers.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// Mouse-button flags in the WPARAM of mouse messages.
constexpr int32_t MK_LBUTTON = 0x0001;
constexpr int32_t MK_RBUTTON = 0x0002;
constexpr int32_t MK_MBUTTON = 0x0010;

// Virtual-key codes that the layer produces (letters and digits are their ASCII codes).
constexpr int32_t VK_ESCAPE = 27;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;  // border and dialog frame
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYFRAME = 33;

// Standard cursor and icon resource numbers.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZE = 32640;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
constexpr int IDI_APPLICATION = 32512;

constexpr int COLOR_BTNFACE = 15;
constexpr int NULL_BRUSH = 5;

// A window class. ICON, CURSOR and BACKGROUND are handles from the loaders below (0: none).
struct WNDCLASS {
  uint32_t STYLE;
  WNDPROC PROC;
  HANDLE ICON;
  HANDLE CURSOR;
  HANDLE BACKGROUND;
  std::string NAME;
  HANDLE SMALLICON;
};

// Registers a class; false when the name is empty or already registered.
bool register_class(const WNDCLASS& cls);
// Looks a class up by name; false when unknown.
bool get_class_info(const std::string& name, WNDCLASS* cls);
// Forgets every class and destroys every window (tests that create several programs' worth).
void reset_window_system();

// Creates a window of a registered class. The create message reaches the class's window
// procedure before this returns. Top-level windows (no WS_CHILD) are real desktop windows
// with an OpenGL-capable surface; the size is the client size (caption and frame are
// outside it). Returns 0 on failure.
HANDLE create_window(const std::string& class_name, const char* caption, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HANDLE parent, int32_t id);
bool destroy_window(HANDLE window);  // sends the destroy message first; false for no window
bool is_window(HANDLE window);
bool show_window(HANDLE window);
bool update_window(HANDLE window);  // delivers a pending paint message at once; 0 is ignored
// The window's rectangle in screen coordinates (a child's too). Top-level windows have no
// frame of their own on this layer: the rectangle is the client area.
bool get_window_rect(HANDLE window, RECT* rect);
int32_t def_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam);
// Validates the window (its pending paint is consumed) and returns the device context to
// paint it through; 0 for no window.
HANDLE begin_paint(HANDLE window);
bool end_paint(HANDLE window);
bool invalidate_window(HANDLE window);  // queues one paint message
HANDLE get_parent(HANDLE window);
int32_t get_control_id(HANDLE window);

// Named window properties (a name-to-handle map per window).
bool set_prop(HANDLE window, const std::string& name, HANDLE value);
HANDLE get_prop(HANDLE window, const std::string& name);  // 0 when absent
HANDLE remove_prop(HANDLE window, const std::string& name);

// Status bar: a child strip along the bottom of its parent showing text and part edges. A
// right edge of -1, or beyond the strip, ends the part at the strip's right end; with no
// parts set the whole strip is one part.
HANDLE create_status_window(uint32_t style, const char* text, HANDLE parent, int32_t id);
// Gives the status window `count` parts with the given right edges (a pointer cannot travel
// in a 32-bit message parameter, so this replaces the set-parts message).
bool set_status_parts(HANDLE status, int32_t count, const int32_t* edges);
// The text and part right edges a status window shows (for drawing and for tests).
bool get_status_window(HANDLE status, std::string* text, std::vector<int32_t>* parts);
// Sets the text of one part (0 is the first) and repaints the status window.
bool set_status_text(HANDLE status, int32_t part, const char* text);
bool get_status_text(HANDLE status, int32_t part, std::string* text);

// Message queue of the thread: peek (without removing), get, translate, dispatch, send, post.
bool peek_message(MSG* msg);
void get_message(MSG* msg);  // blocks until a message is waiting
void translate_message(const MSG* msg);
int32_t dispatch_message(const MSG* msg);
int32_t send_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam);
bool post_message(HANDLE window, uint32_t message, int32_t wparam, int32_t lparam);
void post_quit_message(int32_t code);

// Mouse capture, cursor position (screen coordinates), foreground window.
HANDLE set_capture(HANDLE window);  // returns the window that had the capture
bool release_capture();
HANDLE get_capture();
bool get_cursor_pos(POINT* pos);
bool set_cursor_pos(int32_t x, int32_t y);
HANDLE get_foreground_window();
int32_t get_system_metrics(int index);
uint32_t get_tick_count();

// Cursors, icons, brushes.
HANDLE load_standard_cursor(int resource);
HANDLE load_cursor_from_file(const char* file_name);  // 0 when the file cannot be loaded
HANDLE load_standard_icon(int resource);
HANDLE get_sys_color_brush(int index);
HANDLE get_stock_object(int index);

// Device context and OpenGL context.
struct PIXELFORMATDESCRIPTOR {
  uint16_t SIZE;
  uint16_t VERSION;
  uint32_t FLAGS;
  uint8_t PIXELTYPE;
  uint8_t COLORBITS;
  uint8_t DEPTHBITS;
  uint8_t ALPHABITS;
  uint8_t ACCUMBITS;
  uint8_t STENCILBITS;
  uint8_t AUXBUFFERS;
  uint8_t LAYERTYPE;
};
constexpr uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x20;

HANDLE get_dc(HANDLE window);
bool release_dc(HANDLE window, HANDLE dc);
int choose_pixel_format(HANDLE dc, const PIXELFORMATDESCRIPTOR& pfd);  // 0: none fits
bool set_pixel_format(HANDLE dc, int format, const PIXELFORMATDESCRIPTOR& pfd);
HANDLE gl_create_context(HANDLE dc);
bool gl_make_current(HANDLE dc, HANDLE context);  // context 0: none current
bool gl_delete_context(HANDLE context);
bool swap_buffers(HANDLE dc);

// Shows boxes on the desktop (installed as the message-box handler of messagebox.h).
void use_desktop_message_boxes();

// For tests: a pointer that exists only in the layer. While on, the cursor position is a
// stored point that set_cursor_pos moves, and the foreground window is the first top-level
// window, so free-mouse handling can be driven without a desktop pointer.
void use_virtual_pointer(bool on);

}  // namespace Palvento::platform

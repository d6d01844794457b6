// The window system's native services in a web page: the page's one canvas is the native
// window, a WebGL context carries the portable GL layer's context, input comes from the page's
// listeners (web/page.js queues it), and the buffer swap hands control back to the browser
// until its next animation frame (asyncify suspends the program there and resumes it).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <portable_gl/portable_gl.h>

#include <string>

#include <palvento/winsys/backend.h>
#include <palvento/winsys/messages.h>
#include <palvento/winsys/native_backend.h>

namespace Palvento::platform {

// The one native window (the canvas) and the contexts made on it.
struct native_window {
  bool open = false;
};
struct native_context {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
  pgl_context* layer = nullptr;
};

namespace {

native_window canvas_window;
native_context* current = nullptr;
std::string last_reason;

// --- The page's side (web/page.js keeps Module.palvento) ---

EM_JS(int, page_has_canvas, (), { return (Module.canvas && Module.palvento) ? 1 : 0; });

EM_JS(void, page_open_canvas, (const char* title, int width, int height, int full_screen), {
  document.title = UTF8ToString(title);
  Module.palvento.openCanvas(width, height, full_screen !== 0);
});

EM_JS(void, page_close_canvas, (), { Module.palvento.closeCanvas(); });

EM_JS(void, page_canvas_rect, (int* out), {
  const r = Module.palvento.canvasRect();
  HEAP32[out >> 2] = r[0];
  HEAP32[(out >> 2) + 1] = r[1];
  HEAP32[(out >> 2) + 2] = r[2];
  HEAP32[(out >> 2) + 3] = r[3];
});

EM_JS(void, page_screen_size, (int* out), {
  HEAP32[out >> 2] = screen.width | 0;
  HEAP32[(out >> 2) + 1] = screen.height | 0;
});

// One queued input record into out[0..5]: kind, then its values; 0 when none is waiting.
EM_JS(int, page_take_input, (int* out), {
  const e = Module.palvento.takeInput();
  if (!e) return 0;
  for (let i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
  return 1;
});

EM_JS(void, page_pointer, (int* out), {
  const p = Module.palvento.pointer;
  HEAP32[out >> 2] = p.x | 0;
  HEAP32[(out >> 2) + 1] = p.y | 0;
  HEAP32[(out >> 2) + 2] = p.inside ? 1 : 0;
});

EM_JS(void, page_set_cursor, (const char* css), { Module.canvas.style.cursor = UTF8ToString(css); });

EM_JS(int, page_image_cursor, (int width, int height, const unsigned char* bgra), {
  return Module.palvento.imageCursor(width, height, HEAPU8.subarray(bgra, bgra + width * height * 4));
});

EM_JS(void, page_use_image_cursor, (int id), { Module.palvento.useImageCursor(id); });

// Hands the presented frame to the browser; returns when the page wants the next one (never,
// once a frame limit given to the page is reached: that frame stays on show).
EM_ASYNC_JS(void, page_present, (), { await Module.palvento.present(); });

// Waits until input arrives, for a program that blocks on its queue.
EM_ASYNC_JS(void, page_wait_input, (), { await Module.palvento.inputArrived(); });

// Input kinds as web/page.js queues them.
enum input_kind {
  INPUT_MOVE = 1,    // x, y, buttons
  INPUT_BUTTON = 2,  // message, x, y, buttons
  INPUT_WHEEL = 3,   // delta
  INPUT_KEY = 4,     // down, virtual key, alt, shift
  INPUT_CHAR = 5,    // a typed character's Unicode code point
  INPUT_EXPOSE = 6,
};

HANDLE window_handle() { return canvas_window.open ? window_of_native(&canvas_window) : 0; }

bool take_page_input() {
  int e[6];
  if (!page_take_input(e)) return false;
  const HANDLE w = window_handle();
  if (!w) return true;
  const uint32_t now = static_cast<uint32_t>(emscripten_get_now());
  switch (e[0]) {
    case INPUT_MOVE: device_mouse_move(w, e[1], e[2], e[3], now); break;
    case INPUT_BUTTON: device_mouse_button(w, static_cast<uint32_t>(e[1]), e[2], e[3], e[4], now); break;
    case INPUT_WHEEL: device_mouse_wheel(w, e[1], now); break;
    case INPUT_KEY: device_key(w, e[1] != 0, e[2], 0, e[3] != 0, e[4] != 0, now); break;
    case INPUT_CHAR: device_char(w, static_cast<char32_t>(e[1]), now); break;
    case INPUT_EXPOSE: device_expose(w); break;
    default: break;
  }
  return true;
}

bool start() {
  if (page_has_canvas()) return true;
  last_reason = "the page has no canvas for the program";
  return false;
}

std::string last_error() { return last_reason; }

native_window* create_window(const char* title, uint32_t style, int32_t, int32_t, int32_t width, int32_t height) {
  if (canvas_window.open) {
    last_reason = "the page has one canvas, and a window is open on it";
    return nullptr;
  }
  // A window without a caption is the full-screen one.
  const bool full_screen = (style & WS_CAPTION) != WS_CAPTION;
  page_open_canvas(title, width, height, full_screen ? 1 : 0);
  canvas_window.open = true;
  return &canvas_window;
}

void destroy_window(native_window* w) {
  if (w != &canvas_window) return;
  canvas_window.open = false;
  page_close_canvas();
}

void show_window(native_window*) {}

void window_rect(native_window*, RECT* rect) {
  int r[4];
  page_canvas_rect(r);
  *rect = {r[0], r[1], r[0] + r[2], r[1] + r[3]};
}

void move_window(native_window*, int32_t, int32_t, int32_t width, int32_t height) {
  int r[4];
  page_canvas_rect(r);
  if (r[2] != width || r[3] != height) {
    emscripten_set_canvas_element_size("#canvas", width, height);
  }
}

// Cursors are CSS cursor names (system ones) or numbers of images the page holds.
struct css_cursor {
  const char* name;
  int image;
};

void set_window_look(native_window*, native_cursor* cursor, native_icon*) {
  if (!cursor) return;
  const auto* c = reinterpret_cast<const css_cursor*>(cursor);
  if (c->image) page_use_image_cursor(c->image);
  else page_set_cursor(c->name);
}

bool pump_events(bool wait) {
  while (take_page_input()) {
  }
  while (wait && queued_message_count() == 0) {
    page_wait_input();
    while (take_page_input()) {
    }
  }
  return true;
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE make_webgl() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = false;
  attrs.depth = true;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.premultipliedAlpha = false;
  attrs.preserveDrawingBuffer = false;
  attrs.majorVersion = 2;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
  if (context > 0) return context;
  attrs.majorVersion = 1;
  return emscripten_webgl_create_context("#canvas", &attrs);
}

void* es_entry(const char* name) { return emscripten_webgl_get_proc_address(name); }

native_context* gl_create_context(native_window*) {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = make_webgl();
  if (webgl <= 0) {
    last_reason = "the browser gives no WebGL context";
    return nullptr;
  }
  // The layer's state is made on its context; what was current stays current.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
  pgl_context* previous_layer = pgl_current_context();
  emscripten_webgl_make_context_current(webgl);
  pgl_context* layer = pgl_create_context(es_entry);
  emscripten_webgl_make_context_current(previous);
  pgl_make_current(previous_layer);
  if (!layer) {
    emscripten_webgl_destroy_context(webgl);
    last_reason = "the browser's WebGL lacks what the GL layer needs";
    return nullptr;
  }
  auto* context = new native_context;
  context->webgl = webgl;
  context->layer = layer;
  return context;
}

bool gl_make_current(native_window*, native_context* context) {
  if (!context) {
    emscripten_webgl_make_context_current(0);
    pgl_make_current(nullptr);
    current = nullptr;
    return true;
  }
  if (emscripten_webgl_make_context_current(context->webgl) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  pgl_make_current(context->layer);
  current = context;
  return true;
}

void gl_delete_context(native_context* context) {
  if (!context) return;
  if (current == context) gl_make_current(nullptr, nullptr);
  pgl_delete_context(context->layer);
  emscripten_webgl_destroy_context(context->webgl);
  delete context;
}

void gl_swap(native_window*) { page_present(); }

bool gl_current_on(native_window* w) { return w == &canvas_window && canvas_window.open && current != nullptr; }

void gl_drawable_size(native_window*, int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  *width = w;
  *height = h;
}

// The page cannot hold the pointer beyond the canvas: its listeners follow a held button
// outside the canvas anyway.
void capture_mouse(bool) {}

bool cursor_pos(POINT* pos) {
  int p[3];
  page_pointer(p);
  int r[4];
  page_canvas_rect(r);
  *pos = {r[0] + p[0], r[1] + p[1]};
  return true;
}

// A page may not move the pointer.
bool set_cursor_pos(int32_t, int32_t) {
  last_reason = "a web page cannot move the pointer";
  return false;
}

native_window* keyboard_focus() { return canvas_window.open ? &canvas_window : nullptr; }

native_window* mouse_focus(POINT* client) {
  int p[3];
  page_pointer(p);
  *client = {p[0], p[1]};
  return canvas_window.open && p[2] ? &canvas_window : nullptr;
}

native_cursor* system_cursor(int resource) {
  static css_cursor cursors[] = {{"default", 0},   {"text", 0},      {"wait", 0},        {"crosshair", 0},
                                 {"n-resize", 0},  {"move", 0},      {"nwse-resize", 0}, {"nesw-resize", 0},
                                 {"ew-resize", 0}, {"ns-resize", 0}, {"not-allowed", 0}, {"pointer", 0},
                                 {"progress", 0},  {"help", 0}};
  int i;
  switch (resource) {
    case IDC_IBEAM: i = 1; break;
    case IDC_WAIT: i = 2; break;
    case IDC_CROSS: i = 3; break;
    case IDC_UPARROW: i = 4; break;
    case IDC_SIZE: case IDC_SIZEALL: i = 5; break;
    case IDC_SIZENWSE: i = 6; break;
    case IDC_SIZENESW: i = 7; break;
    case IDC_SIZEWE: i = 8; break;
    case IDC_SIZENS: i = 9; break;
    case IDC_NO: i = 10; break;
    case IDC_HAND: i = 11; break;
    case IDC_APPSTARTING: i = 12; break;
    case IDC_HELP: i = 13; break;
    default: i = 0; break;
  }
  return reinterpret_cast<native_cursor*>(&cursors[i]);
}

// The image becomes a CSS cursor (hot spot at its top-left pixel); a page has no window icon.
native_cursor* image_cursor(const cursor_image& image, native_icon** icon) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return nullptr;
  const int id = page_image_cursor(image.width, image.height, image.pixels.data());
  if (id <= 0) return nullptr;
  *icon = nullptr;
  return reinterpret_cast<native_cursor*>(new css_cursor{"", id});
}

bool screen_size(int32_t* width, int32_t* height) {
  int s[2];
  page_screen_size(s);
  *width = s[0];
  *height = s[1];
  return s[0] > 0 && s[1] > 0;
}

uint32_t ticks() {
  static const double start = emscripten_get_now();
  return static_cast<uint32_t>(emscripten_get_now() - start);
}

constexpr window_backend WEB_BACKEND{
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

void use_native_backend() { set_window_backend(&WEB_BACKEND); }

}  // namespace Palvento::platform

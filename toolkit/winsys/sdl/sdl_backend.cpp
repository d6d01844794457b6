// The window system's native services on SDL2. Window handles given to the core are the
// SDL_Window pointers, context handles the SDL_GLContext values, each in an opaque type.
#include <palvento/winsys/sdl/sdl_backend.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <map>
#include <set>

#ifdef PALVENTO_GL_ES
#include <portable_gl/portable_gl.h>
#endif

#include <palvento/winsys/sdl/sdl_events.h>
#include <palvento/winsys/backend.h>
#include <palvento/winsys/native_backend.h>

namespace Palvento::platform {

namespace {

SDL_Window* sdl_window(native_window* w) { return reinterpret_cast<SDL_Window*>(w); }
native_window* ours(SDL_Window* w) { return reinterpret_cast<native_window*>(w); }

std::string last_reason;  // our own words for a failure SDL has no error text for
bool screenless = false;  // the driver asked for by name has no screen (offscreen, dummy)

bool start() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // SDL would turn SIGINT and SIGTERM into a quit event, which no window message stands for:
  // the program would run on. Leave them their ordinary effect of ending the process.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    last_reason = SDL_GetError();
    return false;
  }
  // With no display to reach, SDL falls back to its offscreen driver: windows nobody can see
  // or close, a program that runs on unseen. Accept a driver without a screen only when it
  // was asked for by name (the headless tests do).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  screenless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (screenless && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = SDL_getenv("DISPLAY");
    last_reason = display && *display ? std::string("no display could be reached at DISPLAY=") + display
                                      : std::string("no display could be reached (DISPLAY is not set)");
    SDL_SetError("%s", last_reason.c_str());
    return false;
  }
#ifdef PALVENTO_GL_ES
  // The GL 1.1 calls go to the portable layer, which draws on OpenGL ES through EGL: the
  // profile is set before the library is loaded, since it decides which library that is.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#endif
  // Hold one reference to the OpenGL library for the life of the process: SDL would unload it
  // (and the driver with it) whenever the last GL window goes, only to load it again for the
  // next one, and the driver's own allocations would then outlive the code that made them.
  // A failure here is reported when a window asks for OpenGL.
  SDL_GL_LoadLibrary(nullptr);
  sdl::take_events_as_they_come();
  return true;
}

std::string last_error() {
  const char* sdl = SDL_GetError();
  return sdl && *sdl ? std::string(sdl) : last_reason;
}

native_window* create_window(const char* title, uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef PALVENTO_GL_ES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
  uint32_t flags = SDL_WINDOW_OPENGL;
  flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  if (!captioned) flags |= SDL_WINDOW_BORDERLESS;
  // A default position centres a captioned window; a borderless one covers the screen from
  // its top-left corner, as a full-screen window must.
  int px = x, py = y;
  if (x == CW_USEDEFAULT) px = captioned ? SDL_WINDOWPOS_CENTERED : 0;
  if (y == CW_USEDEFAULT) py = captioned ? SDL_WINDOWPOS_CENTERED : 0;
  return ours(SDL_CreateWindow(title, px, py, width, height, flags));
}

void destroy_window(native_window* w) { SDL_DestroyWindow(sdl_window(w)); }
void show_window(native_window* w) { SDL_ShowWindow(sdl_window(w)); }

// SDL keeps the position and size it last heard of: no request to the display server.
void window_rect(native_window* w, RECT* rect) {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(sdl_window(w), &x, &y);
  SDL_GetWindowSize(sdl_window(w), &width, &height);
  *rect = {x, y, x + width, y + height};
}

void move_window(native_window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  SDL_SetWindowPosition(sdl_window(w), x, y);
  SDL_SetWindowSize(sdl_window(w), width, height);
}

void set_window_look(native_window* w, native_cursor* cursor, native_icon* icon) {
  if (cursor) SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
  if (icon) SDL_SetWindowIcon(sdl_window(w), reinterpret_cast<SDL_Surface*>(icon));
}

#ifdef PALVENTO_GL_ES
// The layer context of each ES context.
std::map<SDL_GLContext, pgl_context*>& layers() {
  static std::map<SDL_GLContext, pgl_context*> all;
  return all;
}
#endif

native_context* gl_create_context(native_window* w) {
  // Creating a context makes it current in SDL; a new context must not change what is current.
  SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(sdl_window(w));
#ifdef PALVENTO_GL_ES
  if (!context) {
    // An ES 3.0 context where there is one, else ES 2.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    context = SDL_GL_CreateContext(sdl_window(w));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  }
  if (!context) return nullptr;
  pgl_context* layer = pgl_create_context(reinterpret_cast<pgl_proc_loader>(SDL_GL_GetProcAddress));
  if (!layer) {
    SDL_GL_MakeCurrent(previous_window, previous);
    SDL_GL_DeleteContext(context);
    SDL_SetError("the OpenGL ES context cannot carry the portable GL layer");
    return nullptr;
  }
  layers()[context] = layer;
#endif
  if (!context) return nullptr;
  SDL_GL_MakeCurrent(previous_window, previous);
  return static_cast<native_context*>(context);
}

std::set<native_context*> paced;  // contexts whose swap interval is set

bool gl_make_current(native_window* w, native_context* context) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
#ifdef PALVENTO_GL_ES
  auto layer = context ? layers().find(context) : layers().end();
  pgl_make_current(layer != layers().end() ? layer->second : nullptr);
#endif
  if (!context) return SDL_GL_MakeCurrent(w ? sdl_window(w) : SDL_GL_GetCurrentWindow(), nullptr) == 0;
  if (SDL_GL_MakeCurrent(sdl_window(w), context) != 0) {
#ifdef PALVENTO_GL_ES
    pgl_make_current(nullptr);
#endif
    return false;
  }
  if (paced.insert(context).second) SDL_GL_SetSwapInterval(1);  // run at display rate where there is one
  return true;
}

void gl_delete_context(native_context* context) {
  paced.erase(context);
#ifdef PALVENTO_GL_ES
  auto layer = layers().find(context);
  if (layer != layers().end()) {
    pgl_delete_context(layer->second);
    layers().erase(layer);
  }
#endif
  SDL_GL_DeleteContext(context);
}

void gl_swap(native_window* w) {
  SDL_GL_SwapWindow(sdl_window(w));
  // A screen's swap waits for the display and so paces the loop by it. Without a screen the
  // swap presents nothing and waits for nothing: the driver would queue frame after frame of
  // work faster than it draws them, its memory growing by gigabytes. Waiting for each frame
  // to be drawn paces the loop by the renderer instead.
  if (screenless) {
    using finish_fn = void (*)();
    static const auto finish = reinterpret_cast<finish_fn>(SDL_GL_GetProcAddress("glFinish"));
    if (finish) finish();
  }
}

bool gl_current_on(native_window* w) {
  return SDL_GL_GetCurrentWindow() == sdl_window(w) && SDL_GL_GetCurrentContext() != nullptr;
}

void gl_drawable_size(native_window* w, int32_t* width, int32_t* height) {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(sdl_window(w), &dw, &dh);
  *width = dw;
  *height = dh;
}

void capture_mouse(bool on) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool cursor_pos(POINT* pos) {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  *pos = {x, y};
  return true;
}

bool set_cursor_pos(int32_t x, int32_t y) { return SDL_WarpMouseGlobal(x, y) == 0; }

native_window* keyboard_focus() { return SDL_WasInit(SDL_INIT_VIDEO) ? ours(SDL_GetKeyboardFocus()) : nullptr; }

// The window under the pointer and the pointer in it, as SDL last heard (no server request).
native_window* mouse_focus(POINT* client) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  SDL_Window* focus = SDL_GetMouseFocus();
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  *client = {x, y};
  return ours(focus);
}

// The standard cursors by resource number, each as the nearest SDL system cursor.
native_cursor* system_cursor(int resource) {
  SDL_SystemCursor id;
  switch (resource) {
    case IDC_ARROW: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case IDC_IBEAM: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case IDC_WAIT: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case IDC_CROSS: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case IDC_UPARROW: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case IDC_SIZE: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case IDC_SIZENWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case IDC_SIZENESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case IDC_SIZEWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case IDC_SIZENS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case IDC_SIZEALL: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case IDC_NO: id = SDL_SYSTEM_CURSOR_NO; break;
    case IDC_HAND: id = SDL_SYSTEM_CURSOR_HAND; break;
    case IDC_APPSTARTING: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
    default: id = SDL_SYSTEM_CURSOR_ARROW; break;
  }
  return reinterpret_cast<native_cursor*>(SDL_CreateSystemCursor(id));
}

// The cursor's image also serves as the window icon; hot spot at the top-left pixel.
native_cursor* image_cursor(const cursor_image& image, native_icon** icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                image.pixels.data() + static_cast<size_t>(y) * image.width * 4, static_cast<size_t>(image.width) * 4);
  SDL_UnlockSurface(surface);
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
  if (!cursor) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  *icon = reinterpret_cast<native_icon*>(surface);
  return reinterpret_cast<native_cursor*>(cursor);
}

bool screen_size(int32_t* width, int32_t* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

uint32_t ticks() {
  if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
  return SDL_GetTicks();
}

constexpr window_backend SDL_BACKEND{
    .start = start,
    .last_error = last_error,
    .create_window = create_window,
    .destroy_window = destroy_window,
    .show_window = show_window,
    .window_rect = window_rect,
    .move_window = move_window,
    .set_window_look = set_window_look,
    .pump_events = sdl::pump_events,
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

void use_sdl_backend() { set_window_backend(&SDL_BACKEND); }
void use_native_backend() { use_sdl_backend(); }

}  // namespace Palvento::platform

// State shared by the SDL implementation of the windowing layer (not for use outside sdl/).
#pragma once
#include <SDL2/SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace Palvento::platform::sdl {

struct Window {
  std::string class_name;
  WNDPROC proc = nullptr;
  uint32_t style = 0;
  HANDLE parent = 0;
  int32_t id = 0;
  SDL_Window* native = nullptr;  // top-level windows only
  RECT rect{};                   // screen rectangle for top-level, parent client coordinates for children
  bool paint_pending = false;
  std::map<std::string, HANDLE> props;
  std::string text;                // status windows: the text shown
  std::vector<int32_t> parts;      // status windows: right edges of the parts
};

struct Context {
  HANDLE window = 0;
  SDL_GLContext native = nullptr;
  bool swap_interval_set = false;
};

struct State {
  std::map<std::string, WNDCLASS> classes;
  std::map<HANDLE, Window> windows;
  std::map<HANDLE, Context> contexts;
  std::map<HANDLE, SDL_Cursor*> cursors;
  std::map<HANDLE, SDL_Surface*> icons;
  std::deque<MSG> queue;
  HANDLE next_window = 1;
  HANDLE next_context = 1;
  HANDLE next_resource = 1;
  HANDLE capture = 0;
  bool virtual_pointer = false;
  POINT pointer{};
};

State& state();

// Initialises SDL's video subsystem once; false when no video driver can start.
bool ensure_video();

Window* find_window(HANDLE handle);
HANDLE window_of_native(uint32_t sdl_window_id);

// Device contexts are numbered after their window.
constexpr HANDLE DC_BASE = 0x10000;
inline HANDLE dc_of(HANDLE window) { return window + DC_BASE; }
inline HANDLE window_of_dc(HANDLE dc) { return dc > DC_BASE ? dc - DC_BASE : 0; }

// Turns waiting SDL events into queued messages.
void pump_events();

}  // namespace Palvento::platform::sdl

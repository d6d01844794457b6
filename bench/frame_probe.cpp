// Preloaded into the showcase (LD_PRELOAD) to record what it draws: the full-screen question is
// answered No without being shown, the frames named in PALVENTO_PROBE_FRAMES (e.g. "1,2,3,7,30")
// are read back before their swap and written to PALVENTO_PROBE_DIR as frame-N.rgba (800 x 600
// RGBA, bottom row first), and the process ends after the frame PALVENTO_PROBE_LAST. With
// PALVENTO_PROBE_CLICK=N the mouse comes over the right arrow after frame N, presses it after
// frame N + 3 and lets go after frame N + 4, as SDL events, the way a person's input arrives.
// Two builds of the showcase drawing the same bytes in the same frames draw the same picture.
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int setting(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : otherwise;
}

bool recorded(int frame) {
  const char* list = std::getenv("PALVENTO_PROBE_FRAMES");
  if (!list) return false;
  for (const char* p = list; *p;) {
    if (std::atoi(p) == frame) return true;
    p = std::strchr(p, ',');
    if (!p) break;
    ++p;
  }
  return false;
}

void record(SDL_Window* window, int frame) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<unsigned char> pixels(size_t(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const char* dir = std::getenv("PALVENTO_PROBE_DIR");
  std::string name = std::string(dir ? dir : ".") + "/frame-" + std::to_string(frame) + ".rgba";
  if (std::FILE* out = std::fopen(name.c_str(), "wb")) {
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
  }
}

// The right arrow's centre in the 800 x 600 window.
constexpr int ARROW_X = 690, ARROW_Y = 300;

void push_mouse(SDL_Window* window, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = ARROW_X;
    e.motion.y = ARROW_Y;
  } else {
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = ARROW_X;
    e.button.y = ARROW_Y;
  }
  SDL_PushEvent(&e);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static int frame = 0;
  ++frame;
  if (recorded(frame)) record(window, frame);
  real(window);
  const int click = setting("PALVENTO_PROBE_CLICK", -1);
  if (frame == click) push_mouse(window, SDL_MOUSEMOTION);
  if (frame == click + 3) push_mouse(window, SDL_MOUSEBUTTONDOWN);
  if (frame == click + 4) push_mouse(window, SDL_MOUSEBUTTONUP);
  if (frame >= setting("PALVENTO_PROBE_LAST", 30)) _exit(0);
}

extern "C" int SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid) {
  for (int i = 0; i < data->numbuttons; ++i)
    if (data->buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) {
      *buttonid = data->buttons[i].buttonid;
      return 0;
    }
  *buttonid = data->numbuttons > 0 ? data->buttons[0].buttonid : -1;
  return 0;
}

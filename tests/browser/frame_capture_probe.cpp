// Preloaded into the desktop showcase (LD_PRELOAD) to take the frame the page tests compare
// with: at buffer swap number PALVENTO_CAPTURE_FRAME it writes the frame, as drawn, to
// PALVENTO_CAPTURE_PPM (binary PPM, top row first) and ends the process. The full-screen
// question is answered No (window size) without being shown. The program itself is unchanged.
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long swaps = 0;

bool write_frame(SDL_Window* window, const char* path) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  bool ok = true;
  for (int y = height - 1; y >= 0 && ok; --y)  // GL rows run bottom up
    ok = std::fwrite(rgb.data() + static_cast<size_t>(y) * width * 3, 1, static_cast<size_t>(width) * 3, f) ==
         static_cast<size_t>(width) * 3;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  const char* frame = std::getenv("PALVENTO_CAPTURE_FRAME");
  const char* path = std::getenv("PALVENTO_CAPTURE_PPM");
  if (frame && path && ++swaps == std::atol(frame)) _exit(write_frame(window, path) ? 0 : 3);
  real(window);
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

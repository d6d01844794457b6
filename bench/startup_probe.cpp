// Preloaded into a program whose start-up the start-up benchmark times (LD_PRELOAD): at the
// program's first buffer swap it writes one byte to the descriptor named by
// PALVENTO_FIRST_FRAME_FD and ends the process at once. A desktop message box is answered
// with its Escape button without being shown: the time of the person answering is not
// start-up. Nothing of the measured program changes; without the variable the swap just
// passes through.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int first_frame_fd() {
  const char* text = std::getenv("PALVENTO_FIRST_FRAME_FD");
  return text ? std::atoi(text) : -1;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  real(window);
  int fd = first_frame_fd();
  if (fd < 0) return;
  // The frame is presented once the swap returns; what follows (the frame loop, tear-down)
  // is not start-up.
  const char done = 'F';
  ssize_t written = write(fd, &done, 1);
  _exit(written == 1 ? 0 : 3);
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

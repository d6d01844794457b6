// Example: three shaped image buttons (circle, arrow, star) over a turning model, and a
// status bar that names the last command received (the scene: image_buttons/scene.h). The
// buttons' images and the model file are written at start-up into a temporary folder.
#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <palvento/Palvento.h>
#include <palvento/winsys/native_backend.h>
#include <palvento/winsys/window_system.h>

#include "image_buttons/scene.h"

using namespace Palvento;

namespace {

int image_buttons() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("palvento_image_buttons_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  image_buttons_example::write_files(dir);

  platform::use_native_backend();
  platform::use_native_message_boxes();
  image_buttons_example::open_scene(dir);
  do {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SETGLMSG();
    image_buttons_example::draw_frame();
    platform::swap_buffers(DCWINDOW);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no display rate to wait for under Xvfb
  } while (ACTIVE);
  DELETEOGLWINDOW();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main() { return run_program("image_buttons", image_buttons); }

// The showcase's frame path (pump, frame, model drawing, text, picks) takes nothing from the
// heap once the scene is built: every operator new of the process is counted while frames run,
// idle and while the mouse hovers over, presses and leaves an arrow.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/winsys/window_system.h>
#include "frame.h"
#include "scene.h"
#include "support/message_boxes.h"

using namespace Palvento;
using namespace Palvento::platform;

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* counted(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// The showcase's loop body (main.cpp), one pass.
void frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  OPENGL_DRAW();
  swap_buffers(DCWINDOW);
}

// Frames run with counting on; the allocations they made.
long allocations_of_frames(int frames) {
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) frame();
  counting = false;
  return allocations.load();
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(ShowcaseFrame, TakesNothingFromTheHeapPerFrame) {
  // The scene's data folders are relative to the source tree.
  ASSERT_EQ(chdir(SOURCE_DIR), 0);
  testsupport::MessageBoxRecorder quiet;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("frame heap test", 800, 600, 32, false);
  OPENGL_INIT(400.0, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  // The counting itself is live: building the scene takes from the heap.
  counting = true;
  OPENGL_CREATELIST();
  counting = false;
  ASSERT_GT(allocations.load(), 0);
  // The cars are there to draw: their textures and lists were made.
  ASSERT_NE(VORM_Model::TEXTUREMDLVORM[0], 0u);
  ASSERT_NE(VORM_Model::TEXTUREMDLVORMTGA[6].TEXID, 0u);
  ASSERT_TRUE(glIsList(VORM_Model::VORMMDL[0].QUAD.QUAD));

  // Creation's messages drained and the first picks made: what follows is the steady state.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(allocations_of_frames(30), 0) << "idle frames";

  // The right arrow (pick name 200) lies about (690, 300) in the 800 x 600 window.
  device_mouse_move(HWINDOW, 690, 300, 0, 0);
  EXPECT_EQ(allocations_of_frames(3), 0) << "frames with the mouse coming over the arrow";
  EXPECT_TRUE(OVER[2]) << "the picks did not see the mouse over the right arrow";
  device_mouse_button(HWINDOW, WM_LBUTTONDOWN, 690, 300, MK_LBUTTON, 0);
  EXPECT_EQ(allocations_of_frames(3), 0) << "frames with the arrow pressed";
  EXPECT_TRUE(CLICK[2]);
  device_mouse_button(HWINDOW, WM_LBUTTONUP, 690, 300, 0, 0);
  device_mouse_move(HWINDOW, 400, 20, 0, 0);
  EXPECT_EQ(allocations_of_frames(6), 0) << "frames with the arrow released and left";
  EXPECT_FALSE(OVER[2]);
  // Every variant's pieces and label were drawn: the press stepped the carousel.
  for (int i = 0; i < 4; ++i) {
    device_mouse_button(HWINDOW, WM_LBUTTONDOWN, 690, 300, MK_LBUTTON, 0);
    device_mouse_button(HWINDOW, WM_LBUTTONUP, 690, 300, 0, 0);
    EXPECT_EQ(allocations_of_frames(4), 0) << "frames of another variant";
  }

  DELETEGLTEXT();
  DELETEOGLWINDOW();
  reset_window_system();
}

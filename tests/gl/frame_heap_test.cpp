// The showcase's frame path (pump, frame, model drawing, text, picks) takes nothing from the
// heap once the scene is built: every operator new of the process is counted while frames run,
// idle and while the mouse hovers over, presses and leaves an arrow. With the allocator set as
// the showcase sets it, no frame hands heap back to the system. And a window without a screen
// does not let the driver pile up frames it has not drawn yet.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/winsys/window_system.h>
#include "frame.h"
#include "scene.h"
#include "support/message_boxes.h"
#include "variants.h"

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

// Four cars of the first variant side by side, 40 units apart, in the showcase's frame.
void four_cars() {
  for (int k = 0; k < 4; ++k) {
    glPushMatrix();
    glTranslatef(40.0f * static_cast<float>(k) - 60.0f, 0, 0);
    MINI00();
    glPopMatrix();
  }
}

void four_car_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  draw_frame(four_cars);
  swap_buffers(DCWINDOW);
}

// Frames run with counting on; the allocations they made.
long allocations_of_frames(int frames) {
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) showcase_frame();
  counting = false;
  return allocations.load();
}

// Of `frames` four-car frames: how many handed heap back to the system (the heap got smaller)
// and how many changed its size at all (growing takes fresh pages from the system too).
struct heap_moves {
  int shrinking = 0, changing = 0;
};
heap_moves heap_moves_of_frames(int frames) {
  heap_moves moves;
  size_t before = mallinfo2().arena;
  for (int i = 0; i < frames; ++i) {
    four_car_frame();
    const size_t now = mallinfo2().arena;
    moves.shrinking += now < before;
    moves.changing += now != before;
    before = now;
  }
  return moves;
}

// Each test opens the showcase's window over the source tree (the scene's data folders are
// relative to it), its boxes caught, and closes it again.
class ShowcaseFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(SOURCE_DIR), 0);
    open_showcase_window("frame heap test", false);
  }
  void TearDown() override {
    DELETEGLTEXT();
    DELETEOGLWINDOW();
    reset_window_system();
  }
  testsupport::MessageBoxRecorder quiet;
};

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

TEST_F(ShowcaseFrame, TakesNothingFromTheHeapPerFrame) {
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
  for (int i = 0; i < 10; ++i) showcase_frame();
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

}

TEST_F(ShowcaseFrame, KeptHeapIsNotHandedBackBetweenFrames) {
  OPENGL_CREATELIST();
  for (int i = 0; i < 10; ++i) showcase_frame();
  // With glibc's defaults the driver's working memory may be handed back and fetched again, or
  // fetched a little at a time, frame after frame.
  const heap_moves by_default = heap_moves_of_frames(30);
  RecordProperty("frames_shrinking_the_heap_by_default", by_default.shrinking);
  RecordProperty("frames_changing_the_heap_by_default", by_default.changing);
  keep_heap_between_frames();
  for (int i = 0; i < 10; ++i) four_car_frame();
  const heap_moves kept = heap_moves_of_frames(60);
  RecordProperty("frames_changing_the_heap_kept", kept.changing);
  EXPECT_EQ(kept.shrinking, 0) << by_default.shrinking << " of 30 frames did before the setting";
  // The driver's working set is the same every frame: once kept, the heap neither grows nor
  // shrinks (one step is allowed for a late first use of some driver path).
  EXPECT_LE(kept.changing, 1) << by_default.changing << " of 30 frames did before the setting";
}

TEST_F(ShowcaseFrame, ScreenlessWindowDoesNotLetTheDriverQueueFrames) {
  // The headless window's swap presents nothing and so waits for nothing; a loop that ran on
  // regardless would hand the driver frames faster than it draws them, and the driver's memory
  // for the waiting frames would grow by megabytes a frame.
  OPENGL_CREATELIST();
  // The first frames of each kind build the driver's programs and caches for their states.
  for (int i = 0; i < 10; ++i) showcase_frame();
  for (int i = 0; i < 10; ++i) four_car_frame();
  const auto in_use = [] {
    const struct mallinfo2 now = mallinfo2();
    return now.uordblks + now.hblkhd;  // heap blocks handed out, mapped blocks included
  };
  const size_t before = in_use();
  for (int i = 0; i < 150; ++i) four_car_frame();
  const size_t after = in_use();
  RecordProperty("bytes_in_use_grown_over_150_frames", static_cast<int>(after > before ? after - before : 0));
  EXPECT_LT(after, before + 8u * 1024 * 1024) << "in use before " << before << ", after " << after;
}

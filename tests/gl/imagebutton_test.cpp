// Image buttons on a real toolkit window: bitmap loading and palettes, the shape of a bitmap
// file, the state machine driven by mouse messages routed as the layer routes them, what is
// drawn over the OpenGL frame, and the release of every resource.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <palvento/Palvento.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/compose.h>
#include <palvento/window/status_bar.h>
#include "fixtures/image_files.h"
#include "support/gl/gl_window.h"
#include <palvento/window/imagebutton.h>
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

using namespace Palvento;
using namespace Palvento::platform;
using fixtures::rgb;

namespace fixtures {
std::ostream& operator<<(std::ostream& o, rgb c) { return o << "(" << +c.r << "," << +c.g << "," << +c.b << ")"; }
}  // namespace fixtures

namespace {

constexpr rgb MAGENTA_RGB{255, 0, 255};
constexpr rgb NORMAL{200, 30, 30}, HOVER{250, 200, 40}, PRESSED{40, 60, 220};
constexpr int SIZE = 40;          // the circle images are SIZE x SIZE
constexpr int BX = 100, BY = 50;  // where the tests put a button in the main window
constexpr int32_t BUTTON_ID = 101;

int32_t position(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

bool in_circle(int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 18 * 18; }

class ImageButton : public testing::Test {
 protected:
  static inline std::filesystem::path dir;

  static void SetUpTestSuite() {
    dir = std::filesystem::temp_directory_path() / ("palvento_imagebutton_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::pair<const char*, rgb> states[] = {{"N", NORMAL}, {"H", HOVER}, {"P", PRESSED}};
    for (auto [letter, colour] : states)
      fixtures::write_bmp24((dir / (std::string("circle") + letter + ".BMP")).string(), SIZE, SIZE,
                               [colour](int x, int y) { return in_circle(x, y) ? colour : MAGENTA_RGB; });
    reset_window_system();
    SHOWSTATUSBAR = false;
    CREATEOGLWINDOW("image buttons", 320, 240, 32, false);
  }
  static void TearDownTestSuite() {
    DELETEOGLWINDOW();
    std::filesystem::remove_all(dir);
  }
  void SetUp() override { drain(); }
  void TearDown() override { release_capture(); }

  static std::string prefix(const char* base) { return (dir / base).string(); }

  static HANDLE make_button(const char* base, int x = BX, int y = BY, int w = 1, int h = 1) {
    BMPTYPE = prefix(base);
    return create_window(SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, w, h, HWINDOW, BUTTON_ID);
  }

  // Handles every waiting message; returns the command messages among them.
  static std::vector<MSG> drain() {
    std::vector<MSG> commands;
    MSG m;
    while (peek_message(&m)) {
      if (m.MESSAGE == WM_COMMAND) commands.push_back(m);
      SETGLMSG();
    }
    return commands;
  }

  // A mouse message at client point (x, y) of the main window, delivered to the window the
  // layer chooses for it: the capturing one, else the child under the point inside its shape.
  static void mouse(uint32_t message, int32_t flags, int x, int y) {
    POINT c{};
    const HANDLE target = mouse_message_target(HWINDOW, x, y, &c);
    send_message(target, message, flags, position(c.X, c.Y));
  }

  static LONGWORD mode(HANDLE button) { return get_prop(button, HOVERMODE); }

  // The colour shown at a client point after the frame is cleared to blue and the children drawn.
  static rgb shown_at(int x, int y) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_child_windows(HWINDOW);
    const std::vector<uint8_t> p = testsupport::read_pixels(x, HEIGHT - 1 - y, 1, 1);
    return {p[0], p[1], p[2]};
  }
};

constexpr rgb BLUE{0, 0, 255};

TEST_F(ImageButton, LOADBMPFROMFILEGivesHalftoneAbove8BitsAndTheColourTableOtherwise) {
  LONGWORD pal = 0;
  const LONGWORD bmp24 = LOADBMPFROMFILE(prefix("circleN.BMP"), pal);
  ASSERT_NE(bmp24, 0u);
  BITMAPINFO info{};
  ASSERT_TRUE(get_bitmap_info(bmp24, &info));
  EXPECT_EQ(info.WIDTH, SIZE);
  EXPECT_EQ(info.BITSPIXEL, 24);
  EXPECT_EQ(info.WIDTHBYTES, 120);
  std::vector<PALETTEENTRY> got(256), halftone(256);
  const HANDLE reference = create_halftone_palette(0);
  EXPECT_EQ(get_palette_entries(pal, 0, 256, got.data()), 256);
  EXPECT_EQ(get_palette_entries(reference, 0, 256, halftone.data()), 256);
  EXPECT_EQ(std::memcmp(got.data(), halftone.data(), 256 * sizeof(PALETTEENTRY)), 0);
  for (HANDLE h : {bmp24, pal, reference}) delete_object(h);

  const std::string indexed = prefix("indexed.BMP");
  fixtures::write_bmp8(indexed, 5, 3, {{10, 20, 30}, {255, 0, 255}, {1, 2, 3}},
                          [](int x, int y) { return static_cast<uint8_t>((x + y) % 3); });
  const LONGWORD bmp8 = LOADBMPFROMFILE(indexed, pal);
  ASSERT_NE(bmp8, 0u);
  ASSERT_TRUE(get_bitmap_info(bmp8, &info));
  EXPECT_EQ(info.BITSPIXEL, 8);
  ASSERT_EQ(get_palette_entries(pal, 0, 256, got.data()), 256);
  EXPECT_EQ(got[0].RED, 10);
  EXPECT_EQ(got[0].GREEN, 20);
  EXPECT_EQ(got[0].BLUE, 30);
  EXPECT_EQ(got[1].RED, 255);
  EXPECT_EQ(got[2].BLUE, 3);
  EXPECT_EQ(got[3].RED + got[255].GREEN + got[255].FLAGS, 0);  // past the table: black
  delete_object(bmp8);
  delete_object(pal);

  pal = 77;
  EXPECT_EQ(LOADBMPFROMFILE(prefix("none.BMP"), pal), 0u);
  EXPECT_EQ(pal, 77u);  // left as it was
  EXPECT_EQ(LOADBMPFROMFILE(dir.string(), pal), 0u);  // a folder is no file
}

TEST_F(ImageButton, BITMAPTOREGIONCutsAwayMagentaOfTrueColourAndIndexedFiles) {
  const size_t objects = count_gdi_objects();
  const LONGWORD circle = BITMAPTOREGION(prefix("circleN.BMP"), 16711935, 1);
  ASSERT_NE(circle, 0u);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) ASSERT_EQ(point_in_region(circle, x, y), in_circle(x, y)) << x << "," << y;

  // An indexed file whose palette colour 1 is magenta: the same 3 x 2 shape as the rectangles.
  const std::string indexed = prefix("three.BMP");
  fixtures::write_bmp8(indexed, 3, 2, {{0, 0, 0}, {255, 0, 255}},
                          [](int x, int y) { return static_cast<uint8_t>(y == 0 && x != 1 ? 1 : 0); });
  const LONGWORD three = BITMAPTOREGION(indexed, 16711935, 1);
  std::vector<RECT> rects;
  ASSERT_TRUE(get_region_rects(three, &rects));
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].LEFT, 1);
  EXPECT_EQ(rects[0].RIGHT, 2);
  EXPECT_EQ(rects[1].LEFT, 0);
  EXPECT_EQ(rects[1].TOP, 1);
  EXPECT_EQ(rects[1].RIGHT, 3);

  const std::string magenta = prefix("magenta.BMP");
  fixtures::write_bmp24(magenta, 7, 5, [](int, int) { return MAGENTA_RGB; });
  const LONGWORD empty = BITMAPTOREGION(magenta, 16711935, 1);
  EXPECT_NE(empty, 0u);
  ASSERT_TRUE(get_region_rects(empty, &rects));
  EXPECT_TRUE(rects.empty());
  EXPECT_EQ(BITMAPTOREGION(prefix("none.BMP"), 16711935, 1), 0u);

  // Everything made on the way is released: only the three results remain.
  EXPECT_EQ(count_gdi_objects(), objects + 3);
  for (LONGWORD h : {circle, three, empty}) delete_object(h);
}

// A checkerboard of single pixels gives 60 x 100 / 2 = 3000 runs: a full batch of 2000
// rectangles and a last one of 1000, built into regions and united. The result holds exactly
// the non-magenta pixels, and no object made on the way is left behind.
TEST_F(ImageButton, BITMAPTOREGIONUnitesEveryBatchOfRuns) {
  const int w = 60, h = 100;
  auto opaque = [](int x, int y) { return (x + y) % 2 == 0; };
  const std::string name = prefix("checker.BMP");
  fixtures::write_bmp24(name, w, h, [&](int x, int y) {
    return opaque(x, y) ? fixtures::rgb{10, 200, 30} : MAGENTA_RGB;
  });
  const size_t objects = count_gdi_objects();
  const LONGWORD region = BITMAPTOREGION(name, 16711935, 1);
  ASSERT_NE(region, 0u);
  int mismatches = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mismatches += point_in_region(region, x, y) != opaque(x, y);
  EXPECT_EQ(mismatches, 0);
  EXPECT_FALSE(point_in_region(region, w, 0));
  EXPECT_FALSE(point_in_region(region, 0, h));
  std::vector<RECT> rects;
  ASSERT_TRUE(get_region_rects(region, &rects));
  EXPECT_EQ(rects.size(), static_cast<size_t>(w * h / 2));
  EXPECT_EQ(count_gdi_objects(), objects + 1);
  delete_object(region);
}

// Files the decoder refuses load as no bitmap, exactly like a missing file: LOADBMPFROMFILE
// gives 0 and leaves PAL, BITMAPTOREGION gives 0, and nothing is left behind. The huge ones
// declare gigabytes in a few bytes and are refused before anything of that size is made.
TEST_F(ImageButton, RefusedFilesLoadAsNoBitmap) {
  auto header = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, size_t pixel_bytes) {
    std::vector<uint8_t> b(54 + pixel_bytes, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(30, compression, 4);
    return b;
  };
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"huge32.BMP", header(16384, 16384, 32, 0, 0)},
      {"huge8rle.BMP", header(65535, 65535, 8, 1, 1024)},
      {"cut.BMP", header(40, 40, 24, 0, 40 * 120 - 1)},
      {"bitfields.BMP", header(2, 2, 32, 3, 16)},
  };
  const size_t objects = count_gdi_objects();
  for (const auto& [base, bytes] : files) {
    const std::string name = prefix(base);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    LONGWORD pal = 77;
    EXPECT_EQ(LOADBMPFROMFILE(name, pal), 0u) << base;
    EXPECT_EQ(pal, 77u) << base;
    EXPECT_EQ(BITMAPTOREGION(name, 16711935, 1), 0u) << base;
  }
  EXPECT_EQ(count_gdi_objects(), objects);
}

TEST_F(ImageButton, TakesTheSizeAndShapeOfItsNormalImage) {
  const size_t objects = count_gdi_objects();
  const HANDLE button = make_button("circle");
  ASSERT_NE(button, 0u);
  RECT r, p;
  get_window_rect(button, &r);
  get_window_rect(HWINDOW, &p);
  EXPECT_EQ(r.LEFT - p.LEFT, BX);  // no frame or caption to take off on this layer
  EXPECT_EQ(r.TOP - p.TOP, BY);
  EXPECT_EQ(r.RIGHT - r.LEFT, SIZE);
  EXPECT_EQ(r.BOTTOM - r.TOP, SIZE);
  EXPECT_EQ(mode(button), 1u);
  ASSERT_NE(get_prop(button, BUTTONRGN), 0u);
  EXPECT_NE(get_window_region(button), get_prop(button, BUTTONRGN));  // two copies
  EXPECT_TRUE(equal_region(get_window_region(button), get_prop(button, BUTTONRGN)));
  for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP}) EXPECT_NE(get_selected_bitmap(get_prop(button, name)), 0u);

  // Drawn over the frame in its shape: a magenta corner of its square shows the frame.
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), NORMAL);
  EXPECT_EQ(shown_at(BX + 2, BY + 2), BLUE);
  EXPECT_EQ(shown_at(BX + 20, BY + 1), BLUE);
  // The mouse reaches it inside the shape only.
  EXPECT_EQ(child_window_from_point(HWINDOW, BX + 20, BY + 20, nullptr), button);
  EXPECT_EQ(child_window_from_point(HWINDOW, BX + 2, BY + 2, nullptr), HWINDOW);

  destroy_window(button);
  EXPECT_EQ(count_gdi_objects(), objects);  // images, contexts, palettes and both regions
}

TEST_F(ImageButton, HoverInAndOutSwitchesTheImage) {
  const HANDLE button = make_button("circle");
  drain();
  mouse(WM_MOUSEMOVE, 0, BX + 20, BY + 20);
  EXPECT_EQ(mode(button), 2u);
  EXPECT_EQ(get_capture(), button);  // so that leaving the shape is seen
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), HOVER);
  mouse(WM_MOUSEMOVE, 0, BX + 25, BY + 20);  // still inside: nothing changes
  EXPECT_EQ(mode(button), 2u);
  mouse(WM_MOUSEMOVE, 0, BX + 2, BY + 2);  // the corner: outside the shape, inside the square
  EXPECT_EQ(mode(button), 1u);
  EXPECT_EQ(get_capture(), 0u);
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), NORMAL);
  mouse(WM_MOUSEMOVE, 0, BX + 20, BY + 20);
  mouse(WM_MOUSEMOVE, 0, BX - 30, BY - 30);  // left and above: the position reads unsigned
  EXPECT_EQ(mode(button), 1u);
  // A release while hovering, of a press that began elsewhere, is no click.
  mouse(WM_MOUSEMOVE, 0, BX + 20, BY + 20);
  mouse(WM_LBUTTONUP, 0, BX + 20, BY + 20);
  EXPECT_EQ(mode(button), 1u);
  EXPECT_EQ(get_capture(), 0u);
  EXPECT_TRUE(drain().empty());
  destroy_window(button);
}

TEST_F(ImageButton, ClickInsidePostsExactlyOneCommand) {
  const HANDLE button = make_button("circle");
  drain();
  mouse(WM_MOUSEMOVE, 0, BX + 20, BY + 20);
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, BX + 20, BY + 20);
  EXPECT_EQ(mode(button), 3u);
  EXPECT_EQ(get_capture(), button);
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(shown_at(BX + 20, BY + 20), PRESSED);
  mouse(WM_LBUTTONUP, 0, BX + 20, BY + 20);
  EXPECT_EQ(mode(button), 1u);
  EXPECT_EQ(get_capture(), 0u);
  const std::vector<MSG> commands = drain();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].HWND, HWINDOW);
  EXPECT_EQ(commands[0].WPARAM, BUTTON_ID);
  EXPECT_EQ(commands[0].LPARAM, 0);
  EXPECT_EQ(shown_at(BX + 20, BY + 20), NORMAL);
  destroy_window(button);
}

TEST_F(ImageButton, DragOutPostsNothingAndDragBackInShowsPressedAgain) {
  const HANDLE button = make_button("circle");
  drain();
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, BX + 20, BY + 20);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, BX + 60, BY + 20);
  EXPECT_EQ(mode(button), 1u);
  EXPECT_EQ(get_capture(), 0u);
  mouse(WM_LBUTTONUP, 0, BX + 60, BY + 20);  // released outside: the main window gets it
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(get_capture(), 0u);

  mouse(WM_LBUTTONDOWN, MK_LBUTTON, BX + 20, BY + 20);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, BX + 2, BY + 2);
  EXPECT_EQ(mode(button), 1u);
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), NORMAL);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, BX + 20, BY + 22);  // back in with the button held
  EXPECT_EQ(mode(button), 3u);
  EXPECT_EQ(get_capture(), button);
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), PRESSED);
  mouse(WM_LBUTTONUP, 0, BX + 20, BY + 22);
  const std::vector<MSG> commands = drain();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].WPARAM, BUTTON_ID);
  destroy_window(button);
}

TEST_F(ImageButton, WithoutImagesStaysRectangularNeverHoversAndStillPosts) {
  const size_t objects = count_gdi_objects();
  const HANDLE button = make_button("missing", 10, 20, 40, 30);
  ASSERT_NE(button, 0u);
  RECT r;
  get_window_rect(button, &r);
  EXPECT_EQ(r.RIGHT - r.LEFT, 40);  // keeps the size it was made with
  EXPECT_EQ(r.BOTTOM - r.TOP, 30);
  EXPECT_EQ(get_prop(button, BUTTONRGN), 0u);
  EXPECT_EQ(get_window_region(button), 0u);
  EXPECT_EQ(child_window_from_point(HWINDOW, 11, 21, nullptr), button);  // the whole rectangle
  mouse(WM_MOUSEMOVE, 0, 30, 30);
  EXPECT_EQ(mode(button), 1u);
  EXPECT_EQ(get_capture(), 0u);
  drain();
  EXPECT_EQ(shown_at(30, 30), BLUE);  // no image: nothing painted
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 30);
  EXPECT_EQ(mode(button), 3u);
  mouse(WM_LBUTTONUP, 0, 30, 30);
  const std::vector<MSG> commands = drain();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].WPARAM, BUTTON_ID);
  destroy_window(button);
  EXPECT_EQ(count_gdi_objects(), objects);
}

TEST_F(ImageButton, EachButtonLoadsTheImagesOfBMPTYPEAtItsCreation) {
  const std::pair<const char*, rgb> states[] = {{"N", {0, 200, 0}}, {"H", {0, 250, 0}}, {"P", {0, 100, 0}}};
  for (auto [letter, colour] : states)
    fixtures::write_bmp24(prefix((std::string("square") + letter + ".BMP").c_str()), 10, 10,
                             [colour](int, int) { return colour; });
  const HANDLE circle = make_button("circle");
  const HANDLE square = make_button("square", 200, 100);
  drain();
  EXPECT_EQ(shown_at(BX + 20, BY + 20), NORMAL);
  EXPECT_EQ(shown_at(205, 105), (rgb{0, 200, 0}));
  RECT r;
  get_window_rect(square, &r);
  EXPECT_EQ(r.RIGHT - r.LEFT, 10);
  destroy_window(square);
  destroy_window(circle);
}

TEST(DRAWCHILDWINDOWS, LeavesEveryOpenGlSettingAsItWas) {
  testsupport::GlWindow window(200, 100);
  static bool painted = false;
  register_class({0,
                  [](HANDLE w, int32_t m, int32_t wp, int32_t lp) -> int32_t {
                    if (static_cast<uint32_t>(m) != WM_PAINT) return def_window_proc(w, m, wp, lp);
                    // Paint the child from a 32-bit bitmap: green, its top row red. The
                    // bitmap's rows lie bottom-up: the top row is the last in memory.
                    uint8_t* bits = nullptr;
                    const HANDLE bmp = create_dib_section32(20, 10, &bits);
                    for (int i = 0; i < 20 * 10; ++i) bits[i * 4 + (i >= 20 * 9 ? 2 : 1)] = 255;
                    const HANDLE mem = create_compatible_dc(0);
                    select_bitmap(mem, bmp);
                    bit_blt(begin_paint(w), 0, 0, 20, 10, mem, 0, 0, SRCCOPY);
                    end_paint(w);
                    delete_dc(mem);
                    delete_object(bmp);
                    painted = true;
                    return 0;
                  },
                  0, 0, 0, "GreenChild", 0});
  const HANDLE child = create_window("GreenChild", "", WS_CHILD | WS_VISIBLE, -5, 95, 20, 10, HWINDOW, 1);
  update_window(child);
  ASSERT_TRUE(painted);

  // A host's state: lit, textured, depth-tested, another viewport, odd pixel settings.
  glViewport(10, 10, 50, 50);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glAlphaFunc(GL_LESS, 0.25f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  glPixelZoom(2.0f, 3.0f);
  glPixelTransferf(GL_RED_SCALE, 0.5f);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, -3);
  glMatrixMode(GL_TEXTURE);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  glRasterPos3f(0.1f, 0.1f, -2.0f);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  auto snapshot = [] {
    std::vector<double> v;
    auto add = [&v](GLenum name, int n) {
      GLdouble d[16];
      glGetDoublev(name, d);
      v.insert(v.end(), d, d + n);
    };
    for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_BLEND})
      v.push_back(glIsEnabled(cap));
    add(GL_VIEWPORT, 4);
    add(GL_PROJECTION_MATRIX, 16);
    add(GL_MODELVIEW_MATRIX, 16);
    add(GL_MATRIX_MODE, 1);
    add(GL_PROJECTION_STACK_DEPTH, 1);
    add(GL_MODELVIEW_STACK_DEPTH, 1);
    add(GL_ALPHA_TEST_FUNC, 1);
    add(GL_ALPHA_TEST_REF, 1);
    add(GL_UNPACK_ALIGNMENT, 1);
    add(GL_UNPACK_ROW_LENGTH, 1);
    add(GL_ZOOM_X, 1);
    add(GL_ZOOM_Y, 1);
    add(GL_RED_SCALE, 1);
    add(GL_CURRENT_COLOR, 4);
    add(GL_CURRENT_RASTER_POSITION, 4);
    return v;
  };
  const std::vector<double> before = snapshot();
  draw_child_windows(HWINDOW);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The child, partly left of the window, is drawn where it stands, unscaled and unzoomed.
  glPixelTransferf(GL_RED_SCALE, 1.0f);  // reading back goes through the pixel scale too
  const std::vector<uint8_t> p = testsupport::read_pixels(0, 0, 20, 10);
  EXPECT_EQ(p[(0 * 20 + 0) * 4 + 1], 255);   // bottom-left corner, inside the child
  EXPECT_EQ(p[(0 * 20 + 14) * 4 + 1], 255);  // the child's last column is window column 14
  EXPECT_EQ(p[(0 * 20 + 15) * 4 + 1], 0);
  EXPECT_EQ(p[(0 * 20 + 0) * 4 + 0], 0);
  // The child's top row stands in window row 95, the fifth row from the bottom.
  EXPECT_EQ(p[(4 * 20 + 3) * 4 + 0], 255);   // red, not halved by the host's pixel scale
  EXPECT_EQ(p[(3 * 20 + 3) * 4 + 0], 0);
  float depth = 0;
  glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 1.0f);  // depth untouched
  destroy_window(child);
}

}  // namespace

TEST(BITBLT, CopiesTheOverlapOfBothAreasAndMarksWindowPixelsPainted) {
  // Source 4 x 3, pixel (x, y) holding blue x, green y, red 7, fourth byte 9.
  uint8_t* src_bits = nullptr;
  const HANDLE src_bmp = create_dib_section32(4, 3, &src_bits);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = src_bits + ((2 - y) * 4 + x) * 4;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 9;
    }
  uint8_t* dst_bits = nullptr;
  const HANDLE dst_bmp = create_dib_section32(3, 3, &dst_bits);
  const HANDLE src = create_compatible_dc(0), dst = create_compatible_dc(0);
  select_bitmap(src, src_bmp);
  select_bitmap(dst, dst_bmp);
  // A 5 x 5 block from source (1, -1) to destination (-1, 1): only source (2..3, 0..1) lands,
  // at destination (0..1, 2..2).
  ASSERT_TRUE(bit_blt(dst, -1, 1, 5, 5, src, 1, -1, SRCCOPY));
  auto at = [&](int x, int y) { return dst_bits + ((2 - y) * 3 + x) * 4; };
  EXPECT_EQ(at(0, 2)[0], 2);
  EXPECT_EQ(at(0, 2)[1], 0);
  EXPECT_EQ(at(1, 2)[0], 3);
  EXPECT_EQ(at(0, 2)[2], 7);
  EXPECT_EQ(at(0, 2)[3], 0);  // a bitmap's fourth byte is not copied as colour
  EXPECT_EQ(at(2, 2)[2], 0);  // past the source's right edge: untouched
  EXPECT_EQ(at(0, 1)[2], 0);
  EXPECT_FALSE(bit_blt(dst, 0, 0, 1, 1, src, 0, 0, 0x00EE0086));  // only source copy
  const HANDLE empty = create_compatible_dc(0);
  EXPECT_FALSE(bit_blt(dst, 0, 0, 1, 1, empty, 0, 0, SRCCOPY));  // no bitmap to read
  for (HANDLE dc : {src, dst, empty}) delete_dc(dc);
  for (HANDLE h : {src_bmp, dst_bmp}) delete_object(h);
}

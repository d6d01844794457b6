// Outline 3D text in a real context: the glyph lists, their metrics, the drawing routine's
// placement and state, lighting and winding of the letters, and a readable label.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <palvento/Palvento.h>
#include <palvento/text/outline_font.h>
#include "support/gl/gl_window.h"

using namespace Palvento;

namespace {

constexpr int W = 800, H = 600;

std::array<double, 16> modelview() {
  std::array<double, 16> m{};
  glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

// Window pixels as x right, y up, one unit per pixel, z -1000..1000; nothing lit, no culling.
void pixel_view() {
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1, 1, 1);
}

struct Ink {
  int count = 0, left = W, right = -1, bottom = H, top = -1;
};

// Where the colour buffer is not black (red channel above `threshold`).
Ink ink(int threshold = 64) {
  auto px = testsupport::read_pixels(0, 0, W, H);
  Ink k;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (px[(static_cast<size_t>(y) * W + x) * 4] > threshold) {
        ++k.count;
        k.left = std::min(k.left, x);
        k.right = std::max(k.right, x);
        k.bottom = std::min(k.bottom, y);
        k.top = std::max(k.top, y);
      }
  return k;
}

int red_at(int x, int y) { return testsupport::read_pixels(x, y, 1, 1)[0]; }

// Writes the colour buffer as a PPM (top row first) and returns its path.
std::string save_screenshot(const std::string& name) {
  auto px = testsupport::read_pixels(0, 0, W, H);
  std::string path = (std::filesystem::temp_directory_path() / (name + ".ppm")).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fprintf(f, "P6\n%d %d\n255\n", W, H);
  for (int y = H - 1; y >= 0; --y)
    for (int x = 0; x < W; ++x) std::fwrite(&px[(static_cast<size_t>(y) * W + x) * 4], 1, 3, f);
  std::fclose(f);
  return path;
}

float advance_of(const std::string& text) {
  float sum = 0;
  for (unsigned char c : text) sum += GMF[c].GMFCELLINCX;
  return sum;
}

}  // namespace

TEST(INITTEXT, DefinesListsOfCodes0To254WithTheirAdvances) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  ASSERT_NE(BASE, 0u);
  pixel_view();
  for (int c = 0; c <= 254; ++c) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(glIsList(BASE + c));
    glLoadIdentity();
    glCallList(BASE + c);
    // Each list ends by moving the origin by exactly the advance it reports.
    EXPECT_FLOAT_EQ(static_cast<float>(modelview()[12]), GMF[c].GMFCELLINCX);
    EXPECT_EQ(modelview()[13], 0.0);
    bool printable = (c >= 0x20 && c != 0x7F && c < 0x80) || c >= 0xA0;
    if (printable) {
      EXPECT_GT(GMF[c].GMFCELLINCX, 0.2f);
    }
  }
  glLoadIdentity();
  glCallList(BASE + 255);
  EXPECT_EQ(modelview()[12], 0.0);
  EXPECT_EQ(GMF[255].GMFCELLINCX, 0.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(INITTEXT, GlyphMetricsFollowWindows1252AndTheEmSquare) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  const GLYPHMETRICSFLOAT &H_ = GMF['H'], &e = GMF['e'], &egrave = GMF[0xE8], &euro = GMF[0x80];
  // A capital of a sans face stands about 0.7 em on the baseline.
  EXPECT_GT(H_.GMFBLACKBOXY, 0.6f);
  EXPECT_LT(H_.GMFBLACKBOXY, 0.85f);
  EXPECT_NEAR(H_.GMFPTGLYPHORIGIN.Y, H_.GMFBLACKBOXY, 1e-4f);
  EXPECT_GT(H_.GMFPTGLYPHORIGIN.X, 0.0f);
  EXPECT_LT(H_.GMFPTGLYPHORIGIN.X + H_.GMFBLACKBOXX, H_.GMFCELLINCX);
  // 0xE8 is e with a grave accent: as wide as e, taller.
  EXPECT_NEAR(egrave.GMFCELLINCX, e.GMFCELLINCX, 1e-6f);
  EXPECT_GT(egrave.GMFBLACKBOXY, e.GMFBLACKBOXY + 0.1f);
  // 0x80 is the euro sign; 0x81 is unassigned and, like the controls, has no shape.
  EXPECT_GT(euro.GMFBLACKBOXX, 0.3f);
  EXPECT_GT(euro.GMFCELLINCX, 0.3f);
  for (int c : {0x00, 0x09, 0x0A, 0x81, 0x8D})
    EXPECT_EQ(GMF[c].GMFBLACKBOXX + GMF[c].GMFCELLINCX, 0.0f) << c;
  EXPECT_EQ(GMF[' '].GMFBLACKBOXX, 0.0f);
  EXPECT_GT(GMF[' '].GMFCELLINCX, 0.2f);
}

TEST(INITTEXT, BoldItalicUnderlineAndAngleReachTheGlyphs) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  const GLYPHMETRICSFLOAT upright_l = GMF['l'], upright_H = GMF['H'];
  // The bold face's stem: a bold sans 'l' is about a seventh of an em wide.
  EXPECT_GT(upright_l.GMFBLACKBOXX, 0.12f);

  INITTEXT(0, 0, 1, 0);
  EXPECT_GT(GMF['l'].GMFBLACKBOXX, upright_l.GMFBLACKBOXX + 0.1f);  // slanted

  INITTEXT(0, 0, 0, 1);
  const GLYPHMETRICSFLOAT& space = GMF[' '];
  EXPECT_NEAR(space.GMFBLACKBOXX, space.GMFCELLINCX, 1e-5f);  // the bar spans the advance
  EXPECT_GT(space.GMFBLACKBOXY, 0.02f);
  EXPECT_LT(space.GMFPTGLYPHORIGIN.Y, 0.0f);                    // below the baseline
  EXPECT_LT(GMF['H'].GMFPTGLYPHORIGIN.Y - GMF['H'].GMFBLACKBOXY, -0.02f);

  INITTEXT(0, 900, 0, 0);  // a quarter turn counter-clockwise
  EXPECT_NEAR(GMF['H'].GMFCELLINCX, 0.0f, 1e-6f);
  EXPECT_NEAR(GMF['H'].GMFCELLINCY, upright_H.GMFCELLINCX, 1e-6f);
  EXPECT_NEAR(GMF['H'].GMFBLACKBOXX, upright_H.GMFBLACKBOXY, 1e-5f);
  EXPECT_NEAR(GMF['H'].GMFBLACKBOXY, upright_H.GMFBLACKBOXX, 1e-5f);
}

// Underlined glyphs carry a bar below the baseline along their whole advance, so even a
// string of blanks draws one continuous bar; without the flag blanks draw nothing.
TEST(INITTEXT, UnderlineDrawsABarBelowTheBaselineAlongTheAdvance) {
  testsupport::GlWindow window(W, H);
  const std::string blanks = "   ";
  for (int underline : {0, 1}) {
    SCOPED_TRACE(underline);
    INITTEXT(0, 0, 0, underline);
    pixel_view();
    PUTGLTEXT3D(100, 300, 0, 100, blanks);  // baseline at y = 300, 100 pixels per em
    const Ink k = ink();
    if (underline == 0) {
      EXPECT_EQ(k.count, 0);
      continue;
    }
    ASSERT_GT(k.count, 0);
    EXPECT_LT(k.top, 300);
    EXPECT_GT(k.bottom, 300 - 30);
    EXPECT_NEAR(k.left, 100, 2);
    EXPECT_NEAR(k.right + 1, 100 + 100 * advance_of(blanks), 2);
    // One bar: every column from its left to its right end is inked at the bar's middle row.
    const int middle = (k.top + k.bottom) / 2;
    const auto row = testsupport::read_pixels(k.left, middle, k.right - k.left + 1, 1);
    int gaps = 0;
    for (size_t x = 0; x < row.size(); x += 4) gaps += row[x] <= 64;
    EXPECT_EQ(gaps, 0);
  }
  DELETEGLTEXT();
}

// Preparing the text again and again (each INITTEXT asks for a font) opens no further face: a
// font's face is opened once and shared, and a turned or underlined font of the same face
// shares it too.
TEST(INITTEXT, RepeatedPreparationsShareOneOpenFace) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  const size_t faces = platform::open_face_count();
  ASSERT_GE(faces, 1u);
  const GLYPHMETRICSFLOAT first_H = GMF['H'];
  INITTEXT(0, 900, 0, 0);
  INITTEXT(0.2f, 0, 0, 1);
  EXPECT_EQ(platform::open_face_count(), faces);
  INITTEXT(0, 0, 1, 0);
  const size_t with_italic = platform::open_face_count();
  EXPECT_LE(with_italic, faces + 1);
  for (int pass = 0; pass < 25; ++pass) {
    for (std::array<LONGINT, 3> style : {std::array<LONGINT, 3>{0, 0, 0}, {900, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
      INITTEXT(0, style[0], style[1], style[2]);
      DELETEGLTEXT();
    }
  }
  EXPECT_EQ(platform::open_face_count(), with_italic);
  // The shared face still gives the same glyphs.
  INITTEXT(0, 0, 0, 0);
  EXPECT_EQ(GMF['H'].GMFBLACKBOXY, first_H.GMFBLACKBOXY);
  EXPECT_EQ(GMF['H'].GMFCELLINCX, first_H.GMFCELLINCX);
  pixel_view();
  PUTGLTEXT3D(100, 300, 0, 100, "H");
  EXPECT_GT(ink().count, 1000);
  DELETEGLTEXT();
}

TEST(INITTEXT, NegativeItalicOrUnderlineStopsBeforeAnyList) {
  testsupport::GlWindow window(W, H);
  BASE = 0;
  for (auto flags : {std::array<LONGINT, 2>{-1, 0}, std::array<LONGINT, 2>{0, -1}}) {
    try {
      INITTEXT(0, 0, flags[0], flags[1]);
      ADD_FAILURE() << "no stop";
    } catch (const RangeCheckError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
    EXPECT_EQ(BASE, 0u);
  }
}

TEST(PUTGLTEXT3D, LaysTheStringOutLeftToRightAndCode255AddsNothing) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 100, "I");
  Ink alone = ink();
  ASSERT_GT(alone.count, 500);
  // The I's ink starts at its left bearing, 100 pixels per em from x = 100.
  EXPECT_NEAR(alone.left, 100 + 100 * GMF['I'].GMFPTGLYPHORIGIN.X, 1.5);
  EXPECT_NEAR(alone.bottom, 200, 1.5);

  // Every glyph before it moves it right by its advance; code 255 moves it by nothing.
  for (std::string before : {std::string("MW"), std::string("\xFFMW\xFF")}) {
    pixel_view();
    PUTGLTEXT3D(100, 200, 0, 100, before + "I");
    Ink all = ink();
    EXPECT_NEAR(all.right - alone.right, 100 * advance_of("MW"), 1.5);
    EXPECT_GE(all.left, 100);
  }
  EXPECT_EQ(GMF[0xFF].GMFCELLINCX, 0.0f);

  // Code 255 draws nothing: the same pixels with and without it.
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 100, "AB");
  auto without = testsupport::read_pixels(0, 0, W, H);
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 100, "\xFF" "A\xFF\xFF" "B\xFF");
  EXPECT_TRUE(without == testsupport::read_pixels(0, 0, W, H));
}

TEST(PUTGLTEXT3D, LeavesMatrixAndListBaseAsTheyWere) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0.2f, 0, 0, 0);
  pixel_view();
  glTranslatef(3, 4, 5);
  glRotatef(30, 0, 0, 1);
  glListBase(7);
  auto before = modelview();
  PUTGLTEXT3D(10, 20, 0, 50, "  Vuvi Vevuvoda");
  EXPECT_EQ(modelview(), before);
  GLint base = 0, depth = 0;
  glGetIntegerv(GL_LIST_BASE, &base);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(base, 7);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Between glBegin and glEnd every matrix or attribute call is an error, so a call that issues
// nothing leaves no error behind.
TEST(PUTGLTEXT3D, EmptyTextAndZeroSizeIssueNoCall) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  pixel_view();
  struct Case {
    SINGLE size;
    std::string text;
    bool issues_calls;
  };
  for (Case c : {Case{4, "", false}, Case{0, "Vuvi", false}, Case{0, "", false},
                 Case{4, "Vuvi", true}}) {
    SCOPED_TRACE(c.text + " size " + std::to_string(c.size));
    glGetError();
    glBegin(GL_TRIANGLES);
    PUTGLTEXT3D(1, 2, 3, c.size, c.text);
    glEnd();
    EXPECT_EQ(glGetError() != GL_NO_ERROR, c.issues_calls);
  }
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 0, "Vuvi");
  EXPECT_EQ(ink().count, 0);
}

TEST(DELETEGLTEXT, ThenDrawingIsHarmlessAndReachesNoOtherList) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0, 0, 0, 0);
  const LONGWORD old_base = BASE;
  DELETEGLTEXT();
  EXPECT_FALSE(glIsList(old_base + 'A'));
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 100, "Vuvi");
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The released names go to the next owner; neither text nor a second release touches them.
  GLuint others = glGenLists(256);
  glNewList(others + 'A', GL_COMPILE);
  glRectf(0, 0, W, H);
  glEndList();
  pixel_view();
  PUTGLTEXT3D(100, 200, 0, 100, "A");
  EXPECT_EQ(ink().count, 0);
  DELETEGLTEXT();
  EXPECT_TRUE(glIsList(others + 'A'));
}

// With culling on and a light at the eye, whatever face of an extruded letter turns toward the
// viewer is drawn and fully lit: the front, the back, and the walls, straight or round.
TEST(INITTEXT, EveryFaceTurnedToTheViewerIsDrawnAndLit) {
  testsupport::GlWindow window(W, H);
  INITTEXT(0.5f, 0, 0, 0);
  struct Case {
    const char* text;
    float turn;  // degrees about +y
  };
  for (Case c : {Case{"I", 0}, Case{"I", 180}, Case{"I", -90}, Case{"I", 90}, Case{"O", 0},
                 Case{"O", 180}, Case{"O", -90}}) {
    SCOPED_TRACE(std::string(c.text) + " turned " + std::to_string(c.turn));
    pixel_view();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);  // white, directional, from the viewer's side
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glTranslatef(400, 150, 0);
    glRotatef(c.turn, 0, 1, 0);
    PUTGLTEXT3D(0, 0, 0, 300, c.text);
    Ink k = ink();
    EXPECT_GT(k.count, 2000);
    // Diffuse 0.8 plus ambient 0.04 where the normal faces the light, 0.04 where reversed.
    int brightest = 0;
    for (int x = k.left; x <= k.right; ++x) brightest = std::max(brightest, red_at(x, (k.bottom + k.top) / 2));
    EXPECT_GT(brightest, 200);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
}

// The showcase's label, seen as the showcase sees it and close up, flat and extruded. The
// screenshots are written for a person to look at; the test checks where the ink lies.
TEST(PUTGLTEXT3D, DrawsTheLabelWhereItsMetricsSay) {
  testsupport::GlWindow window(W, H);
  const std::string label = "  Vuvi Vevuvoda";
  struct Case {
    const char* name;
    float depth;
    float tilt;    // degrees about +x, to show the extrusion
    float scene;   // scene scale
  };
  for (Case c : {Case{"label_flat", 0, 0, 0.25f}, Case{"label_flat_close", 0, 0, 1},
                 Case{"label_extruded_close", 0.2f, 25, 1}}) {
    SCOPED_TRACE(c.name);
    INITTEXT(c.depth, 0, 0, 0);
    // The showcase's place, or close up with the label centred and filling the width.
    const float x = c.scene < 1 ? -10 : -2 * advance_of(label);
    OPENGL_INIT(400, 0, 0, 0, 0);
    SETGLREFRACTIVE();
    SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScalef(c.scene, c.scene, c.scene);
    glTranslatef(0, 0, c.scene < 1 ? -100 : -40);
    glRotatef(c.tilt, 1, 0, 0);
    PUTGLTEXT3D(x, c.scene < 1 ? -24 : -2, 0, 4, label);
    std::string path = save_screenshot(std::string("palvento_") + c.name);
    EXPECT_FALSE(path.empty());
    std::printf("screenshot: %s\n", path.c_str());

    // The ink lies between the projections of the first glyph's left edge and the end of the
    // last advance, and rises from about the baseline.
    double m[16], p[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, vp);
    double y0 = c.scene < 1 ? -24 : -2;
    double lx, ly, rx, ry, z;
    gluProject(x + 4 * (advance_of("  ") + GMF['V'].GMFPTGLYPHORIGIN.X), y0, 0, m, p, vp, &lx, &ly, &z);
    gluProject(x + 4 * advance_of(label), y0, 0, m, p, vp, &rx, &ry, &z);
    Ink k = ink(20);
    ASSERT_GT(k.count, 300);
    EXPECT_LT(k.right, rx + 2);
    EXPECT_GT(k.right, rx - 0.2 * (rx - lx));
    if (c.tilt == 0) {
      EXPECT_NEAR(k.left, lx, 2);
      EXPECT_NEAR(k.bottom, ly, 2);
    }
  }
}

// The car drawers, as recorded: each variant's pieces from their slots under exactly the matrix
// calls of the drawer tables, and the loaders' slots.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include "support/unit/gl_recorder.h"
#include "variants.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

// The drawer's own calls, one line each; a model draw is "put SLOT" (its slot told by the list
// name given to its triangle list) and its own push, placement and list calls are left out.
std::vector<std::string> drawer_calls() {
  // Each recorded call becomes one line, except a model draw, which collapses into a single "put
  // SLOT" line so the expected lists show only the drawer's own calls.
  std::vector<std::string> out;
  const auto& calls = gl_calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    const GlCall& c = calls[i];
    // A model draw: push, translate, scale, eight list calls, pop.
    if (c.name == "glPushMatrix" && i + 11 < calls.size() && calls[i + 3].name == "glCallList") {
      // The first list called is the slot's triangle list, which label_slots names 1000 plus the
      // slot, so subtracting 1000 recovers the slot: list 1021 gives "put 21".
      out.push_back("put " + std::to_string(static_cast<int>(calls[i + 3].arg(0)) - 1000));
      // This jumps to the pop, and the loop's own increment then steps past it.
      i += 11;
      continue;
    }
    std::ostringstream line;
    line << c.name;
    // Arguments print at the stream's default six significant digits, so a 1.1f widened to
    // 1.10000002384 still reads "1.1" and -9.21f reads "-9.21".
    for (double a : c.args) line << ' ' << a;
    out.push_back(line.str());
  }
  return out;
}

// Slots 0 to 27 cover the highest base, 21, plus the highest piece offset, 6. Clearing each slot
// first leaves its other lists at zero.
void label_slots() {
  for (LONGINT s = 0; s <= 27; ++s) {
    VORMMDL[s] = {};
    VORMMDL[s].TRIANGLE.TRIANGLE = 1000 + s;
  }
}

std::vector<std::string> lines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

TEST(car_drawers, CompleteCarsDrawTheTenStepsFromTheirBase) {
  // Each complete drawer is paired with its base slot; its pieces sit at offsets 0 to 6 from that
  // base.
  const std::pair<void (*)(), int> drawers[] = {{MINI00, 0}, {MINI00C, 21}, {MINI00A, 7}};
  for (const auto& [draw, b] : drawers) {
    label_slots();
    gl_reset();
    draw();
    // Piece 6 is the wheel, drawn four times; the rear two are also turned 180 degrees about y.
    auto put = [b](int p) { return "put " + std::to_string(b + p); };
    const std::vector<std::string> expected = {
        put(0),
        "glPushMatrix", "glTranslatef -19.5 0 0", put(1), "glPopMatrix",
        "glPushMatrix", "glTranslatef 20.5 0 0", put(2), "glPopMatrix",
        "glPushMatrix", "glTranslatef -9.21 0 10.21", "glRotatef 0 0 -1 0", put(3), "glPopMatrix",
        "glPushMatrix", "glTranslatef -9.21 0 -10.21", "glRotatef 0 0 1 0", put(4), "glPopMatrix",
        put(5),
        "glPushMatrix", "glTranslatef -14.5 0 11", "glScalef 1.1 1.1 1", put(6), "glPopMatrix",
        "glPushMatrix", "glTranslatef 14.5 0 11", "glScalef 1.1 1.1 1", put(6), "glPopMatrix",
        "glPushMatrix", "glTranslatef -14.5 0 -11", "glScalef 1.1 1.1 1", "glRotatef 180 0 1 0", put(6), "glPopMatrix",
        "glPushMatrix", "glTranslatef 14.5 0 -11", "glScalef 1.1 1.1 1", "glRotatef 180 0 1 0", put(6), "glPopMatrix",
    };
    EXPECT_EQ(drawer_calls(), expected) << "base " << b;
  }
}

// Base 14: piece 17 is never drawn, the rear-left wheel step is absent, and several steps add
// their own rotation.
TEST(car_drawers, VariantThreeLacksTheLeftDoorAndAWheelAndTiltsItsParts) {
  label_slots();
  gl_reset();
  MINI00B();
  EXPECT_EQ(drawer_calls(),
            lines({"put 14",
                   "glPushMatrix", "glTranslatef -19.5 -1 0", "glRotatef 10 1 0 0", "put 15", "glPopMatrix",
                   "glPushMatrix", "glTranslatef 20.5 0 0", "glRotatef 15 0 0 -1", "put 16", "glPopMatrix",
                   "glPushMatrix", "glTranslatef -9.21 0 -10.21", "glRotatef 10 0 1 -1", "put 18", "glPopMatrix",
                   "put 19",
                   "glPushMatrix", "glTranslatef -14.5 0 11", "glScalef 1.1 1.1 1", "glRotatef 15 -1 0 0", "put 20",
                   "glPopMatrix",
                   "glPushMatrix", "glTranslatef 14.5 0 11", "glScalef 1.1 1.1 1", "put 20", "glPopMatrix",
                   "glPushMatrix", "glTranslatef 14.5 0 -11", "glScalef 1.1 1.1 1", "glRotatef 20 -1 0 0",
                   "glRotatef 180 0 1 0", "put 20", "glPopMatrix"}));
}

TEST(car_drawers, CarouselTableNamesEachVariantsSlotsAndImages) {
  EXPECT_EQ(CAR_VARIANTS[0].base, MINI00_BASE);
  EXPECT_EQ(CAR_VARIANTS[1].base, MINI00C_BASE);
  EXPECT_EQ(CAR_VARIANTS[2].base, MINI00A_BASE);
  EXPECT_EQ(CAR_VARIANTS[3].base, MINI00B_BASE);
  EXPECT_STREQ(CAR_VARIANTS[3].images->wheel, "immagini\\ruota01B.tga");
  EXPECT_STREQ(CAR_VARIANTS[1].images->body, "immagini\\mini00C.bmp");
  // The complete cars' ten steps against this variant's eight match the two drawer tests above.
  EXPECT_EQ(CAR_VARIANTS[0].layout->count, 10);
  EXPECT_EQ(CAR_VARIANTS[3].layout->count, 8);
}

}  // namespace

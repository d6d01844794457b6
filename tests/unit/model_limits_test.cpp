// The bound on built geometry and the refusal of values that overflow single precision: the
// emitters' counts against what they really emit, hostile models stopped before any list is
// begun, and nothing infinite or NaN recorded.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/render/solids.h>
#include "fixtures/model_slots.h"
#include "support/temp_files.h"
#include "support/unit/gl_recorder.h"
#include <palvento/model/tubes.h>

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

// Vertices emitted, with each empty primitive counted as one (as the counts do).
long long emitted(const std::function<void()>& emit) {
  // Each primitive adds its vertex count, or 1 when it has none, so a glBegin and glEnd with
  // nothing between still weigh in.
  long long n = 0;
  for (const GlPrimitive& p : record_primitives(emit)) n += p.vertices.empty() ? 1 : static_cast<long long>(p.vertices.size());
  return n;
}

// A count function and the drawing call it predicts, given the same arguments.
struct CountCase {
  const char* what;
  std::function<long long()> count;
  std::function<void()> emit;
};

// Each count must equal what its emitter really records, degenerate arguments included: zero or
// negative sizes, a start past the end, no band left.
TEST(EmitterCounts, MatchWhatTheEmittersEmit) {
  const std::vector<CountCase> cases = {
      {"sphere", [] { return calotta_vertex_count(1, 12, 1, 2, 0, 0); }, [] { SFERA(0, 0, 0, 1, 12); }},
      {"sphere, negative N and R", [] { return calotta_vertex_count(-2, -9, 1, 2, 0, 0); }, [] { SFERA(0, 0, 0, -2, -9); }},
      {"point", [] { return calotta_vertex_count(1, 3, 1, 2, 0, 0); }, [] { SFERA(0, 0, 0, 1, 3); }},
      {"cap", [] { return calotta_vertex_count(1, 16, 2, 4, 1, 1); }, [] { CALOTTA(0, 0, 0, 1, 16, 2, 4, 1, 1); }},
      {"cap, zero divisor", [] { return calotta_vertex_count(1, 16, 0, 4, 0, 0); }, [] { CALOTTA(0, 0, 0, 1, 16, 0, 4, 0, 0); }},
      {"cap, empty strips", [] { return calotta_vertex_count(1, 16, -1, 2, 0, 0); }, [] { CALOTTA(0, 0, 0, 1, 16, -1, 2, 0, 0); }},
      {"cap, bands dropped below", [] { return calotta_vertex_count(1, 16, 1, 2, 0, 5); }, [] { CALOTTA(0, 0, 0, 1, 16, 1, 2, 0, 5); }},
      {"cap, no band left", [] { return calotta_vertex_count(1, 16, 1, 2, 9, 9); }, [] { CALOTTA(0, 0, 0, 1, 16, 1, 2, 9, 9); }},
      {"torus", [] { return toroide_vertex_count(7, 5); }, [] { TOROIDE(0, 0, 0, 1, 3, 7, 5); }},
      {"torus, no sides", [] { return toroide_vertex_count(0, 5); }, [] { TOROIDE(0, 0, 0, 1, 3, 0, 5); }},
      {"torus, negative rings", [] { return toroide_vertex_count(7, -5); }, [] { TOROIDE(0, 0, 0, 1, 3, 7, -5); }},
      {"frustum", [] { return conotronco_vertex_count(12, 0, 0); }, [] { CONOTRONCO_(0, 0, 0, 12, 0, 0, 1, 1, 2, 2, 1); }},
      {"frustum twin, part", [] { return conotronco_vertex_count(12, 3, 4); }, [] { CONOTRONCO2_(0, 0, 0, 12, 3, 4, 1, 1, 2, 2, 1); }},
      {"frustum, no segments", [] { return conotronco_vertex_count(0, 0, 0); }, [] { CONOTRONCO_(0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 1); }},
      {"disc", [] { return disco_vertex_count(10, -2, 0); }, [] { DISCO_(0, 0, 0, 10, -2, 0, 1, 1, 2, 2, 1); }},
      {"disc, start past the end", [] { return disco_vertex_count(10, 20, 0); }, [] { DISCO2_(0, 0, 0, 10, 20, 0, 1, 1, 2, 2, 1); }},
      {"joint", [] { return giutotubo_vertex_count(8, 2, 0, 0); }, [] { GIUTOTUBO_(0, 0, 0, 8, 2, 0, 0, 1, 0.5f, 0.5f, 1); }},
      {"joint, no division", [] { return giutotubo_vertex_count(8, 0, 0, 0); }, [] { GIUTOTUBO2_(0, 0, 0, 8, 0, 0, 0, 1, 0.5f, 0.5f, 1); }},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.count(), emitted(c.emit));
  }
}

TEST(EmitterCounts, HugeValuesSaturateInsteadOfWrapping) {
  // Counted in 64 bits: 2 x (2^31 - 1) x 2^31 = 2^63 - 2^32, just under LLONG_MAX, where 32-bit
  // arithmetic would wrap.
  EXPECT_EQ(toroide_vertex_count(INT_MAX, INT_MAX), 2LL * INT_MAX * (INT_MAX + 1LL));  // no 32-bit wrap
  EXPECT_GT(calotta_vertex_count(1, 12, 1, 2, 0, -2147423648), 4'000'000'000LL);
  // A count past the 64-bit range saturates at LLONG_MAX instead of turning negative.
  EXPECT_EQ(calotta_vertex_count(1, INT_MAX, 1, 1, INT_MIN, 0), LLONG_MAX);
  EXPECT_GT(disco_vertex_count(INT_MAX, INT_MIN, 0), 8'000'000'000LL);
  // The same overflow the emitters stop on.
  EXPECT_THROW(giutotubo_vertex_count(INT_MIN, 1, 0, 1), OverflowError);
  EXPECT_THROW(calotta_vertex_count(1, INT_MIN, 1, 2, 0, 0), OverflowError);
}

// Also forgets the slot's file name, so a stop names the slot ("model slot 22, ...") instead of a
// file.
void clear_slot(LONGINT n) {
  fixtures::cleared_slot(n);
  FILEMDLVORM[n].clear();
}

using fixtures::plain_element;

// The message of the stop BUILDMODELVORM makes, or "" when it builds.
std::string build_stop(LONGINT slot) {
  // The FatalError becomes its message so each case compares text; any other exception still
  // leaves the test.
  try {
    BUILDMODELVORM(slot);
  } catch (const FatalError& e) {
    return e.what();
  }
  return "";
}

// A way to fill one hostile model, and the element its stop must name.
struct HostileCase {
  const char* what;
  std::function<void(TGLPRIMITIVEMODEL&)> fill;
  const char* element;
};

TEST(BUILDMODELVORM, StopsAHostileModelBeforeAnyListNamingFileElementAndLimit) {
  const std::vector<HostileCase> cases = {
      {"torus 10000 x 10000", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.TORUS);
         // A torus counts 2 x (SIDES + 1) x RINGS vertices, as the limit test below bears out:
         // here 2 x 10001 x 10000, about 200 million.
         m.TORUS.TUBER[1] = 1, m.TORUS.R[1] = 3, m.TORUS.SIDES[1] = m.TORUS.RINGS[1] = 10000;
       }, "torus 1"},
      {"sphere of N = 2^31 - 1", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.SPHERE);
         m.SPHERE.R[1] = 1, m.SPHERE.N[1] = INT_MAX;
       }, "sphere 1"},
      {"semisphere of 2^31 bands", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.SEMISPHERE);
         m.SEMISPHERE.R[1] = 1, m.SEMISPHERE.N[1] = 12, m.SEMISPHERE.ND1[1] = 1, m.SEMISPHERE.ND2[1] = 2;
         // NDI near -2^31 makes the band span leave 32 bits, the case counted above 4 billion in
         // HugeValuesSaturateInsteadOfWrapping.
         m.SEMISPHERE.NDI[1] = -2147423648;
       }, "semisphere 1"},
      {"semisphere with no step in 2^31 bands", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.SEMISPHERE);
         m.SEMISPHERE.R[1] = 1, m.SEMISPHERE.N[1] = 12, m.SEMISPHERE.ND1[1] = -1, m.SEMISPHERE.ND2[1] = 2;
         m.SEMISPHERE.NDI[1] = -2147423648;
       }, "semisphere 1"},
      {"morph tube of 2^31 segments", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.MORPHTUBE);
         m.MORPHTUBE.N[1] = INT_MAX, m.MORPHTUBE.RS1[1] = 1;
       }, "morph tube 1"},
      {"joint tube from START = -2^31", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.JOINTTUBE);
         m.JOINTTUBE.N[1] = 8, m.JOINTTUBE.DIVISION[1] = 1, m.JOINTTUBE.START[1] = INT_MIN, m.JOINTTUBE.R[1] = 1;
       }, "joint tube 1"},
      {"torus of no sides but 2^31 - 1 empty rings", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.TORUS);
         m.TORUS.RINGS[1] = INT_MAX;
       }, "torus 1"},
      {"two tori, each under the limit, over it together", [](TGLPRIMITIVEMODEL& m) {
         m.TORUS.COUNT = 2;
         // No plain_element here: COUNT is set directly; each torus is 2 x 1000 x 600 = 1,200,000
         // vertices, 2,400,000 together, so the stop falls on torus 2, where the sum first passes
         // the limit.
         for (LONGINT i = 1; i <= 2; ++i) m.TORUS.SIDES[i] = 999, m.TORUS.RINGS[i] = 600;  // 1.2 million each
       }, "torus 2"},
      {"a box count first, then a sphere over the limit", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.CUBE);
         plain_element(m.SPHERE);
         // The box comes first, so the stop must name the sphere that breaks the limit, not the
         // first element seen.
         m.SPHERE.R[1] = 1, m.SPHERE.N[1] = 4000;  // 2000 bands of 4001 pairs
       }, "sphere 1"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear_slot(20);
    // The backslash in the name must reach the message as written, inside quotes.
    FILEMDLVORM[20] = "modelli\\hostile.vorm";
    c.fill(VORMMDL[20]);
    gl_reset();
    const std::string stop = build_stop(20);
    EXPECT_NE(stop.find("\"modelli\\hostile.vorm\""), std::string::npos) << stop;
    EXPECT_NE(stop.find(c.element), std::string::npos) << stop;
    EXPECT_NE(stop.find(std::to_string(MAX_MODEL_VERTICES)), std::string::npos) << stop;
    // The stop comes from the counts alone, so no list and no vertex reach GL.
    EXPECT_EQ(gl_count("glNewList"), 0u);
    EXPECT_EQ(gl_count("glVertex3f"), 0u);
  }
}

// Measured only: recording two million vertices would make a slow test, and the counts are
// checked against the emitters above.
TEST(model_vertex_count, AModelExactlyAtTheLimitPasses) {
  clear_slot(21);
  TGLTORUS& t = VORMMDL[21].TORUS;
  t.COUNT = 2;
  t.TUBER[1] = t.TUBER[2] = 1, t.R[1] = t.R[2] = 3;
  t.SIDES[1] = 999, t.RINGS[1] = 600;  // 1,200,000
  t.SIDES[2] = 399, t.RINGS[2] = 1000;  // 800,000: exactly the limit together
  // The limit is inclusive: 1,200,000 + 800,000 equals MAX_MODEL_VERTICES and still passes.
  EXPECT_EQ(model_vertex_count(21), MAX_MODEL_VERTICES);
  // One more ring makes the second torus 2 x 400 x 1001 = 800,800, so the total is 800 over the
  // limit.
  t.RINGS[2] = 1001;
  EXPECT_THROW(model_vertex_count(21), FatalError);
}

TEST(BUILDMODELVORM, SegmentBoundsThatOverflowStopNamingTheElementBeforeAnyList) {
  clear_slot(22);
  plain_element(VORMMDL[22].JOINTTUBE);
  // N = INT_MIN makes the segment bounds overflow; with no file name remembered, the stop names
  // the slot.
  VORMMDL[22].JOINTTUBE.N[1] = INT_MIN, VORMMDL[22].JOINTTUBE.DIVISION[1] = 1, VORMMDL[22].JOINTTUBE.FINE[1] = 1;
  gl_reset();
  const std::string stop = build_stop(22);
  EXPECT_NE(stop.find("model slot 22, joint tube 1"), std::string::npos) << stop;
  EXPECT_EQ(gl_count("glNewList"), 0u);
}

struct OverflowCase {
  const char* what;
  std::function<void(TGLPRIMITIVEMODEL&)> fill;
  const char* element;
};

// Each value is finite, yet together they reach past the largest float, about 3.4e38: R + H alone
// is 6e38 for the first joint tube.
TEST(BUILDMODELVORM, RefusesAnElementWhoseFiniteValuesOverflowSinglePrecision) {
  const std::vector<OverflowCase> cases = {
      {"joint tube R = H = 3e38", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.JOINTTUBE);
         m.JOINTTUBE.N[1] = 8, m.JOINTTUBE.DIVISION[1] = 1, m.JOINTTUBE.R[1] = m.JOINTTUBE.H[1] = 3e38f;
       }, "joint tube 1"},
      {"torus TUBER = R = 2e38", [](TGLPRIMITIVEMODEL& m) {
         plain_element(m.TORUS);
         m.TORUS.TUBER[1] = m.TORUS.R[1] = 2e38f, m.TORUS.SIDES[1] = m.TORUS.RINGS[1] = 8;
       }, "torus 1"},
      {"second joint tube with a cut RY1 = H = 3e38", [](TGLPRIMITIVEMODEL& m) {
         // Only element 2 carries the large values, so the stop must name joint tube 2 and element
         // 1 must pass.
         m.JOINTTUBE.COUNT = 2;
         for (LONGINT i = 1; i <= 2; ++i) m.JOINTTUBE.N[i] = 8, m.JOINTTUBE.DIVISION[i] = 1, m.JOINTTUBE.R[i] = 1;
         m.JOINTTUBE.RY1[2] = m.JOINTTUBE.H[2] = 3e38f;
       }, "joint tube 2"},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear_slot(23);
    c.fill(VORMMDL[23]);
    gl_reset();
    const std::string stop = build_stop(23);
    EXPECT_NE(stop.find(std::string("model slot 23, ") + c.element), std::string::npos) << stop;
    // Whatever the stop, nothing infinite or NaN reached the recorder.
    EXPECT_TRUE(gl_all_finite());
  }
}

// Near the edge but inside it: 1e38 + 1e38 = 2e38, and a sphere radius of 3.4e38 stays below the
// largest float, about 3.4028e38, so all three build.
TEST(BUILDMODELVORM, LargeButRepresentableValuesBuildFinite) {
  clear_slot(24);
  TGLPRIMITIVEMODEL& m = VORMMDL[24];
  plain_element(m.JOINTTUBE);
  m.JOINTTUBE.N[1] = 8, m.JOINTTUBE.DIVISION[1] = 1, m.JOINTTUBE.R[1] = 1e18f, m.JOINTTUBE.H[1] = 1e18f;
  plain_element(m.TORUS);
  m.TORUS.TUBER[1] = m.TORUS.R[1] = 1e38f, m.TORUS.SIDES[1] = m.TORUS.RINGS[1] = 8;
  plain_element(m.SPHERE);
  m.SPHERE.R[1] = 3.4e38f, m.SPHERE.N[1] = 8;
  gl_reset();
  EXPECT_EQ(build_stop(24), "");
  EXPECT_GT(gl_count("glVertex3f"), 0u);
  EXPECT_TRUE(gl_all_finite());
}

// The loader remembers the file, so the stop names what the user wrote in place of the model.
TEST(BUILDMODELVORM, NamesTheFileTheSlotWasLoadedFrom) {
  TempDir dir;
  // Six placement values, seven zero counts and a torus count of 1, then the torus's twenty values
  // ending TUBER 1, R 3, SIDES and RINGS 10000.
  std::string text = "V[ torus\n";
  for (const char* v : {"0", "0", "0", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1",  // counts
                        "0", "0", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1",
                        "1", "3", "10000", "10000"})
    text += " [  " + std::string(v) + "\n";
  const std::string name = dir.write("ruota00.vorm", text);
  clear_slot(25);
  LOADMODELVORM(name.c_str(), 25);
  ASSERT_EQ(VORMMDL[25].TORUS.SIDES[1], 10000);
  gl_reset();
  // The message names the file as given to the loader, in place of the slot number.
  const std::string stop = build_stop(25);
  EXPECT_EQ(stop, "model \"" + name + "\", torus 1: the model would hold more than " +
                      std::to_string(MAX_MODEL_VERTICES) + " vertices, the limit");
}

}  // namespace

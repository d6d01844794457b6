// The capture's meshes of the seven car piece models (all four cars are assembled from them) and
// of the benchmarks' maximal model, compared to the bit with digests taken from the capture as it
// was first written (a separate compilation of the emitters), so that a change in how the
// emitters reach the capture cannot change a single triangle, normal, texture coordinate or look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <palvento/VORM_Model.h>
#include <palvento/capture/capture.h>
#include "carpieces.h"
#include "maximal_model.h"
#include "support/mesh_digest.h"

namespace {

constexpr Palvento::LONGINT SLOT = 30;

struct reference {
  const char* model;   // a car piece's model file, or "maximal"
  const char* digest;  // "TRIANGLES HEX" (test_support::mesh_digest)
};

constexpr reference REFERENCES[] = {
    {"modelli\\mini00.vorm", "1818 666cc7de06d0f1cf"},
    {"modelli\\PUAntMini00.vorm", "366 f084be0e28cb256c"},
    {"modelli\\PUposMini00.vorm", "364 0a31635c4ec78500"},
    {"modelli\\PortaSinMini00.vorm", "156 df8c031dceb76c20"},
    {"modelli\\PortaDesMini00.vorm", "156 b7e37dec3eefd67a"},
    {"modelli\\VetriMini00.vorm", "52 e9173403cba1e5ae"},
    {"modelli\\ruota00.vorm", "672 cacdd24e2775fee5"},
    {"maximal", "72025 0b56be9ba6c6b87f"},
};

class capture_reference : public testing::TestWithParam<reference> {};

TEST_P(capture_reference, SameTrianglesToTheBit) {
  const reference& r = GetParam();
  if (std::string(r.model) == "maximal") {
    bench::fill_maximal_model(SLOT);
  } else {
    // The piece files are named from the data folders' parent, as the showcase runs.
    std::filesystem::current_path(PALVENTO_SOURCE_DIR);
    VORM_Model::LOADMODELVORM(r.model, SLOT);
  }
  EXPECT_EQ(test_support::mesh_digest(capture::capture_model(SLOT)), r.digest) << r.model;
}

INSTANTIATE_TEST_SUITE_P(car_pieces_and_maximal_model, capture_reference, testing::ValuesIn(REFERENCES));

}  // namespace

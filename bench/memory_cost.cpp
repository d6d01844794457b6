// What a built vertex and a loaded texel cost in resident memory, in an offscreen context: a
// torus of about two million vertices built into a slot's lists, and square 24- and 32-bit
// images loaded as model textures. Prints bytes per vertex and per texel; the program-wide
// limits of the model builder and of texture loading are derived from these figures.
// Run with SDL_VIDEODRIVER=offscreen: no argument for the vertices, 24 or 32 for a texture of
// that depth (one measure a process, so that one does not reuse memory the other freed).
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include "support/gl/gl_window.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

// A field of /proc/self/status in bytes: VmRSS (resident now) or VmHWM (the most resident so far).
long long status_bytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  return -1;
}
long long resident_bytes() { return status_bytes("VmRSS"); }
long long peak_bytes() { return status_bytes("VmHWM"); }

// An uncompressed TGA of side x side pixels of `bits` bits, every pixel different enough that
// nothing compresses it away.
std::string write_tga(int side, int bits) {
  const std::string name = "/tmp/memory_cost_" + std::to_string(getpid()) + "_" + std::to_string(bits) + ".tga";
  std::vector<unsigned char> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  file.push_back(side & 255);
  file.push_back(side >> 8);
  file.push_back(side & 255);
  file.push_back(side >> 8);
  file.push_back(static_cast<unsigned char>(bits));
  file.push_back(0);
  const size_t pixels = static_cast<size_t>(side) * side;
  for (size_t i = 0; i < pixels * (bits / 8); ++i) file.push_back(static_cast<unsigned char>(i * 131 + (i >> 9)));
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  return name;
}

}  // namespace

// With no argument: the lists. With 24 or 32: a texture of that depth (each in a fresh process,
// so that the peak of one does not hide the next).
int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 0;
  testsupport::GlWindow window(64, 64);
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();

  if (depth == 0) {
    // One torus: RINGS * (SIDES + 1) * 2 vertices.
    TGLPRIMITIVEMODEL& m = VORMMDL[0];
    m = {};
    m.TORUS.COUNT = 1;
    m.TORUS.SX[1] = m.TORUS.SY[1] = m.TORUS.SZ[1] = 1;
    m.TORUS.TSX[1] = m.TORUS.TSY[1] = 1;
    m.TORUS.TUBER[1] = 1;
    m.TORUS.R[1] = 3;
    m.TORUS.SIDES[1] = 999;
    m.TORUS.RINGS[1] = 999;
    const long long vertices = model_vertex_count(0);
    glFinish();
    const long long before = resident_bytes(), peak_before = peak_bytes();
    BUILDMODELVORM(0);
    glFinish();
    const long long after = resident_bytes(), peak_after = peak_bytes();
    std::printf("built vertices: %lld, resident growth %.1f MB, %.1f bytes per vertex (peak %.1f)\n", vertices,
                (after - before) / 1e6, static_cast<double>(after - before) / vertices,
                static_cast<double>(peak_after - peak_before) / vertices);
    return 0;
  }

  {
    const int bits = depth;
    const int side = 2048;
    const std::string name = write_tga(side, bits);
    glFinish();
    const long long t0 = resident_bytes(), p0 = peak_bytes();
    LOADTEXTURETGA(name, 1);
    glFinish();
    const long long t1 = resident_bytes(), p1 = peak_bytes();
    std::remove(name.c_str());
    const double texels = static_cast<double>(side) * side;
    std::printf("%d-bit texture %dx%d: resident growth %.1f MB, %.2f bytes per texel (%.2f per decoded byte), "
                "peak %.2f per decoded byte\n",
                bits, side, side, (t1 - t0) / 1e6, (t1 - t0) / texels, (t1 - t0) / (texels * bits / 8),
                (p1 - p0) / (texels * bits / 8));
  }
  return 0;
}

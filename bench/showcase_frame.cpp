// The showcase's frame in an 800 x 600 window beside its floor, a frame that only clears and
// swaps, and beside its peer: the same frame with the car's triangles, captured from the built
// scene, drawn through the plainest fast path (one vertex buffer per texture and render state,
// as most programs draw meshes), the same light, label, arrows and picks. A frame of only the
// two arrow squares shows what the least of a scene costs on this rasteriser. The maximal model
// (100 elements of every kind) added to both frames shows whether the peer ratio holds as the
// scene grows; one to four cars side by side show whether the frame grows in step with what it
// draws. All frames run in one window, in alternating rounds (rounds.h); samples on stdout.
// Start-up is timed per fresh process by bench_startup. Run from the repository root (the data
// folders are relative), with SDL_VIDEODRIVER=offscreen or under Xvfb.
//   bench_showcase_frame [--rounds=N] [--sample-ms=MS] [--filter=TEXT] [--default-heap] > samples.json
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/capture/capture.h>
#include "carpieces.h"
#include "frame.h"
#include "maximal_model.h"
#include "rounds.h"
#include <palvento/io/files.h>
#include <palvento/winsys/window_system.h>
#include "scene.h"
#include "support/message_boxes.h"
#include "variants.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

constexpr LONGINT MAXIMAL_SLOT = 100;  // beyond the car variants' slots 0..27

void floor_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  platform::swap_buffers(DCWINDOW);
}

// The two arrow squares at rest, as the real frame places them, and nothing else.
void arrows_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SETGLMSG();
  glLoadIdentity();
  glScalef(0.25f, 0.25f, 0.25f);
  glTranslatef(0, 0, -100);
  glDisable(GL_LIGHTING);
  TEXTURETGASELECTID(1);
  for (SINGLE x : {-40.0f, 40.0f}) {
    glPushMatrix();
    glTranslatef(x, 0, 0);
    ARROW_SQUARE();
    glPopMatrix();
  }
  glEnable(GL_LIGHTING);
  platform::swap_buffers(DCWINDOW);
}

// The peer's copy of one model slot: its texture and one vertex buffer per render state.
struct PeerBatch {
  capture::look state;
  GLuint buffer;
  GLsizei count;
};
struct PeerSlot {
  GLuint texture = 0;  // 0: the slot binds none and draws with the texture bound before
  TGLCONRECTION placement{};
  std::vector<PeerBatch> batches;
};
std::map<LONGINT, PeerSlot> peer_slots;

// The texture the slot's drawing binds (as PUTMODELVORM chooses it), or 0 for none.
GLuint texture_of_slot(LONGINT n) {
  const std::string name = IMAGEMDLVORM[n] ? IMAGEMDLVORM[n] : "";
  if (!platform::file_exists(name)) return 0;
  const std::string ext = READEXT(name);
  if (ext == "BMP") return TEXTUREMDLVORM[n];
  if (ext == "TGA") return TEXTUREMDLVORMTGA[n].TEXID;
  if (ext == "PCX") return TEXTUREMDLVORMPCX[n];
  return 0;
}

void upload_slot(LONGINT n) {
  PeerSlot slot;
  slot.texture = texture_of_slot(n);
  slot.placement = VORMMDL[n].CONRECTION;
  for (const capture::batch& b : capture::merged(capture::capture_model(n))) {
    if (b.vertices.empty()) continue;
    PeerBatch pb{b.state, 0, static_cast<GLsizei>(b.vertices.size())};
    glGenBuffers(1, &pb.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, pb.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(capture::vertex)),
                 b.vertices.data(), GL_STATIC_DRAW);
    slot.batches.push_back(pb);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  peer_slots[n] = std::move(slot);
}

void release_peer_slots() {
  for (auto& [n, slot] : peer_slots)
    for (PeerBatch& b : slot.batches) glDeleteBuffers(1, &b.buffer);
  peer_slots.clear();
}

void apply(const capture::look& look) {
  if (look.blend) {
    glEnable(GL_BLEND);
    glBlendFunc(look.blend_src, look.blend_dst);
  } else {
    glDisable(GL_BLEND);
  }
  if (look.alpha_test) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(look.alpha_func, look.alpha_ref);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (look.double_sided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  if (look.textured) glEnable(GL_TEXTURE_2D);
  else glDisable(GL_TEXTURE_2D);
}

// PUTMODELVORM's counterpart: bind, place, draw each buffer.
void put_peer_slot(LONGINT n) {
  const PeerSlot& slot = peer_slots.at(n);
  if (slot.texture) glBindTexture(GL_TEXTURE_2D, slot.texture);
  glPushMatrix();
  const TGLCONRECTION& p = slot.placement;
  glTranslatef(p.X, p.Y, p.Z);
  if (p.SX > 0 && p.SY > 0 && p.SZ > 0) glScalef(p.SX, p.SY, p.SZ);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const GLsizei stride = sizeof(capture::vertex);
  for (const PeerBatch& b : slot.batches) {
    apply(b.state);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<void*>(offsetof(capture::vertex, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<void*>(offsetof(capture::vertex, normal)));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(offsetof(capture::vertex, texcoord)));
    glDrawArrays(GL_TRIANGLES, 0, b.count);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glPopAttrib();
  glPopMatrix();
}

// draw_complete_car's placements, piece for piece.
void put_peer_car(LONGINT b) {
  put_peer_slot(b + BODY);
  glPushMatrix();
  glTranslatef(-19.5f, 0, 0);
  put_peer_slot(b + FRONT_BUMPER);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(20.5f, 0, 0);
  put_peer_slot(b + REAR_BUMPER);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(-9.21f, 0, 10.21f);
  glRotatef(0, 0, -1, 0);
  put_peer_slot(b + LEFT_DOOR);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(-9.21f, 0, -10.21f);
  glRotatef(0, 0, 1, 0);
  put_peer_slot(b + RIGHT_DOOR);
  glPopMatrix();
  put_peer_slot(b + WINDOWS);
  for (auto [x, z, far_side] : {std::tuple{-14.5f, 11.0f, false}, std::tuple{14.5f, 11.0f, false},
                                std::tuple{-14.5f, -11.0f, true}, std::tuple{14.5f, -11.0f, true}}) {
    glPushMatrix();
    glTranslatef(x, 0, z);
    glScalef(1.1f, 1.1f, 1);
    if (far_side) glRotatef(180, 0, 1, 0);
    put_peer_slot(b + WHEEL);
    glPopMatrix();
  }
}

// OPENGL_DRAW with the first variant's car drawn from the vertex buffers; every other call as
// the showcase makes it.
void peer_draw() {
  draw_frame([] { put_peer_car(MINI00_BASE); });
}

// The maximal model on the turntable, after the frame (the scene matrix is still current).
void put_maximal(bool peer) {
  glPushMatrix();
  glRotatef(35, 1, 0, 0);
  glRotatef(ROTOBJ, 0, 1, 0);
  if (peer) put_peer_slot(MAXIMAL_SLOT);
  else PUTMODELVORM(MAXIMAL_SLOT);
  glPopMatrix();
}

void peer_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  peer_draw();
  platform::swap_buffers(DCWINDOW);
}

void showcase_maximal_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  OPENGL_DRAW();
  put_maximal(false);
  platform::swap_buffers(DCWINDOW);
}

void peer_maximal_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  peer_draw();
  put_maximal(true);
  platform::swap_buffers(DCWINDOW);
}

// The share of pixels (percent) in which the showcase's and the peer's drawing of the same
// turntable angle differ by more than a rounding step: the peer must draw the same frame.
double percent_differing(bool maximal) {
  auto pixels = [&](bool peer) {
    ROTOBJ = 40;
    glClear(GL_COLOR_BUFFER_BIT);
    if (peer) peer_draw();
    else OPENGL_DRAW();
    if (maximal) put_maximal(peer);
    std::vector<unsigned char> px(size_t(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  const auto ours = pixels(false), theirs = pixels(true);
  size_t differing = 0;
  for (size_t i = 0; i < ours.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(ours[i + c]) - int(theirs[i + c])) > 8) {
        ++differing;
        break;
      }
  return 100.0 * double(differing) / double(ours.size() / 4);
}

// Up to four cars of the first variant side by side on the turntable, 40 units apart.
int cars_shown = 1;
void put_cars() {
  for (int k = 0; k < cars_shown; ++k) {
    glPushMatrix();
    glTranslatef(40.0f * static_cast<SINGLE>(k) - 20.0f * static_cast<SINGLE>(cars_shown - 1), 0, 0);
    MINI00();
    glPopMatrix();
  }
}

void cars_frame(int cars) {
  cars_shown = cars;
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  draw_frame(put_cars);
  platform::swap_buffers(DCWINDOW);
}

// One frame, finished: the time of a frame is the time until the rasteriser is done with it.
std::function<void()> finished(void (*frame)()) {
  return [frame] {
    frame();
    glFinish();
  };
}

}  // namespace

int main(int argc, char** argv) {
  // As the showcase does; --default-heap leaves glibc's defaults, to see what the setting gives.
  bool default_heap = false;
  for (int i = 1; i < argc; ++i) default_heap |= std::string(argv[i]) == "--default-heap";
  if (!default_heap) keep_heap_between_frames();
  const bench::RoundSettings settings = bench::round_settings(argc, argv);
  testsupport::MessageBoxRecorder quiet;
  open_showcase_window("bench", false);  // the entry's start-up, the question answered No
  OPENGL_CREATELIST();
  bench::fill_maximal_model(MAXIMAL_SLOT);
  BUILDMODELVORM(MAXIMAL_SLOT);
  for (LONGINT piece = BODY; piece <= WHEEL; ++piece) upload_slot(MINI00_BASE + piece);
  upload_slot(MAXIMAL_SLOT);
  // The peer must draw the showcase's frame, or the ratio compares different work.
  const double differing = percent_differing(false), differing_maximal = percent_differing(true);
  std::fprintf(stderr, "peer differs in %.3f%% of the pixels, %.3f%% with the maximal model\n", differing,
               differing_maximal);
  if (differing > 0.5 || differing_maximal > 0.5) {
    std::fprintf(stderr, "the peer does not draw the showcase's frame\n");
    return 1;
  }
  ROTOBJ = 0;
  std::vector<bench::Side> sides = {
      {"showcase", finished(showcase_frame)},
      {"peer", finished(peer_frame)},
      {"showcase_maximal", finished(showcase_maximal_frame)},
      {"peer_maximal", finished(peer_maximal_frame)},
      {"floor", finished(floor_frame)},
      {"arrows_only", finished(arrows_frame)},
  };
  for (int cars = 1; cars <= 4; ++cars)
    sides.push_back({"cars/" + std::to_string(cars), [cars] {
                       cars_frame(cars);
                       glFinish();
                     }});
  const bench::Samples samples = bench::run_rounds(sides, settings);
  bench::write_samples(stdout, argv[0], samples);
  release_peer_slots();
  DELETEGLTEXT();
  DELETEOGLWINDOW();
  platform::reset_window_system();
  return 0;
}

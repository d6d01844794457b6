// The portable layer's shared list buffers over a stand-in for the ES buffer calls: ranges never
// overlap and hold what was put there, freed neighbours merge and are taken again, a buffer goes
// when its last range does, and a range larger than any pooled buffer gets a buffer of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numeric>
#include <vector>

#include "portable_gl/buffer_pool.h"
#include "portable_gl/es_functions.h"

namespace {

// Buffer contents by name, as the stand-in's calls leave them.
std::map<GLuint, std::vector<uint8_t>> buffers;
GLuint bound = 0, next_name = 1;

void GLAPIENTRY gen(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) buffers[names[i] = next_name++];
}
void GLAPIENTRY bind(GLenum, GLuint name) { bound = name; }
void GLAPIENTRY data(GLenum, long size, const void* from, GLenum) {
  buffers.at(bound).assign(static_cast<size_t>(size), 0xEE);
  if (from) std::memcpy(buffers.at(bound).data(), from, static_cast<size_t>(size));
}
void GLAPIENTRY sub_data(GLenum, long offset, long size, const void* from) {
  std::vector<uint8_t>& b = buffers.at(bound);
  ASSERT_LE(static_cast<size_t>(offset + size), b.size());
  std::memcpy(b.data() + offset, from, static_cast<size_t>(size));
}
void GLAPIENTRY erase(GLsizei n, const GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) buffers.erase(names[i]);
}

pgl::es_functions stand_in() {
  buffers.clear();
  bound = 0;
  pgl::es_functions es;
  es.GenBuffers = gen;
  es.BindBuffer = bind;
  es.BufferData = data;
  es.BufferSubData = sub_data;
  es.DeleteBuffers = erase;
  return es;
}

std::vector<uint8_t> bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

bool holds(pgl::buffer_pool::place p, const std::vector<uint8_t>& v) {
  const std::vector<uint8_t>& b = buffers.at(p.buffer);
  return p.offset + v.size() <= b.size() && std::memcmp(b.data() + p.offset, v.data(), v.size()) == 0;
}

TEST(BufferPool, RangesHoldTheirBytesAndFreedOnesAreTakenAgain) {
  const pgl::es_functions es = stand_in();
  pgl::buffer_pool pool(0x8892);
  const auto a_bytes = bytes(100, 1), b_bytes = bytes(300, 2), c_bytes = bytes(50, 3);
  const auto a = pool.put(es, a_bytes.data(), a_bytes.size());
  const auto b = pool.put(es, b_bytes.data(), b_bytes.size());
  const auto c = pool.put(es, c_bytes.data(), c_bytes.size());
  ASSERT_EQ(buffers.size(), 1u) << "small ranges share one buffer";
  EXPECT_EQ(a.offset % 16, 0u);
  EXPECT_EQ(b.offset % 16, 0u);
  EXPECT_GE(b.offset, a.offset + 100);
  EXPECT_GE(c.offset, b.offset + 300);
  EXPECT_TRUE(holds(a, a_bytes));
  EXPECT_TRUE(holds(b, b_bytes));
  EXPECT_TRUE(holds(c, c_bytes));

  // a and b given back merge (b with the free range before it) into one that a larger request
  // fits, where a began; given back again, it merges with the rest after it.
  pool.release(es, a, a_bytes.size());
  pool.release(es, b, b_bytes.size());
  const auto d_bytes = bytes(400, 4);
  auto d = pool.put(es, d_bytes.data(), d_bytes.size());
  EXPECT_EQ(d.buffer, a.buffer);
  EXPECT_EQ(d.offset, a.offset);
  EXPECT_TRUE(holds(d, d_bytes));
  EXPECT_TRUE(holds(c, c_bytes)) << "the new range wrote over a taken one";
  pool.release(es, d, d_bytes.size());
  const auto e_bytes = bytes(410, 7);  // needs all 416 bytes a and b had
  const auto e = pool.put(es, e_bytes.data(), e_bytes.size());
  EXPECT_EQ(e.offset, a.offset);
  EXPECT_TRUE(holds(c, c_bytes));

  // The buffer goes with its last range.
  pool.release(es, c, c_bytes.size());
  EXPECT_EQ(buffers.size(), 1u);
  pool.release(es, e, e_bytes.size());
  EXPECT_TRUE(buffers.empty());
  EXPECT_EQ(pool.capacity(), 0u);
}

TEST(BufferPool, FullBuffersAreFollowedByLargerOnesAndHugeRangesGetTheirOwn) {
  const pgl::es_functions es = stand_in();
  pgl::buffer_pool pool(0x8893);
  std::vector<pgl::buffer_pool::place> places;
  const auto chunk = bytes(4000, 5);
  for (int i = 0; i < 40; ++i) places.push_back(pool.put(es, chunk.data(), chunk.size()));
  EXPECT_GT(buffers.size(), 1u);
  for (const auto& p : places) EXPECT_TRUE(holds(p, chunk));
  // Ranges in the same buffer never overlap.
  for (size_t i = 0; i < places.size(); ++i)
    for (size_t j = i + 1; j < places.size(); ++j) {
      if (places[i].buffer != places[j].buffer) continue;
      const size_t apart = places[i].offset > places[j].offset ? places[i].offset - places[j].offset
                                                               : places[j].offset - places[i].offset;
      EXPECT_GE(apart, chunk.size());
    }
  const auto huge = bytes(3 * 1024 * 1024, 6);
  const auto h = pool.put(es, huge.data(), huge.size());
  EXPECT_EQ(h.offset, 0u);
  EXPECT_EQ(buffers.at(h.buffer).size(), huge.size()) << "a range larger than any pooled buffer is sized to fit";
  EXPECT_TRUE(holds(h, huge));
  pool.release(es, h, huge.size());
  EXPECT_EQ(buffers.count(h.buffer), 0u);
  for (const auto& p : places) pool.release(es, p, chunk.size());
  EXPECT_TRUE(buffers.empty());
}

}  // namespace

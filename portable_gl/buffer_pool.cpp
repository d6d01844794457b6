// The shared list buffers: first-fit ranges, neighbours merged when given back.
#include "buffer_pool.h"

#include <algorithm>

#include "es_functions.h"

namespace pgl {

namespace {

constexpr size_t ALIGNMENT = 16;  // every range starts where any attribute may
constexpr size_t FIRST_CAPACITY = 16 * 1024, LARGEST_CAPACITY = 128 * 1024;
constexpr GLenum STATIC_DRAW = 0x88E4;

// Rounds up to a multiple of ALIGNMENT: 20 bytes become 32, and 16 stays 16.
size_t aligned(size_t bytes) { return (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT; }

}  // namespace

buffer_pool::place buffer_pool::put(const es_functions& es, const void* data, size_t bytes) {
  // A zero-byte request still takes 16 bytes, so every range it gives out has an offset of its
  // own.
  const size_t need = aligned(std::max<size_t>(bytes, 1));
  for (arena& a : arenas_) {
    // First fit: the map is ordered by offset, so the lowest free range that is large enough, in
    // the earliest arena, is taken.
    for (auto it = a.free.begin(); it != a.free.end(); ++it) {
      if (it->second < need) continue;
      const size_t offset = it->first, left = it->second - need;
      a.free.erase(it);
      // The rest of the range stays free after the part taken: with free {0: 64} and need 32, the
      // map becomes {32: 32}.
      if (left) a.free.emplace(offset + need, left);
      ++a.taken;
      es.BindBuffer(target_, a.buffer);
      // Only the unpadded `bytes` are copied; the padding up to `need` is left unwritten.
      es.BufferSubData(target_, static_cast<long>(offset), static_cast<long>(bytes), data);
      return {a.buffer, offset};
    }
  }
  // A new buffer, each twice the last up to a limit; a list larger than that has one of its own size.
  next_capacity_ = next_capacity_ ? std::min(next_capacity_ * 2, LARGEST_CAPACITY) : FIRST_CAPACITY;
  arena a;
  // A request larger than the doubled capacity gets an arena of exactly its size, with no free
  // range.
  a.capacity = need > next_capacity_ ? need : next_capacity_;
  a.taken = 1;
  if (a.capacity > need) a.free.emplace(need, a.capacity - need);
  es.GenBuffers(1, &a.buffer);
  es.BindBuffer(target_, a.buffer);
  es.BufferData(target_, static_cast<long>(a.capacity), nullptr, STATIC_DRAW);
  es.BufferSubData(target_, 0, static_cast<long>(bytes), data);
  arenas_.push_back(a);
  return {a.buffer, 0};
}

void buffer_pool::release(const es_functions& es, place where, size_t bytes) {
  auto a = std::find_if(arenas_.begin(), arenas_.end(), [&](const arena& x) { return x.buffer == where.buffer; });
  if (a == arenas_.end()) return;
  // `taken` counts ranges, so when the last range comes back the whole buffer goes without any
  // merging. A place whose buffer is not pooled is ignored.
  if (--a->taken == 0) {
    es.DeleteBuffers(1, &a->buffer);
    arenas_.erase(a);
    return;
  }
  // The size is rounded as put rounds it, so callers must pass the same `bytes` they gave put.
  size_t offset = where.offset, size = aligned(std::max<size_t>(bytes, 1));
  auto next = a->free.lower_bound(offset);
  // Merges with the adjacent following range: releasing 32..64 while 64..96 is free gives one free
  // range of 64 bytes.
  if (next != a->free.end() && offset + size == next->first) {
    size += next->second;
    next = a->free.erase(next);
  }
  // Then merges with the adjacent preceding range: with free {0: 32}, releasing 32 bytes at offset
  // 32 gives {0: 64}.
  if (next != a->free.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == offset) {
      before->second += size;
      return;
    }
  }
  a->free.emplace(offset, size);
}

size_t buffer_pool::capacity() const {
  size_t total = 0;
  for (const arena& a : arenas_) total += a.capacity;
  return total;
}

}  // namespace pgl

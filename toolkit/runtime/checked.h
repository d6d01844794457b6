// Arrays with declared bounds Lo..Hi whose every access is range-checked, and integer
// arithmetic that stops on overflow.
#pragma once
#include <cstddef>

#include "runtime/fatal.h"

namespace Palvento {

// A plain aggregate (zero-initialised as a global, copyable as a record field) indexed Lo..Hi.
template <class T, long long Lo, long long Hi>
struct CheckedArray {
  static_assert(Hi >= Lo, "empty bounds");
  static constexpr long long LOW = Lo;
  static constexpr long long HIGH = Hi;
  static constexpr std::size_t SIZE = static_cast<std::size_t>(Hi - Lo + 1);

  T items[SIZE];

  static constexpr bool in_bounds(long long i) { return i >= Lo && i <= Hi; }

  T& operator[](long long i) {
    if (!in_bounds(i)) range_check_error();
    return items[i - Lo];
  }
  const T& operator[](long long i) const {
    if (!in_bounds(i)) range_check_error();
    return items[i - Lo];
  }
  T* data() { return items; }
  const T* data() const { return items; }
};

// Checks that v lies in lo..hi and returns it; stops with a range-check error otherwise.
inline long long range_checked(long long v, long long lo, long long hi) {
  if (v < lo || v > hi) range_check_error();
  return v;
}

// a + b; stops with an overflow error when the sum does not fit in T.
template <class T>
T checked_add(T a, T b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) overflow_error();
  return r;
}

// a - b; stops with an overflow error when the difference does not fit in T.
template <class T>
T checked_sub(T a, T b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) overflow_error();
  return r;
}

// a * b; stops with an overflow error when the product does not fit in T.
template <class T>
T checked_mul(T a, T b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) overflow_error();
  return r;
}

}  // namespace Palvento

// Arrays with declared bounds Lo..Hi whose every access is range-checked, integer arithmetic
// that stops on overflow, and narrowing to single precision that stops beyond its range.
#pragma once
#include <climits>
#include <cmath>
#include <cstddef>

#include <palvento/core/fatal.h>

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

// A product or sum of counts that cannot overflow: the result sticks at LLONG_MAX, which is
// beyond every limit a count is compared with.
inline long long saturating_mul(long long a, long long b) {
  long long r;
  return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
}
inline long long saturating_add(long long a, long long b) {
  long long r;
  return __builtin_add_overflow(a, b, &r) ? LLONG_MAX : r;
}

// A value computed in extended precision, narrowed to single precision for OpenGL. One that
// does not fit (or is not a number) stops with an overflow error: nothing infinite or NaN is
// ever handed on.
inline float checked_single(long double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) overflow_error();
  return f;
}

}  // namespace Palvento

// The common shape of vgSet*/vgGet* and vgSetParameter*/vgGetParameter*.
//
// Call order for a set: the entry point checks its vector call with
// vector_call_ok() (a negative count or a null or misaligned array is
// VG_ILLEGAL_ARGUMENT_ERROR), wraps the caller's array (or its one scalar) in
// ParamValues, and hands it to the parameter's setter. The setter checks the
// count first and reads only the values it stores, so a count far larger than
// the parameter holds reads and allocates nothing. For a get, the parameter's
// values are gathered as doubles (exact for every VGint and VGfloat) and
// write_vector() hands out the first `count` of them converted; a count of
// zero or below, more than there are, or a null or misaligned array is
// VG_ILLEGAL_ARGUMENT_ERROR.
#pragma once

#include <VG/openvg.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

#include "common/alignment.h"

namespace platform::vg {

// A float taken as an integer: rounded towards negative infinity, clamped to
// the VGint range; NaN becomes 0.
inline VGint to_int(double v) {
  if (std::isnan(v)) return 0;
  v = std::floor(v);
  if (v <= static_cast<double>(std::numeric_limits<VGint>::min())) return std::numeric_limits<VGint>::min();
  if (v >= static_cast<double>(std::numeric_limits<VGint>::max())) return std::numeric_limits<VGint>::max();
  return static_cast<VGint>(v);
}

using platform::aligned_pointer;
using platform::aligned_to;

// The values given to a set call, read in place from the caller's floats or
// integers: nothing is copied, and a value is read only when asked for.
class ParamValues {
 public:
  ParamValues(const VGfloat* values, std::size_t count, bool vector)
      : floats_(values), count_(count), vector_(vector) {}
  ParamValues(const VGint* values, std::size_t count, bool vector) : ints_(values), count_(count), vector_(vector) {}

  std::size_t size() const { return count_; }
  // Given through a *v call.
  bool vector() const { return vector_; }
  double operator[](std::size_t i) const { return floats_ ? static_cast<double>(floats_[i]) : ints_[i]; }

 private:
  const VGfloat* floats_ = nullptr;
  const VGint* ints_ = nullptr;
  std::size_t count_;
  bool vector_;
};

// Replaces `out` with the first `limit` of `values` (all of them when there
// are fewer): values beyond a parameter's limit are discarded, not stored.
template <class Container>
void assign_values(Container& out, const ParamValues& values, std::size_t limit) {
  using T = typename Container::value_type;
  const std::size_t kept = std::min(values.size(), limit);
  out.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    if constexpr (std::is_floating_point_v<T>) out[i] = static_cast<T>(values[i]);
    else out[i] = to_int(values[i]);
  }
}

// Copies `values` (exactly as many as fit) into a fixed-size array.
template <class Array>
void copy_values(Array& out, const ParamValues& values) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<typename Array::value_type>(values[i]);
}

enum class ParamResult { Ok, IllegalArgument };

// Whether a vector set call's count and array can be read.
// The most values a vector set call can store (a full colour ramp; the
// scissor rectangles and the dash pattern hold fewer). The call log shows a
// set call's values only up to this count: past it, only the pointer, so that
// a hostile count reads nothing the call itself would not.
inline constexpr VGint kMostStoredValues = 5 * 32;
inline std::int64_t logged_value_count(VGint count) { return count <= kMostStoredValues ? count : -1; }

template <class T>
bool vector_call_ok(VGint count, const T* values) {
  return count >= 0 && (count == 0 || aligned_pointer<T>(values));
}

// Writes the first `count` of `values` to `out`, converted to T; false when
// that cannot be done (the caller records VG_ILLEGAL_ARGUMENT_ERROR).
template <class T>
bool write_vector(std::span<const double> values, VGint count, T* out) {
  if (count <= 0 || static_cast<std::size_t>(count) > values.size() || !aligned_pointer<T>(out)) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if constexpr (std::is_same_v<T, VGfloat>) out[i] = static_cast<VGfloat>(values[i]);
    else out[i] = to_int(values[i]);
  }
  return true;
}

}  // namespace platform::vg

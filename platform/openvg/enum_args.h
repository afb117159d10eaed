// Enum arguments read as the integers the caller passed. An entry point
// declared with an enum parameter may be given any 32-bit value; loading a
// value outside the enum's range as the enum is undefined behaviour, so the
// argument is copied out as an integer, checked, and only then used.
#pragma once

#include <VG/openvg.h>

#include <cstring>
#include <type_traits>

namespace platform::vg {

template <class Enum>
inline VGint enum_value(const Enum& argument) {
  static_assert(std::is_enum_v<Enum> && sizeof(Enum) == sizeof(VGint));
  VGint value;
  std::memcpy(&value, &argument, sizeof value);
  return value;
}

// A VGboolean argument: anything but VG_FALSE is true.
inline bool is_true(const VGboolean& argument) { return enum_value(argument) != VG_FALSE; }

}  // namespace platform::vg

// Pointer checks for arrays that entry points receive: a null pointer, or
// one not aligned for its element, is refused by every part alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// True when `p` is non-null and a multiple of `alignment` (a power of two or not).
inline bool aligned_to(const void* p, std::size_t alignment) {
  return p && reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// True when `p` is non-null and aligned for T.
template <class T>
bool aligned_pointer(const void* p) {
  return aligned_to(p, alignof(T));
}

}  // namespace platform

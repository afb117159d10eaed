// The C boundary of every platform part (host, EGL, GLES, OpenVG, VGU): no
// C++ exception leaves an entry point.
//
// Every entry point is declared noexcept in the public headers and defined
// as a function-try-block whose one handler calls its part's entry_failed():
//
//   VGPath vgCreatePath(...) noexcept try {
//     ...
//   } catch (...) {
//     return entry_failed<VGPath>();
//   }
//
// The only exceptions the platform's code can raise are allocation failures
// (std::bad_alloc, std::length_error from a container asked to grow too
// far), so every exception is taken as one: the part records its
// out-of-memory error (VG_OUT_OF_MEMORY_ERROR, EGL_BAD_ALLOC,
// GL_OUT_OF_MEMORY; VGU returns VGU_OUT_OF_MEMORY_ERROR) and the call
// returns failure_value(). Entry points allocate what they need before they
// change any state, so a call that fails this way has had no effect.
#pragma once

#include <type_traits>

namespace platform {

// What an entry point that could not do its work returns: nothing, zero,
// false, a null pointer or handle. (The host's calls return -1 as their
// failed status instead, see host/dispmanx.cpp.)
template <class R>
constexpr R failure_value() noexcept {
  if constexpr (std::is_void_v<R>) return;
  else return R{};
}

}  // namespace platform

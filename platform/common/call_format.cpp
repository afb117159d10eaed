#include "common/call_format.h"

namespace platform::logfmt {

namespace {
constexpr std::int32_t kListEnd = 0x3038;  // EGL_NONE
// A list longer than this is not a real attribute list; stop printing it.
constexpr int kMaxShown = 256;
}  // namespace

std::string text(AttribList list) {
  if (!list.values) return "null";
  std::string out = "{";
  for (int i = 0; i < kMaxShown; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(list.values[i]);
    // Only attribute names (even positions) can end the list.
    if (i % 2 == 0 && list.values[i] == kListEnd) return out + "}";
  }
  return out + ", ...}";
}

}  // namespace platform::logfmt

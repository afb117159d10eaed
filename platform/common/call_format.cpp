// The call-log formatter's out-of-line pieces. See call_format.h.
#include "common/call_format.h"

#include <cstdio>

namespace platform::logfmt {
namespace {

constexpr std::int32_t kListEnd = 0x3038;  // EGL_NONE
// A list longer than this is not a real attribute list; stop printing it.
constexpr int kMaxShown = 256;

}  // namespace

void append(std::string& out, long long value) { out += std::to_string(value); }

void append(std::string& out, unsigned long long value) { out += std::to_string(value); }

void append(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  out += text;
}

void append(std::string& out, const void* pointer) { out += pointer ? "ptr" : "null"; }

void append(std::string& out, Handle handle) { out += std::to_string(reinterpret_cast<std::uintptr_t>(handle.value)); }

void append(std::string& out, AttribList list) {
  if (!list.values) {
    out += "null";
    return;
  }
  out += '{';
  for (int i = 0; i < kMaxShown; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(list.values[i]);
    // Only attribute names (even positions) can end the list.
    if (i % 2 == 0 && list.values[i] == kListEnd) {
      out += '}';
      return;
    }
  }
  out += ", ...}";
}

}  // namespace platform::logfmt

// Formatting of the display-side entry points for the test call log.
//
//   log_entry("glViewport", 0, 0, 720, 576)   ->  "glViewport(0, 0, 720, 576)"
//
// Integers in decimal, floats with "%.9g", handles (wrapped in Handle) as their
// value in decimal, attribute lists (wrapped in AttribList) as "{a, b, ..., EGL_NONE}",
// and any other pointer as "ptr" or "null". Nothing is formatted while the log is off.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/call_log.h"

namespace platform::logfmt {

struct Handle {
  const void* value;
};

// An EGL_NONE-terminated list of 32-bit values (the terminator, 0x3038, is shown).
struct AttribList {
  const std::int32_t* values;
};

inline std::string text(std::integral auto value) { return std::to_string(value); }

inline std::string text(std::floating_point auto value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

inline std::string text(Handle handle) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(handle.value));
}

inline std::string text(const void* pointer) { return pointer ? "ptr" : "null"; }

std::string text(AttribList list);

template <class... Args>
void log_entry(const char* name, const Args&... args) {
  if (!call_log_enabled()) return;
  std::string joined;
  ((joined += (joined.empty() ? "" : ", ") + text(args)), ...);
  log_call(name, joined);
}

}  // namespace platform::logfmt

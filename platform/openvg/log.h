// Formatting OpenVG entry-point arguments for the test-only call log.
#pragma once

#include <VG/openvg.h>

#include <string>
#include <type_traits>

#include "common/call_log.h"

namespace platform::vg {

// A counted array argument, logged as {v1, v2, ...}.
struct Floats {
  const VGfloat* data;
  VGint count;
};
struct Ints {
  const VGint* data;
  VGint count;
};

void append_arg(std::string& out, long long value);
void append_arg(std::string& out, unsigned long long value);
void append_arg(std::string& out, double value);
void append_arg(std::string& out, const void* pointer);
void append_arg(std::string& out, Floats array);
void append_arg(std::string& out, Ints array);

template <class T>
void append_any(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, Floats> || std::is_same_v<T, Ints>) append_arg(out, value);
  else if constexpr (std::is_floating_point_v<T>) append_arg(out, static_cast<double>(value));
  else if constexpr (std::is_enum_v<T>) append_arg(out, static_cast<long long>(value));
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) append_arg(out, static_cast<long long>(value));
  else if constexpr (std::is_integral_v<T>) append_arg(out, static_cast<unsigned long long>(value));
  else append_arg(out, static_cast<const void*>(value));
}

template <class... A>
std::string format_args(const A&... args) {
  std::string out;
  bool first = true;
  ((out += first ? "" : ", ", first = false, append_any(out, args)), ...);
  return out;
}

// Logs "name(args) = result" for entry points that return a handle.
void log_call_with_result(const char* name, const std::string& arguments, unsigned long long result);

// Formats and logs one entry-point call. Kept out of line and cold, so that
// an entry point with the log off pays only for the check.
template <class... A>
[[gnu::noinline, gnu::cold]] void log_entry(const char* name, A... args) {
  ::platform::log_call(name, format_args(args...));
}

}  // namespace platform::vg

// Logs the current entry point with its arguments, formatting them only while
// a test has the log turned on.
#define VG_LOG(name, ...)                                                      \
  do {                                                                         \
    if (::platform::call_log_enabled()) [[unlikely]]                           \
      ::platform::vg::log_entry(name __VA_OPT__(, ) __VA_ARGS__);              \
  } while (0)

// The one call-log formatter and entry prologue of every platform part (EGL,
// GLES, OpenVG, VGU).
//
//   log_entry("glViewport", 0, 0, 720, 576)   ->  "glViewport(0, 0, 720, 576)"
//   log_created("vgCreatePaint", 7)           ->  "vgCreatePaint() = 7"
//
// Call order: an entry point calls log_entry() first thing, with its
// arguments as given; an entry point that creates a handle calls
// log_created() once the handle is known instead. Both check whether the log
// is on inline and format out of line, so with the log off an entry point
// pays only for the check.
//
// Integers and enumerations in decimal, floats with "%.9g", handles (wrapped
// in Handle) as their value in decimal, counted arrays (Array) as
// "{v1, v2, ...}" ("null" without data, "ptr" with a negative count),
// attribute lists (AttribList) as "{a, b, ..., EGL_NONE}", and any other
// pointer as "ptr" or "null".
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/call_log.h"

namespace platform::logfmt {

// A pointer-sized handle, shown as its value.
struct Handle {
  const void* value;
};

// An EGL_NONE-terminated list of 32-bit values (the terminator, 0x3038, is shown).
struct AttribList {
  const std::int32_t* values;
};

// A counted array, shown element by element.
template <class T>
struct Array {
  const T* data;
  std::int64_t count;
};
template <class T, class N>
Array(const T*, N) -> Array<T>;

void append(std::string& out, long long value);
void append(std::string& out, unsigned long long value);
void append(std::string& out, double value);
void append(std::string& out, const void* pointer);
void append(std::string& out, Handle handle);
void append(std::string& out, AttribList list);

template <class T>
void append(std::string& out, Array<T> array);

// Appends `value` in its call-log form.
template <class T>
void append_value(std::string& out, const T& value) {
  if constexpr (std::is_enum_v<T>) {
    // Copied out as its integer: a C caller may pass any value, and loading
    // one outside the enumeration's range as the enumeration is undefined.
    std::underlying_type_t<T> raw;
    std::memcpy(&raw, &value, sizeof raw);
    append(out, static_cast<long long>(raw));
  } else if constexpr (std::signed_integral<T>) append(out, static_cast<long long>(value));
  else if constexpr (std::unsigned_integral<T>) append(out, static_cast<unsigned long long>(value));
  else if constexpr (std::floating_point<T>) append(out, static_cast<double>(value));
  else if constexpr (std::is_pointer_v<T>) append(out, static_cast<const void*>(value));
  else append(out, value);
}

template <class T>
void append(std::string& out, Array<T> array) {
  // A null or misaligned array is the call's error; only its address is shown.
  if (!array.data || array.count < 0 || reinterpret_cast<std::uintptr_t>(array.data) % alignof(T) != 0)
    return append(out, static_cast<const void*>(array.data));
  out += '{';
  for (std::int64_t i = 0; i < array.count; ++i) {
    if (i) out += ", ";
    append_value(out, array.data[i]);
  }
  out += '}';
}

// The arguments of one call, separated by ", ".
template <class... A>
std::string format_args(const A&... args) {
  std::string out;
  bool first = true;
  ((out += first ? "" : ", ", first = false, append_value(out, args)), ...);
  return out;
}

// Arguments are taken by reference, so that an enum argument is never loaded
// as its enumeration (see append_value).
template <class... A>
[[gnu::noinline, gnu::cold]] void log_entry_now(const char* name, const A&... args) {
  log_call(name, format_args(args...));
}

template <class R, class... A>
[[gnu::noinline, gnu::cold]] void log_created_now(const char* name, R result, const A&... args) {
  std::string text;
  append_value(text, result);
  log_call_result(name, format_args(args...), text);
}

// Logs "name(args)" while the log is on.
template <class... A>
[[gnu::always_inline]] inline void log_entry(const char* name, const A&... args) {
  if (call_log_enabled()) [[unlikely]]
    log_entry_now(name, args...);
}

// Logs "name(args) = result" while the log is on: for the entry points that
// create a handle, logged once it exists.
template <class R, class... A>
[[gnu::always_inline]] inline void log_created(const char* name, R result, const A&... args) {
  if (call_log_enabled()) [[unlikely]]
    log_created_now(name, result, args...);
}

}  // namespace platform::logfmt

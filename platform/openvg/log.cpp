/*
 * Turns argument values into call-log text appended to the caller's string; append_any picks the
 * overload by type, and arrays go back through it for each element.
 */
#include "openvg/log.h"

#include <cstdio>

namespace platform::vg {

void append_arg(std::string& out, long long value) { out += std::to_string(value); }

void append_arg(std::string& out, unsigned long long value) { out += std::to_string(value); }

void append_arg(std::string& out, double value) {
  char text[32];
  // Nine significant digits tell any two floats apart: 0.1f, widened to double, gives 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", value);
  out += text;
}

// Addresses vary between runs, so only nullness is logged.
void append_arg(std::string& out, const void* pointer) { out += pointer ? "ptr" : "null"; }

namespace {

template <class T>
void append_array(std::string& out, const T* data, VGint count) {
  // Null logs as null whatever the count, and a negative count as ptr; a zero count gives {}.
  if (!data || count < 0) {
    out += data ? "ptr" : "null";
    return;
  }
  out += '{';
  for (VGint i = 0; i < count; ++i) {
    if (i) out += ", ";
    append_any(out, data[i]);
  }
  out += '}';
}

}  // namespace

void append_arg(std::string& out, Floats array) { append_array(out, array.data, array.count); }

void append_arg(std::string& out, Ints array) { append_array(out, array.data, array.count); }

void log_call_with_result(const char* name, const std::string& arguments, unsigned long long result) {
  log_call_result(name, arguments, std::to_string(result));
}

}  // namespace platform::vg

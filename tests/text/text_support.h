// Shared by the typeface and text tests: a current OpenVG context drawing into
// a small surface, the built-in typefaces loaded into it, and readers of the
// platform's call log.
#pragma once

#include <VG/openvg.h>

#include <string>
#include <vector>

#include "surface.h"

namespace text_test {

constexpr int kSurfaceWidth = 200;
constexpr int kSurfaceHeight = 120;

// The surface the context draws into (valid for the whole test program).
platform::Surface& surface();

// The arguments of a logged call "name(a, b, {c, d}) = r", split at top-level
// commas; a braced array stays one argument.
std::vector<std::string> arguments_of(const std::string& line);
// The values of a braced float array argument "{1, 2.5, ...}".
std::vector<VGfloat> floats_of(const std::string& argument);
// The handle a logged call returned (the number after " = "); 0 if none.
VGHandle result_of(const std::string& line);
// The entry-point names of the logged lines, in order.
std::vector<std::string> names_of(const std::vector<std::string>& lines);

}  // namespace text_test

// Shared by the typeface and text tests: the shared headless context (one
// 200x120 context for the whole test program, see headless_context.h) with the
// built-in typefaces loaded into it, and readers of the platform's call log.
#pragma once

#include <VG/openvg.h>

#include <string>
#include <vector>

#include "call_log_lines.h"
#include "vc_test/context.h"

namespace text_test {

constexpr int kSurfaceWidth = 200;
constexpr int kSurfaceHeight = 120;

// The surface the context draws into (valid for the whole test program).
vc_test::Canvas& surface();

// Parsing of logged lines; result_of gives the returned handle, 0 if none.
using test_support::arguments_of;
using test_support::floats_of;
using test_support::names_of;
inline VGHandle result_of(const std::string& line) { return static_cast<VGHandle>(test_support::handle_of(line)); }

}  // namespace text_test

// Test-only view of the platform: an ordered log of platform entry points.
//
// Logging is off until a test starts it; then every logged entry point
// appends one line "name(arguments)" in call order, e.g.
//   "vgDestroyPath(17)", "eglMakeCurrent(1, 0, 0, 0)".
#pragma once

#include <string>
#include <vector>

namespace vc_test {

void start_call_log();                      // clears the log and turns logging on
void stop_call_log();                       // turns logging off, keeps the lines
std::vector<std::string> call_log();        // the lines so far, oldest first
// The lines whose entry-point name equals `name` (the text before '(').
std::vector<std::string> call_log_of(const std::string& name);

}  // namespace vc_test

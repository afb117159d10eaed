// Records platform entry points for tests (see vc_test/call_log.h).
#pragma once

#include <string>

namespace platform {

// True while a test has the call log turned on; check it before formatting.
bool call_log_enabled();
// Appends "name(arguments)".
void log_call(const char* name, const std::string& arguments);

}  // namespace platform

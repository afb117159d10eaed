// The call log of platform entry points, for tests. Entry points log
// through call_format.h; tests turn the log on and read it through the
// test-only view (vc_test/call_log.h). While the log is off nothing is
// formatted or stored.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace platform {

extern std::atomic<bool> g_call_log_enabled;

// True while a test has the call log turned on; check it before formatting.
// Inline, because every entry point asks.
inline bool call_log_enabled() { return g_call_log_enabled.load(std::memory_order_relaxed); }
// Appends "name(arguments)".
void log_call(const char* name, const std::string& arguments);
// Appends "name(arguments) = result", for calls that return a handle or value.
void log_call_result(const char* name, const std::string& arguments, const std::string& result);

// For the test view: clears the log and turns logging on; turns it off, keeping
// the lines; the lines so far, oldest first.
void start_call_log();
void stop_call_log();
std::vector<std::string> call_log_lines();

}  // namespace platform

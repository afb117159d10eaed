// The call log: lines "name(arguments)" appended while a test has it on,
// read back through the test-only view (vc_test/call_log.h). Formatting is
// done by the caller (call_format.h) only while the log is on; appending is
// serialised, so calls from several threads each keep their line.
#include "common/call_log.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

}  // namespace

namespace platform {

std::atomic<bool> g_call_log_enabled{false};

void log_call(const char* name, const std::string& arguments) {
  if (!call_log_enabled()) return;
  std::lock_guard lock(g_mutex);
  g_lines.push_back(std::string(name) + "(" + arguments + ")");
}

void start_call_log() {
  std::lock_guard lock(g_mutex);
  g_lines.clear();
  g_call_log_enabled = true;
}

void stop_call_log() { g_call_log_enabled = false; }

std::vector<std::string> call_log_lines() {
  std::lock_guard lock(g_mutex);
  return g_lines;
}

void log_call_result(const char* name, const std::string& arguments, const std::string& result) {
  if (!call_log_enabled()) return;
  std::lock_guard lock(g_mutex);
  g_lines.push_back(std::string(name) + "(" + arguments + ") = " + result);
}

}  // namespace platform

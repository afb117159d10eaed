// The test-only view of the call log (vc_test/call_log.h).
#include "common/call_log.h"
#include "vc_test/call_log.h"

namespace vc_test {

// Passes the log's switches and lines straight through from the platform; the one step done here
// is picking out the lines of one entry point.
void start_call_log() { platform::start_call_log(); }

void stop_call_log() { platform::stop_call_log(); }

std::vector<std::string> call_log() { return platform::call_log_lines(); }

std::vector<std::string> call_log_of(const std::string& name) {
  std::vector<std::string> out;
  // The '(' must follow the name at once, so "vgClear" does not pick up "vgClearGlyph(1, 2)".
  for (const std::string& line : call_log())
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == '(')
      out.push_back(line);
  return out;
}

}  // namespace vc_test

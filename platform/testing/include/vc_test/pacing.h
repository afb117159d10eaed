// Test-only view of the presentation pacing: the deadline arithmetic on its
// own, told the time instead of reading the clock, so tests are exact.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::host {
class Pacer;
}

namespace vc_test {

// The pacer presentation uses. next_deadline(period_ns, now_ns) returns the
// deadline of the frame asked for at now_ns, one period after the previous
// deadline (the first, one period after now); 0 (present at once) when the
// period is 0 or the frame is late. A frame more than a period late restarts
// the deadlines from now.
class Pacer {
 public:
  Pacer();
  ~Pacer();
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  std::int64_t next_deadline(std::int64_t period_ns, std::int64_t now_ns);

 private:
  std::unique_ptr<platform::host::Pacer> pacer_;
};

// The refresh period for `hz` refreshes a second times `interval`; 0 when unpaced.
std::int64_t refresh_period_ns(double hz, int interval);

}  // namespace vc_test

// Limits on a child's memory: the address space may grow by a given amount from
// where it stands, so an allocation that trusts a hostile size fails (or kills
// the child) instead of taking the machine's memory. AddressSanitizer reserves
// terabytes of address space up front, so under it such a limit cannot work:
// UNDER_ADDRESS_SANITIZER is defined then.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace test_support {

// Sets RLIMIT_AS to this process's present size plus `growth` bytes.
inline void limit_address_space_growth(rlim_t growth) {
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + growth;
  const rlimit rl{limit, limit};
  setrlimit(RLIMIT_AS, &rl);
}

}  // namespace test_support

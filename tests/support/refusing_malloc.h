// For test programs linked with -Wl,--wrap=malloc (link the `refusing_malloc`
// library): allocations of at least `refuse_from` bytes fail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test_support {

extern std::size_t refuse_from;  // SIZE_MAX lets every allocation through

}  // namespace test_support

/*
 * Intercepts malloc: sizes below refuse_from reach the real allocator, others get a null pointer.
 */
#include "refusing_malloc.h"

namespace test_support {

std::size_t refuse_from = SIZE_MAX;

}  // namespace test_support

extern "C" void* __real_malloc(std::size_t size);
extern "C" void* __wrap_malloc(std::size_t size) {
  if (size >= test_support::refuse_from) return nullptr;
  return __real_malloc(size);
}

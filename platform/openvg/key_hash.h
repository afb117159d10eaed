// FNV-1a over 32-bit words: the hash of the renderer's cache keys (a path,
// its version, the matrix's linear part, ...). Internal to the renderer.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace platform::vg {

class KeyHash {
 public:
  KeyHash& mix(std::uint32_t word) {
    h_ ^= word;
    h_ *= 1099511628211ull;
    return *this;
  }
  KeyHash& mix(std::initializer_list<float> values) {
    for (float f : values) mix(std::bit_cast<std::uint32_t>(f));
    return *this;
  }
  // The hash, its high bits folded into the low ones that pick a slot.
  std::uint64_t value() const { return h_ ^ (h_ >> 29); }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace platform::vg

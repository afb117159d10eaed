// The reader the call-sequence harnesses take their input through: bytes in
// order (zero once the input is used up), numbers from a harness's table of
// extremes or from raw bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  // The next four bytes, most significant first.
  std::uint32_t word() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | byte();
    return bits;
  }

  // A byte below 220 picks one of the extremes; a higher one takes the bits of
  // the next four bytes, so any float (NaNs, denormals) can come up.
  template <std::size_t N>
  float number_from(const float (&extremes)[N]) {
    const std::uint8_t b = byte();
    if (b < 220) return extremes[b % N];
    const std::uint32_t bits = word();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz

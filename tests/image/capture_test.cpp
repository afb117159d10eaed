// dumpscreen asked for a region larger than the surface: the pixels on the
// surface are captured as they are, and every pixel beyond it is zero.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shapes.h"
#include "image_checks.h"

namespace {

using image_checks::kHeight;
using image_checks::kWidth;

// Leaves heap blocks of `size` bytes full of 0xAB for the next allocation of
// that size to reuse: with mmap and trimming switched off, a freed block stays
// in the heap with its bytes.
void leave_stale_bytes(std::size_t size) {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  void* blocks[4];
  for (void*& block : blocks) {
    block = std::malloc(size);
    std::memset(block, 0xAB, size);
  }
  for (void* block : blocks) std::free(block);
}

// What dumpscreen writes, into a buffer that held stale bytes, read back from
// a temporary file.
std::vector<std::uint8_t> capture(int width, int height) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return {};
  std::fputc(0, file);  // the stream's own buffer is taken before the stale block
  std::rewind(file);
  leave_stale_bytes(static_cast<std::size_t>(width) * height * 4);
  dumpscreen(width, height, file);
  std::fflush(file);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
  std::rewind(file);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return bytes;
}

struct OversizedCase {
  const char* name;
  int width, height;
};

void PrintTo(const OversizedCase& c, std::ostream* os) { *os << c.name; }

class OversizedCapture : public ::testing::TestWithParam<OversizedCase> {};

TEST_P(OversizedCapture, HoldsTheSurfaceAndZerosBeyondIt) {
  const OversizedCase& c = GetParam();
  image_checks::fill(image_checks::kUntouched);
  const std::size_t size = static_cast<std::size_t>(c.width) * c.height * 4;

  const std::vector<std::uint8_t> bytes = capture(c.width, c.height);

  ASSERT_EQ(bytes.size(), size);
  int wrong_on_surface = 0, wrong_beyond = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * c.width + x) * 4;
      const bool on_surface = x < kWidth && y < kHeight;
      const image_checks::Pixel expected = on_surface ? image_checks::kUntouched : image_checks::Pixel{0, 0, 0, 0};
      if (std::memcmp(p, expected.data(), 4) != 0) ++(on_surface ? wrong_on_surface : wrong_beyond);
    }
  EXPECT_EQ(wrong_on_surface, 0);
  EXPECT_EQ(wrong_beyond, 0);
}

INSTANTIATE_TEST_SUITE_P(Regions, OversizedCapture,
                         ::testing::Values(OversizedCase{"wider", kWidth + 10, 100},
                                           OversizedCase{"taller", 100, kHeight + 7},
                                           OversizedCase{"both", kWidth + 1, kHeight + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A screen capture whose buffer cannot be had: this program's malloc can be
// told to refuse the capture's allocation.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <VG/openvg.h>
#include <gtest/gtest.h>
#include <vc_test/call_log.h>

#include "refusing_malloc.h"
#include "shapes.h"

namespace {

using test_support::refuse_from;

long file_size(FILE* file) {
  std::fflush(file);
  std::fseek(file, 0, SEEK_END);
  return std::ftell(file);
}

TEST(CaptureWithoutBuffer, ReadsNothingAndWritesNothing) {
  int width = 0, height = 0;
  init(&width, &height);
  Start(width, height);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);

  vc_test::start_call_log();
  refuse_from = std::size_t(width) * height * 4;
  dumpscreen(width, height, file);
  refuse_from = SIZE_MAX;
  vc_test::stop_call_log();

  EXPECT_EQ(file_size(file), 0);
  EXPECT_TRUE(vc_test::call_log_of("vgReadPixels").empty());
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);

  // The same capture with its buffer is the whole screen.
  dumpscreen(width, height, file);
  EXPECT_EQ(file_size(file), long(width) * height * 4);
  std::fclose(file);
}

// Captures whose byte count is past anything a buffer can hold: with a 32-bit
// size_t the count would wrap to a small buffer that the read then overruns.
// Nothing is allocated, read or written (on 64-bit targets, where the count
// fits, the allocation is refused instead).
TEST(CaptureWithoutBuffer, ASizePastTheAddressSpaceReadsNothing) {
  int width = 0, height = 0;
  init(&width, &height);
  Start(width, height);
  struct Size { int width, height; };
  const Size sizes[] = {
      {65536, 65536},  // 2^34 bytes: wraps to 0 with 32 bits
      {65537, 65536},  // wraps to 256 KiB
      {40000, 40000},  // wraps to about 2 GB
      {16384, 131072},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    vc_test::start_call_log();
    refuse_from = std::size_t(1) << 30;  // nothing of a gigabyte or more
    dumpscreen(size.width, size.height, file);
    refuse_from = SIZE_MAX;
    vc_test::stop_call_log();
    EXPECT_EQ(file_size(file), 0);
    EXPECT_TRUE(vc_test::call_log_of("vgReadPixels").empty());
    std::fclose(file);
  }
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

}  // namespace

// A screen capture whose buffer cannot be had. This binary is linked with
// malloc wrapped, so the test can refuse the capture's allocation.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <VG/openvg.h>
#include <gtest/gtest.h>
#include <vc_test/call_log.h>

#include "shapes.h"

namespace {

// Allocations of at least this many bytes fail; SIZE_MAX lets all through.
std::size_t refuse_from = SIZE_MAX;

}  // namespace

extern "C" void* __real_malloc(std::size_t size);
extern "C" void* __wrap_malloc(std::size_t size) {
  if (size >= refuse_from) return nullptr;
  return __real_malloc(size);
}

namespace {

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

}  // namespace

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

}  // namespace

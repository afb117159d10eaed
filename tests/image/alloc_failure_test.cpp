// createImageFromJpeg when its pixel buffer (a strip of rows between the
// decoder and the image) cannot be had. This binary is
// linked with malloc wrapped, so a test can refuse allocations from our own
// code (libjpeg and the C library allocate on their own and are unaffected).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <VG/openvg.h>
#include <gtest/gtest.h>
#include <vc_test/vg.h>

#include "jpeg_files.h"
#include "refusing_malloc.h"
#include "shapes.h"
#include "image_checks.h"

namespace {

using test_support::refuse_from;

int open_descriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class PixelBuffer : public ::testing::Test {
 protected:
  void TearDown() override { refuse_from = SIZE_MAX; }
};

TEST_F(PixelBuffer, RefusedBufferGivesNoImageAndReleasesDecoderAndFile) {
  constexpr int w = 256, h = 128;
  const std::string path = image_checks::temp_path("refused.jpg");
  jpeg_files::write(path, jpeg_files::pattern(w, h, jpeg_files::Kind::Colour));
  vgGetError();
  const int images = vc_test::live_images();
  const int descriptors = open_descriptors();

  ::testing::internal::CaptureStdout();
  refuse_from = std::size_t{w} * 4;  // no buffer that holds a row of pixels
  VGImage image = createImageFromJpeg(path.c_str());
  refuse_from = SIZE_MAX;
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  EXPECT_EQ(vc_test::live_images(), images);
  EXPECT_EQ(open_descriptors(), descriptors) << "the picture file was left open";
  EXPECT_EQ(out, "");
}

TEST_F(PixelBuffer, ImageDrawsNothingWhenTheBufferIsRefused) {
  const std::string path = image_checks::temp_path("refused_for_image.jpg");
  jpeg_files::write(path, jpeg_files::pattern(64, 64, jpeg_files::Kind::Colour));
  image_checks::fill(image_checks::kUntouched);
  const std::vector<std::uint8_t> before = image_checks::pixels();
  vgGetError();

  refuse_from = std::size_t{64} * 4;
  Image(0, 0, 720, 576, path.c_str());
  refuse_from = SIZE_MAX;

  EXPECT_TRUE(image_checks::same_pixels(image_checks::pixels(), before, image_checks::kWidth));
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

// After a refusal the next decode works as usual: nothing of the failed call lingers.
TEST_F(PixelBuffer, DecodingWorksAgainAfterARefusal) {
  const std::string path = image_checks::temp_path("after_refusal.jpg");
  jpeg_files::write(path, jpeg_files::pattern(32, 16, jpeg_files::Kind::Colour));
  refuse_from = std::size_t{32} * 4;
  EXPECT_EQ(createImageFromJpeg(path.c_str()), VG_INVALID_HANDLE);
  refuse_from = SIZE_MAX;

  VGImage image = createImageFromJpeg(path.c_str());

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_TRUE(image_checks::same_pixels(image_checks::image_rgba(image, 32, 16),
                                        jpeg_files::as_rgba_bottom_up(jpeg_files::decode(path)), 32));
  vgDestroyImage(image);
}

}  // namespace

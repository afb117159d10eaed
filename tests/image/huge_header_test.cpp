// Pictures whose header claims more pixels than a buffer of this address space
// can hold: on a 32-bit target their byte count would wrap to a small buffer.
// This binary wraps malloc, so allocations of a gigabyte or more are refused
// and the decode stops the same way on every target: no image, nothing drawn.
#include <cstdio>
#include <cstdlib>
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

// A small real picture whose frame header is made to claim width x height.
std::string picture_claiming(int width, int height) {
  const std::string path = image_checks::temp_path("huge.jpg");
  jpeg_files::write(path, jpeg_files::pattern(8, 8, jpeg_files::Kind::Colour));
  std::string bytes = jpeg_files::read_bytes(path);
  const std::size_t frame = bytes.find("\xff\xc0");  // baseline frame: length, precision, height, width
  if (frame == std::string::npos) return {};
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height & 0xff);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width & 0xff);
  jpeg_files::write_bytes(path, bytes);
  return path;
}

TEST(HugeHeader, NoBufferIsMadeForMorePixelsThanTheAddressSpaceHolds) {
  struct Size { int width, height; };
  const Size sizes[] = {
      {65500, 65500},  // 17 GB: about 4 GB after a 32-bit wrap
      {32768, 32769},  // 2^32 + 128 KiB: 128 KiB after a 32-bit wrap
      {32768, 32768},  // 2^32: nothing after a 32-bit wrap
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::string path = picture_claiming(size.width, size.height);
    ASSERT_FALSE(path.empty());
    vgGetError();
    const int images = vc_test::live_images();
    refuse_from = std::size_t{1} << 30;
    const VGImage image = createImageFromJpeg(path.c_str());
    refuse_from = SIZE_MAX;
    EXPECT_EQ(image, VG_INVALID_HANDLE);
    EXPECT_EQ(vc_test::live_images(), images);
  }
}

}  // namespace

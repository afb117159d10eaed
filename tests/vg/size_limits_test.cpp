// Image sizes and the image-memory budget near and past what 32 bits hold:
// on a 32-bit target each request either works or is refused with the OpenVG
// error, and no byte count wraps to a small allocation.
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "vc_test/display.h"
#include "vc_test/settings.h"
#include "vc_test/vg.h"
#include "vg_drawing.h"

namespace {

using SizeLimits = vg_test::VgTest;

VGImage create_rgba(VGint width, VGint height) {
  return vgCreateImage(VG_sRGBA_8888, width, height, VG_IMAGE_QUALITY_NONANTIALIASED);
}

TEST_F(SizeLimits, ImagesPastTheLimitsAreIllegalWhateverTheirByteCountWrapsTo) {
  struct Size { VGint width, height; };
  const Size sizes[] = {
      {40000, 40000},      // 6.4e9 bytes: about 2 GB after a 32-bit wrap
      {32768, 32768},      // 2^32 bytes: 0 after a 32-bit wrap
      {16384, 16384},      // 1 GiB: within each side, past the byte limit
      {INT_MAX, INT_MAX},  // the pixel count itself past 32 bits
      {65536, 1},
      {1, 65536},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    EXPECT_EQ(create_rgba(size.width, size.height), VG_INVALID_HANDLE);
    EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  }
  EXPECT_EQ(vc_test::image_memory_in_use(), 0u);
}

TEST_F(SizeLimits, TheLargestImageIsMadeOrRefusedForWantOfMemory) {
  const VGint max_bytes = vgGeti(VG_MAX_IMAGE_BYTES);
  const VGint side = 8192;  // 8192 x 8192 x 4 bytes: exactly the byte limit
  ASSERT_EQ(static_cast<long long>(side) * side * 4, max_bytes);
  const VGImage image = create_rgba(side, side);
  if (image == VG_INVALID_HANDLE) {
    EXPECT_VG_ERROR(VG_OUT_OF_MEMORY_ERROR);
    return;
  }
  EXPECT_EQ(vc_test::image_memory_in_use(), static_cast<unsigned long long>(max_bytes));
  // The far corner is really there: a write to it reads back.
  const VGuint red = 0xff0000ffu;
  vgImageSubData(image, &red, 4, VG_sRGBA_8888, side - 1, side - 1, 1, 1);
  VGuint back = 0;
  vgGetImageSubData(image, &back, 4, VG_sRGBA_8888, side - 1, side - 1, 1, 1);
  EXPECT_EQ(back, red);
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
  EXPECT_EQ(vc_test::image_memory_in_use(), 0u);
}

TEST_F(SizeLimits, ABudgetPastFourGibibytesIsKeptWhole) {
  // 2^32 + 100 bytes: cut to 32 bits it would be 100 bytes, too little for 100 x 100.
  setenv("VC_IMAGE_MEMORY", "4294967396", 1);
  vc_test::reload_settings();
  EXPECT_EQ(vc_test::settings().image_memory, 4294967396ull);
  const VGImage image = create_rgba(100, 100);
  EXPECT_NE(image, VG_INVALID_HANDLE);
  EXPECT_NO_VG_ERROR();
  vgDestroyImage(image);
  unsetenv("VC_IMAGE_MEMORY");
  vc_test::reload_settings();
}

TEST_F(SizeLimits, PathDataWhoseCoordinateCountPassesTheAddressSpaceIsOutOfMemory) {
  if (sizeof(std::size_t) > 4) GTEST_SKIP() << "only a 32-bit size_t can wrap the coordinate count";
  // 715,827,883 cubics take 6 coordinates each: 2^32 + 2, so 2 after a 32-bit
  // wrap, and the path would read coordinates that were never given.
  const std::size_t segments = 715'827'883;
  std::vector<VGubyte> commands;
  try {
    commands.assign(segments, VG_CUBIC_TO_ABS);
  } catch (const std::bad_alloc&) {
    GTEST_SKIP() << "no room for the commands";
  }
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0,
                                   VG_PATH_CAPABILITY_ALL);
  const VGfloat coords[6] = {0, 0, 1, 1, 2, 2};
  vgAppendPathData(path, static_cast<VGint>(segments), commands.data(), coords);
  EXPECT_VG_ERROR(VG_OUT_OF_MEMORY_ERROR);
  EXPECT_EQ(vgGetParameteri(path, VG_PATH_NUM_SEGMENTS), 0);
  vgDestroyPath(path);
}

}  // namespace

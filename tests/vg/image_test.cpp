// Images: creation and limits, the memory budget, formats in and out,
// lossless surface <-> image copies, clipping, children, copies, drawing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "vc_test/display.h"
#include "vc_test/vg.h"
#include "vg_drawing.h"

namespace vg_test {
namespace {

class ImageTest : public VgTest {
 protected:
  static VGImage create(VGImageFormat format, int w, int h) { return vgCreateImage(format, w, h, VG_IMAGE_QUALITY_BETTER); }
  // The image's pixels in the platform's own byte order.
  static std::vector<Pixel> pixels_of(VGImage image, int w, int h) {
    // Rows are packed without gaps, so the pixel at (x, y) is element y * w + x, and element 0 of
    // a Pixel is red.
    std::vector<Pixel> out(static_cast<std::size_t>(w) * h);
    vgGetImageSubData(image, out.data(), w * 4, VG_sABGR_8888, 0, 0, w, h);
    return out;
  }
  // A surface of distinct, partly transparent pixels.
  void pattern_surface() {
    // Successive bytes differ by 7 or 8, so neighbouring channels and pixels differ and a shifted
    // or swapped copy shows up. The sequence repeats after 320 bytes, because 320 x 7 + 64 = 2304
    // is a multiple of 256.
    for (std::size_t i = 0; i < pixels().size(); ++i) pixels()[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
  }
};

TEST_F(ImageTest, CreationRecordsFormatAndSize) {
  VGImage image = create(VG_lRGBX_8888, 30, 20);
  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_FORMAT), VG_lRGBX_8888);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_WIDTH), 30);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_HEIGHT), 20);
  vgSetParameteri(image, VG_IMAGE_WIDTH, 5);  // read-only: ignored, no error
  EXPECT_NO_VG_ERROR();
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_WIDTH), 30);
  // New images are transparent black.
  for (const Pixel& p : pixels_of(image, 30, 20)) ASSERT_EQ(p, (Pixel{0, 0, 0, 255}));  // no alpha: opaque
  vgDestroyImage(image);
  // The same check with an alpha channel, where the cleared alpha reads back as 0 rather than 255.
  image = create(VG_sRGBA_8888, 2, 2);
  for (const Pixel& p : pixels_of(image, 2, 2)) EXPECT_EQ(p, (Pixel{0, 0, 0, 0}));
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

// The format is a plain VGint so that a row can hold values that are no VGImageFormat enumerator;
// the cast happens at the call.
struct CreateCase {
  const char* name;
  VGint format, width, height;
  VGbitfield quality;
  VGErrorCode error;
};

TEST_F(ImageTest, CreationArgumentsAndLimits) {
  // Bits 6 and 7 of a format select alpha-first and BGR order, which 565 and grey cannot both use.
  // In the "too many bytes" row neither side exceeds 16384, but 16384 x 4097 x 4 is 268500992
  // bytes, one row more than 2^28.
  const CreateCase cases[] = {
      {"unknown format", 15, 4, 4, VG_IMAGE_QUALITY_BETTER, VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"no 565 with alpha first", VG_sRGB_565 | (1 << 6), 4, 4, VG_IMAGE_QUALITY_BETTER, VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"grey has one order", VG_sL_8 | (1 << 7), 4, 4, VG_IMAGE_QUALITY_BETTER, VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"zero width", VG_sRGBA_8888, 0, 4, VG_IMAGE_QUALITY_BETTER, VG_ILLEGAL_ARGUMENT_ERROR},
      {"negative height", VG_sRGBA_8888, 4, -1, VG_IMAGE_QUALITY_BETTER, VG_ILLEGAL_ARGUMENT_ERROR},
      {"too wide", VG_sRGBA_8888, 16385, 1, VG_IMAGE_QUALITY_BETTER, VG_ILLEGAL_ARGUMENT_ERROR},
      {"too high", VG_sRGBA_8888, 1, 16385, VG_IMAGE_QUALITY_BETTER, VG_ILLEGAL_ARGUMENT_ERROR},
      {"too many bytes", VG_sRGBA_8888, 16384, 4097, VG_IMAGE_QUALITY_BETTER, VG_ILLEGAL_ARGUMENT_ERROR},
      {"no quality", VG_sRGBA_8888, 4, 4, 0, VG_ILLEGAL_ARGUMENT_ERROR},
      {"unknown quality bit", VG_sRGBA_8888, 4, 4, 8, VG_ILLEGAL_ARGUMENT_ERROR},
  };
  for (const CreateCase& c : cases) {
    EXPECT_EQ(vgCreateImage(static_cast<VGImageFormat>(c.format), c.width, c.height, c.quality), VG_INVALID_HANDLE)
        << c.name;
    // OpenVG keeps the oldest unread error, so each case has to be checked before the next call
    // can fail.
    EXPECT_VG_ERROR(c.error) << c.name;
  }
  // A refused creation must not leave an image behind.
  EXPECT_EQ(vc_test::live_images(), 0);
}

TEST_F(ImageTest, EveryStandardFormatCanBeCreated) {
  const VGImageFormat formats[] = {
      VG_sRGBX_8888, VG_sRGBA_8888, VG_sRGBA_8888_PRE, VG_sRGB_565, VG_sRGBA_5551, VG_sRGBA_4444, VG_sL_8,
      VG_lRGBX_8888, VG_lRGBA_8888, VG_lRGBA_8888_PRE, VG_lL_8, VG_A_8, VG_BW_1, VG_A_1, VG_A_4,
      VG_sXRGB_8888, VG_sARGB_8888, VG_sARGB_8888_PRE, VG_sARGB_1555, VG_sARGB_4444, VG_lXRGB_8888, VG_lARGB_8888,
      VG_lARGB_8888_PRE, VG_sBGRX_8888, VG_sBGRA_8888, VG_sBGRA_8888_PRE, VG_sBGR_565, VG_sBGRA_5551,
      VG_sBGRA_4444, VG_lBGRX_8888, VG_lBGRA_8888, VG_lBGRA_8888_PRE, VG_sXBGR_8888, VG_sABGR_8888,
      VG_sABGR_8888_PRE, VG_sABGR_1555, VG_sABGR_4444, VG_lXBGR_8888, VG_lABGR_8888, VG_lABGR_8888_PRE};
  // A width of 3 leaves rows that end inside a byte in the packed formats: 3 bits in BW_1 and A_1,
  // 12 bits in A_4.
  for (VGImageFormat f : formats) {
    VGImage image = create(f, 3, 3);
    EXPECT_NE(image, VG_INVALID_HANDLE) << "format " << f;
    vgDestroyImage(image);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, TheMemoryBudgetIsEnforcedAndGivenBack) {
  // The budget is set relative to what is already in use, so that memory held from before the test
  // does not upset the sums.
  const unsigned long long base = vc_test::image_memory_in_use();
  // Room for exactly three 100x100 images of 4 bytes a pixel, 40000 bytes each.
  const std::string budget = std::to_string(base + 3 * 100 * 100 * 4);
  setenv("VC_IMAGE_MEMORY", budget.c_str(), 1);
  // The changed variable is picked up by this reload, so it has to come before the first creation.
  vc_test::reload_settings();
  VGImage images[3];
  for (VGImage& i : images) i = create(VG_sRGBA_8888, 100, 100);
  EXPECT_NO_VG_ERROR();
  // The budget is used up to the last byte, so even a single pixel must fail.
  EXPECT_EQ(create(VG_sRGBA_8888, 1, 1), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_OUT_OF_MEMORY_ERROR);
  // Giving back 40000 bytes makes room for one more image of the same size, after which the budget
  // is full again. The child below could not be created if it were charged for.
  vgDestroyImage(images[0]);
  VGImage again = create(VG_sRGBA_8888, 100, 100);
  EXPECT_NE(again, VG_INVALID_HANDLE);
  // A child takes no memory of its own.
  VGImage child = vgChildImage(again, 0, 0, 10, 10);
  EXPECT_NE(child, VG_INVALID_HANDLE);
  // Destroying the parent's handle does not free its pixels while the child refers to them.
  vgDestroyImage(again);
  vgDestroyImage(images[1]);
  vgDestroyImage(images[2]);
  EXPECT_EQ(vc_test::image_memory_in_use(), base + 100 * 100 * 4);  // still held by the child
  vgDestroyImage(child);
  EXPECT_EQ(vc_test::image_memory_in_use(), base);
  // Removes the limit again, so that later tests in the same process do not run under it.
  unsetenv("VC_IMAGE_MEMORY");
  vc_test::reload_settings();
  EXPECT_NO_VG_ERROR();
}

// Serves both directions: the first test below feeds data in and expects stored, the second feeds
// stored in and expects data.
struct FormatCase {
  const char* name;
  VGImageFormat format;
  std::vector<std::uint8_t> data;  // one pixel in the format's memory layout (little endian)
  Pixel stored;                    // what it reads back as, in the platform's byte order
};

TEST_F(ImageTest, DataFormatsConvertIntoThePlatformForm) {
  // Words are little endian, so the channel named last comes first in memory. Premultiplied green
  // 64 at alpha 128 becomes 64 x 255 / 128 = 127.5, so 128. Narrow channels are widened to the
  // full range: a 4-bit 8 becomes 8 x 17 = 136 and a 4-bit 3 becomes 51. The 565 word is 0xF81F,
  // with red and blue full and green 0.
  const FormatCase cases[] = {
      {"sABGR: bytes R G B A", VG_sABGR_8888, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"sRGBA: word R G B A", VG_sRGBA_8888, {40, 30, 20, 10}, {10, 20, 30, 40}},
      {"sARGB: word A R G B", VG_sARGB_8888, {30, 20, 10, 40}, {10, 20, 30, 40}},
      {"sBGRA: word B G R A", VG_sBGRA_8888, {40, 10, 20, 30}, {10, 20, 30, 40}},
      {"sRGBX: alpha ignored", VG_sRGBX_8888, {7, 30, 20, 10}, {10, 20, 30, 255}},
      {"sRGBA_PRE: divided by alpha", VG_sRGBA_8888_PRE, {128, 0, 64, 128}, {255, 128, 0, 128}},
      {"lRGBA: linear to sRGB", VG_lRGBA_8888, {255, 0, 128, 255}, {255, 188, 0, 255}},
      {"sRGB_565", VG_sRGB_565, {0x1F, 0xF8}, {255, 0, 255, 255}},
      {"sRGBA_4444", VG_sRGBA_4444, {0x8F, 0xF0}, {255, 0, 136, 255}},
      {"sARGB_1555", VG_sARGB_1555, {0x00, 0xFC}, {255, 0, 0, 255}},
      {"sL_8", VG_sL_8, {77}, {77, 77, 77, 255}},
      {"A_8", VG_A_8, {77}, {255, 255, 255, 77}},
      {"BW_1: lowest bit first", VG_BW_1, {0x01}, {255, 255, 255, 255}},
      {"A_4: lowest nibble first", VG_A_4, {0xF3}, {255, 255, 255, 51}},
  };
  for (const FormatCase& c : cases) {
    VGImage image = create(VG_sRGBA_8888, 1, 1);
    // OpenVG wants the pointer aligned for the format, which is 4 bytes for the 8888 ones. The
    // buffer is zeroed because the shorter formats fill just one or two bytes of it.
    alignas(4) std::uint8_t data[4] = {};
    std::memcpy(data, c.data.data(), c.data.size());
    vgImageSubData(image, data, 4, c.format, 0, 0, 1, 1);
    EXPECT_NO_VG_ERROR() << c.name;
    EXPECT_EQ(pixels_of(image, 1, 1)[0], c.stored) << c.name;
    vgDestroyImage(image);
  }
}

TEST_F(ImageTest, DataFormatsConvertOutOfThePlatformForm) {
  // Premultiplying scales green 128 by 128 / 255 to 64.25, stored as 64, and blue 255 to 128. The
  // sL_8 row has alpha 9 to show that the alpha is dropped, not multiplied in.
  const FormatCase cases[] = {
      {"sRGBA", VG_sRGBA_8888, {40, 30, 20, 10}, {10, 20, 30, 40}},
      {"sBGRA", VG_sBGRA_8888, {40, 10, 20, 30}, {10, 20, 30, 40}},
      {"sRGBA_PRE", VG_sRGBA_8888_PRE, {128, 128, 64, 0}, {0, 128, 255, 128}},
      {"lRGBA", VG_lRGBA_8888, {255, 0, 128, 255}, {255, 188, 0, 255}},
      {"sRGB_565", VG_sRGB_565, {0x1F, 0xF8}, {255, 0, 255, 255}},
      {"sL_8 keeps the luminance", VG_sL_8, {255}, {255, 255, 255, 9}},
      {"A_8", VG_A_8, {9}, {255, 255, 255, 9}},
  };
  for (const FormatCase& c : cases) {
    VGImage image = create(VG_sRGBA_8888, 1, 1);
    vgImageSubData(image, c.stored.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);
    alignas(4) std::uint8_t data[4] = {};
    vgGetImageSubData(image, data, 4, c.format, 0, 0, 1, 1);
    EXPECT_NO_VG_ERROR() << c.name;
    // Compares as many bytes as the format uses for one pixel; the rest of the buffer is not
    // looked at.
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + c.data.size()), c.data) << c.name;
    vgDestroyImage(image);
  }
}

TEST_F(ImageTest, AnImageKeepsWhatItsFormatCanHold) {
  const Pixel in{200, 100, 50, 128};
  struct Case {
    VGImageFormat format;
    Pixel stored;
  };
  // Upload and read-back use the same layout, so a difference can come only from the image's own
  // format. Without alpha the pixel reads back opaque, and without colour it reads back white.
  const Case cases[] = {
      {VG_sRGBA_8888, in},
      {VG_lRGBA_8888_PRE, in},
      {VG_sRGBX_8888, {200, 100, 50, 255}},
      {VG_A_8, {255, 255, 255, 128}},
  };
  for (const Case& c : cases) {
    VGImage image = create(c.format, 1, 1);
    vgImageSubData(image, in.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);
    EXPECT_EQ(pixels_of(image, 1, 1)[0], c.stored) << "format " << c.format;
    vgDestroyImage(image);
  }
  EXPECT_NO_VG_ERROR();
}

// The 8888 formats keep every colour byte whatever their colour space, and
// the alpha byte where they have alpha; without alpha it comes back opaque.
// (The other formats keep less: see image_format_test.cpp.)
TEST_F(ImageTest, SurfaceToImageAndBackIsLosslessInThe8888Formats) {
  struct Case {
    VGImageFormat format;
    bool has_alpha;
  };
  const Case cases[] = {{VG_sRGBX_8888, false}, {VG_sRGBA_8888, true}, {VG_sRGBA_8888_PRE, true},
                        {VG_lRGBX_8888, false}, {VG_lRGBA_8888, true}, {VG_sABGR_8888, true},
                        {VG_sXRGB_8888, false}, {VG_lBGRA_8888_PRE, true}};
  pattern_surface();
  const std::vector<std::uint8_t> original = pixels();
  // What the formats without alpha must give back: the same colours, with each fourth byte set to
  // 255.
  std::vector<std::uint8_t> opaque = original;
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  for (const Case& c : cases) {
    VGImage image = create(c.format, kWidth, kHeight);
    vgGetPixels(image, 0, 0, 0, 0, kWidth, kHeight);
    // Overwrites the surface, so that a vgSetPixels that did nothing could not pass.
    fill_surface({1, 2, 3, 4});
    vgSetPixels(0, 0, image, 0, 0, kWidth, kHeight);
    EXPECT_EQ(pixels(), c.has_alpha ? original : opaque) << "format " << c.format;
    vgDestroyImage(image);
    // The formats without alpha leave an opaque surface behind, so the next case needs the pattern
    // restored.
    pixels() = original;
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, SetPixelsPlacesAndClips) {
  VGImage image = create(VG_sABGR_8888, 10, 10);
  std::vector<std::uint8_t> data(10 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      std::uint8_t* p = &data[(y * 10 + x) * 4];
      // Each pixel carries its own source position in red and green; blue 99 marks it as coming
      // from the image, since the surface is filled with zeros.
      p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 99, p[3] = 255;
    }
  vgImageSubData(image, data.data(), 40, VG_sABGR_8888, 0, 0, 10, 10);
  fill_surface({0, 0, 0, 0});
  vgSetPixels(-2, 45, image, 1, 0, 5, 20);  // off the left and the top; source rows 0..9 only
  // Source (1 + i, j) goes to (-2 + i, 45 + j): visible for i >= 2, j <= 2.
  EXPECT_EQ(pixel(0, 45), (Pixel{3, 0, 99, 255}));
  EXPECT_EQ(pixel(2, 47), (Pixel{5, 2, 99, 255}));
  EXPECT_EQ(pixel(3, 45), (Pixel{0, 0, 0, 0}));  // i = 5 is outside the 5 wide copy
  // Three columns (0 to 2) and three rows (45 to 47) survive the clipping; counting them shows
  // that nothing was written elsewhere.
  EXPECT_EQ(count([](Pixel p) { return p[2] == 99; }), 3 * 3);
  // An empty copy is an error, not a call that quietly does nothing.
  vgSetPixels(0, 0, image, 0, 0, 0, 5);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyImage(image);
}

TEST_F(ImageTest, GetPixelsReadsOnlyTheSurface) {
  pattern_surface();
  VGImage image = create(VG_sABGR_8888, 4, 4);
  // The source starts two pixels from the surface's far corner and goes to (1, 1) in the image, so
  // image pixels (1, 1) to (2, 2) are written.
  vgGetPixels(image, 1, 1, kWidth - 2, kHeight - 2, 4, 4);  // only 2 x 2 exist
  const std::vector<Pixel> got = pixels_of(image, 4, 4);
  EXPECT_EQ(got[1 * 4 + 1], pixel(kWidth - 2, kHeight - 2));
  EXPECT_EQ(got[2 * 4 + 2], pixel(kWidth - 1, kHeight - 1));
  // Inside the requested rectangle but with no surface pixel behind it, so it keeps the
  // transparent black of a new image.
  EXPECT_EQ(got[3 * 4 + 3], (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(got[0], (Pixel{0, 0, 0, 0}));
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, ReadAndWritePixelsWithStridesAndFormats) {
  pattern_surface();
  // Bottom-up rows into a top-down buffer with a negative stride.
  std::vector<std::uint32_t> rows(3 * 2);
  // The pointer names the row for y = 7, and each further row lies 12 bytes (3 pixels) earlier, so
  // y = 8 lands at rows[0]. Starting at rows[0] instead would write in front of the buffer.
  vgReadPixels(&rows[3], -12, VG_sABGR_8888, 5, 7, 3, 2);
  Pixel first;
  std::memcpy(first.data(), &rows[3], 4);
  EXPECT_EQ(first, pixel(5, 7));
  std::memcpy(first.data(), &rows[0], 4);
  EXPECT_EQ(first, pixel(5, 8));

  std::vector<std::uint32_t> rgba(4, 0x11223344u);  // VG_sRGBA_8888: R 0x11, G 0x22, B 0x33, A 0x44
  vgWritePixels(rgba.data(), 8, VG_sRGBA_8888, 0, 0, 2, 2);
  EXPECT_EQ(pixel(1, 1), (Pixel{0x11, 0x22, 0x33, 0x44}));
  std::uint32_t word = 0;
  // Reads back what was just written in another channel order: alpha moves from the lowest byte of
  // the word to the highest.
  vgReadPixels(&word, 4, VG_sARGB_8888, 1, 1, 1, 1);
  EXPECT_EQ(word, 0x44112233u);

  // Each bad call is followed by its own check, because an unread error would hide the next one.
  // The cases are a zero width, a null pointer, a pointer one byte off the 4-byte alignment and an
  // unknown format.
  vgReadPixels(&word, 4, VG_sRGBA_8888, 0, 0, 0, 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgReadPixels(nullptr, 4, VG_sRGBA_8888, 0, 0, 1, 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgReadPixels(reinterpret_cast<std::uint8_t*>(rows.data()) + 1, 4, VG_sRGBA_8888, 0, 0, 1, 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgWritePixels(rgba.data(), 8, static_cast<VGImageFormat>(99), 0, 0, 1, 1);
  EXPECT_VG_ERROR(VG_UNSUPPORTED_IMAGE_FORMAT_ERROR);
}

TEST_F(ImageTest, SubDataIsClippedToTheImage) {
  VGImage image = create(VG_sABGR_8888, 4, 4);
  const std::vector<std::uint32_t> ones(16, 0xFFFFFFFFu);
  // Of the 4x4 block placed at (2, 3), only columns 2 and 3 of row 3 lie inside the image, hence
  // the two pixels counted below.
  vgImageSubData(image, ones.data(), 16, VG_sABGR_8888, 2, 3, 4, 4);
  const std::vector<Pixel> got = pixels_of(image, 4, 4);
  int set = 0;
  for (const Pixel& p : got) set += p == Pixel{255, 255, 255, 255};
  EXPECT_EQ(set, 2);
  EXPECT_EQ(got[3 * 4 + 2], (Pixel{255, 255, 255, 255}));
  vgImageSubData(image, ones.data(), 16, VG_sABGR_8888, 0, 0, -1, 4);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyImage(image);
}

TEST_F(ImageTest, ClearImageUsesTheClearColour) {
  VGImage image = create(VG_sRGBX_8888, 4, 4);
  const VGfloat colour[4] = {1, 0.5f, 0, 0.5f};
  vgSetfv(VG_CLEAR_COLOR, 4, colour);
  // Reaches past the image and is clipped to pixels (1, 1) to (3, 3).
  vgClearImage(image, 1, 1, 10, 10);
  const std::vector<Pixel> got = pixels_of(image, 4, 4);
  EXPECT_EQ(got[0], (Pixel{0, 0, 0, 255}));
  // The clear colour's alpha of 0.5 is dropped without darkening the colour: red stays 255 and
  // green is 0.5 x 255, rounded to 128.
  EXPECT_EQ(got[1 * 4 + 1], (Pixel{255, 128, 0, 255}));  // no alpha in an X format
  EXPECT_EQ(got[3 * 4 + 3], (Pixel{255, 128, 0, 255}));
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, ChildImagesShareTheirParentsPixels) {
  VGImage parent = create(VG_sABGR_8888, 8, 8);
  VGImage child = vgChildImage(parent, 2, 3, 4, 4);
  EXPECT_EQ(vgGetParameteri(child, VG_IMAGE_WIDTH), 4);
  EXPECT_EQ(vgGetParent(child), parent);
  // An image without a parent answers with itself.
  EXPECT_EQ(vgGetParent(parent), parent);
  const VGfloat red[4] = {1, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, red);
  vgClearImage(child, 0, 0, 1, 1);
  // The child's (0, 0) is the parent's (2, 3), so index 3 * 8 + 2.
  EXPECT_EQ(pixels_of(parent, 8, 8)[3 * 8 + 2], (Pixel{255, 0, 0, 255}));
  // Columns 6 to 9 would run past the parent's width of 8. A child must lie wholly inside its
  // parent; it is refused, not clipped.
  EXPECT_EQ(vgChildImage(parent, 6, 0, 4, 4), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  VGImage grandchild = vgChildImage(child, 1, 1, 2, 2);
  vgDestroyImage(child);
  EXPECT_EQ(vgGetParent(grandchild), parent);  // the closest ancestor still valid
  // With both ancestors destroyed the grandchild keeps its pixels and becomes its own parent.
  vgDestroyImage(parent);
  EXPECT_EQ(vgGetParent(grandchild), grandchild);
  vgDestroyImage(grandchild);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, CopyImageHandlesOverlap) {
  VGImage image = create(VG_sABGR_8888, 8, 1);
  std::vector<std::uint8_t> row(32);
  for (int x = 0; x < 8; ++x) row[x * 4] = static_cast<std::uint8_t>(x), row[x * 4 + 3] = 255;
  vgImageSubData(image, row.data(), 32, VG_sABGR_8888, 0, 0, 8, 1);
  // Moves the row two pixels to the right within itself; the last two source pixels fall off the
  // end. A plain left-to-right copy would read pixels it had already overwritten and give 0, 1, 0,
  // 1, 0, 1, 0, 1.
  vgCopyImage(image, 2, 0, image, 0, 0, 8, 1, VG_FALSE);
  const std::vector<Pixel> got = pixels_of(image, 8, 1);
  const int expected[8] = {0, 1, 0, 1, 2, 3, 4, 5};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(got[x][0], expected[x]) << x;
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, CopyPixelsHandlesOverlap) {
  pattern_surface();
  const std::vector<std::uint8_t> before = pixels();
  // Shifts the surface by one row onto itself. Copying rows in ascending order would spread row 0
  // over the whole surface, so each row is compared with the one before it in the saved copy.
  vgCopyPixels(0, 1, 0, 0, kWidth, kHeight);
  for (int y = 1; y < kHeight; ++y)
    ASSERT_EQ(0, std::memcmp(canvas().row(y), before.data() + (y - 1) * kWidth * 4, kWidth * 4)) << y;
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, AWholeSurfaceClearIsSeenByWhateverFollowsIt) {
  // A clear of the whole surface may wait until something reads or draws,
  // and a copy over every pixel may drop it: whatever comes next must see
  // the surface exactly as if the clear had been written at once.
  constexpr Pixel kRed{255, 0, 0, 255}, kImage{1, 2, 3, 0};
  VGImage whole = create(VG_sABGR_8888, kWidth, kHeight);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(kWidth) * kHeight * 4);
  // Alpha 0 separates copying from blending: blended over the red clear, these pixels would not
  // show at all.
  for (std::size_t i = 0; i < data.size(); i += 4) data[i] = 1, data[i + 1] = 2, data[i + 2] = 3, data[i + 3] = 0;
  vgImageSubData(whole, data.data(), kWidth * 4, VG_sABGR_8888, 0, 0, kWidth, kHeight);
  struct Case {
    const char* name;
    std::function<void()> after_clear;
    int image_pixels;  // pixels showing the image; all others must be red
  };
  const VGint left_half[4] = {0, 0, kWidth / 2, kHeight};
  // In the shifted copy the requested size exceeds the image, so the image's own size limits it:
  // (kWidth - 3) x (kHeight - 2) pixels stay visible, which is the product written out. The copy
  // within the surface moves red onto red, so the surface must stay red throughout.
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"a copy shifted off the bottom left", [&] { vgSetPixels(-3, -2, whole, 0, 0, kWidth + 9, kHeight + 9); }, kWidth * kHeight - 3 * kHeight - 2 * kWidth + 6},
      {"a copy of the whole image", [&] { vgSetPixels(0, 0, whole, 0, 0, kWidth, kHeight); }, kWidth * kHeight},
      {"a copy over a part", [&] { vgSetPixels(5, 4, whole, 0, 0, 10, 8); }, 10 * 8},
      {"a copy under scissoring",
       [&] {
         vgSetiv(VG_SCISSOR_RECTS, 4, left_half);
         vgSeti(VG_SCISSORING, VG_TRUE);
         vgSetPixels(0, 0, whole, 0, 0, kWidth, kHeight);
         // Switched off again, or the clear of the next case would reach just the left half.
         vgSeti(VG_SCISSORING, VG_FALSE);
       },
       kWidth / 2 * kHeight},
      {"written pixels over a part", [&] { vgWritePixels(data.data(), kWidth * 4, VG_sABGR_8888, 0, 0, 7, 3); }, 7 * 3},
      {"a copy within the surface", [] { vgCopyPixels(1, 1, 0, 0, kWidth, kHeight); }, 0},
      {"a drawn rectangle",
       [&] {
         // Red 255 with green 2 and blue 3 matches neither kRed nor kImage, so the rectangle's
         // pixels are left out of both counts.
         set_colour(1, 2 / 255.0f, 3 / 255.0f, 1);
         draw(rectangle(2, 2, 4, 4));
       },
       0},
  };
  for (const Case& c : cases) {
    // Gives the surface other contents before each clear, so that a clear that got lost would
    // leave pattern pixels behind and spoil the red count.
    pattern_surface();
    const VGfloat red[4] = {1, 0, 0, 1};
    vgSetfv(VG_CLEAR_COLOR, 4, red);
    // One pixel larger than the surface on each side; after clipping it still counts as a clear of
    // the whole surface.
    vgClear(-1, -1, kWidth + 2, kHeight + 2);
    c.after_clear();
    // Read back through OpenVG and through the surface itself.
    std::vector<Pixel> read(static_cast<std::size_t>(kWidth) * kHeight);
    vgReadPixels(read.data(), kWidth * 4, VG_sABGR_8888, 0, 0, kWidth, kHeight);
    int image = 0, red_pixels = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Pixel p = pixel(x, y);
        EXPECT_EQ(p, read[static_cast<std::size_t>(y) * kWidth + x]) << c.name;
        image += p == kImage;
        red_pixels += p == kRed;
      }
    // The rectangle covers 4 x 4 pixels that are neither red nor image. The case is found by its
    // name, so renaming it in the table means changing it here too.
    const int drawn = std::string(c.name) == "a drawn rectangle" ? 16 : 0;
    EXPECT_EQ(image, c.image_pixels) << c.name;
    // Together with the image count this accounts for the complete surface: what is neither image
    // nor drawn must be red.
    EXPECT_EQ(red_pixels, kWidth * kHeight - c.image_pixels - drawn) << c.name;
  }
  vgDestroyImage(whole);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageTest, DrawImageUsesTheImageMatrix) {
  fill_surface({255, 255, 255, 255});
  VGImage image = create(VG_sABGR_8888, 4, 2);
  std::vector<std::uint32_t> half_red(8, 0x800000FFu);  // bytes 255, 0, 0, 128
  vgImageSubData(image, half_red.data(), 16, VG_sABGR_8888, 0, 0, 4, 2);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
  // Later matrix calls apply to the point first, so (x, y) goes to (10 + 2x, 5 + 2y). The 4x2
  // image covers columns 10 to 17 and rows 5 to 8, which makes the 8 x 4 pixels counted below.
  vgTranslate(10, 5);
  vgScale(2, 2);
  vgDrawImage(image);
  EXPECT_EQ(count([](Pixel p) { return p != Pixel{255, 255, 255, 255}; }), 8 * 4);
  const Pixel p = pixel(12, 6);
  EXPECT_EQ(p[0], 255);
  // 255 x (1 - 128 / 255) = 127, while red stays at 255 because the image and the surface agree
  // there.
  EXPECT_NEAR(p[1], 127, 1);  // blended over white
  EXPECT_EQ(p[3], 255);
  // The first column to the right of the scaled image.
  EXPECT_EQ(pixel(18, 6), (Pixel{255, 255, 255, 255}));
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test

// createImageFromJpeg: what the image holds for each kind of picture, and what
// happens to files that are missing, damaged or not pictures at all.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include <VG/openvg.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vc_test/vg.h>

#include "jpeg_files.h"
#include "vc_test/display.h"
#include "shapes.h"
#include "image_checks.h"

namespace {

using jpeg_files::Kind;
using image_checks::image_rgba;
using image_checks::near_pixels;
using image_checks::same_pixels;
using image_checks::temp_path;

// Parameterised cases are named by their `name` field.
constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };

// Quality 100 with 4:4:4 sampling decodes within this many levels of the source.
constexpr int kCodingTolerance = 6;

int components_of(Kind kind) { return kind == Kind::Grey ? 1 : kind == Kind::Colour ? 3 : 4; }

struct PictureCase {
  const char* name;
  int width;
  int height;
  Kind kind;
  bool progressive;
  bool arithmetic = false;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class DecodedImage : public ::testing::TestWithParam<PictureCase> {};

// The image has the picture's full size and format, holds exactly what libjpeg
// decodes, packed four bytes a pixel bottom row first, and is upright: each
// pixel is close to the source sample at the same place.
TEST_P(DecodedImage, HoldsEveryDecodedPixelBottomRowFirst) {
  const PictureCase& c = GetParam();
  const std::string path = temp_path(std::string(c.name) + ".jpg");
  const jpeg_files::Samples source = jpeg_files::pattern(c.width, c.height, c.kind);
  jpeg_files::write(path, source, {.quality = 100, .progressive = c.progressive, .arithmetic = c.arithmetic});
  const jpeg_files::Samples decoded = jpeg_files::decode(path);
  ASSERT_EQ(decoded.components, components_of(c.kind));
  vgGetError();

  VGImage image = createImageFromJpeg(path.c_str());

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_WIDTH), c.width);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_HEIGHT), c.height);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_FORMAT), VG_sABGR_8888);
  const std::vector<std::uint8_t> held = image_rgba(image, c.width, c.height);
  EXPECT_TRUE(same_pixels(held, jpeg_files::as_rgba_bottom_up(decoded), c.width));
  EXPECT_TRUE(near_pixels(held, jpeg_files::as_rgba_bottom_up(source), c.width, kCodingTolerance));
  vgDestroyImage(image);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DecodedImage,
    ::testing::Values(
        // Two rows: the first decoded row (green 0) must become image row 1.
        PictureCase{"two_rows", 8, 2, Kind::Colour, false},
        PictureCase{"canvas_720x576", 720, 576, Kind::Colour, false},
        PictureCase{"larger_800x600", 800, 600, Kind::Colour, false},
        // Not a multiple of the 8x8 block: the edge blocks are partial.
        PictureCase{"ragged_37x13", 37, 13, Kind::Colour, false},
        PictureCase{"tiny_1x1", 1, 1, Kind::Colour, false},
        // Four components: the fourth (black, 255 down to 0 across) becomes alpha.
        PictureCase{"cmyk_64x48", 64, 48, Kind::Cmyk, false},
        // One component: a grey level on all three colours, opaque.
        PictureCase{"grey_64x48", 64, 48, Kind::Grey, false},
        PictureCase{"progressive_200x150", 200, 150, Kind::Colour, true},
        PictureCase{"progressive_grey_50x40", 50, 40, Kind::Grey, true},
        PictureCase{"arithmetic_96x64", 96, 64, Kind::Colour, false, true},
        PictureCase{"progressive_arithmetic_96x64", 96, 64, Kind::Colour, true, true}),
    case_name);

// A picture of two components, with no colour space: the first component
// shows as a grey level, opaque, and the second is not shown.
TEST(TwoComponentPicture, ShowsItsFirstComponentAsGrey) {
  constexpr int w = 24, h = 20;
  jpeg_files::Samples source;
  source.width = w;
  source.height = h;
  source.components = 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      source.bytes.push_back(static_cast<std::uint8_t>(x * 10));
      source.bytes.push_back(static_cast<std::uint8_t>(250 - y * 10));
    }
  const std::string path = temp_path("two_components.jpg");
  jpeg_files::write(path, source, {.quality = 100});
  const jpeg_files::Samples decoded = jpeg_files::decode(path);
  ASSERT_EQ(decoded.components, 2);
  vgGetError();

  VGImage image = createImageFromJpeg(path.c_str());

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_TRUE(same_pixels(image_rgba(image, w, h), jpeg_files::as_rgba_bottom_up(decoded), w));
  vgDestroyImage(image);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

// The committed sample slides: one fills the canvas exactly, one is smaller
// and one larger, and each decodes whole.
struct SampleSlide {
  const char* name;
  int width, height;
};

void PrintTo(const SampleSlide& c, std::ostream* os) { *os << c.name; }

class SampleSlides : public ::testing::TestWithParam<SampleSlide> {};

TEST_P(SampleSlides, DecodeAtTheirSizes) {
  const SampleSlide& c = GetParam();
  const std::string path = std::string(VORBEK_SOURCE_DIR) + "/samples/" + c.name + ".jpg";
  vgGetError();

  VGImage image = createImageFromJpeg(path.c_str());

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_WIDTH), c.width);
  EXPECT_EQ(vgGetParameteri(image, VG_IMAGE_HEIGHT), c.height);
  EXPECT_TRUE(same_pixels(image_rgba(image, c.width, c.height),
                          jpeg_files::as_rgba_bottom_up(jpeg_files::decode(path)), c.width));
  vgDestroyImage(image);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Committed, SampleSlides,
                         ::testing::Values(SampleSlide{"slide1", 720, 576}, SampleSlide{"slide2", 640, 480},
                                           SampleSlide{"slide3", 800, 600}),
                         case_name);

// Damaged copies of a sound 160 x 128 picture: each is decoded once by
// libjpeg directly and once by the library, with its warnings captured.
class DamagedPicture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 128;

  std::string sound_bytes() {
    const std::string whole = temp_path("sound.jpg");
    jpeg_files::write(whole, jpeg_files::pattern(kWidth, kHeight, Kind::Colour));
    return jpeg_files::read_bytes(whole);
  }
  // Writes `bytes` as a picture and decodes it both ways.
  VGImage decode(const std::string& bytes) {
    const std::string path = temp_path("damaged.jpg");
    jpeg_files::write_bytes(path, bytes);
    expected = jpeg_files::as_rgba_bottom_up(jpeg_files::decode(path));
    vgGetError();
    ::testing::internal::CaptureStderr();
    VGImage image = createImageFromJpeg(path.c_str());
    warnings = ::testing::internal::GetCapturedStderr();
    return image;
  }

  std::vector<std::uint8_t> expected;  // what libjpeg decodes, packed as the image holds it
  std::string warnings;
};

// A file that ends early is a warning, not an error: every row is delivered,
// those past the cut as the decoder fills them in (mid-grey).
TEST_F(DamagedPicture, TruncatedFileWarnsOnceAndStillDeliversEveryRow) {
  const std::string bytes = sound_bytes();
  VGImage image = decode(bytes.substr(0, bytes.size() / 2));

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_EQ(warnings, "Premature end of JPEG file\n");
  const std::vector<std::uint8_t> held = image_rgba(image, kWidth, kHeight);
  EXPECT_TRUE(same_pixels(held, expected, kWidth));
  // Bottom row (decoded last, after the cut) is filler grey; the top row is picture.
  EXPECT_THAT(std::vector<std::uint8_t>(held.begin(), held.begin() + 4), ::testing::ElementsAre(128, 128, 128, 255));
  const std::size_t top_right = held.size() - 4;
  EXPECT_NEAR(held[top_right], 255, kCodingTolerance);
  vgDestroyImage(image);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

// Garbage inside the compressed data is warned about and decoded through:
// the image still has the picture's size and holds what libjpeg makes of it.
TEST_F(DamagedPicture, CorruptDataWarnsAndStillGivesTheWholePicture) {
  std::string bytes = sound_bytes();
  const std::size_t scan = bytes.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // Scrambled bytes, then a marker where the scan has none.
  const std::size_t middle = scan + (bytes.size() - scan) / 3;
  for (std::size_t n = 0; n < 64; ++n) bytes[middle + n] = static_cast<char>(0x5A ^ n);
  bytes.replace(middle + 64, 2, "\xFF\xD5");
  VGImage image = decode(bytes);

  ASSERT_NE(image, VG_INVALID_HANDLE);
  EXPECT_THAT(warnings, ::testing::HasSubstr("Corrupt JPEG data"));
  EXPECT_TRUE(same_pixels(image_rgba(image, kWidth, kHeight), expected, kWidth));
  vgDestroyImage(image);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

TEST(MissingPicture, PrintsOneLineAndGivesNoImage) {
  const std::string path = temp_path("no such picture.jpg");
  vgGetError();

  ::testing::internal::CaptureStdout();
  VGImage image = createImageFromJpeg(path.c_str());
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(image, VG_INVALID_HANDLE);
  EXPECT_EQ(out, "Failed opening '" + path + "' for reading!\n");
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

// A picture OpenVG cannot hold: no image, the creation error left pending for
// the frame end, nothing drawn, nothing left alive, no crash.
class OversizedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    vgGetError();
    images_before_ = vc_test::live_images();
  }
  void TearDown() override { EXPECT_EQ(vc_test::live_images(), images_before_); }

  // One row, one pixel wider than the widest image OpenVG accepts.
  std::string wider_than_the_limit() {
    const VGint max_width = vgGeti(VG_MAX_IMAGE_WIDTH);
    EXPECT_GT(max_width, 0);
    const std::string path = temp_path("too_wide.jpg");
    jpeg_files::write(path, jpeg_files::pattern(max_width + 1, 1, Kind::Colour));
    return path;
  }

 private:
  int images_before_ = 0;
};

TEST_F(OversizedPicture, WiderThanTheImageLimitGivesNoImageAndAPendingError) {
  const std::string path = wider_than_the_limit();

  VGImage image = createImageFromJpeg(path.c_str());

  EXPECT_EQ(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(OversizedPicture, ImageDrawsNothingAndLeavesTheErrorPending) {
  const std::string path = wider_than_the_limit();
  image_checks::fill(image_checks::kUntouched);
  const std::vector<std::uint8_t> before = image_checks::pixels();

  Image(0, 0, 720, 576, path.c_str());

  EXPECT_TRUE(same_pixels(image_checks::pixels(), before, image_checks::kWidth));
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(OversizedPicture, OverTheImageMemoryBudgetGivesNoImageAndOutOfMemory) {
  const std::string path = temp_path("over_budget.jpg");
  jpeg_files::write(path, jpeg_files::pattern(256, 128, Kind::Colour));  // 128 KiB of pixels
  setenv("VC_IMAGE_MEMORY", "65536", 1);
  vc_test::reload_settings();

  VGImage image = createImageFromJpeg(path.c_str());

  EXPECT_EQ(image, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
  if (image != VG_INVALID_HANDLE) vgDestroyImage(image);
  unsetenv("VC_IMAGE_MEMORY");
  vc_test::reload_settings();
}

// What libjpeg cannot decode ends the process with its message on standard
// error and a failure status.
struct FatalCase {
  const char* name;
  std::string (*contents)();
  const char* message;  // regular expression over standard error
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

std::string baseline_jpeg() {
  const std::string path = temp_path("baseline.jpg");
  jpeg_files::write(path, jpeg_files::pattern(16, 16, Kind::Colour));
  return jpeg_files::read_bytes(path);
}

// The frame header (SOF0) of a file that libjpeg wrote: marker, length,
// precision, then height and width, two bytes each.
std::size_t frame_header(const std::string& jpeg) { return jpeg.find("\xFF\xC0"); }

const FatalCase kFatalCases[] = {
    {"text_file", [] { return std::string("Hello! These are notes, not a picture.\n"); },
     "Not a JPEG file: starts with 0x48 0x65"},
    {"empty_file", [] { return std::string(); }, "Empty input file"},
    {"ends_after_start_marker", [] { return std::string("\xFF\xD8", 2); }, "JPEG datastream contains no image"},
    {"zero_height",
     [] {
       std::string jpeg = baseline_jpeg();
       jpeg[frame_header(jpeg) + 5] = 0;
       jpeg[frame_header(jpeg) + 6] = 0;
       return jpeg;
     },
     "Empty JPEG image"},
    {"twelve_bit_samples",
     [] {
       std::string jpeg = baseline_jpeg();
       jpeg[frame_header(jpeg) + 4] = 12;
       return jpeg;
     },
     "Unsupported JPEG data precision 12"},
    {"unsupported_lossless_process",
     [] {
       std::string jpeg = baseline_jpeg();
       jpeg[frame_header(jpeg) + 1] = '\xC3';
       return jpeg;
     },
     "Unsupported JPEG process: SOF type 0xc3"},
};

class UndecodablePicture : public ::testing::TestWithParam<FatalCase> {};

TEST_P(UndecodablePicture, EndsTheProcessWithLibjpegsMessage) {
  const FatalCase& c = GetParam();
  const std::string path = temp_path(std::string(c.name) + ".jpg");
  jpeg_files::write_bytes(path, c.contents());
  EXPECT_EXIT(createImageFromJpeg(path.c_str()), ::testing::ExitedWithCode(EXIT_FAILURE), c.message);
}

INSTANTIATE_TEST_SUITE_P(Files, UndecodablePicture, ::testing::ValuesIn(kFatalCases),
                         case_name);

}  // namespace

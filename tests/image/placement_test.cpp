// Image and makeimage: where the copied rectangle lands on the surface, what
// stays untouched, and that no image outlives the call.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <VG/openvg.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vc_test/call_log.h>
#include <vc_test/vg.h>

#include "jpeg_files.h"
#include "shapes.h"
#include "image_checks.h"

namespace {

using jpeg_files::Kind;
using image_checks::kHeight;
using image_checks::kUntouched;
using image_checks::kWidth;
using image_checks::near_pixels;
using image_checks::same_pixels;
using image_checks::temp_path;

// Parameterised cases are named by their `name` field.
constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };

// Quality 100 with 4:4:4 sampling decodes within this many levels of the source.
constexpr int kCodingTolerance = 6;

// The surface expected after copying the bottom-left w x h block of a
// pw x ph picture (RGBA, bottom row first) to (dx, dy) on an untouched surface:
// picture pixel (i, j) lands on (dx + i, dy + j); anything off the picture,
// off the block or off the surface is skipped.
std::vector<std::uint8_t> placed(const std::vector<std::uint8_t>& picture, int pw, int ph, int dx, int dy, int w,
                                 int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const int shown_w = std::min(w, pw), shown_h = std::min(h, ph);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int i = x - dx, j = y - dy;
      const std::uint8_t* from = kUntouched.data();
      if (i >= 0 && j >= 0 && i < shown_w && j < shown_h)
        from = picture.data() + (static_cast<std::size_t>(j) * pw + i) * 4;
      std::copy(from, from + 4, out.begin() + (static_cast<std::ptrdiff_t>(y) * kWidth + x) * 4);
    }
  return out;
}

// The surface when nothing has been copied onto it.
std::vector<std::uint8_t> untouched() { return placed({}, 0, 0, 0, 0, 0, 0); }

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    image_checks::fill(kUntouched);
    vgGetError();
    images_before_ = vc_test::live_images();
  }
  void TearDown() override { EXPECT_EQ(vc_test::live_images(), images_before_) << "an image was left alive"; }

 private:
  int images_before_ = 0;
};

struct ImageCase {
  const char* name;
  int picture_w, picture_h;
  VGfloat x, y;
  int w, h;
  int landed_x, landed_y;  // where the picture's bottom-left pixel lands
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImagePlacement : public Placement, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImagePlacement, CopiesTheBottomLeftBlockUnscaledToTheTruncatedPosition) {
  const ImageCase& c = GetParam();
  const std::string path = temp_path(std::string(c.name) + ".jpg");
  const jpeg_files::Samples source = jpeg_files::pattern(c.picture_w, c.picture_h, Kind::Colour);
  jpeg_files::write(path, source);
  const std::vector<std::uint8_t> decoded = jpeg_files::as_rgba_bottom_up(jpeg_files::decode(path));

  Image(c.x, c.y, c.w, c.h, path.c_str());

  EXPECT_TRUE(same_pixels(image_checks::pixels(),
                          placed(decoded, c.picture_w, c.picture_h, c.landed_x, c.landed_y, c.w, c.h), kWidth));
  // Upright and unmirrored: the shown pixels sit near the source samples.
  EXPECT_TRUE(near_pixels(image_checks::pixels(),
                          placed(jpeg_files::as_rgba_bottom_up(source), c.picture_w, c.picture_h, c.landed_x,
                                 c.landed_y, c.w, c.h),
                          kWidth, kCodingTolerance));
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, ImagePlacement,
    ::testing::Values(
        // Fills the canvas: the file's top row is surface row 575, its left column 0.
        ImageCase{"canvas_at_origin", 720, 576, 0, 0, 720, 576, 0, 0},
        // Not scaled down: the top 24 rows and the right 80 columns are not shown.
        ImageCase{"larger_picture", 800, 600, 0, 0, 720, 576, 0, 0},
        // Covers columns 10..109 and rows 20..119 only.
        ImageCase{"smaller_picture_at_offset", 100, 100, 10, 20, 710, 556, 10, 20},
        ImageCase{"rectangle_smaller_than_picture", 100, 100, 300, 200, 30, 40, 300, 200},
        ImageCase{"reaching_the_top_right_corner", 100, 100, 650, 500, 70, 76, 650, 500},
        // A negative offset drops the picture's leftmost columns or bottom rows.
        ImageCase{"negative_x_offset", 720, 576, -100, 0, 820, 576, -100, 0},
        ImageCase{"negative_y_offset", 720, 576, 0, -50, 720, 626, 0, -50},
        // Positions are truncated toward zero, not rounded or floored.
        ImageCase{"x_10_9_lands_on_column_10", 16, 16, 10.9f, 5, 16, 16, 10, 5},
        ImageCase{"x_minus_0_5_lands_on_column_0", 16, 16, -0.5f, 7.99f, 16, 16, 0, 7},
        ImageCase{"negative_fractions_truncate_up", 16, 16, -3.7f, -2.2f, 16, 16, -3, -2}),
    case_name);

struct EmptyRectangle {
  const char* name;
  int w, h;
};

void PrintTo(const EmptyRectangle& c, std::ostream* os) { *os << c.name; }

class ImageWithEmptyRectangle : public Placement, public ::testing::WithParamInterface<EmptyRectangle> {};

// An empty rectangle (the slide offsets 720 or 576) decodes the file but copies
// nothing and leaves no error for the frame end to report.
TEST_P(ImageWithEmptyRectangle, CopiesNothingAndLeavesNoError) {
  const std::string path = temp_path("empty_rectangle.jpg");
  jpeg_files::write(path, jpeg_files::pattern(32, 32, Kind::Colour));

  Image(0, 0, GetParam().w, GetParam().h, path.c_str());

  EXPECT_TRUE(same_pixels(image_checks::pixels(), untouched(), kWidth));
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageWithEmptyRectangle,
                         ::testing::Values(EmptyRectangle{"zero_width", 0, 576}, EmptyRectangle{"zero_height", 720, 0},
                                           EmptyRectangle{"zero_both", 0, 0},
                                           EmptyRectangle{"negative_width", -1, 100},
                                           EmptyRectangle{"negative_height", 100, -1}),
                         case_name);

TEST_F(Placement, ImageOfAMissingFileDrawsNothingAndPrintsOneLine) {
  const std::string path = temp_path("missing.jpg");

  ::testing::internal::CaptureStdout();
  Image(0, 0, 720, 576, path.c_str());
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(out, "Failed opening '" + path + "' for reading!\n");
  EXPECT_TRUE(same_pixels(image_checks::pixels(), untouched(), kWidth));
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

TEST_F(Placement, CreatedImageBelongsToTheCaller) {
  const std::string path = temp_path("owned.jpg");
  jpeg_files::write(path, jpeg_files::pattern(8, 8, Kind::Colour));
  const int before = vc_test::live_images();

  VGImage image = createImageFromJpeg(path.c_str());

  EXPECT_EQ(vc_test::live_images(), before + 1);
  vgDestroyImage(image);
  EXPECT_EQ(vc_test::live_images(), before);
}

struct MakeimageCase {
  const char* name;
  VGfloat x, y;
  int landed_x, landed_y;
};

void PrintTo(const MakeimageCase& c, std::ostream* os) { *os << c.name; }

class Makeimage : public Placement, public ::testing::WithParamInterface<MakeimageCase> {};

// The caller's bytes reach the surface exactly, alpha included and nothing
// blended, whatever the alpha says.
TEST_P(Makeimage, CopiesTheCallersBytesExactly) {
  const MakeimageCase& c = GetParam();
  constexpr int w = 7, h = 5;
  std::vector<VGubyte> data(w * h * 4);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<VGubyte>(i * 37 + 11);
  const std::vector<VGubyte> original = data;

  makeimage(c.x, c.y, w, h, data.data());

  EXPECT_TRUE(same_pixels(image_checks::pixels(), placed(data, w, h, c.landed_x, c.landed_y, w, h), kWidth));
  EXPECT_EQ(data, original);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Positions, Makeimage,
                         ::testing::Values(MakeimageCase{"whole_numbers", 3, 4, 3, 4},
                                           MakeimageCase{"fractions_truncate", 3.7f, 4.2f, 3, 4},
                                           MakeimageCase{"partly_off_the_surface", -2.5f, 573, -2, 573}),
                         case_name);

// The OpenVG image calls a drawing call made, in order.
std::vector<std::string> image_calls(void (*draw)()) {
  vc_test::start_call_log();
  draw();
  vc_test::stop_call_log();
  std::vector<std::string> calls;
  for (const std::string& line : vc_test::call_log())
    for (const char* name : {"vgCreateImage(", "vgImageSubData(", "vgSetPixels(", "vgDestroyImage("})
      if (line.rfind(name, 0) == 0) calls.push_back(line);
  return calls;
}

// The image is created with the pixels' own format and the better quality, filled
// whole with a positive stride, copied from its origin and destroyed last.
void expect_image_lifecycle(const std::vector<std::string>& calls, const std::string& create_args,
                            const std::string& upload_args, const std::string& copy_position,
                            const std::string& copy_size) {
  ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(calls);
  // vgImageSubData(<image>, ptr, <upload_args>)
  const std::string upload_prefix = "vgImageSubData(";
  ASSERT_EQ(calls[1].rfind(upload_prefix, 0), 0u) << calls[1];
  const std::size_t image_end = calls[1].find(", ", upload_prefix.size());
  ASSERT_NE(image_end, std::string::npos) << calls[1];
  const std::string image = calls[1].substr(upload_prefix.size(), image_end - upload_prefix.size());
  EXPECT_NE(image, "0");
  EXPECT_EQ(calls[1].substr(image_end), ", ptr, " + upload_args + ")");
  // The creation line may carry the handle it returned.
  EXPECT_THAT(calls[0], ::testing::AnyOf("vgCreateImage(" + create_args + ")",
                                         "vgCreateImage(" + create_args + ") = " + image));
  EXPECT_EQ(calls[2], "vgSetPixels(" + copy_position + ", " + image + ", 0, 0, " + copy_size + ")");
  EXPECT_EQ(calls[3], "vgDestroyImage(" + image + ")");
}

TEST_F(Placement, ImageMakesItsOpenVGCallsInOrder) {
  jpeg_files::write(temp_path("calls.jpg"), jpeg_files::pattern(16, 8, Kind::Colour));
  const std::vector<std::string> calls =
      image_calls([] { Image(5.9f, -6.5f, 100, 50, temp_path("calls.jpg").c_str()); });
  expect_image_lifecycle(calls, "193, 16, 8, 4", "64, 193, 0, 0, 16, 8", "5, -6", "100, 50");
}

TEST_F(Placement, MakeimageMakesItsOpenVGCallsInOrder) {
  const std::vector<std::string> calls = image_calls([] {
    static std::vector<VGubyte> data(3 * 2 * 4, 200);
    makeimage(7.5f, 8, 3, 2, data.data());
  });
  expect_image_lifecycle(calls, "193, 3, 2, 4", "12, 193, 0, 0, 3, 2", "7, 8", "3, 2");
}

}  // namespace

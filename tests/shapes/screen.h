// Shared by the drawing-library tests: the headless display brought up once per
// test program (headless_display.h), the screen read back and compared pixel by
// pixel, and readers of the platform's call log.
#pragma once

#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "call_log_lines.h"
#include "headless_display.h"

namespace shapes_test {

constexpr int kWidth = test_support::kDisplayWidth;
constexpr int kHeight = test_support::kDisplayHeight;
using test_support::ensure_display;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
void PrintTo(const Rgba& c, std::ostream* os);

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A box of pixels, x0 <= x < x1 and y0 <= y < y1, y counted up from the bottom row.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Pixels as bytes red, green, blue, alpha, bottom row first, rows of width * 4 bytes.
struct Screen {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;

  Rgba at(int x, int y) const;
};

// The whole surface through vgReadPixels (VG_sABGR_8888).
Screen read_screen();

// Every pixel equals expected(x, y), each byte within `tolerance`; otherwise
// names the first pixel that differs and how many do.
::testing::AssertionResult pixels_are(const Screen& screen, const std::function<Rgba(int, int)>& expected,
                                      int tolerance = 0);
// The largest difference of one byte of two colours.
int distance(Rgba a, Rgba b);
// `inside` within the box, `outside` everywhere else.
::testing::AssertionResult only_box_is(const Screen& screen, Box box, Rgba inside, Rgba outside = kWhite);
// The same size and the same bytes; otherwise names the first pixel that differs.
::testing::AssertionResult same_screen(const Screen& actual, const Screen& expected);
// Every pixel outside the box equals the same pixel of `before`.
::testing::AssertionResult unchanged_outside(const Screen& screen, const Screen& before, Box box);

// Coverage of black drawn on white, summed over the screen: sum of (255 - red) / 255.
double black_area(const Screen& screen);

// Test base for drawing tests: the display is up, each test starts on a fresh
// frame (Start over the whole canvas), and ends with scissoring off and no
// OpenVG error left pending.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// ---- call log ------------------------------------------------------------

// The lines the platform logged while `calls` ran.
std::vector<std::string> record(const std::function<void()>& calls);
// Parsing of the lines: name_of, names_of, arguments_of, floats_of, result_of.
using test_support::arguments_of;
using test_support::floats_of;
using test_support::name_of;
using test_support::names_of;
using test_support::result_of;

// `lines` with every "$P" replaced by `handle`.
std::vector<std::string> with_handle(std::vector<std::string> lines, const std::string& handle);
// The lines of `lines` whose names are in `names`, in order.
std::vector<std::string> only(const std::vector<std::string>& lines, const std::vector<std::string>& names);

}  // namespace shapes_test

// The output arithmetic: where the scaled picture goes, which refresh rates count
// as the pacing rate, which display mode a console picks, and the timer's grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vc_test/fit.h"
#include "vc_test/pacing.h"

namespace {

using vc_test::choose_mode;
using vc_test::DisplayModeInfo;
using vc_test::fit_centred;
using vc_test::Rect;
using vc_test::refresh_matches;

// The expected Rect reads left, top, width, height; an empty `{}` stands for the all-zero
// rectangle wanted when a size is zero or negative.
struct FitCase {
  const char* name;
  int surface_width, surface_height, output_width, output_height;
  Rect expected;
};

class FitCentred : public testing::TestWithParam<FitCase> {};

// Compares the whole rectangle at once, so a wrong offset fails a case just as a wrong size does.
TEST_P(FitCentred, KeepsTheAspectRatioCentredBetweenBars) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fit_centred(c.surface_width, c.surface_height, c.output_width, c.output_height), c.expected);
}

// GoogleTest prints the parameter of a failing case through this operator, which it finds by
// argument-dependent lookup; it therefore has to stay in the namespace of FitCase.
std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

// The tighter side fills the output and the other side is scaled, rounded and centred. TallWindow:
// the width limits, 600 * 576 / 720 = 480 rows, (1000 - 480) / 2 = 260 above. OddBoth: 719 * 1081
// / 577 = 1347.03, so 1347 wide, and (1921 - 1347) / 2 = 287. A side that would round to 0 is
// raised to one pixel, which then sits at (100 - 1) / 2 = 49. HugeSizes multiplies 65535 by
// 2'000'000'000, far beyond 32 bits, so the products need a wider type.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitCentred,
    testing::Values(
        // 1080 / 576 = 1.875: 1350 wide, (1920 - 1350) / 2 = 285 either side.
        FitCase{"FullHd", 720, 576, 1920, 1080, {285, 0, 1350, 1080}},
        FitCase{"Exact", 720, 576, 720, 576, {0, 0, 720, 576}},
        FitCase{"Doubled", 720, 576, 1440, 1152, {0, 0, 1440, 1152}},
        FitCase{"TallWindow", 720, 576, 600, 1000, {0, 260, 600, 480}},
        FitCase{"Smaller", 720, 576, 360, 360, {0, 36, 360, 288}},
        // 64x48 in 300x100: 133.33 rounds to 133, 167 left over: 83 left, 84 right.
        FitCase{"OddLeftOverGoesRight", 64, 48, 300, 100, {83, 0, 133, 100}},
        // 5x3 in 16x16: 9.6 rounds to 10 rows, 6 left over: 3 above, 3 below.
        FitCase{"OddSurface", 5, 3, 16, 16, {0, 3, 16, 10}},
        FitCase{"OddBoth", 719, 577, 1921, 1081, {287, 0, 1347, 1081}},
        // 4:3 in 16:9 the other way round from FullHd, rounding halves up: 1440 * 1080 / 1920 = 810.
        FitCase{"WideSurface", 1920, 1080, 1440, 1080, {0, 135, 1440, 810}},
        FitCase{"NeverNarrowerThanAPixel", 1, 10000, 100, 1, {49, 0, 1, 1}},
        FitCase{"NeverLowerThanAPixel", 10000, 1, 1, 100, {0, 49, 1, 1}},
        FitCase{"HugeSizesDoNotOverflow", 65535, 65535, 2'000'000'000, 1, {999'999'999, 0, 1, 1}},
        FitCase{"EmptyOutput", 720, 576, 0, 1080, {}},
        FitCase{"NegativeOutput", 720, 576, 1920, -1, {}},
        FitCase{"EmptySurface", 0, 576, 1920, 1080, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tolerance is relative to the second argument: for 50 it is 0.25 either way with both ends
// included, and 50.25 and 49.75 are exact in binary, so the limit itself is tested. For 60 it is
// 0.3, which lets 59.94 through.
TEST(RefreshMatches, WithinHalfAPercentOfThePacingRate) {
  EXPECT_TRUE(refresh_matches(50, 50));
  EXPECT_TRUE(refresh_matches(50.25, 50)) << "0.5 % above";
  EXPECT_TRUE(refresh_matches(49.75, 50)) << "0.5 % below";
  EXPECT_FALSE(refresh_matches(50.3, 50));
  EXPECT_FALSE(refresh_matches(49.7, 50));
  EXPECT_TRUE(refresh_matches(59.94, 60));
  EXPECT_FALSE(refresh_matches(60, 50));
  EXPECT_FALSE(refresh_matches(100, 50)) << "a multiple is not the rate";
  EXPECT_FALSE(refresh_matches(0, 50)) << "an unknown refresh rate";
  EXPECT_FALSE(refresh_matches(50, 0)) << "unpaced";
  // Comparisons with NaN are false, so a check written as "reject when the difference is too big"
  // would let it pass.
  EXPECT_FALSE(refresh_matches(std::nan(""), 50));
}

// The result is an index into the list, or -1 to keep the current mode. Size and rate must both
// fit: entry 1 has the right size but runs at 25, so the search goes on to entry 3.
TEST(ChooseMode, TheSurfacesSizeAtThePacingRate) {
  const std::vector<DisplayModeInfo> tv = {
      {1920, 1080, 50}, {720, 576, 25}, {720, 480, 60}, {720, 576, 50}, {720, 576, 50}};
  EXPECT_EQ(choose_mode(tv, 720, 576, 50), 3) << "the PAL mode, the first of equal ones";
  // The rate is matched with the tolerance of refresh_matches, not for equality: 60 is 0.06 away
  // from 59.94.
  EXPECT_EQ(choose_mode(tv, 720, 480, 59.94), 2);
  EXPECT_EQ(choose_mode(tv, 720, 576, 60), -1) << "the size without the rate";
  EXPECT_EQ(choose_mode(tv, 800, 600, 50), -1) << "the rate without the size";
  EXPECT_EQ(choose_mode(tv, 720, 576, 0), -1) << "unpaced: the current mode stays";
  EXPECT_EQ(choose_mode({}, 720, 576, 50), -1);
}

// Times are made up: the pacer is told the time, so these are exact.
TEST(PacerGrid, AStallSkipsTheMissedRefreshesAndKeepsTheGrid) {
  vc_test::Pacer pacer;
  EXPECT_EQ(pacer.next_deadline(20, 1000), 1020);
  // A result of 0 means there is nothing to wait for. The refreshes up to 1100 count as gone,
  // which leaves 1120 as the next one.
  EXPECT_EQ(pacer.next_deadline(20, 1110), 0) << "due at 1040: 70 late, shown at once";
  EXPECT_EQ(pacer.next_deadline(20, 1111), 1120) << "the grid's next refresh, not 1130";
  EXPECT_EQ(pacer.next_deadline(20, 1115), 1140) << "no catch-up burst";
}

// The boundary case: the late frame arrives exactly on grid point 1060 and uses it up. If 1060
// were still open, the call at 1061 would find it one unit overdue and return 0 again, putting two
// frames out back to back.
TEST(PacerGrid, ExactlyOnePeriodLateIsNotFollowedByASecondFrameAtOnce) {
  vc_test::Pacer pacer;
  EXPECT_EQ(pacer.next_deadline(20, 1000), 1020);
  EXPECT_EQ(pacer.next_deadline(20, 1060), 0) << "due at 1040";
  EXPECT_EQ(pacer.next_deadline(20, 1061), 1080) << "1060 has passed: the refresh after it";
}

TEST(PacerGrid, LateFramesNeverMoveTheDeadlinesOfTheOthers) {
  // Frames asked for at random lateness: every deadline handed out is on the grid.
  vc_test::Pacer pacer;
  std::int64_t now = 0;
  EXPECT_EQ(pacer.next_deadline(20, now), 20);
  now = 20;
  const std::int64_t work[] = {3, 25, 1, 47, 19, 20, 0, 61, 5, 39};
  for (const std::int64_t w : work) {
    // The clock moves on by the work time before the pacer is asked. The first steps: 20 + 3 = 23
    // gives 40; 40 + 25 = 65 has missed 60 and gives 0; 65 + 1 = 66 gives 80.
    const std::int64_t deadline = pacer.next_deadline(20, now += w);
    if (deadline != 0) {
      // The grid started at time 0, so its points are the multiples of 20.
      EXPECT_EQ(deadline % 20, 0) << "at " << now;
      EXPECT_GT(deadline, now);
      EXPECT_LE(deadline - now, 20);
      // Plays the wait until the deadline. After a 0 the clock stays put, because that frame is
      // shown without waiting.
      now = deadline;
    }
  }
}

}  // namespace

/*
 * Reads the OpenVG surface back into memory and checks it pixel by pixel, runs the set-up and
 * tear-down around each drawing test, and filters the platform's call log. Checks against a box, a
 * function or another screen go through pixels_are, which asks a callback for the wanted colour of
 * each pixel; unchanged_outside has a loop of its own because its message names the old and the
 * new colour. A failed check becomes an AssertionResult that counts the differing pixels and
 * describes the first one, scanning up from the bottom row.
 */
#include "screen.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "shapes.h"
#include "vc_test/call_log.h"

namespace shapes_test {

void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Screen::at(int x, int y) const {
  // The row is widened to size_t before multiplying. Nothing checks the range, so x and y must lie
  // within the screen.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

Screen read_screen() {
  Screen s;
  s.width = kWidth;
  s.height = kHeight;
  s.bytes.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  // Row 0 is the bottom row, as OpenVG counts them. On a little-endian machine the bytes of this
  // format lie in memory as red, green, blue, alpha, the order that Screen::at relies on.
  vgReadPixels(s.bytes.data(), kWidth * 4, VG_sABGR_8888, 0, 0, kWidth, kHeight);
  return s;
}

namespace {

std::string describe(Rgba c) {
  std::ostringstream os;
  PrintTo(c, &os);
  return os.str();
}

}  // namespace

int distance(Rgba a, Rgba b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

::testing::AssertionResult pixels_are(const Screen& screen, const std::function<Rgba(int, int)>& expected,
                                      int tolerance) {
  long differing = 0;
  std::string first;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const Rgba want = expected(x, y), got = screen.at(x, y);
      if (distance(got, want) <= tolerance) continue;
      if (differing++ == 0)
        first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + describe(got) +
                ", expected " + describe(want);
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ; the first: " << first;
}

::testing::AssertionResult only_box_is(const Screen& screen, Box box, Rgba inside, Rgba outside) {
  return pixels_are(screen, [&](int x, int y) { return box.contains(x, y) ? inside : outside; });
}

::testing::AssertionResult same_screen(const Screen& actual, const Screen& expected) {
  // Sizes come first because the lambda below reads `expected` at coordinates of `actual`.
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "sizes differ";
  return pixels_are(actual, [&](int x, int y) { return expected.at(x, y); });
}

::testing::AssertionResult unchanged_outside(const Screen& screen, const Screen& before, Box box) {
  long differing = 0;
  std::string first;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      if (box.contains(x, y) || screen.at(x, y) == before.at(x, y)) continue;
      if (differing++ == 0)
        first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") became " +
                describe(screen.at(x, y)) + " from " + describe(before.at(x, y));
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels outside the box changed; the first: " << first;
}

double black_area(const Screen& screen) {
  double sum = 0;
  // Looks at the red byte alone, so it suits grey drawings: a black pixel adds 1, one with red 128
  // adds 127/255.
  for (std::size_t i = 0; i < screen.bytes.size(); i += 4) sum += 255 - screen.bytes[i];
  return sum / 255.0;
}

void DrawingTest::SetUp() {
  ensure_display();
  // A fatal failure inside ensure_display ends just that function, so it is checked here before
  // Start draws without a display.
  if (HasFatalFailure()) return;
  Start(kWidth, kHeight);
}

void DrawingTest::TearDown() {
  // Scissoring is turned off before the error check, so an error from ClipEnd is reported too.
  ClipEnd();
  EXPECT_EQ(vgGetError(), VG_NO_ERROR) << "the test left an OpenVG error pending";
}

// ---- call log ------------------------------------------------------------

std::vector<std::string> record(const std::function<void()>& calls) {
  vc_test::start_call_log();
  calls();
  vc_test::stop_call_log();
  return vc_test::call_log();
}

std::vector<std::string> with_handle(std::vector<std::string> lines, const std::string& handle) {
  // The search restarts at the beginning of the line after each replacement, so `handle` must not
  // contain "$P" or the loop would not end.
  for (std::string& line : lines)
    for (std::size_t at; (at = line.find("$P")) != std::string::npos;) line.replace(at, 2, handle);
  return lines;
}

std::vector<std::string> only(const std::vector<std::string>& lines, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    for (const std::string& name : names)
      if (name_of(line) == name) out.push_back(line);
  return out;
}

}  // namespace shapes_test

// The picture tests' surface, pixel comparisons and scratch folder.
#include "image_checks.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "headless_context.h"
#include "temp_dir.h"

namespace image_checks {
namespace {

// Declared early because the setup callback just below calls it ahead of its definition.
const test_support::TempDir& scratch();

// The scratch folder is made with the context, before any test can refuse memory.
[[maybe_unused]] const bool shared = test_support::share_headless_context(kWidth, kHeight, [] { scratch(); });

test_support::HeadlessContext& context() { return test_support::shared_headless_context(); }

// The scratch folder, made on first use and removed at exit.
const test_support::TempDir& scratch() {
  // Built on the first call, whether that comes from the setup callback or from temp_path, so the
  // order of static initialisation between files does not matter here.
  static const test_support::TempDir folder;
  return folder;
}

}  // namespace

void fill(Pixel value) { context().fill(value); }

Pixel at(int x, int y) { return context().pixel(x, y); }

const std::vector<std::uint8_t>& pixels() { return context().pixels(); }

// Rows are packed at width * 4 bytes, so the result can go straight to same_pixels. The buffer
// starts zeroed: if the read fails, for instance on a bad handle, the result is all zeros and only
// vgGetError tells why.
std::vector<std::uint8_t> image_rgba(VGImage image, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
  vgGetImageSubData(image, out.data(), width * 4, VG_sABGR_8888, 0, 0, width, height);
  return out;
}

::testing::AssertionResult near_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width, int tolerance) {
  // The loop below indexes both buffers by the size of actual, so unequal sizes must stop here.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "sizes differ: " << actual.size() << " vs " << expected.size();
  auto close = [&](std::size_t i) {
    for (std::size_t c = i; c < i + 4; ++c)
      if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) return false;
    return true;
  };
  std::size_t differing = 0, first = 0;
  // The increment runs only for a pixel that differs, so first keeps the byte offset of the
  // earliest one while differing counts them all.
  for (std::size_t i = 0; i < actual.size(); i += 4)
    if (!close(i) && differing++ == 0) first = i;
  if (differing == 0) return ::testing::AssertionSuccess();
  auto show = [](const std::uint8_t* p) {
    return std::string("(").append(std::to_string(p[0])).append(", ").append(std::to_string(p[1])).append(", ")
        .append(std::to_string(p[2])).append(", ").append(std::to_string(p[3])).append(")");
  };
  // With width 720, a first of 5800 is pixel 1450, reported as x 10, y 2.
  const std::size_t pixel = first / 4;
  return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                       << "; first at x " << pixel % width << ", y " << pixel / width << ": "
                                       << show(&actual[first]) << " instead of " << show(&expected[first]);
}

::testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width) {
  return near_pixels(actual, expected, width, 0);
}

std::string temp_path(const std::string& name) { return scratch().file(name); }

}  // namespace image_checks

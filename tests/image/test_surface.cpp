/*
 * Gives a test binary one in-memory surface with an OpenVG context drawing into it, a scratch
 * folder, and pixel comparisons. A global GoogleTest environment, registered during static
 * initialisation, sets up all three before the first test and releases them after the last, so the
 * accessors are meant for use inside tests. Filling and reading work on the surface's bytes
 * directly, while the comparisons take plain RGBA buffers and touch no shared state.
 */
#include "test_surface.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace test_surface {
namespace {

// The context is given this object's address, so it has static storage and outlives every test.
platform::Surface the_surface;
platform::vg::Context* binary_context = nullptr;
std::filesystem::path scratch;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    the_surface.width = kWidth;
    the_surface.height = kHeight;
    the_surface.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    binary_context = platform::vg::create_context();
    // A fatal failure returns from SetUp at once, and GoogleTest then runs none of the tests.
    ASSERT_NE(binary_context, nullptr);
    platform::vg::make_current(binary_context, &the_surface);

    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and templ
    // holds the real folder name only after the call.
    std::string templ = (std::filesystem::temp_directory_path() / "vorbek-image-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    scratch = templ;
  }

  void TearDown() override {
    // Unbound first, so that the context is no longer current when it is destroyed.
    platform::vg::make_current(nullptr, nullptr);
    platform::vg::destroy_context(binary_context);
    // With an error code, remove_all reports a failed removal there instead of throwing, so
    // leftovers do not fail the run.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

platform::Surface& surface() { return the_surface; }

void fill(Pixel value) {
  for (std::size_t i = 0; i < the_surface.pixels.size(); i += 4)
    for (int c = 0; c < 4; ++c) the_surface.pixels[i + c] = value[c];
}

// x must lie within the row; its pixel starts x * 4 bytes in, so x 10 reads bytes 40 to 43.
Pixel at(int x, int y) {
  const std::uint8_t* p = the_surface.row(y) + static_cast<std::size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A reference to the live buffer: copy it to compare the surface before and after a draw.
const std::vector<std::uint8_t>& pixels() { return the_surface.pixels; }

std::vector<std::uint8_t> image_rgba(VGImage image, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
  vgGetImageSubData(image, out.data(), width * 4, VG_sABGR_8888, 0, 0, width, height);
  return out;
}

::testing::AssertionResult near_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width, int tolerance) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "sizes differ: " << actual.size() << " vs " << expected.size();
  // Channels are widened to int so that 3 against 5 gives -2 and not a wrapped byte.
  auto close = [&](std::size_t i) {
    for (std::size_t c = i; c < i + 4; ++c)
      if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) return false;
    return true;
  };
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < actual.size(); i += 4)
    if (!close(i) && differing++ == 0) first = i;
  if (differing == 0) return ::testing::AssertionSuccess();
  auto show = [](const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
  };
  const std::size_t pixel = first / 4;
  return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                       << "; first at x " << pixel % width << ", y " << pixel / width << ": "
                                       << show(&actual[first]) << " instead of " << show(&expected[first]);
}

::testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width) {
  return near_pixels(actual, expected, width, 0);
}

// Only joins the names; no file is created.
std::string temp_path(const std::string& name) { return (scratch / name).string(); }

}  // namespace test_surface

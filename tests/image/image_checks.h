// The picture tests' surface and checks: the shared headless context (one
// 720x576 context for the whole test program, see headless_context.h) whose
// pixels they read directly, pixel comparisons, and a scratch folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <VG/openvg.h>
#include <gtest/gtest.h>


namespace image_checks {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

using Pixel = std::array<std::uint8_t, 4>;  // red, green, blue, alpha

// What the surface holds before a test draws: no decoded picture produces it
// (its alpha is neither 255 nor a CMYK fixture's), so untouched pixels show.
constexpr Pixel kUntouched = {3, 141, 59, 26};

void fill(Pixel value);
Pixel at(int x, int y);  // surface pixel, y upwards from the bottom row

// The whole surface, bottom row first.
const std::vector<std::uint8_t>& pixels();

// An image's pixels read back as VG_sABGR_8888 (bytes red, green, blue, alpha),
// bottom row first.
std::vector<std::uint8_t> image_rgba(VGImage image, int width, int height);

// Equal RGBA rows of `width` pixels; on a difference, names the first pixel
// that differs (x, y from the bottom) and how many differ.
::testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width);

// Like same_pixels, but each byte may be off by up to `tolerance`.
::testing::AssertionResult near_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected, int width, int tolerance);

// A path in the binary's scratch folder.
std::string temp_path(const std::string& name);

}  // namespace image_checks

// The one headless OpenVG context the tests draw into: a context of its own
// made current on pixels in memory, with no EGL and no display.
//
//   HeadlessContext           one context and its canvas, current from construction
//   HeadlessContextTest<W,H>  gtest fixture: a fresh W x H context for every test,
//                             and a test that leaves an OpenVG error pending fails
//   share_headless_context    one context for the whole test program (a gtest
//                             Environment), for tests whose setup is costly
#pragma once

#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vc_test/context.h"

namespace test_support {

using Pixel = std::array<std::uint8_t, 4>;  // red, green, blue, alpha

class HeadlessContext {
 public:
  // Made current at once on a width x height canvas of zero bytes.
  HeadlessContext(int width, int height);
  ~HeadlessContext();  // leaves no context current
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  bool valid() const { return context_.valid(); }
  void make_current() { context_.make_current(&canvas_); }  // on its own canvas again
  vc_test::VgContext& context() { return context_; }
  vc_test::Canvas& canvas() { return canvas_; }
  const vc_test::Canvas& canvas() const { return canvas_; }

  int width() const { return canvas_.width(); }
  int height() const { return canvas_.height(); }
  std::vector<std::uint8_t>& pixels() { return canvas_.pixels(); }  // bottom row first
  const std::vector<std::uint8_t>& pixels() const { return canvas_.pixels(); }
  Pixel pixel(int x, int y) const;                                  // y up from the bottom row
  void fill(Pixel value);                                           // every pixel, bypassing OpenVG

 private:
  vc_test::Canvas canvas_;
  vc_test::VgContext context_;
};

template <int W, int H>
class HeadlessContextTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = W;
  static constexpr int kHeight = H;

  void SetUp() override {
    headless_.emplace(W, H);
    ASSERT_TRUE(headless_->valid()) << "no OpenVG context could be made";
  }
  void TearDown() override {
    EXPECT_EQ(vgGetError(), VG_NO_ERROR) << "the test left an OpenVG error pending";
    headless_.reset();
  }

  HeadlessContext& headless() { return *headless_; }
  vc_test::VgContext& context() { return headless_->context(); }
  vc_test::Canvas& canvas() { return headless_->canvas(); }
  std::vector<std::uint8_t>& pixels() { return headless_->pixels(); }
  const std::vector<std::uint8_t>& pixels() const { return headless_->pixels(); }
  Pixel pixel(int x, int y) const { return headless_->pixel(x, y); }
  void fill_surface(Pixel value) { headless_->fill(value); }

 private:
  std::optional<HeadlessContext> headless_;
};

// Registers a gtest Environment that makes one width x height context current
// before the first test and destroys it after the last. `started` runs once it
// is current (and may assert); `ending` runs before it goes. Call it once, from
// a namespace-scope initialiser of the test program.
bool share_headless_context(int width, int height, std::function<void()> started = {},
                            std::function<void()> ending = {});
// The shared context; only valid while the tests run.
HeadlessContext& shared_headless_context();

}  // namespace test_support

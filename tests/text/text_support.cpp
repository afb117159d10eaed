#include "text_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shapes.h"
#include "typeface.h"

namespace text_test {
namespace {

// One context for the whole program, made current before the first test, with
// the three typefaces loaded as bring-up loads them.
class VgEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    surface().width = kSurfaceWidth;
    surface().height = kSurfaceHeight;
    surface().pixels.assign(static_cast<std::size_t>(kSurfaceWidth) * kSurfaceHeight * 4, 0);
    context_ = platform::vg::create_context();
    ASSERT_NE(context_, nullptr);
    platform::vg::make_current(context_, &surface());
    loadtypefaces();
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    unloadtypefaces();
    platform::vg::make_current(nullptr, nullptr);
    platform::vg::destroy_context(context_);
  }

 private:
  platform::vg::Context* context_ = nullptr;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new VgEnvironment);

}  // namespace

platform::Surface& surface() {
  static platform::Surface the_surface;
  return the_surface;
}

}  // namespace text_test

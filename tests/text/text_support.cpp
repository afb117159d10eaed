// The typeface and text tests' shared context, with the typefaces loaded.
#include "text_support.h"

#include <gtest/gtest.h>

#include "headless_context.h"
#include "shapes.h"
#include "typeface.h"

namespace text_test {
namespace {

// Loaded as bring-up loads them, once the context is current.
[[maybe_unused]] const bool shared = test_support::share_headless_context(
    kSurfaceWidth, kSurfaceHeight,
    [] {
      loadtypefaces();
      ASSERT_EQ(vgGetError(), VG_NO_ERROR);
    },
    [] { unloadtypefaces(); });

}  // namespace

vc_test::Canvas& surface() { return test_support::shared_headless_context().canvas(); }

}  // namespace text_test

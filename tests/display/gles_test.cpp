// OpenGL ES: recorded state, its errors, and glClear on the current draw surface.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "display_fixture.h"

namespace {

using display_test::PlatformTest;

// Gives each test a brought-up 5x3 window surface that is current for drawing, and direct access
// to its bytes, so a test can fill them, make a GL call and look at the result without reading
// pixels back through GL.
class Gles : public PlatformTest {
 protected:
  // The order matters: the size has to be in the environment before use_settings, and the settings
  // in place before bring_up creates the surface.
  void SetUp() override {
    PlatformTest::SetUp();
    display_test::set_env("VC_DISPLAY_SIZE", "5x3");
    use_settings();
    state = bring_up();
    pixels = vc_test::window_pixels(state.surface);
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference the
    // pointer without checking it.
    ASSERT_NE(pixels.pixels, nullptr);
    // GL keeps an error until it is read; this drops one left by the bring-up, which a test would
    // otherwise take for its own.
    glGetError();
  }

  // Walks the buffer in steps of four bytes, one RGBA pixel at a time. An empty buffer would count
  // as a match.
  bool every_pixel_is(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
    for (std::size_t i = 0; i < pixels.pixels->size(); i += 4) {
      const std::uint8_t* p = &(*pixels.pixels)[i];
      if (p[0] != r || p[1] != g || p[2] != b || p[3] != a) return false;
    }
    return true;
  }

  DisplayState state{};
  // Refers to the surface's live bytes rather than a copy, so what glClear writes shows up here
  // without fetching it again.
  vc_test::WindowPixels pixels;
};

// Filling with 0x5a first makes a byte that the clear missed stand out from the expected zeros.
TEST_F(Gles, ClearFillsTheWholeSurfaceWithTheDefaultClearColour) {
  std::fill(pixels.pixels->begin(), pixels.pixels->end(), 0x5a);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(every_pixel_is(0, 0, 0, 0));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct ClearColourCase {
  const char* name;
  GLfloat rgba[4];
  std::uint8_t expected[4];
};
void PrintTo(const ClearColourCase& c, std::ostream* os) { *os << c.name; }

// Gles already derives from the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class GlesClearColour : public Gles, public testing::WithParamInterface<ClearColourCase> {};

TEST_P(GlesClearColour, IsClampedAndRoundedToBytes) {
  const ClearColourCase& c = GetParam();
  glClearColor(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(every_pixel_is(c.expected[0], c.expected[1], c.expected[2], c.expected[3]));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, GlesClearColour,
    testing::Values(ClearColourCase{"Opaque", {1.0f, 0.5f, 0.0f, 1.0f}, {255, 128, 0, 255}},
                    ClearColourCase{"OutOfRange", {2.0f, -1.0f, 0.25f, 7.0f}, {255, 0, 64, 255}},
                    ClearColourCase{"NotANumber", {NAN, 1.0f, 1.0f, 1.0f}, {0, 255, 255, 255}},
                    ClearColourCase{"Transparent", {0.2f, 0.4f, 0.6f, 0.0f}, {51, 102, 153, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gles, ClearWithoutTheColourBitLeavesThePixels) {
  std::fill(pixels.pixels->begin(), pixels.pixels->end(), 0x5a);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  EXPECT_TRUE(every_pixel_is(0x5a, 0x5a, 0x5a, 0x5a));
  // The call is counted although it painted nothing, and the bring-up has added no clear of its
  // own.
  EXPECT_EQ(vc_test::gl_state().clear_calls, 1);
}

TEST_F(Gles, ClearWithNothingCurrentTouchesNoSurface) {
  std::fill(pixels.pixels->begin(), pixels.pixels->end(), 0x5a);
  // Releasing the context takes both surfaces and the context as "none" together. The window
  // surface is not destroyed by this, so its bytes can still be compared.
  ASSERT_TRUE(eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(every_pixel_is(0x5a, 0x5a, 0x5a, 0x5a));
}

// Each bad call raises its error and leaves the recorded state as it was.
struct BadCall {
  const char* name;
  GLenum error;
  // A plain function pointer is enough because the lambdas in the list capture nothing.
  void (*call)();
};
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class GlesErrors : public Gles, public testing::WithParamInterface<BadCall> {};

// The state is copied before the call and compared afterwards. The second glGetError shows that
// the call raised one error and that reading it cleared it.
TEST_P(GlesErrors, RaiseTheirErrorAndChangeNothing) {
  std::fill(pixels.pixels->begin(), pixels.pixels->end(), 0x5a);
  const vc_test::GlState before = vc_test::gl_state();
  GetParam().call();
  EXPECT_EQ(glGetError(), GetParam().error);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const vc_test::GlState after = vc_test::gl_state();
  EXPECT_TRUE(std::equal(before.viewport, before.viewport + 4, after.viewport));
  EXPECT_EQ(before.matrix_mode, after.matrix_mode);
  EXPECT_EQ(before.frustum_calls, after.frustum_calls);
  EXPECT_TRUE(every_pixel_is(0x5a, 0x5a, 0x5a, 0x5a));
}

// Equal left and right, bottom and top, or near and far would divide by zero in the frustum
// matrix. ClearUnknownBit also passes the valid colour bit, so a clear that merely ignored the
// unknown bit would wipe the 0x5a fill and fail the pixel check.
INSTANTIATE_TEST_SUITE_P(
    Calls, GlesErrors,
    testing::Values(BadCall{"ViewportNegativeWidth", GL_INVALID_VALUE, [] { glViewport(0, 0, -1, 4); }},
                    BadCall{"MatrixModeUnknown", GL_INVALID_ENUM, [] { glMatrixMode(0x1234); }},
                    BadCall{"FrustumZeroNear", GL_INVALID_VALUE, [] { glFrustumf(-1, 1, -1, 1, 0, 10); }},
                    BadCall{"FrustumNegativeFar", GL_INVALID_VALUE, [] { glFrustumf(-1, 1, -1, 1, 1, -10); }},
                    BadCall{"FrustumFlatWidth", GL_INVALID_VALUE, [] { glFrustumf(1, 1, -1, 1, 1, 10); }},
                    BadCall{"FrustumFlatHeight", GL_INVALID_VALUE, [] { glFrustumf(-1, 1, 2, 2, 1, 10); }},
                    BadCall{"FrustumNearIsFar", GL_INVALID_VALUE, [] { glFrustumf(-1, 1, -1, 1, 3, 3); }},
                    BadCall{"ClearUnknownBit", GL_INVALID_VALUE, [] { glClear(GL_COLOR_BUFFER_BIT | 0x1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The two calls raise different errors on purpose: the viewport's GL_INVALID_VALUE arrives while
// GL_INVALID_ENUM is still unread and is dropped, not queued.
TEST_F(Gles, TheFirstErrorIsKeptUntilRead) {
  glMatrixMode(0x1234);
  glViewport(0, 0, -1, -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

// The bring-up through oglinit: what it asks of the platform and what it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <VG/openvg.h>

#include <algorithm>

#include "display_fixture.h"

namespace {

using display_test::PlatformTest;

// Checks the state that oglinit fills in, the platform requests recorded by vc_test on the way,
// and what is left alive afterwards. A test that needs a certain display size sets
// VC_DISPLAY_SIZE, calls use_settings() so that the change is read, and only then calls
// bring_up(). The parameterized test takes its size and expected ratio from a ScreenCase, while
// tests that set no size run on the default 720x576. The assertions compare the returned
// DisplayState with EGL's own answers and with the recorded calls.
struct ScreenCase {
  const char* name;
  const char* size;
  uint32_t width;
  uint32_t height;
  float ratio;  // width / height in single precision, as the frustum must hold it
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class BringUp : public PlatformTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(BringUp, FillsTheStateAndShowsTheSurfaceFullScreen) {
  const ScreenCase& screen = GetParam();
  display_test::set_env("VC_DISPLAY_SIZE", screen.size);
  use_settings();

  const DisplayState state = bring_up();

  EXPECT_EQ(state.screenWidth, screen.width);
  EXPECT_EQ(state.screenHeight, screen.height);
  EXPECT_NE(state.display, EGL_NO_DISPLAY);
  // EGL answers for the API bound to the calling thread, so this also relies on oglinit leaving
  // bound the API its context was made for.
  EXPECT_EQ(eglGetCurrentContext(), state.context);
  EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), state.surface);
  EXPECT_EQ(eglGetCurrentSurface(EGL_READ), state.surface);

  const int32_t w = static_cast<int32_t>(screen.width), h = static_cast<int32_t>(screen.height);
  const vc_test::ElementRecord element = vc_test::last_element();
  ASSERT_TRUE(element.added);
  EXPECT_EQ(element.layer, 0);
  EXPECT_EQ((std::vector<int32_t>{element.destination.x, element.destination.y,
                                  element.destination.width, element.destination.height}),
            (std::vector<int32_t>{0, 0, w, h}));
  // Source rectangles are in 16.16 fixed point, unlike the destination in whole pixels: a width of
  // 720 becomes 720 * 65536 = 47185920.
  EXPECT_EQ((std::vector<int32_t>{element.source.x, element.source.y, element.source.width,
                                  element.source.height}),
            (std::vector<int32_t>{0, 0, w * 65536, h * 65536}));

  const vc_test::NativeWindowRecord window = vc_test::last_native_window();
  ASSERT_TRUE(window.seen);
  EXPECT_EQ(window.window.element, element.handle);
  EXPECT_EQ(window.window.width, w);
  EXPECT_EQ(window.window.height, h);

  EGLint value = 0;
  ASSERT_TRUE(eglQuerySurface(state.display, state.surface, EGL_WIDTH, &value));
  EXPECT_EQ(value, w);
  ASSERT_TRUE(eglQuerySurface(state.display, state.surface, EGL_HEIGHT, &value));
  EXPECT_EQ(value, h);
  ASSERT_TRUE(eglQuerySurface(state.display, state.surface, EGL_SWAP_BEHAVIOR, &value));
  EXPECT_EQ(value, EGL_BUFFER_PRESERVED);

  const vc_test::GlState gl = vc_test::gl_state();
  EXPECT_EQ((std::vector<GLint>(gl.viewport, gl.viewport + 4)), (std::vector<GLint>{0, 0, w, h}));
  EXPECT_EQ(gl.matrix_mode, static_cast<GLenum>(GL_PROJECTION));
  // glFrustumf multiplies the current matrix, so the identity has to be loaded before it. The
  // projection matrix then stays selected, and later matrix calls act on it until the mode is
  // changed.
  EXPECT_EQ(gl.load_identity_calls, 1);
  ASSERT_EQ(gl.frustum_calls, 1);
  // Exact: the ratio is divided in single precision, not rounded from a double.
  EXPECT_EQ(gl.frustum[0], -screen.ratio);
  EXPECT_EQ(gl.frustum[1], screen.ratio);
  EXPECT_EQ(gl.frustum[2], -1.0f);
  EXPECT_EQ(gl.frustum[3], 1.0f);
  EXPECT_EQ(gl.frustum[4], 1.0f);
  EXPECT_EQ(gl.frustum[5], 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BringUp,
                         testing::Values(ScreenCase{"Hd1920x1080", "1920x1080", 1920, 1080, 1.7777778f},
                                         ScreenCase{"Pal720x576", "720x576", 720, 576, 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

using OglInit = PlatformTest;

TEST_F(OglInit, RatioOf1920By1080IsTheSinglePrecisionQuotient) {
  display_test::set_env("VC_DISPLAY_SIZE", "1920x1080");
  use_settings();
  bring_up();
  const float r = vc_test::gl_state().frustum[1];
  EXPECT_EQ(r, 1920.0f / 1080.0f);
  // 16/9 has no finite binary form, so the float and double quotients differ once the float is
  // widened; a ratio such as 1.25 is equal in both and would prove nothing.
  EXPECT_NE(static_cast<double>(r), 1920.0 / 1080.0);
}

TEST_F(OglInit, AsksForExactlyFivePairsAndOneConfiguration) {
  bring_up();
  const vc_test::ConfigRequest request = vc_test::last_config_request();
  ASSERT_TRUE(request.made);
  // Comparing the whole vector also fixes the order of the pairs and the closing EGL_NONE.
  EXPECT_EQ(request.attributes,
            (std::vector<EGLint>{EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_NONE}));
  EXPECT_EQ(request.config_size, 1);
}

TEST_F(OglInit, MakesItsCallsInOrderWithTheirArguments) {
  // Logging starts before bring_up() because bcm_host_init is the first expected entry, and stops
  // right after it so that later calls are not added.
  vc_test::start_call_log();
  const DisplayState state = bring_up();
  vc_test::stop_call_log();

  EXPECT_EQ(display_test::call_names(), display_test::bring_up_sequence());

  const auto handle = [](const void* h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); };
  const std::string display = handle(state.display), surface = handle(state.surface);
  const std::vector<std::string> log = vc_test::call_log();
  const auto line = [&](const char* name) {
    // rfind with position 0 can match only at the start of a line, which makes it a prefix test;
    // the opening parenthesis in each name keeps a longer entry-point name from matching. The
    // first matching line wins, and an empty string stands for no match.
    const auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
    return it == log.end() ? std::string() : *it;
  };
  EXPECT_EQ(line("eglGetDisplay("), "eglGetDisplay(0)");
  EXPECT_EQ(line("eglInitialize("), "eglInitialize(" + display + ", null, null)");
  EXPECT_EQ(line("eglBindAPI("), "eglBindAPI(12449)");
  // The same five pairs as in the attribute test, here as the decimal values of the EGL constants:
  // 12324 is EGL_RED_SIZE and 12344 is EGL_NONE.
  EXPECT_EQ(line("eglChooseConfig("),
            "eglChooseConfig(" + display + ", {12324, 8, 12323, 8, 12322, 8, 12321, 8, 12339, 4, 12344}, ptr, 1, ptr)");
  EXPECT_EQ(line("graphics_get_display_size("), "graphics_get_display_size(0, ptr, ptr)");
  EXPECT_EQ(line("vc_dispmanx_display_open("), "vc_dispmanx_display_open(0)");
  EXPECT_EQ(line("vc_dispmanx_update_start("), "vc_dispmanx_update_start(0)");
  // The test does not know the update and display-manager handles, so they match as any number
  // while the other arguments are fixed.
  EXPECT_THAT(line("vc_dispmanx_element_add("),
              testing::MatchesRegex(R"(vc_dispmanx_element_add\([0-9]+, [0-9]+, 0, ptr, 0, ptr, 0, null, null, 0\))"));
  EXPECT_THAT(line("eglCreateWindowSurface("),
              testing::MatchesRegex("eglCreateWindowSurface\\(" + display + ", [0-9]+, ptr, null\\)"));
  EXPECT_EQ(line("eglSurfaceAttrib("), "eglSurfaceAttrib(" + display + ", " + surface + ", 12435, 12436)");
  EXPECT_EQ(line("eglMakeCurrent("), "eglMakeCurrent(" + display + ", " + surface + ", " + surface + ", " +
                                         handle(state.context) + ")");
  EXPECT_EQ(line("glViewport("), "glViewport(0, 0, 720, 576)");
  EXPECT_EQ(line("glMatrixMode("), "glMatrixMode(5889)");
  EXPECT_EQ(line("glFrustumf("), "glFrustumf(-1.25, 1.25, -1, 1, 1, 10)");
}

TEST_F(OglInit, TheWindowSurfaceStartsZeroFilled) {
  const DisplayState state = bring_up();
  const vc_test::WindowPixels pixels = vc_test::window_pixels(state.surface);
  ASSERT_NE(pixels.pixels, nullptr);
  ASSERT_EQ(pixels.pixels->size(), 720u * 576u * 4u);
  EXPECT_TRUE(std::all_of(pixels.pixels->begin(), pixels.pixels->end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(OglInit, TheCurrentOpenVgContextDrawsIntoTheWindowSurface) {
  display_test::set_env("VC_DISPLAY_SIZE", "3x2");
  use_settings();
  const DisplayState state = bring_up();
  const VGfloat red[] = {1.0f, 0.0f, 0.0f, 1.0f};
  vgSetfv(VG_CLEAR_COLOR, 4, red);
  // No eglMakeCurrent comes first: the clear reaches the surface only if the bring-up left its
  // OpenVG context current.
  vgClear(0, 0, 3, 2);
  ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  const vc_test::WindowPixels pixels = vc_test::window_pixels(state.surface);
  // A 3x2 surface has 6 pixels in 24 bytes; i steps by 4 to compare one RGBA pixel at a time, and
  // i / 4 is its index in the message.
  for (std::size_t i = 0; i < pixels.pixels->size(); i += 4)
    EXPECT_EQ((std::vector<int>(pixels.pixels->begin() + i, pixels.pixels->begin() + i + 4)),
              (std::vector<int>{255, 0, 0, 255}))
        << "pixel " << i / 4;
}

TEST_F(OglInit, LeavesOneContextOneSurfaceAndOneElementAlive) {
  // Counts are compared with a baseline because the fixture's teardown removes no display-manager
  // elements, so earlier tests in the same process may have left some.
  const int contexts = vc_test::live_contexts(), surfaces = vc_test::live_surfaces();
  const int elements = vc_test::live_elements();
  bring_up();
  EXPECT_EQ(vc_test::live_contexts(), contexts + 1);
  EXPECT_EQ(vc_test::live_surfaces(), surfaces + 1);
  EXPECT_EQ(vc_test::live_elements(), elements + 1);
}

}  // namespace

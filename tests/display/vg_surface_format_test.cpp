// OpenVG surfaces in linear light and with premultiplied alpha: every
// configuration makes them, eglQuerySurface reports what was asked, and
// drawing into a linear surface blends in linear light (OpenVG 1.1 §13).
#include <EGL/egl.h>
#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "display_fixture.h"

namespace {

using display_test::PlatformTest;

struct FormatCase {
  const char* name;
  EGLint colour_space, alpha_format;
};

const FormatCase kFormats[] = {
    {"sRGB", EGL_VG_COLORSPACE_sRGB, EGL_VG_ALPHA_FORMAT_NONPRE},
    {"linear", EGL_VG_COLORSPACE_LINEAR, EGL_VG_ALPHA_FORMAT_NONPRE},
    {"premultiplied", EGL_VG_COLORSPACE_sRGB, EGL_VG_ALPHA_FORMAT_PRE},
    {"linear premultiplied", EGL_VG_COLORSPACE_LINEAR, EGL_VG_ALPHA_FORMAT_PRE},
};

class VgSurfaceFormat : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    ASSERT_TRUE(eglInitialize(dpy, nullptr, nullptr));
    EGLint count = 0;
    ASSERT_TRUE(eglGetConfigs(dpy, &config, 1, &count));
    eglBindAPI(EGL_OPENVG_API);
    context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, nullptr);
    ASSERT_NE(context, EGL_NO_CONTEXT);
  }
  // Red at half alpha over opaque black on a new 8x8 pbuffer of `c`'s format,
  // read back as linear RGBA.
  std::uint8_t half_red_read_linear(const FormatCase& c) {
    const EGLint attributes[] = {EGL_WIDTH, 8, EGL_HEIGHT, 8, EGL_VG_COLORSPACE, c.colour_space,
                                 EGL_VG_ALPHA_FORMAT, c.alpha_format, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, attributes);
    EXPECT_NE(surface, EGL_NO_SURFACE);
    EGLint value = 0;
    EXPECT_TRUE(eglQuerySurface(dpy, surface, EGL_VG_COLORSPACE, &value));
    EXPECT_EQ(value, c.colour_space);
    EXPECT_TRUE(eglQuerySurface(dpy, surface, EGL_VG_ALPHA_FORMAT, &value));
    EXPECT_EQ(value, c.alpha_format);
    EXPECT_TRUE(eglMakeCurrent(dpy, surface, surface, context));
    const VGfloat black[4] = {0, 0, 0, 1};
    vgSetfv(VG_CLEAR_COLOR, 4, black);
    vgClear(0, 0, 8, 8);
    VGPaint paint = vgCreatePaint();
    const VGfloat red[4] = {1, 0, 0, 0.5f};
    vgSetParameterfv(paint, VG_PAINT_COLOR, 4, red);
    vgSetPaint(paint, VG_FILL_PATH);
    VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
    const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_HLINE_TO_ABS, VG_VLINE_TO_ABS, VG_HLINE_TO_ABS, VG_CLOSE_PATH};
    const VGfloat coords[] = {0, 0, 8, 8, 0};
    vgAppendPathData(path, 5, segments, coords);
    vgDrawPath(path, VG_FILL_PATH);
    std::uint32_t pixel = 0;
    vgReadPixels(&pixel, 4, VG_lRGBA_8888, 3, 3, 1, 1);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    vgDestroyPath(path);
    vgDestroyPaint(paint);
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(dpy, surface);
    return static_cast<std::uint8_t>(pixel >> 24);  // lRGBA_8888: red in the top byte
  }

  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
};

TEST_F(VgSurfaceFormat, EveryFormatIsMadeReportedAndBlendsInItsColourSpace) {
  // Half red over black: 0.5 in the surface's own colour space. In linear
  // light that reads back as linear 0.5; in sRGB as sRGB 0.5, linear 0.214.
  const double srgb_half_in_linear = std::pow((0.5 + 0.0556) / 1.0556, 2.4);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const int expected = c.colour_space == EGL_VG_COLORSPACE_LINEAR ? 128 : static_cast<int>(std::lround(srgb_half_in_linear * 255));
    EXPECT_NEAR(half_red_read_linear(c), expected, 2);
  }
}

}  // namespace

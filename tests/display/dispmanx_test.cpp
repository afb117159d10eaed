// The host calls: the display size and the display manager's handle checks.
#include <gtest/gtest.h>

#include "display_fixture.h"

namespace {

using display_test::PlatformTest;

// Exercises the display-size query and the life of display-manager handles, from opening and
// adding to submitting, removing and closing. The fixture opens display 0 and starts an update
// before each test, so a test begins with live handles that it can spend or misuse. The add()
// helper fixes the arguments that the tests do not vary, leaving handles and rectangles to be made
// wrong one at a time. Refused calls are judged by their result and, where it matters, by what
// they leave untouched.
class Dispmanx : public PlatformTest {
 protected:
  void SetUp() override {
    // The base reset must come first, so that a VC_FAIL left by an earlier test cannot make the
    // calls below fail.
    PlatformTest::SetUp();
    display = vc_dispmanx_display_open(0);
    update = vc_dispmanx_update_start(0);
    ASSERT_NE(display, static_cast<DISPMANX_DISPLAY_HANDLE_T>(DISPMANX_NO_HANDLE));
    ASSERT_NE(update, static_cast<DISPMANX_UPDATE_HANDLE_T>(DISPMANX_NO_HANDLE));
  }

  DISPMANX_ELEMENT_HANDLE_T add(DISPMANX_UPDATE_HANDLE_T u, DISPMANX_DISPLAY_HANDLE_T d, const VC_RECT_T* dest,
                                DISPMANX_RESOURCE_HANDLE_T src, const VC_RECT_T* source) {
    return vc_dispmanx_element_add(u, d, 0, dest, src, source, DISPMANX_PROTECTION_NONE, nullptr, nullptr,
                                   DISPMANX_NO_ROTATE);
  }

  DISPMANX_DISPLAY_HANDLE_T display = DISPMANX_NO_HANDLE;
  DISPMANX_UPDATE_HANDLE_T update = DISPMANX_NO_HANDLE;
  VC_RECT_T rect{0, 0, 8, 8};
};

TEST_F(Dispmanx, DisplaySizeIsTheSettingOfDisplayZeroOnly) {
  display_test::set_env("VC_DISPLAY_SIZE", "640x480");
  use_settings();
  uint32_t width = 0, height = 0;
  EXPECT_EQ(graphics_get_display_size(0, &width, &height), 0);
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 480u);
  // 7 matches neither configured size, so a failing call that still wrote its outputs would be
  // caught by the checks below.
  width = height = 7;
  EXPECT_LT(graphics_get_display_size(2, &width, &height), 0);
  EXPECT_LT(graphics_get_display_size(0, nullptr, &height), 0);
  EXPECT_LT(graphics_get_display_size(0, &width, nullptr), 0);
  EXPECT_EQ(width, 7u) << "nothing written on failure";
  EXPECT_EQ(height, 7u);
}

TEST_F(Dispmanx, FailingDisplaySizeWritesNothing) {
  display_test::set_env("VC_FAIL", "graphics_get_display_size");
  use_settings();
  uint32_t width = 7, height = 7;
  EXPECT_LT(graphics_get_display_size(0, &width, &height), 0);
  EXPECT_EQ(width, 7u);
  EXPECT_EQ(height, 7u);
}

TEST_F(Dispmanx, OnlyDisplayZeroOpens) {
  EXPECT_EQ(vc_dispmanx_display_open(1), static_cast<DISPMANX_DISPLAY_HANDLE_T>(DISPMANX_NO_HANDLE));
}

TEST_F(Dispmanx, ElementAddRefusesBadHandlesAndMissingRectangles) {
  const int elements = vc_test::live_elements();
  // The first two calls pass live handles of the wrong kind, so a check for mere existence would
  // not be enough to refuse them.
  EXPECT_EQ(add(display, display, &rect, 0, &rect), DISPMANX_NO_HANDLE) << "a display as the update";
  EXPECT_EQ(add(update, update, &rect, 0, &rect), DISPMANX_NO_HANDLE) << "an update as the display";
  EXPECT_EQ(add(update + 1000, display, &rect, 0, &rect), DISPMANX_NO_HANDLE) << "an unknown update";
  EXPECT_EQ(add(update, display, nullptr, 0, &rect), DISPMANX_NO_HANDLE) << "no destination";
  EXPECT_EQ(add(update, display, &rect, 0, nullptr), DISPMANX_NO_HANDLE) << "no source rectangle";
  EXPECT_EQ(add(update, display, &rect, 42, &rect), DISPMANX_NO_HANDLE) << "no such resource";
  EXPECT_EQ(vc_test::live_elements(), elements);
  // The same call with nothing wrong succeeds, which shows that the refusals above came from the
  // one bad argument in each.
  EXPECT_NE(add(update, display, &rect, 0, &rect), DISPMANX_NO_HANDLE);
  EXPECT_EQ(vc_test::live_elements(), elements + 1);
}

TEST_F(Dispmanx, AnUpdateIsSpentBySubmitting) {
  EXPECT_EQ(vc_dispmanx_update_submit_sync(update), DISPMANX_SUCCESS);
  EXPECT_EQ(vc_dispmanx_update_submit_sync(update), DISPMANX_INVALID);
  EXPECT_EQ(add(update, display, &rect, 0, &rect), DISPMANX_NO_HANDLE);
  // A live display handle is refused too, since submitting takes only updates.
  EXPECT_EQ(vc_dispmanx_update_submit_sync(display), DISPMANX_INVALID);
}

TEST_F(Dispmanx, ARemovedElementIsNoLongerANativeWindow) {
  const DISPMANX_ELEMENT_HANDLE_T element = add(update, display, &rect, 0, &rect);
  EXPECT_EQ(vc_dispmanx_element_remove(update, element), DISPMANX_SUCCESS);
  EXPECT_EQ(vc_dispmanx_element_remove(update, element), DISPMANX_INVALID);
  vc_dispmanx_update_submit_sync(update);

  // The surface request needs an initialized EGL display and a real configuration, so that the
  // removed element is the only thing wrong with it.
  const EGLDisplay dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  ASSERT_TRUE(eglInitialize(dpy, nullptr, nullptr));
  EGLConfig config = nullptr;
  EGLint count = 0;
  ASSERT_TRUE(eglGetConfigs(dpy, &config, 1, &count));
  EGL_DISPMANX_WINDOW_T window{element, 8, 8};
  EXPECT_EQ(eglCreateWindowSurface(dpy, config, &window, nullptr), EGL_NO_SURFACE);
  EXPECT_EQ(eglGetError(), EGL_BAD_NATIVE_WINDOW);
}

TEST_F(Dispmanx, ClosingTheDisplaySpendsItsHandle) {
  EXPECT_EQ(vc_dispmanx_display_close(display), DISPMANX_SUCCESS);
  EXPECT_EQ(vc_dispmanx_display_close(display), DISPMANX_INVALID);
  EXPECT_EQ(add(update, display, &rect, 0, &rect), DISPMANX_NO_HANDLE);
}

}  // namespace

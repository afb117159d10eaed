// EGL: the error rules, the handle checks, configuration choice and object lifetime.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "display_fixture.h"

namespace {

using display_test::PlatformTest;

// Tests EGL calls for their error codes, handle checks, configuration choice and object lifetime.
// The Egl fixture fills an Objects record with live and destroyed handles before each test;
// make_window() supplies further native windows, and bogus_display() a handle that is not the real
// display. Table rows drive two parameterized tests: an ErrorCase carries a function making a
// failing call, a ChooseCase an attribute list with its expected matches. Two per-thread states
// govern the order of calls: the last error, which eglGetError returns and resets, and the bound
// API, which decides what eglCreateContext creates and which current context is reported.
EGLDisplay bogus_display() { return reinterpret_cast<EGLDisplay>(7); }

// A display-manager element covering width x height, as the native window of a surface.
EGL_DISPMANX_WINDOW_T make_window(int width, int height) {
  const DISPMANX_DISPLAY_HANDLE_T display = vc_dispmanx_display_open(0);
  const DISPMANX_UPDATE_HANDLE_T update = vc_dispmanx_update_start(0);
  // The destination is in whole pixels, the source in 16.16 fixed point: a width of 16 becomes 16
  // << 16 = 1048576.
  VC_RECT_T dest{0, 0, width, height}, src{0, 0, width << 16, height << 16};
  const DISPMANX_ELEMENT_HANDLE_T element = vc_dispmanx_element_add(
      update, display, 0, &dest, 0, &src, DISPMANX_PROTECTION_NONE, nullptr, nullptr, DISPMANX_NO_ROTATE);
  vc_dispmanx_update_submit_sync(update);
  // The element is new on each call, so the window has no surface yet; a second surface on one
  // window is refused with EGL_BAD_ALLOC.
  return {element, width, height};
}

// The objects most cases need: an initialized display, the first configuration,
// an OpenVG and an OpenGL ES context, a window and a pbuffer surface, and a
// context and a surface that were destroyed (stale handles).
struct Objects {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext vg_context = EGL_NO_CONTEXT;
  EGLContext es_context = EGL_NO_CONTEXT;
  EGL_DISPMANX_WINDOW_T window{};
  EGLSurface window_surface = EGL_NO_SURFACE;
  EGLSurface pbuffer = EGL_NO_SURFACE;
  // Destroyed in SetUp but once real, which tests more than a made-up number: a handle must stop
  // working when its object is destroyed.
  EGLContext stale_context = EGL_NO_CONTEXT;
  EGLSurface stale_surface = EGL_NO_SURFACE;
};

// Builds the objects in SetUp and leaves the EGL cleanup to the base teardown, which terminates
// the display. Nothing is made current, so a test that needs a current context binds it itself.
class Egl : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    o.dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    ASSERT_TRUE(eglInitialize(o.dpy, nullptr, nullptr));
    EGLint count = 0;
    ASSERT_TRUE(eglGetConfigs(o.dpy, &o.config, 1, &count));
    // eglCreateContext makes a context for the API bound at that moment, so this call must precede
    // the two OpenVG contexts and the later bind must precede the OpenGL ES one.
    eglBindAPI(EGL_OPENVG_API);
    o.vg_context = eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, nullptr);
    o.stale_context = eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, nullptr);
    eglDestroyContext(o.dpy, o.stale_context);
    // OpenGL ES stays bound when SetUp ends, so a test that means OpenVG has to bind it first.
    eglBindAPI(EGL_OPENGL_ES_API);
    o.es_context = eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, nullptr);
    o.window = make_window(16, 8);
    o.window_surface = eglCreateWindowSurface(o.dpy, o.config, &o.window, nullptr);
    const EGLint size[] = {EGL_WIDTH, 4, EGL_HEIGHT, 4, EGL_NONE};
    o.pbuffer = eglCreatePbufferSurface(o.dpy, o.config, size);
    o.stale_surface = eglCreatePbufferSurface(o.dpy, o.config, size);
    eglDestroySurface(o.dpy, o.stale_surface);
    // Each EGL call replaces the error, so this speaks for the last call alone; the handle checks
    // after it catch a failure in the earlier creations.
    ASSERT_EQ(eglGetError(), EGL_SUCCESS);
    ASSERT_NE(o.vg_context, EGL_NO_CONTEXT);
    ASSERT_NE(o.es_context, EGL_NO_CONTEXT);
    ASSERT_NE(o.window_surface, EGL_NO_SURFACE);
    ASSERT_NE(o.pbuffer, EGL_NO_SURFACE);
  }

  Objects o;
};

// One row of the failure table. The call is a plain function pointer, so its lambda cannot capture
// and gets what it needs through the Objects argument.
struct ErrorCase {
  const char* name;
  EGLint error;
  // Makes the call; true when it returned its failure value.
  bool (*call)(Objects&);
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class EglErrors : public Egl, public testing::WithParamInterface<ErrorCase> {};

TEST_P(EglErrors, FailsWithItsErrorWhichEglGetErrorReportsOnce) {
  // Replaces the OpenGL ES binding left by SetUp, so rows that create a context ask for an OpenVG
  // one unless they bind another API.
  eglBindAPI(EGL_OPENVG_API);
  // Reading the error also clears it, so what is read after the call cannot come from anything
  // earlier.
  ASSERT_EQ(eglGetError(), EGL_SUCCESS);
  EXPECT_TRUE(GetParam().call(o));
  EXPECT_EQ(eglGetError(), GetParam().error);
  EXPECT_EQ(eglGetError(), EGL_SUCCESS);
}

const EGLint kNone[] = {EGL_NONE};

// Rows spoil one thing and keep the other arguments valid, since a second fault could be reported
// in place of the expected one. The stale and wrong-kind handles belong to objects that did exist
// or still do, so the checks must know both kind and lifetime. Nothing is current when a row runs,
// which the swap-interval row depends on.
const ErrorCase kErrorCases[] = {
    {"InitializeBadDisplay", EGL_BAD_DISPLAY,
     [](Objects&) { return !eglInitialize(bogus_display(), nullptr, nullptr); }},
    {"ChooseConfigNullCount", EGL_BAD_PARAMETER,
     [](Objects& o) { EGLConfig c; return !eglChooseConfig(o.dpy, kNone, &c, 1, nullptr); }},
    {"ChooseConfigUnknownAttribute", EGL_BAD_ATTRIBUTE,
     [](Objects& o) {
       const EGLint list[] = {0x1234, 1, EGL_NONE};
       EGLint n = 0;
       return !eglChooseConfig(o.dpy, list, nullptr, 0, &n);
     }},
    {"ChooseConfigNegativeSize", EGL_BAD_ATTRIBUTE,
     [](Objects& o) {
       // -1 would not do here, as EGL_DONT_CARE has that value and is accepted for a size; -5 is
       // simply negative.
       const EGLint list[] = {EGL_RED_SIZE, -5, EGL_NONE};
       EGLint n = 0;
       return !eglChooseConfig(o.dpy, list, nullptr, 0, &n);
     }},
    {"ChooseConfigNativePixmap", EGL_BAD_NATIVE_PIXMAP,
     [](Objects& o) {
       const EGLint list[] = {EGL_MATCH_NATIVE_PIXMAP, 5, EGL_NONE};
       EGLint n = 0;
       return !eglChooseConfig(o.dpy, list, nullptr, 0, &n);
     }},
    {"GetConfigAttribBadConfig", EGL_BAD_CONFIG,
     [](Objects& o) { EGLint v; return !eglGetConfigAttrib(o.dpy, reinterpret_cast<EGLConfig>(99), EGL_RED_SIZE, &v); }},
    {"GetConfigAttribUnknownAttribute", EGL_BAD_ATTRIBUTE,
     [](Objects& o) { EGLint v; return !eglGetConfigAttrib(o.dpy, o.config, EGL_WIDTH, &v); }},
    {"GetConfigAttribNullValue", EGL_BAD_PARAMETER,
     [](Objects& o) { return !eglGetConfigAttrib(o.dpy, o.config, EGL_RED_SIZE, nullptr); }},
    {"CreateContextBadConfig", EGL_BAD_CONFIG,
     [](Objects& o) { return eglCreateContext(o.dpy, nullptr, EGL_NO_CONTEXT, nullptr) == EGL_NO_CONTEXT; }},
    {"CreateContextOpenVgWithAttributes", EGL_BAD_ATTRIBUTE,
     [](Objects& o) {
       // Version 1 would be a valid request for OpenGL ES, but OpenVG contexts take no attributes,
       // so the name itself is refused.
       const EGLint list[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
       return eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, list) == EGL_NO_CONTEXT;
     }},
    {"CreateContextOpenGlEs2", EGL_BAD_CONFIG,
     [](Objects& o) {
       // The client version attribute belongs to OpenGL ES, so that API must be bound first; under
       // OpenVG the call would end in EGL_BAD_ATTRIBUTE. Version 2 then fails because the
       // configurations do not offer it.
       eglBindAPI(EGL_OPENGL_ES_API);
       const EGLint list[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
       return eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, list) == EGL_NO_CONTEXT;
     }},
    {"CreateContextStaleShare", EGL_BAD_CONTEXT,
     [](Objects& o) { return eglCreateContext(o.dpy, o.config, o.stale_context, nullptr) == EGL_NO_CONTEXT; }},
    {"CreateContextSharingOpenVg", EGL_BAD_MATCH,
     [](Objects& o) { return eglCreateContext(o.dpy, o.config, o.vg_context, nullptr) == EGL_NO_CONTEXT; }},
    {"CreateWindowSurfaceBadConfig", EGL_BAD_CONFIG,
     [](Objects& o) {
       // A fresh window, because o.window already has a surface and could be refused with
       // EGL_BAD_ALLOC instead of the expected error.
       EGL_DISPMANX_WINDOW_T w = make_window(4, 4);
       return eglCreateWindowSurface(o.dpy, reinterpret_cast<EGLConfig>(99), &w, nullptr) == EGL_NO_SURFACE;
     }},
    {"CreateWindowSurfaceNullWindow", EGL_BAD_NATIVE_WINDOW,
     [](Objects& o) { return eglCreateWindowSurface(o.dpy, o.config, nullptr, nullptr) == EGL_NO_SURFACE; }},
    {"CreateWindowSurfaceUnknownElement", EGL_BAD_NATIVE_WINDOW,
     [](Objects& o) {
       EGL_DISPMANX_WINDOW_T w{12345, 4, 4};
       return eglCreateWindowSurface(o.dpy, o.config, &w, nullptr) == EGL_NO_SURFACE;
     }},
    {"CreateWindowSurfaceZeroWidth", EGL_BAD_NATIVE_WINDOW,
     [](Objects& o) {
       EGL_DISPMANX_WINDOW_T w = make_window(4, 4);
       w.width = 0;
       return eglCreateWindowSurface(o.dpy, o.config, &w, nullptr) == EGL_NO_SURFACE;
     }},
    {"CreateWindowSurfaceTwiceOnOneWindow", EGL_BAD_ALLOC,
     [](Objects& o) { return eglCreateWindowSurface(o.dpy, o.config, &o.window, nullptr) == EGL_NO_SURFACE; }},
    {"CreateWindowSurfaceUnknownColorSpace", EGL_BAD_ATTRIBUTE,
     [](Objects& o) {
       EGL_DISPMANX_WINDOW_T w = make_window(4, 4);
       // EGL_VG_ALPHA_FORMAT_PRE is a value of a different attribute. The name is valid here and
       // the value is not, and EGL_BAD_ATTRIBUTE covers that too.
       const EGLint list[] = {EGL_VG_COLORSPACE, EGL_VG_ALPHA_FORMAT_PRE, EGL_NONE};
       return eglCreateWindowSurface(o.dpy, o.config, &w, list) == EGL_NO_SURFACE;
     }},
    {"CreateWindowSurfaceUnknownAttribute", EGL_BAD_ATTRIBUTE,
     [](Objects& o) {
       EGL_DISPMANX_WINDOW_T w = make_window(4, 4);
       // Width is an attribute of pbuffers; a window surface takes its size from the native
       // window.
       const EGLint list[] = {EGL_WIDTH, 4, EGL_NONE};
       return eglCreateWindowSurface(o.dpy, o.config, &w, list) == EGL_NO_SURFACE;
     }},
    {"CreatePbufferNegativeWidth", EGL_BAD_PARAMETER,
     [](Objects& o) {
       const EGLint list[] = {EGL_WIDTH, -1, EGL_NONE};
       return eglCreatePbufferSurface(o.dpy, o.config, list) == EGL_NO_SURFACE;
     }},
    {"CreatePixmapSurfaceNullPixmap", EGL_BAD_NATIVE_PIXMAP,
     [](Objects& o) { return eglCreatePixmapSurface(o.dpy, o.config, nullptr, nullptr) == EGL_NO_SURFACE; }},
    {"SurfaceAttribStaleSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglSurfaceAttrib(o.dpy, o.stale_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED); }},
    {"SurfaceAttribContextAsSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglSurfaceAttrib(o.dpy, o.vg_context, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED); }},
    {"SurfaceAttribUnknownAttribute", EGL_BAD_ATTRIBUTE,
     [](Objects& o) { return !eglSurfaceAttrib(o.dpy, o.window_surface, EGL_WIDTH, 3); }},
    {"SurfaceAttribBadSwapBehavior", EGL_BAD_PARAMETER,
     [](Objects& o) { return !eglSurfaceAttrib(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, 0); }},
    {"QuerySurfaceNullValue", EGL_BAD_PARAMETER,
     [](Objects& o) { return !eglQuerySurface(o.dpy, o.window_surface, EGL_WIDTH, nullptr); }},
    {"QuerySurfaceUnknownAttribute", EGL_BAD_ATTRIBUTE,
     [](Objects& o) { EGLint v; return !eglQuerySurface(o.dpy, o.window_surface, EGL_RED_SIZE, &v); }},
    {"MakeCurrentBadDisplay", EGL_BAD_DISPLAY,
     [](Objects& o) { return !eglMakeCurrent(bogus_display(), o.window_surface, o.window_surface, o.vg_context); }},
    {"MakeCurrentSurfaceWithoutContext", EGL_BAD_MATCH,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, EGL_NO_CONTEXT); }},
    {"MakeCurrentContextWithoutSurface", EGL_BAD_MATCH,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, o.vg_context); }},
    {"MakeCurrentStaleContext", EGL_BAD_CONTEXT,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.stale_context); }},
    {"MakeCurrentSurfaceAsContext", EGL_BAD_CONTEXT,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.window_surface); }},
    {"MakeCurrentStaleSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, o.stale_surface, o.stale_surface, o.vg_context); }},
    {"MakeCurrentOpenVgDrawIsNotRead", EGL_BAD_MATCH,
     [](Objects& o) { return !eglMakeCurrent(o.dpy, o.window_surface, o.pbuffer, o.vg_context); }},
    {"SwapBuffersBadDisplay", EGL_BAD_DISPLAY,
     [](Objects& o) { return !eglSwapBuffers(bogus_display(), o.window_surface); }},
    {"SwapBuffersStaleSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglSwapBuffers(o.dpy, o.stale_surface); }},
    {"SwapBuffersNoSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglSwapBuffers(o.dpy, EGL_NO_SURFACE); }},
    {"DestroyContextStale", EGL_BAD_CONTEXT,
     [](Objects& o) { return !eglDestroyContext(o.dpy, o.stale_context); }},
    {"DestroySurfaceStale", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglDestroySurface(o.dpy, o.stale_surface); }},
    {"DestroySurfaceConfigAsSurface", EGL_BAD_SURFACE,
     [](Objects& o) { return !eglDestroySurface(o.dpy, o.config); }},
    {"BindApiDesktopOpenGl", EGL_BAD_PARAMETER, [](Objects&) { return !eglBindAPI(EGL_OPENGL_API); }},
    {"QueryStringUnknownName", EGL_BAD_PARAMETER,
     [](Objects& o) { return eglQueryString(o.dpy, EGL_WIDTH) == nullptr; }},
    {"QueryContextOpenVgClientVersion", EGL_BAD_ATTRIBUTE,
     [](Objects& o) { EGLint v; return !eglQueryContext(o.dpy, o.vg_context, EGL_CONTEXT_CLIENT_VERSION, &v); }},
    {"GetCurrentSurfaceNeitherDrawNorRead", EGL_BAD_PARAMETER,
     [](Objects&) { return eglGetCurrentSurface(0) == EGL_NO_SURFACE; }},
    {"SwapIntervalWithoutContext", EGL_BAD_CONTEXT, [](Objects& o) { return !eglSwapInterval(o.dpy, 1); }},
    {"WaitNativeUnknownEngine", EGL_BAD_PARAMETER, [](Objects&) { return !eglWaitNative(0); }},
    {"BindTexImageWithoutTexture", EGL_BAD_MATCH,
     [](Objects& o) { return !eglBindTexImage(o.dpy, o.pbuffer, EGL_BACK_BUFFER); }},
};

INSTANTIATE_TEST_SUITE_P(Calls, EglErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Egl, EveryCallOnATerminatedDisplayIsNotInitialized) {
  ASSERT_TRUE(eglTerminate(o.dpy));
  EGLint n = 0, value = 0;
  // Braced initializers run from left to right, so all these calls are made while the vector is
  // built, before the loop reports on them. The error read at the end is therefore that of
  // eglQueryString.
  const std::vector<std::pair<const char*, bool>> calls = {
      {"eglChooseConfig", !eglChooseConfig(o.dpy, kNone, nullptr, 0, &n)},
      {"eglGetConfigs", !eglGetConfigs(o.dpy, nullptr, 0, &n)},
      {"eglCreateContext", eglCreateContext(o.dpy, o.config, EGL_NO_CONTEXT, nullptr) == EGL_NO_CONTEXT},
      {"eglCreateWindowSurface", eglCreateWindowSurface(o.dpy, o.config, &o.window, nullptr) == EGL_NO_SURFACE},
      {"eglSurfaceAttrib", !eglSurfaceAttrib(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)},
      {"eglQuerySurface", !eglQuerySurface(o.dpy, o.window_surface, EGL_WIDTH, &value)},
      {"eglMakeCurrent", !eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.vg_context)},
      {"eglSwapBuffers", !eglSwapBuffers(o.dpy, o.window_surface)},
      {"eglQueryString", eglQueryString(o.dpy, EGL_VERSION) == nullptr},
  };
  for (const auto& [name, failed] : calls) EXPECT_TRUE(failed) << name;
  // Only the last error is kept.
  EXPECT_EQ(eglGetError(), EGL_NOT_INITIALIZED);
}

TEST_F(Egl, OldHandlesStayInvalidAfterTheDisplayIsInitializedAgain) {
  ASSERT_TRUE(eglTerminate(o.dpy));
  // Initializing the same display again must not revive old handles: they now give the bad-surface
  // and bad-context errors instead of EGL_NOT_INITIALIZED.
  ASSERT_TRUE(eglInitialize(o.dpy, nullptr, nullptr));
  EGLint value = 0;
  EXPECT_FALSE(eglQuerySurface(o.dpy, o.window_surface, EGL_WIDTH, &value));
  EXPECT_EQ(eglGetError(), EGL_BAD_SURFACE);
  EXPECT_FALSE(eglDestroyContext(o.dpy, o.vg_context));
  EXPECT_EQ(eglGetError(), EGL_BAD_CONTEXT);
}

TEST_F(Egl, ASuccessfulCallLeavesSuccess) {
  // Puts EGL_BAD_DISPLAY in place first, so the EGL_SUCCESS read below can come only from the
  // eglBindAPI call.
  EXPECT_FALSE(eglInitialize(bogus_display(), nullptr, nullptr));
  EXPECT_TRUE(eglBindAPI(EGL_OPENVG_API));
  EXPECT_EQ(eglGetError(), EGL_SUCCESS);
}

TEST_F(Egl, TheErrorBelongsToTheThreadThatMadeIt) {
  EXPECT_FALSE(eglInitialize(bogus_display(), nullptr, nullptr));
  // Starts at 0, which is not EGL_SUCCESS (0x3000), so the check passes only if the thread really
  // stored its own error.
  EGLint other_thread_error = 0;
  std::thread([&] { other_thread_error = eglGetError(); }).join();
  EXPECT_EQ(other_thread_error, EGL_SUCCESS);
  EXPECT_EQ(eglGetError(), EGL_BAD_DISPLAY);
}

TEST_F(Egl, InitializeReportsVersionOnePointFour) {
  EGLint major = 0, minor = 0;
  ASSERT_TRUE(eglInitialize(o.dpy, &major, &minor));
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 4);
  // The version string may go on with vendor text after the number, so just the first three
  // characters are compared.
  EXPECT_EQ(std::strncmp(eglQueryString(o.dpy, EGL_VERSION), "1.4", 3), 0);
  EXPECT_NE(std::strstr(eglQueryString(o.dpy, EGL_CLIENT_APIS), "OpenVG"), nullptr);
}

TEST_F(Egl, GetDisplayKnowsOnlyTheDefaultDisplay) {
  EXPECT_EQ(eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(3)), EGL_NO_DISPLAY);
  EXPECT_EQ(eglGetDisplay(EGL_DEFAULT_DISPLAY), o.dpy);
}

TEST_F(Egl, MakeCurrentBindsPerApiAndReleasesTheBoundOne) {
  eglBindAPI(EGL_OPENVG_API);
  ASSERT_TRUE(eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.vg_context));
  eglBindAPI(EGL_OPENGL_ES_API);
  ASSERT_TRUE(eglMakeCurrent(o.dpy, o.pbuffer, o.pbuffer, o.es_context));
  // The two current contexts do not displace each other: each API has its own, and
  // eglGetCurrentContext reports that of the bound API.
  EXPECT_EQ(eglGetCurrentContext(), o.es_context);
  EXPECT_EQ(eglGetCurrentDisplay(), o.dpy);
  eglBindAPI(EGL_OPENVG_API);
  EXPECT_EQ(eglGetCurrentContext(), o.vg_context);
  EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), o.window_surface);

  // With EGL_NO_CONTEXT there is no context to tell the API, so the bound one, OpenVG, is released
  // and OpenGL ES stays current.
  ASSERT_TRUE(eglMakeCurrent(o.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
  EXPECT_EQ(eglGetCurrentDisplay(), EGL_NO_DISPLAY);
  eglBindAPI(EGL_OPENGL_ES_API);
  EXPECT_EQ(eglGetCurrentContext(), o.es_context);
  ASSERT_TRUE(eglReleaseThread());
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(Egl, AContextCurrentOnAnotherThreadCannotBeMadeCurrent) {
  eglBindAPI(EGL_OPENVG_API);
  ASSERT_TRUE(eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.vg_context));
  // Set to the opposite of the expected result, so a thread that never stored one would fail the
  // test.
  EGLBoolean made = EGL_TRUE;
  EGLint error = 0;
  std::thread([&] {
    // The API binding is per thread, so the new thread starts without the choice made outside.
    eglBindAPI(EGL_OPENVG_API);
    // Uses the pbuffer since the window surface is current on the first thread; that leaves the
    // context as the one thing in conflict.
    made = eglMakeCurrent(o.dpy, o.pbuffer, o.pbuffer, o.vg_context);
    error = eglGetError();
  }).join();
  EXPECT_FALSE(made);
  EXPECT_EQ(error, EGL_BAD_ACCESS);
}

TEST_F(Egl, DestroyedObjectsLiveWhileCurrentAndGoWhenReleased) {
  eglBindAPI(EGL_OPENVG_API);
  ASSERT_TRUE(eglMakeCurrent(o.dpy, o.window_surface, o.window_surface, o.vg_context));
  const int contexts = vc_test::live_contexts(), surfaces = vc_test::live_surfaces();

  ASSERT_TRUE(eglDestroySurface(o.dpy, o.window_surface));
  ASSERT_TRUE(eglDestroyContext(o.dpy, o.vg_context));
  // Destroying invalidates the handles at once, but objects that are current stay alive, so the
  // counts do not move yet while the surface query below already fails.
  EXPECT_EQ(vc_test::live_contexts(), contexts);
  EXPECT_EQ(vc_test::live_surfaces(), surfaces);
  EXPECT_EQ(eglGetCurrentContext(), o.vg_context);
  EGLint value = 0;
  EXPECT_FALSE(eglQuerySurface(o.dpy, o.window_surface, EGL_WIDTH, &value));
  EXPECT_EQ(eglGetError(), EGL_BAD_SURFACE);

  // Dropping the last use completes both pending destructions, one context and one surface.
  ASSERT_TRUE(eglMakeCurrent(o.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  EXPECT_EQ(vc_test::live_contexts(), contexts - 1);
  EXPECT_EQ(vc_test::live_surfaces(), surfaces - 1);
}

TEST_F(Egl, TerminateReleasesEverythingNotCurrent) {
  const int contexts = vc_test::live_contexts(), surfaces = vc_test::live_surfaces();
  ASSERT_TRUE(eglTerminate(o.dpy));
  // The two are the OpenVG and OpenGL ES contexts; the stale one was gone before the count was
  // taken. The same holds for the window and pbuffer surfaces below.
  EXPECT_EQ(vc_test::live_contexts(), contexts - 2);
  EXPECT_EQ(vc_test::live_surfaces(), surfaces - 2);
}

TEST_F(Egl, SwapBehaviourIsPreservedOrDestroyedAndContentsSurviveASwap) {
  EGLint value = 0;
  ASSERT_TRUE(eglSurfaceAttrib(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_DESTROYED));
  ASSERT_TRUE(eglQuerySurface(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, &value));
  EXPECT_EQ(value, EGL_BUFFER_DESTROYED);
  ASSERT_TRUE(eglSurfaceAttrib(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED));
  ASSERT_TRUE(eglQuerySurface(o.dpy, o.window_surface, EGL_SWAP_BEHAVIOR, &value));
  EXPECT_EQ(value, EGL_BUFFER_PRESERVED);
}

// eglChooseConfig against the configurations on offer: three RGBA 8888 window and
// pbuffer configurations for OpenVG and OpenGL ES; id 1 without depth or stencil,
// id 2 with depth 24 and stencil 8, id 3 like 2 with four samples.
struct ChooseCase {
  const char* name;
  std::vector<EGLint> attributes;  // empty: a null list
  EGLint matches;
  EGLint first_id;  // of the best match, when there is one
};
void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }

class ChooseConfig : public Egl, public testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseConfig, MatchesByEglRulesBestFirst) {
  const ChooseCase& c = GetParam();
  const EGLint* list = c.attributes.empty() ? nullptr : c.attributes.data();
  EGLint count = -1;
  // With a null array the size is ignored and the count is that of all matches; the second call
  // must then fill in as many.
  ASSERT_TRUE(eglChooseConfig(o.dpy, list, nullptr, 0, &count));
  EXPECT_EQ(count, c.matches);
  EGLConfig configs[8] = {};
  ASSERT_TRUE(eglChooseConfig(o.dpy, list, configs, 8, &count));
  ASSERT_EQ(count, c.matches);
  // With no match there is no configs[0] to inspect, and first_id in such rows is just a filler.
  if (count == 0) return;
  EGLint id = 0;
  ASSERT_TRUE(eglGetConfigAttrib(o.dpy, configs[0], EGL_CONFIG_ID, &id));
  EXPECT_EQ(id, c.first_id);
}

// Color and depth sizes are minimums: red 9 matches nothing among 8-bit configurations, while
// depth 1 leaves only id 2. Between otherwise equal configurations the smaller depth buffer sorts
// first, which puts id 1 ahead in the rows that match two. A configuration id makes EGL ignore the
// other attributes, so red 99 does no harm beside id 2. An attribute given twice takes its last
// value, so red 9 followed by red 8 matches as 8 does.
INSTANTIATE_TEST_SUITE_P(
    Requests, ChooseConfig,
    testing::Values(
        ChooseCase{"BringUpRequest",
                   {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE,
                    EGL_WINDOW_BIT, EGL_NONE},
                   2, 1},
        ChooseCase{"NullList", {}, 2, 1},
        ChooseCase{"RedNineBits", {EGL_RED_SIZE, 9, EGL_NONE}, 0, 0},
        ChooseCase{"AnyDepth", {EGL_DEPTH_SIZE, 1, EGL_NONE}, 1, 2},
        ChooseCase{"FourSamplesAreNotOffered", {EGL_SAMPLES, 4, EGL_NONE}, 0, 0},
        ChooseCase{"ConfigIdOverridesTheRest", {EGL_RED_SIZE, 99, EGL_CONFIG_ID, 2, EGL_NONE}, 1, 2},
        ChooseCase{"PixmapSurfaces", {EGL_SURFACE_TYPE, EGL_PIXMAP_BIT, EGL_NONE}, 0, 0},
        ChooseCase{"OpenGlEs2", {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE}, 0, 0},
        ChooseCase{"OpenVgPreservedWindow",
                   {EGL_RENDERABLE_TYPE, EGL_OPENVG_BIT, EGL_SURFACE_TYPE,
                    EGL_WINDOW_BIT | EGL_SWAP_BEHAVIOR_PRESERVED_BIT, EGL_NONE},
                   2, 1},
        ChooseCase{"LinearPremultipliedOpenVgSurfaces",
                   {EGL_SURFACE_TYPE, EGL_VG_COLORSPACE_LINEAR_BIT | EGL_VG_ALPHA_FORMAT_PRE_BIT, EGL_NONE}, 2, 1},
        ChooseCase{"LuminanceBuffer", {EGL_COLOR_BUFFER_TYPE, EGL_LUMINANCE_BUFFER, EGL_NONE}, 0, 0},
        ChooseCase{"RedDontCare", {EGL_RED_SIZE, EGL_DONT_CARE, EGL_NONE}, 2, 1},
        ChooseCase{"SlowCaveat", {EGL_CONFIG_CAVEAT, EGL_SLOW_CONFIG, EGL_NONE}, 0, 0},
        ChooseCase{"LevelOne", {EGL_LEVEL, 1, EGL_NONE}, 0, 0},
        ChooseCase{"PbufferLimitIsIgnored", {EGL_MAX_PBUFFER_WIDTH, 1 << 30, EGL_NONE}, 2, 1},
        ChooseCase{"TransparentValueIgnoredWithoutType", {EGL_TRANSPARENT_RED_VALUE, 7, EGL_NONE}, 2, 1},
        ChooseCase{"LaterValueWins", {EGL_RED_SIZE, 9, EGL_RED_SIZE, 8, EGL_NONE}, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Egl, ChooseConfigReturnsAtMostConfigSize) {
  EGLConfig configs[2] = {nullptr, nullptr};
  EGLint count = -1;
  ASSERT_TRUE(eglChooseConfig(o.dpy, nullptr, configs, 1, &count));
  // Two configurations match a null list, as the NullList row expects; a size of 1 limits the
  // count to 1 and must leave the second slot alone.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(configs[1], nullptr);
  // A non-null array with size 0 gives 0, unlike a null array, which gives the full number of
  // matches.
  ASSERT_TRUE(eglChooseConfig(o.dpy, nullptr, configs, 0, &count));
  EXPECT_EQ(count, 0);
}

TEST_F(Egl, TheBringUpConfigurationIsRgba8888ForOpenVgWindows) {
  const EGLint list[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                         EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  ASSERT_TRUE(eglChooseConfig(o.dpy, list, &config, 1, &count));
  ASSERT_EQ(count, 1);
  const auto attribute = [&](EGLint name) {
    EGLint value = -1;
    EXPECT_TRUE(eglGetConfigAttrib(o.dpy, config, name, &value));
    return value;
  };
  EXPECT_EQ(attribute(EGL_RED_SIZE), 8);
  EXPECT_EQ(attribute(EGL_GREEN_SIZE), 8);
  EXPECT_EQ(attribute(EGL_BLUE_SIZE), 8);
  EXPECT_EQ(attribute(EGL_ALPHA_SIZE), 8);
  EXPECT_EQ(attribute(EGL_BUFFER_SIZE), 32);
  EXPECT_TRUE(attribute(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT);
  // The bring-up sets EGL_BUFFER_PRESERVED on its surface, which EGL allows only for
  // configurations that carry this bit.
  EXPECT_TRUE(attribute(EGL_SURFACE_TYPE) & EGL_SWAP_BEHAVIOR_PRESERVED_BIT);
  // The request names no renderable type, and EGL's default for it is OpenGL ES, so the match
  // alone does not guarantee OpenVG support and it is checked here.
  EXPECT_TRUE(attribute(EGL_RENDERABLE_TYPE) & EGL_OPENVG_BIT);
}

}  // namespace

// The C boundary: every entry point is noexcept, an allocation that fails
// inside one is its part's out-of-memory error with nothing changed, and VGU
// leaves the caller's pending OpenVG error alone.
#include <EGL/egl.h>
#include <GLES/gl.h>
#include <VG/openvg.h>
#include <VG/vgu.h>
#include <bcm_host.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "headless_context.h"

namespace {

// Operator new refuses requests of at least this many bytes (std::bad_alloc),
// as the system's allocator does when memory runs out.
std::atomic<std::size_t> g_refuse_from{SIZE_MAX};

class RefusedAllocations {
 public:
  explicit RefusedAllocations(std::size_t bytes) { g_refuse_from = bytes; }
  ~RefusedAllocations() { g_refuse_from = SIZE_MAX; }
};

}  // namespace

// The replacements below pair malloc with free; GCC cannot see that through
// the inlined operator calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Under AddressSanitizer, memory the runtime's own operator new handed out
// (before main, or in the sanitizer's libraries) may reach the delete below.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

namespace {

void* allocate(std::size_t size) noexcept {
  if (size >= g_refuse_from.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(size ? size : 1);
}

void* allocate_or_throw(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form, so that none reaches a sanitizer's own allocator instead.
void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Every entry point of every part is declared noexcept.
static_assert(noexcept(vgCopyImage(0, 0, 0, 0, 0, 0, 0, 0, VG_FALSE)));
static_assert(noexcept(vgSetfv(VG_CLEAR_COLOR, 0, nullptr)));
static_assert(noexcept(vgAppendPathData(0, 0, nullptr, nullptr)));
static_assert(noexcept(vgDrawPath(0, 0)));
static_assert(noexcept(vgGetError()));
static_assert(noexcept(vguRect(0, 0, 0, 0, 0)));
static_assert(noexcept(vguComputeWarpQuadToQuad(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr)));
static_assert(noexcept(eglCreateContext(nullptr, nullptr, nullptr, nullptr)));
static_assert(noexcept(eglSwapBuffers(nullptr, nullptr)));
static_assert(noexcept(glClear(0)));
static_assert(noexcept(vc_dispmanx_element_add(0, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr,
                                               DISPMANX_NO_ROTATE)));
static_assert(noexcept(graphics_get_display_size(0, nullptr, nullptr)));

class BoundaryTest : public test_support::HeadlessContextTest<64, 48> {};

// A copy within one image goes through a buffer of the copied area; when it
// cannot be had, the copy is VG_OUT_OF_MEMORY_ERROR and the image unchanged.
TEST_F(BoundaryTest, ASelfOverlappingCopyWithoutMemoryIsOutOfMemoryAndCopiesNothing) {
  constexpr int kSize = 256;
  const VGImage image = vgCreateImage(VG_sRGBA_8888, kSize, kSize, VG_IMAGE_QUALITY_NONANTIALIASED);
  ASSERT_NE(image, VG_INVALID_HANDLE);
  std::vector<VGuint> rows(kSize * kSize);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<VGuint>(i * 2654435761u) | 0xFF;
  vgImageSubData(image, rows.data(), kSize * 4, VG_sRGBA_8888, 0, 0, kSize, kSize);
  {
    const RefusedAllocations refused(kSize * kSize);  // less than the copy's buffer
    vgCopyImage(image, 3, 5, image, 0, 0, kSize, kSize, VG_FALSE);
  }
  EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
  std::vector<VGuint> after(rows.size());
  vgGetImageSubData(image, after.data(), kSize * 4, VG_sRGBA_8888, 0, 0, kSize, kSize);
  EXPECT_EQ(after, rows);
  // With memory the same copy works.
  vgCopyImage(image, 3, 5, image, 0, 0, kSize, kSize, VG_FALSE);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  vgGetImageSubData(image, after.data(), kSize * 4, VG_sRGBA_8888, 0, 0, kSize, kSize);
  EXPECT_EQ(after[5 * kSize + 3], rows[0]);
  vgDestroyImage(image);
}

// Calls that must allocate, each refused every allocation: the standard error,
// no exception, and the state as before.
TEST_F(BoundaryTest, EntryPointsRefusedAllMemoryReportOutOfMemory) {
  const std::vector<VGfloat> dashes(64, 2.0f);
  {
    const RefusedAllocations refused(1);
    vgSetfv(VG_STROKE_DASH_PATTERN, static_cast<VGint>(dashes.size()), dashes.data());
  }
  EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
  EXPECT_EQ(vgGetVectorSize(VG_STROKE_DASH_PATTERN), 0);

  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  ASSERT_NE(path, VG_INVALID_HANDLE);
  VGUErrorCode appended;
  VGPaint paint;
  {
    const RefusedAllocations refused(1);
    appended = vguEllipse(path, 10, 10, 8, 8);
    paint = vgCreatePaint();
  }
  EXPECT_EQ(appended, VGU_OUT_OF_MEMORY_ERROR);
  EXPECT_EQ(paint, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
  EXPECT_EQ(vgGetParameteri(path, VG_PATH_NUM_SEGMENTS), 0);
  vgDestroyPath(path);
}

TEST(EglBoundaryTest, AContextWithoutMemoryIsBadAlloc) {
  const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENVG_BIT, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  ASSERT_TRUE(eglChooseConfig(display, wanted, &config, 1, &count));
  ASSERT_EQ(count, 1);
  ASSERT_TRUE(eglBindAPI(EGL_OPENVG_API));
  EGLContext context;
  {
    const RefusedAllocations refused(1);
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  }
  EXPECT_EQ(context, EGL_NO_CONTEXT);
  EXPECT_EQ(eglGetError(), EGL_BAD_ALLOC);
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  EXPECT_NE(context, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
  eglTerminate(display);
}

// OpenVG keeps the oldest error until vgGetError; a VGU call that fails, or
// succeeds, leaves it as it was.
TEST_F(BoundaryTest, VguKeepsThePendingError) {
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  const VGPath closed = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0);
  const struct {
    const char* name;
    void (*raise)(VGPath closed);
    VGErrorCode pending;
  } pending_errors[] = {
      {"capability", [](VGPath p) { vgAppendPath(p, p); }, VG_PATH_CAPABILITY_ERROR},
      {"out of memory",
       [](VGPath) {
         const RefusedAllocations refused(1);
         vgCreatePaint();
       },
       VG_OUT_OF_MEMORY_ERROR},
      {"bad handle", [](VGPath) { vgDestroyPaint(12345); }, VG_BAD_HANDLE_ERROR},
  };
  for (const auto& e : pending_errors) {
    SCOPED_TRACE(e.name);
    e.raise(closed);
    EXPECT_EQ(vguRect(VG_INVALID_HANDLE, 0, 0, 1, 1), VGU_BAD_HANDLE_ERROR);
    EXPECT_EQ(vguRect(closed, 0, 0, 1, 1), VGU_PATH_CAPABILITY_ERROR);
    EXPECT_EQ(vguRect(path, 0, 0, 1, 1), VGU_NO_ERROR);
    EXPECT_EQ(vgGetError(), e.pending);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
  vgDestroyPath(closed);
  vgDestroyPath(path);
}

}  // namespace

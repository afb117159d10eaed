// Hostile counts, sizes, offsets and strides at every OpenVG, VGU and EGL call
// that takes one: each call works on the valid part or gives the standard
// error, with no integer overflow, no access outside the caller's arrays and
// no storage beyond what the valid part needs. Where an allocation would be
// the fault, the call runs in a child whose address space is limited.
#include <EGL/egl.h>
#include <bcm_host.h>
#include <VG/openvg.h>
#include <VG/vgu.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "address_space.h"
#include "child_process.h"
#include "headless_context.h"
#include "vc_test/call_log.h"
#include "vc_test/display.h"
#include "vc_test/vg.h"

namespace {

constexpr std::uint8_t kGuard = 0xA5;

using CountAudit = test_support::HeadlessContextTest<8, 8>;

std::string rect_name(long long x, long long y, long long w, long long h) {
  // Built with append: GCC 12 misreads "literal" + std::string as an overlapping copy (-Wrestrict).
  std::string name = "(";
  name.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(") ");
  name.append(std::to_string(w)).append(" x ").append(std::to_string(h));
  return name;
}

// The address space may grow by 256 MiB from here: far less than any of the
// allocations a trusted count would make.
[[maybe_unused]] void limit_address_space() { test_support::limit_address_space_growth(rlim_t{256} << 20); }

// Runs `check` in a child under the address-space limit; the child ends with
// status 0 when `check` holds, 1 when it fails, and with a signal (std::bad_alloc
// uncaught, say) when the call could not cope with the limit. AddressSanitizer
// reserves terabytes of address space, so its builds skip these.
#ifdef UNDER_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#define EXPECT_HOLDS_WITHIN_LIMITED_MEMORY(check) (void)0
#else
constexpr bool kAddressSanitizer = false;
#define EXPECT_HOLDS_WITHIN_LIMITED_MEMORY(check) \
  EXPECT_EXIT({ limit_address_space(); std::_Exit((check) ? 0 : 1); }, ::testing::ExitedWithCode(0), "")
#endif

// --- rectangles of pixel transfers ------------------------------------------

struct Rect {
  VGint x, y, width, height;
  VGErrorCode error;  // VG_NO_ERROR: the call is legal and, here, changes nothing
};

// Rectangles that lie wholly outside any 8 x 8 area once their sums are taken
// in full (x + width past INT_MAX, or ending below zero), and illegal sizes.
const Rect kHostileRects[] = {
    {INT_MAX, 0, INT_MAX, 1, VG_NO_ERROR},          // x + width past INT_MAX
    {0, INT_MAX, 1, INT_MAX, VG_NO_ERROR},
    {INT_MAX - 1, INT_MAX - 1, 2, 2, VG_NO_ERROR},  // ends at INT_MAX + 1
    {INT_MIN, 0, INT_MAX, 1, VG_NO_ERROR},          // ends at -1
    {0, INT_MIN, 1, INT_MAX, VG_NO_ERROR},
    {INT_MIN, INT_MIN, INT_MAX, INT_MAX, VG_NO_ERROR},
    {-INT_MAX, 0, INT_MAX, 1, VG_NO_ERROR},          // ends at 0
    {0, 0, 0, 1, VG_ILLEGAL_ARGUMENT_ERROR},
    {0, 0, 1, -1, VG_ILLEGAL_ARGUMENT_ERROR},
    {0, 0, INT_MIN, INT_MIN, VG_ILLEGAL_ARGUMENT_ERROR},
    {INT_MAX, INT_MAX, -1, -1, VG_ILLEGAL_ARGUMENT_ERROR},
};

class Transfers : public CountAudit {
 protected:
  void SetUp() override {
    CountAudit::SetUp();
    image_ = vgCreateImage(VG_sRGBA_8888, 8, 8, VG_IMAGE_QUALITY_NONANTIALIASED);
    other_ = vgCreateImage(VG_sRGBA_8888, 8, 8, VG_IMAGE_QUALITY_NONANTIALIASED);
    ASSERT_NE(image_, VG_INVALID_HANDLE);
    ASSERT_NE(other_, VG_INVALID_HANDLE);
    // Distinct bytes everywhere, so that any write shows.
    std::vector<VGuint> pattern(64);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = 0x01020304u * static_cast<VGuint>(i + 1) | 0xFFu;
    vgImageSubData(image_, pattern.data(), 32, VG_sRGBA_8888, 0, 0, 8, 8);
    vgImageSubData(other_, pattern.data(), 32, VG_sRGBA_8888, 0, 0, 8, 8);
    fill_surface({10, 20, 30, 255});
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    vgDestroyImage(image_);
    vgDestroyImage(other_);
    CountAudit::TearDown();
  }

  std::vector<VGuint> image_pixels(VGImage image) {
    std::vector<VGuint> out(64);
    vgGetImageSubData(image, out.data(), 32, VG_sRGBA_8888, 0, 0, 8, 8);
    return out;
  }

  VGImage image_ = VG_INVALID_HANDLE;
  VGImage other_ = VG_INVALID_HANDLE;
};

TEST_F(Transfers, HostileRectanglesChangeNothingOrAreIllegal) {
  // A user buffer with guard bytes on both sides: the rectangles that are
  // legal lie outside the image or surface, so no byte of it is written.
  std::vector<VGuint> buffer(3 * 64);
  for (const Rect& r : kHostileRects) {
    SCOPED_TRACE(rect_name(r.x, r.y, r.width, r.height));
    std::memset(buffer.data(), kGuard, buffer.size() * 4);
    VGuint* data = buffer.data() + 64;
    const std::vector<VGuint> image_before = image_pixels(image_), other_before = image_pixels(other_);
    const std::vector<std::uint8_t> surface_before = pixels();

    const struct Call {
      const char* name;
      void (*run)(VGImage image, VGImage other, VGuint* data, const Rect& r);
    } calls[] = {
        {"vgImageSubData", [](VGImage i, VGImage, VGuint* d, const Rect& r) {
           vgImageSubData(i, d, 32, VG_sRGBA_8888, r.x, r.y, r.width, r.height);
         }},
        {"vgGetImageSubData", [](VGImage i, VGImage, VGuint* d, const Rect& r) {
           vgGetImageSubData(i, d, 32, VG_sRGBA_8888, r.x, r.y, r.width, r.height);
         }},
        {"vgGetImageSubData to A_1", [](VGImage i, VGImage, VGuint* d, const Rect& r) {
           vgGetImageSubData(i, d, 1, VG_A_1, r.x, r.y, r.width, r.height);
         }},
        {"vgReadPixels", [](VGImage, VGImage, VGuint* d, const Rect& r) {
           vgReadPixels(d, 32, VG_sRGBA_8888, r.x, r.y, r.width, r.height);
         }},
        {"vgReadPixels to A_4", [](VGImage, VGImage, VGuint* d, const Rect& r) {
           vgReadPixels(d, 4, VG_A_4, r.x, r.y, r.width, r.height);
         }},
        {"vgWritePixels", [](VGImage, VGImage, VGuint* d, const Rect& r) {
           vgWritePixels(d, 32, VG_sRGBA_8888, r.x, r.y, r.width, r.height);
         }},
        {"vgClearImage", [](VGImage i, VGImage, VGuint*, const Rect& r) { vgClearImage(i, r.x, r.y, r.width, r.height); }},
        // The copies take the rectangle as the destination, then as the source.
        {"vgCopyImage to", [](VGImage i, VGImage o, VGuint*, const Rect& r) {
           vgCopyImage(i, r.x, r.y, o, 0, 0, r.width, r.height, VG_FALSE);
         }},
        {"vgCopyImage from", [](VGImage i, VGImage o, VGuint*, const Rect& r) {
           vgCopyImage(i, 0, 0, o, r.x, r.y, r.width, r.height, VG_FALSE);
         }},
        {"vgCopyImage within", [](VGImage i, VGImage, VGuint*, const Rect& r) {
           vgCopyImage(i, 0, 0, i, r.x, r.y, r.width, r.height, VG_FALSE);
         }},
        {"vgSetPixels to", [](VGImage i, VGImage, VGuint*, const Rect& r) {
           vgSetPixels(r.x, r.y, i, 0, 0, r.width, r.height);
         }},
        {"vgSetPixels from", [](VGImage i, VGImage, VGuint*, const Rect& r) {
           vgSetPixels(0, 0, i, r.x, r.y, r.width, r.height);
         }},
        {"vgGetPixels to", [](VGImage i, VGImage, VGuint*, const Rect& r) {
           vgGetPixels(i, r.x, r.y, 0, 0, r.width, r.height);
         }},
        {"vgGetPixels from", [](VGImage i, VGImage, VGuint*, const Rect& r) {
           vgGetPixels(i, 0, 0, r.x, r.y, r.width, r.height);
         }},
        {"vgCopyPixels to", [](VGImage, VGImage, VGuint*, const Rect& r) { vgCopyPixels(r.x, r.y, 0, 0, r.width, r.height); }},
        {"vgCopyPixels from", [](VGImage, VGImage, VGuint*, const Rect& r) { vgCopyPixels(0, 0, r.x, r.y, r.width, r.height); }},
    };
    for (const Call& call : calls) {
      SCOPED_TRACE(call.name);
      call.run(image_, other_, data, r);
      EXPECT_EQ(vgGetError(), r.error);
    }
    for (std::size_t i = 0; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], 0xA5A5A5A5u) << "user memory written at word " << i;
    EXPECT_EQ(image_pixels(image_), image_before);
    EXPECT_EQ(image_pixels(other_), other_before);
    EXPECT_EQ(pixels(), surface_before);
  }
}

TEST_F(Transfers, AClippedRectangleMovesOnlyItsValidPart) {
  // From (-INT_MAX + 3, 5) a rectangle of INT_MAX x INT_MAX ends at x = 3:
  // columns 0..2 of rows 5..7 change.
  const VGfloat red[4] = {1, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, red);
  vgClearImage(image_, -INT_MAX + 3, 5, INT_MAX, INT_MAX);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  const std::vector<VGuint> after = image_pixels(image_);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(after[static_cast<std::size_t>(y) * 8 + x] == 0xFF0000FFu, x < 3 && y >= 5) << x << ", " << y;
  // A surface row read from column 5 with a width of INT_MAX (5 + INT_MAX
  // past what an int holds): columns 5..7 are written to data columns 0..2.
  std::array<VGuint, 10> row;
  row.fill(0xA5A5A5A5u);
  vgReadPixels(row.data() + 1, 0, VG_sRGBA_8888, 5, 0, INT_MAX, 1);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  EXPECT_EQ(row[0], 0xA5A5A5A5u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(row[i], 0x0A141EFFu) << i;
  EXPECT_EQ(row[4], 0xA5A5A5A5u);
}

TEST_F(Transfers, StridesAreOnlyEverMultipliedByRowsThatExist) {
  // One row: the stride is never used, whatever it is.
  for (const VGint stride : {INT_MIN, INT_MAX, -1, 0, 1}) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    std::array<VGuint, 10> row;
    row.fill(0xA5A5A5A5u);
    vgReadPixels(row.data() + 1, stride, VG_sRGBA_8888, 0, 0, 8, 1);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    EXPECT_EQ(row[0], 0xA5A5A5A5u);
    EXPECT_EQ(row[9], 0xA5A5A5A5u);
    EXPECT_EQ(row[1], 0x0A141EFFu) << std::hex << row[1];  // the surface's (10, 20, 30, 255) as RGBA 8888
    vgImageSubData(image_, row.data() + 1, stride, VG_sRGBA_8888, 0, 7, 8, 1);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    EXPECT_EQ(image_pixels(image_)[56], 0x0A141EFFu);
  }
  // A stride of zero, smaller than a row, reads the same row for every row.
  std::array<VGuint, 8> one_row;
  for (std::size_t i = 0; i < one_row.size(); ++i) one_row[i] = 0x000000FFu | static_cast<VGuint>(i) << 24;
  vgImageSubData(image_, one_row.data(), 0, VG_sRGBA_8888, 0, 0, 8, 8);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  const std::vector<VGuint> after = image_pixels(image_);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(after[static_cast<std::size_t>(y) * 8 + x], one_row[x]) << x << ", " << y;
  // A negative stride walks down from the last row given.
  std::array<VGuint, 16> two_rows{};
  vgGetImageSubData(image_, two_rows.data() + 8, -32, VG_sRGBA_8888, 0, 0, 8, 2);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  EXPECT_EQ(two_rows[8], one_row[0]);
  EXPECT_EQ(two_rows[7], one_row[7]);
}

TEST_F(Transfers, MaskCallsClipHostileRectangles) {
  const VGMaskLayer layer = vgCreateMaskLayer(8, 8);
  ASSERT_NE(layer, VG_INVALID_HANDLE);
  for (const Rect& r : kHostileRects) {
    SCOPED_TRACE(rect_name(r.x, r.y, r.width, r.height));
    vgMask(layer, VG_SET_MASK, r.x, r.y, r.width, r.height);
    EXPECT_EQ(vgGetError(), r.error) << "vgMask";
    vgMask(image_, VG_SET_MASK, r.x, r.y, r.width, r.height);
    EXPECT_EQ(vgGetError(), r.error) << "vgMask from an image";
    vgCopyMask(layer, r.x, r.y, 0, 0, r.width, r.height);
    EXPECT_EQ(vgGetError(), r.error) << "vgCopyMask to";
    vgCopyMask(layer, 0, 0, r.x, r.y, r.width, r.height);
    EXPECT_EQ(vgGetError(), r.error) << "vgCopyMask from";
    // A fill must lie inside the layer: every one of these is illegal.
    vgFillMaskLayer(layer, r.x, r.y, r.width, r.height, 0.5f);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgFillMaskLayer";
  }
  vgDestroyMaskLayer(layer);
}

TEST_F(Transfers, ChildImagesMustLieInsideTheirParent) {
  const Rect rects[] = {
      {INT_MAX, 0, 1, 1, VG_ILLEGAL_ARGUMENT_ERROR}, {1, 1, INT_MAX, 1, VG_ILLEGAL_ARGUMENT_ERROR},
      {0, 7, 1, INT_MAX, VG_ILLEGAL_ARGUMENT_ERROR}, {INT_MIN, 0, 1, 1, VG_ILLEGAL_ARGUMENT_ERROR},
      {-1, 0, 8, 8, VG_ILLEGAL_ARGUMENT_ERROR},      {0, 0, 8, 8, VG_NO_ERROR},
      {7, 7, 1, 1, VG_NO_ERROR},
  };
  for (const Rect& r : rects) {
    SCOPED_TRACE(rect_name(r.x, r.y, r.width, r.height));
    const VGImage child = vgChildImage(image_, r.x, r.y, r.width, r.height);
    EXPECT_EQ(vgGetError(), r.error);
    EXPECT_EQ(child != VG_INVALID_HANDLE, r.error == VG_NO_ERROR);
    if (child != VG_INVALID_HANDLE) vgDestroyImage(child);
  }
}

TEST_F(Transfers, ScissorRectanglesWhoseSumsPassTheIntRangeClipAsTheirFullExtent) {
  struct Case {
    Rect rect;
    int cleared_columns;  // from the left, over the whole height
  };
  const Case cases[] = {
      {{INT_MAX, 0, INT_MAX, INT_MAX, VG_NO_ERROR}, 0},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX, VG_NO_ERROR}, 0},  // ends at -1
      {{-INT_MAX + 3, INT_MIN, INT_MAX, INT_MAX, VG_NO_ERROR}, 0},
      {{-INT_MAX + 3, -INT_MAX, INT_MAX, INT_MAX, VG_NO_ERROR}, 0},  // ends at y = 0
      {{-INT_MAX + 3, -INT_MAX + 8, INT_MAX, INT_MAX, VG_NO_ERROR}, 3},
      {{5, 0, INT_MAX, INT_MAX, VG_NO_ERROR}, -3},  // negative: the columns from the right
  };
  vgSeti(VG_SCISSORING, VG_TRUE);
  const VGfloat white[4] = {1, 1, 1, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, white);
  for (const Case& c : cases) {
    SCOPED_TRACE(rect_name(c.rect.x, c.rect.y, c.rect.width, c.rect.height));
    fill_surface({10, 20, 30, 255});
    const VGint rect[4] = {c.rect.x, c.rect.y, c.rect.width, c.rect.height};
    vgSetiv(VG_SCISSOR_RECTS, 4, rect);
    vgClear(0, 0, 8, 8);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool cleared = c.cleared_columns >= 0 ? x < c.cleared_columns : x >= 8 + c.cleared_columns;
        EXPECT_EQ(pixel(x, y)[0], cleared ? 255 : 10) << x << ", " << y;
      }
  }
  vgSeti(VG_SCISSORING, VG_FALSE);
}

// --- sizes of new objects ----------------------------------------------------

TEST_F(CountAudit, HostileSizesOfNewImagesAndMaskLayersAreIllegalAndTakeNoMemory) {
  struct Size { VGint width, height; };
  const Size sizes[] = {{INT_MAX, 1}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-1, 1}, {1, 0},
                        {65536, 65536}, {16385, 1}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    EXPECT_EQ(vgCreateImage(VG_sRGBA_8888, s.width, s.height, VG_IMAGE_QUALITY_FASTER), VG_INVALID_HANDLE);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(vgCreateMaskLayer(s.width, s.height), VG_INVALID_HANDLE);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  }
  EXPECT_EQ(vc_test::image_memory_in_use(), 0u);
}

TEST_F(CountAudit, CapacityHintsAreOnlyHints) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address-space limit does not work under AddressSanitizer";
  if (!test_support::emulator().empty()) GTEST_SKIP() << "the emulator's own reservations would count against the limit";
  // A hint of INT_MAX must not be taken as storage to reserve.
  EXPECT_HOLDS_WITHIN_LIMITED_MEMORY([] {
    const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, INT_MAX, INT_MAX,
                                     VG_PATH_CAPABILITY_ALL);
    const VGFont font = vgCreateFont(INT_MAX);
    return path != VG_INVALID_HANDLE && font != VG_INVALID_HANDLE && vgGetError() == VG_NO_ERROR;
  }());
}

TEST_F(CountAudit, NegativeCapacityHintsAreLegalForPathsAndIllegalForFonts) {
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, INT_MIN, -1, VG_PATH_CAPABILITY_ALL);
  EXPECT_NE(path, VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  vgDestroyPath(path);
  for (const VGint hint : {-1, INT_MIN}) {
    EXPECT_EQ(vgCreateFont(hint), VG_INVALID_HANDLE);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  }
}

// --- path data ---------------------------------------------------------------

class PathCounts : public CountAudit {
 protected:
  void SetUp() override {
    CountAudit::SetUp();
    path_ = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
    const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
    const VGfloat coords[] = {1, 1, 5, 1, 5, 5};
    vgAppendPathData(path_, 4, segments, coords);
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    vgDestroyPath(path_);
    CountAudit::TearDown();
  }

  VGPath path_ = VG_INVALID_HANDLE;
};

TEST_F(PathCounts, SegmentRangesPastThePathAreIllegalAndChangeNothing) {
  struct Range { VGint start, count; };
  const Range ranges[] = {{INT_MAX, INT_MAX}, {INT_MAX, 1}, {1, INT_MAX}, {0, INT_MAX}, {INT_MIN, 1}, {-1, 2},
                          {0, -1},           {0, INT_MIN}, {0, 0},       {4, 1},       {3, 2}};
  const VGfloat hostile[12] = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.start) + " + " + std::to_string(r.count));
    vgModifyPathCoords(path_, r.start, r.count, hostile);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgModifyPathCoords";
    EXPECT_EQ(vgPathLength(path_, r.start, r.count), -1.0f);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgPathLength";
    VGfloat x = 0, y = 0;
    vgPointAlongPath(path_, r.start, r.count, 1, &x, &y, nullptr, nullptr);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgPointAlongPath";
  }
  // Still the triangle it was: 4 + 4 + the diagonal back.
  EXPECT_NEAR(vgPathLength(path_, 0, 4), 8 + 4 * std::sqrt(2.0f), 1e-4);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

TEST_F(PathCounts, AppendCountsOfZeroOrBelowAreIllegal) {
  const VGubyte segments[] = {VG_MOVE_TO_ABS};
  const VGfloat coords[] = {0, 0};
  for (const VGint count : {0, -1, INT_MIN}) {
    vgAppendPathData(path_, count, segments, coords);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << count;
  }
  EXPECT_EQ(vgGetParameteri(path_, VG_PATH_NUM_SEGMENTS), 4);
}

TEST_F(PathCounts, AnAppendWhoseStorageCannotBeHadIsOutOfMemoryAndLeavesThePath) {
  // INT_MAX close-path commands really there to be read (zero pages, costing
  // no memory until the limit is set), but too many to store under it.
  if (kAddressSanitizer) GTEST_SKIP() << "the address-space limit does not work under AddressSanitizer";
  if (!test_support::emulator().empty()) GTEST_SKIP() << "the emulator's own reservations would count against the limit";
  const std::size_t bytes = static_cast<std::size_t>(INT_MAX);
  void* commands = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(commands, MAP_FAILED);
  static_assert(VG_CLOSE_PATH == 0);
  [[maybe_unused]] const VGfloat unused = 0;
  EXPECT_HOLDS_WITHIN_LIMITED_MEMORY([&] {
    vgAppendPathData(path_, INT_MAX, static_cast<const VGubyte*>(commands), &unused);
    return vgGetError() == VG_OUT_OF_MEMORY_ERROR && vgGetParameteri(path_, VG_PATH_NUM_SEGMENTS) == 4 &&
           vgGetParameteri(path_, VG_PATH_NUM_COORDS) == 6;
  }());
  munmap(commands, bytes);
}

TEST_F(PathCounts, APolygonTooLargeToStoreIsOutOfMemory) {
  const VGfloat points[2] = {0, 0};
  for (const VGint count : {0, -1, INT_MIN}) EXPECT_EQ(vguPolygon(path_, points, count, VG_TRUE), VGU_ILLEGAL_ARGUMENT_ERROR);
  if (kAddressSanitizer) GTEST_SKIP() << "the address-space limit does not work under AddressSanitizer";
  if (!test_support::emulator().empty()) GTEST_SKIP() << "the emulator's own reservations would count against the limit";
  // The points are never read: the segments cannot be had first.
  EXPECT_HOLDS_WITHIN_LIMITED_MEMORY([&] {
    return vguPolygon(path_, points, INT_MAX, VG_TRUE) == VGU_OUT_OF_MEMORY_ERROR &&
           vguPolygon(path_, points, INT_MAX, VG_FALSE) == VGU_OUT_OF_MEMORY_ERROR &&
           vgGetParameteri(path_, VG_PATH_NUM_SEGMENTS) == 4;
  }());
}

// --- glyphs ------------------------------------------------------------------

TEST_F(CountAudit, GlyphCountsOfZeroOrBelowAreIllegal) {
  const VGFont font = vgCreateFont(0);
  const VGuint index = 0;
  for (const VGint count : {0, -1, INT_MIN}) {
    vgDrawGlyphs(font, count, &index, nullptr, nullptr, VG_FILL_PATH, VG_FALSE);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << count;
  }
  vgDestroyFont(font);
}

// --- vector parameters read back ---------------------------------------------

TEST_F(CountAudit, ReadingMoreValuesThanAParameterHoldsIsIllegalAndWritesNothing) {
  const VGPaint paint = vgCreatePaint();
  const VGfloat stops[10] = {0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
  vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 10, stops);
  ASSERT_EQ(vgGetParameterVectorSize(paint, VG_PAINT_COLOR_RAMP_STOPS), 10);
  const VGfloat dash[2] = {1, 2};
  vgSetfv(VG_STROKE_DASH_PATTERN, 2, dash);
  ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  std::array<VGfloat, 12> out;
  for (const VGint count : {11, INT_MAX, 0, -1, INT_MIN}) {
    SCOPED_TRACE(count);
    out.fill(-7);
    vgGetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, count, out.data());
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
    vgGetfv(VG_STROKE_DASH_PATTERN, count, out.data());
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
    VGint ints[12];
    vgGetParameteriv(paint, VG_PAINT_COLOR_RAMP_STOPS, count, ints);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
    for (const VGfloat v : out) EXPECT_EQ(v, -7);
  }
  // Fewer than it holds: the first ones only.
  out.fill(-7);
  vgGetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 3, out.data());
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], -7);
  // An unknown parameter has no size.
  for (const VGint type : {INT_MAX, INT_MIN, -1}) {
    EXPECT_EQ(vgGetParameterVectorSize(paint, type), 0);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(vgGetVectorSize(static_cast<VGParamType>(type)), 0);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  }
  vgDestroyPaint(paint);
}

TEST_F(CountAudit, TheCallLogReadsNoValuesPastAHostileCount) {
  // Two values and a count of INT_MAX for parameters of a fixed size: the
  // call reads none of them (the count is illegal), nor does its log line.
  const VGfloat dash[2] = {1, 2};
  const VGint ints[2] = {1, 2};
  const VGPaint paint = vgCreatePaint();
  vc_test::start_call_log();
  vgSetfv(VG_CLEAR_COLOR, INT_MAX, dash);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetiv(VG_CLEAR_COLOR, INT_MAX, ints);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, INT_MAX, dash);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameteriv(paint, VG_PAINT_COLOR, INT_MAX, ints);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  // A misaligned array is illegal too, and its log line reads nothing through it.
  alignas(VGfloat) unsigned char bytes[4 * 21] = {};
  const VGImage image = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
  const VGImage other = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
  vgColorMatrix(image, other, reinterpret_cast<const VGfloat*>(bytes + 1));
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyImage(image);
  vgDestroyImage(other);
  vgSetfv(VG_STROKE_DASH_PATTERN, 2, dash);  // a count that can be stored: its values are shown
  vc_test::stop_call_log();
  const std::vector<std::string> hostile[] = {vc_test::call_log_of("vgSetiv"), vc_test::call_log_of("vgSetParameterfv"),
                                              vc_test::call_log_of("vgSetParameteriv"), vc_test::call_log_of("vgColorMatrix")};
  for (const std::vector<std::string>& of_one : hostile) {
    ASSERT_EQ(of_one.size(), 1u);
    EXPECT_EQ(of_one[0].find('{'), std::string::npos) << of_one[0];
  }
  const std::vector<std::string> setfv = vc_test::call_log_of("vgSetfv");
  ASSERT_EQ(setfv.size(), 2u);
  EXPECT_EQ(setfv[0].find('{'), std::string::npos) << setfv[0];
  EXPECT_NE(setfv[1].find("{1, 2}"), std::string::npos) << setfv[1];
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  vgDestroyPaint(paint);
}

TEST_F(CountAudit, UnknownStringNamesGiveNoString) {
  for (const VGint name : {INT_MAX, INT_MIN, -1, 0})
    EXPECT_EQ(vgGetString(static_cast<VGStringID>(name)), nullptr) << name;
  EXPECT_STREQ(reinterpret_cast<const char*>(vgGetString(VG_VERSION)), "1.1");
}

// --- filters -----------------------------------------------------------------

class FilterCounts : public CountAudit {
 protected:
  void SetUp() override {
    CountAudit::SetUp();
    src_ = vgCreateImage(VG_sRGBA_8888, 4, 4, VG_IMAGE_QUALITY_NONANTIALIASED);
    dst_ = vgCreateImage(VG_sRGBA_8888, 4, 4, VG_IMAGE_QUALITY_NONANTIALIASED);
    std::array<VGuint, 16> pattern;
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<VGuint>(i * 16) << 24 | 0xFFu;
    vgImageSubData(src_, pattern.data(), 16, VG_sRGBA_8888, 0, 0, 4, 4);
    const VGfloat fill[4] = {0, 0, 1, 1};
    vgSetfv(VG_TILE_FILL_COLOR, 4, fill);
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    vgDestroyImage(src_);
    vgDestroyImage(dst_);
    CountAudit::TearDown();
  }
  std::array<VGuint, 16> result() {
    std::array<VGuint, 16> out{};
    vgGetImageSubData(dst_, out.data(), 16, VG_sRGBA_8888, 0, 0, 4, 4);
    return out;
  }
  std::array<VGuint, 16> convolved(VGint shift_x, VGint shift_y, VGTilingMode tiling) {
    const VGshort kernel[1] = {1};
    vgConvolve(dst_, src_, 1, 1, shift_x, shift_y, kernel, 1, 0, tiling);
    return result();
  }
  std::array<VGuint, 16> separable(VGint shift_x, VGint shift_y, VGTilingMode tiling) {
    const VGshort kernel[1] = {1};
    vgSeparableConvolve(dst_, src_, 1, 1, shift_x, shift_y, kernel, kernel, 1, 0, tiling);
    return result();
  }

  VGImage src_ = VG_INVALID_HANDLE, dst_ = VG_INVALID_HANDLE;
};

TEST_F(FilterCounts, KernelShiftsAtTheEndsOfTheIntRangeTileAsTheirRemainders) {
  // On a 4 x 4 source, INT_MIN is 0 modulo 4 and 8 (a repeat and a reflection
  // period) and INT_MAX is -1; pad and fill see both as far outside, like 1000.
  struct Case {
    VGint hostile, same_as;
    VGTilingMode tiling;
  };
  const Case cases[] = {
      {INT_MIN, 0, VG_TILE_REPEAT},     {INT_MAX, -1, VG_TILE_REPEAT}, {INT_MIN, 0, VG_TILE_REFLECT},
      {INT_MAX, -1, VG_TILE_REFLECT},   {INT_MIN, -1000, VG_TILE_PAD}, {INT_MAX, 1000, VG_TILE_PAD},
      {INT_MIN, -1000, VG_TILE_FILL},   {INT_MAX, 1000, VG_TILE_FILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("shift " + std::to_string(c.hostile) + " tiling " + std::to_string(c.tiling));
    EXPECT_EQ(convolved(c.hostile, c.hostile, c.tiling), convolved(c.same_as, c.same_as, c.tiling)) << "vgConvolve";
    EXPECT_EQ(separable(c.hostile, c.hostile, c.tiling), separable(c.same_as, c.same_as, c.tiling))
        << "vgSeparableConvolve";
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
  // A shift of zero copies the source: the comparison above is not vacuous.
  std::array<VGuint, 16> source{};
  vgGetImageSubData(src_, source.data(), 16, VG_sRGBA_8888, 0, 0, 4, 4);
  EXPECT_EQ(convolved(INT_MIN, INT_MIN, VG_TILE_REPEAT), source);
}

TEST_F(FilterCounts, KernelSizesAndDeviationsOutsideTheLimitsAreIllegal) {
  std::vector<VGshort> kernel(64 * 64, 1);
  struct Size { VGint width, height; };
  const Size sizes[] = {{0, 1}, {1, 0}, {-1, 1}, {INT_MIN, INT_MIN}, {INT_MAX, 1}, {1, INT_MAX}, {16, 1}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    vgConvolve(dst_, src_, s.width, s.height, 0, 0, kernel.data(), 1, 0, VG_TILE_PAD);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgConvolve";
    vgSeparableConvolve(dst_, src_, s.width == 16 ? 34 : s.width, s.height, 0, 0, kernel.data(), kernel.data(), 1, 0,
                        VG_TILE_PAD);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << "vgSeparableConvolve";
  }
  const VGfloat deviations[] = {0, -1, std::numeric_limits<VGfloat>::quiet_NaN(), std::numeric_limits<VGfloat>::infinity(),
                                16.0001f, -std::numeric_limits<VGfloat>::infinity()};
  for (const VGfloat d : deviations) {
    vgGaussianBlur(dst_, src_, d, 1, VG_TILE_PAD);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << d;
    vgGaussianBlur(dst_, src_, 1, d, VG_TILE_PAD);
    EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR) << d;
  }
  // The largest ones work.
  vgConvolve(dst_, src_, 15, 15, INT_MAX, INT_MIN, kernel.data(), 1, 0, VG_TILE_REFLECT);
  vgSeparableConvolve(dst_, src_, 33, 33, INT_MIN, INT_MAX, kernel.data(), kernel.data(), 1, 0, VG_TILE_REPEAT);
  vgGaussianBlur(dst_, src_, 16, 16, VG_TILE_REFLECT);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
}

// --- EGL configuration arrays ------------------------------------------------

TEST(CountAuditEgl, ArraysAreFilledOnlyUpToTheirSizeAndSurfacesTooLargeAreRefused) {
  setenv("VC_DISPLAY", "headless", 1);
  vc_test::reload_settings();
  const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
  EGLint all = 0;
  ASSERT_TRUE(eglGetConfigs(display, nullptr, 0, &all));
  ASSERT_GT(all, 1);
  const EGLint none[] = {EGL_NONE};
  for (const EGLint size : {INT_MIN, -1, 0, 1}) {
    SCOPED_TRACE("config_size " + std::to_string(size));
    std::vector<EGLConfig> configs(static_cast<std::size_t>(all) + 2, reinterpret_cast<EGLConfig>(0xA5));
    EGLint count = -1;
    ASSERT_TRUE(eglGetConfigs(display, configs.data() + 1, size, &count));
    EXPECT_EQ(count, std::max(size, 0));
    ASSERT_TRUE(eglChooseConfig(display, none, configs.data() + 1, size, &count));
    EXPECT_EQ(count, std::max(size, 0));
    EXPECT_EQ(configs[0], reinterpret_cast<EGLConfig>(0xA5));
    for (std::size_t i = static_cast<std::size_t>(std::max(size, 0)) + 1; i < configs.size(); ++i)
      EXPECT_EQ(configs[i], reinterpret_cast<EGLConfig>(0xA5)) << i;
  }
  // A size past what there is: only the configurations there are.
  std::vector<EGLConfig> configs(static_cast<std::size_t>(all) + 1, reinterpret_cast<EGLConfig>(0xA5));
  EGLint count = -1;
  ASSERT_TRUE(eglGetConfigs(display, configs.data(), INT_MAX, &count));
  EXPECT_EQ(count, all);
  EXPECT_EQ(configs.back(), reinterpret_cast<EGLConfig>(0xA5));
  // A pbuffer too large for any configuration is refused before its pixels are had.
  const EGLint pbuffer[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  ASSERT_TRUE(eglChooseConfig(display, pbuffer, &config, 1, &count));
  ASSERT_EQ(count, 1);
  const EGLint sizes[][2] = {{INT_MAX, INT_MAX}, {INT_MAX, 1}, {1, INT_MAX}};
  for (const auto& size : sizes) {
    const EGLint attributes[] = {EGL_WIDTH, size[0], EGL_HEIGHT, size[1], EGL_NONE};
    EXPECT_EQ(eglCreatePbufferSurface(display, config, attributes), EGL_NO_SURFACE);
    EXPECT_EQ(eglGetError(), EGL_BAD_ALLOC);
  }
  for (const EGLint side : {-1, INT_MIN}) {
    const EGLint attributes[] = {EGL_WIDTH, side, EGL_HEIGHT, 1, EGL_NONE};
    EXPECT_EQ(eglCreatePbufferSurface(display, config, attributes), EGL_NO_SURFACE);
    EXPECT_EQ(eglGetError(), EGL_BAD_PARAMETER);
  }
  // Rectangles of any extent are the element's to keep; a window of a size no
  // surface can have is refused before any pixels are had.
  const DISPMANX_DISPLAY_HANDLE_T screen = vc_dispmanx_display_open(0);
  const DISPMANX_UPDATE_HANDLE_T update = vc_dispmanx_update_start(0);
  VC_RECT_T dest{INT_MAX, INT_MIN, INT_MAX, INT_MIN}, src{INT_MIN, INT_MAX, -1, INT_MAX};
  const DISPMANX_ELEMENT_HANDLE_T element = vc_dispmanx_element_add(
      update, screen, 0, &dest, 0, &src, DISPMANX_PROTECTION_NONE, nullptr, nullptr, DISPMANX_NO_ROTATE);
  ASSERT_NE(element, DISPMANX_NO_HANDLE);
  vc_dispmanx_update_submit_sync(update);
  EGLConfig window_config = nullptr;
  const EGLint window_list[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_NONE};
  ASSERT_TRUE(eglChooseConfig(display, window_list, &window_config, 1, &count));
  const int window_sizes[][2] = {{INT_MAX, 1}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 1}, {-1, -1}, {65536, 65536}};
  for (const auto& size : window_sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    EGL_DISPMANX_WINDOW_T window{element, size[0], size[1]};
    EXPECT_EQ(eglCreateWindowSurface(display, window_config, &window, nullptr), EGL_NO_SURFACE);
    EXPECT_EQ(eglGetError(), EGL_BAD_NATIVE_WINDOW);
  }
  eglTerminate(display);
  unsetenv("VC_DISPLAY");
  vc_test::reload_settings();
}

}  // namespace

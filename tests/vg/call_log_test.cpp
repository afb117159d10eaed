// The test-only call log: every entry point logs its arguments in the
// common format, and calls that make an object log the handle they return.
#include <string>

#include "vc_test/call_log.h"
#include "vg_drawing.h"

namespace vg_test {
namespace {

class CallLogTest : public VgTest {
 protected:
  void TearDown() override {
    // Stopped before the base class tears down, so that calls made there are not logged.
    vc_test::stop_call_log();
    VgTest::TearDown();
  }
};

TEST_F(CallLogTest, ArgumentsInTheCommonFormat) {
  // The objects are made before the log starts, which keeps their creation lines out of the
  // expected list.
  VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  VGPaint paint = vgCreatePaint();
  VGImage image = vgCreateImage(VG_sABGR_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
  const VGubyte segments[1] = {VG_MOVE_TO_ABS};
  const VGfloat coords[2] = {0, 0};
  // The 255s lie outside the usual 0 to 1 colour range on purpose: the log must show values as
  // passed, not clamped.
  const VGfloat white[4] = {255, 255, 255, 1};
  const VGfloat colour[4] = {0, 0.2f, 0, 1};
  const VGfloat m[9] = {1, 0, 0, 0, 1, 0, 2.5f, -3, 1};
  const VGint rect[4] = {1, 2, 3, 4};
  // Room for the whole read below: 720 pixels of 4 bytes give the 2880-byte stride, over 576 rows.
  std::vector<std::uint32_t> pixels(720 * 576);

  vc_test::start_call_log();
  vgSetfv(VG_CLEAR_COLOR, 4, white);
  vgSetParameterfv(paint, VG_PAINT_COLOR, 4, colour);
  vgSetiv(VG_SCISSOR_RECTS, 4, rect);
  vgSetf(VG_STROKE_LINE_WIDTH, 0.1f);
  vgAppendPathData(path, 1, segments, coords);
  vgLoadMatrix(m);
  vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
  // The area is far larger than the 8 x 8 image, and the log must still show the size asked for,
  // not the part copied.
  vgSetPixels(0, 0, image, 0, 0, 720, 576);
  vgReadPixels(pixels.data(), 2880, VG_sABGR_8888, 0, 0, 720, 576);
  // An illegal call is logged like any other, and its pointer shows as null where a real one shows
  // as ptr.
  vgGetMatrix(nullptr);
  vgDestroyPath(path);
  vgLoadIdentity();
  vc_test::stop_call_log();

  // Handle values are chosen by the implementation, so they are spliced into the expected lines.
  const std::string p = std::to_string(path), q = std::to_string(paint), i = std::to_string(image);
  // Enums and bit fields print as decimal numbers, so fill and stroke together give 3. Floats
  // print with up to nine significant digits, enough to tell any two apart: 0.1f gives
  // 0.100000001, while 2.5 gets no padding. Short value arrays are written out in braces, but path
  // data and pixels only as ptr.
  EXPECT_EQ(vc_test::call_log(), (std::vector<std::string>{
                                     "vgSetfv(4385, 4, {255, 255, 255, 1})",
                                     "vgSetParameterfv(" + q + ", 6657, 4, {0, 0.200000003, 0, 1})",
                                     "vgSetiv(4358, 4, {1, 2, 3, 4})",
                                     "vgSetf(4368, 0.100000001)",
                                     "vgAppendPathData(" + p + ", 1, ptr, ptr)",
                                     "vgLoadMatrix({1, 0, 0, 0, 1, 0, 2.5, -3, 1})",
                                     "vgDrawPath(" + p + ", 3)",
                                     "vgSetPixels(0, 0, " + i + ", 0, 0, 720, 576)",
                                     "vgReadPixels(ptr, 2880, 193, 0, 0, 720, 576)",
                                     "vgGetMatrix(null)",
                                     "vgDestroyPath(" + p + ")",
                                     "vgLoadIdentity()",
                                 }));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);  // from vgGetMatrix(null)
  vgDestroyPaint(paint);
  vgDestroyImage(image);
}

TEST_F(CallLogTest, CreationsLogTheHandleTheyReturn) {
  vc_test::start_call_log();
  VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  VGPaint paint = vgCreatePaint();
  VGImage image = vgCreateImage(VG_sABGR_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
  // A width of 0 is illegal, so the call returns VG_INVALID_HANDLE, which the log shows as 0.
  vgCreateImage(VG_sABGR_8888, 0, 8, VG_IMAGE_QUALITY_BETTER);  // fails: no handle
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::call_log(), (std::vector<std::string>{
                                     "vgCreatePath(0, 3, 1, 0, 0, 0, 4095) = " + std::to_string(path),
                                     "vgCreatePaint() = " + std::to_string(paint),
                                     "vgCreateImage(193, 8, 8, 4) = " + std::to_string(image),
                                     "vgCreateImage(193, 0, 8, 4) = 0",
                                 }));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(path);
  vgDestroyPaint(paint);
  vgDestroyImage(image);
}

TEST_F(CallLogTest, NothingIsLoggedWhileTheLogIsOff) {
  vc_test::start_call_log();
  vc_test::stop_call_log();
  vgLoadIdentity();
  // The bad-handle error checked below proves that this call really ran, although it left no line
  // in the log.
  vgDrawPath(1, VG_FILL_PATH);
  EXPECT_TRUE(vc_test::call_log().empty());
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
}

}  // namespace
}  // namespace vg_test

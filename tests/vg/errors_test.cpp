// The error state: the oldest unread error is kept until vgGetError.
#include "vg_drawing.h"

namespace vg_test {
namespace {

using ErrorsTest = VgTest;

TEST_F(ErrorsTest, NoErrorAtFirst) { EXPECT_NO_VG_ERROR(); }

// The three calls fail with three different errors, so the first check shows which one was kept,
// and the second that the later two were dropped, not queued.
TEST_F(ErrorsTest, TheOldestErrorIsKeptAndClearedWhenRead) {
  vgSeti(VG_FILL_RULE, 0);                   // illegal argument
  vgDrawPath(12345, VG_FILL_PATH);           // bad handle
  vgCreatePath(1, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0);  // unsupported path format
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ErrorsTest, ASuccessfulCallDoesNotClearAPendingError) {
  vgDrawPath(12345, VG_FILL_PATH);
  vgSeti(VG_FILL_RULE, VG_NON_ZERO);
  vgLoadIdentity();
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
}

TEST_F(ErrorsTest, ErrorsBelongToTheirContext) {
  vgDrawPath(12345, VG_FILL_PATH);
  auto other = std::make_unique<vc_test::VgContext>();
  other->make_current(&canvas());
  EXPECT_NO_VG_ERROR();
  // The first context becomes current again before the other is destroyed, so the pending error is
  // read from the context that raised it.
  context().make_current(&canvas());
  other.reset();
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
}

TEST_F(ErrorsTest, AFailingCallChangesNothing) {
  // A style other than the default, so that a reset would show as well as an overwrite.
  vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_ROUND);
  vgSeti(VG_STROKE_CAP_STYLE, 12);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(vgGeti(VG_STROKE_CAP_STYLE), VG_CAP_ROUND);
}

}  // namespace
}  // namespace vg_test

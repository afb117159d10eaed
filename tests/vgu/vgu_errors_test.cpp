// VGU's error codes: bad arguments, bad handles, paths that may not be
// appended to, storage that runs out, and OpenVG's error state around them.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "vc_test/display.h"
#include "vgu_paths.h"

namespace vgu_test {
namespace {

// NaN compares false with everything, so a check written as `width <= 0` would let it through; the
// NaN cases need a check that catches it as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The path is a parameter of `call` rather than part of the case, so one list can be run against
// live, dead, restricted and failing paths.
struct CallCase {
  std::string name;
  std::function<VGUErrorCode(VGPath)> call;
};

// Four corners of a 10 x 10 square as x, y pairs, enough for a count of up to 4. The alignment
// leaves the count as the only thing wrong in the 0 and -1 point cases.
alignas(8) const float kPoints[] = {0, 0, 10, 0, 10, 10, 0, 10};

std::vector<CallCase> illegal_argument_cases() {
  // One byte into an aligned array: the points are no longer float-aligned.
  alignas(8) static unsigned char bytes[64] = {};
  // The array is static because the returned lambda keeps this pointer after the function has
  // ended. An offset of one byte from an 8-aligned address cannot be a multiple of 4, which is
  // what a float needs.
  const auto* misaligned = reinterpret_cast<const float*>(bytes + 1);
  return {
      {"rect of width 0", [](VGPath p) { return vguRect(p, 0, 0, 0, 10); }},
      {"rect of height 0", [](VGPath p) { return vguRect(p, 0, 0, 10, 0); }},
      {"rect of negative width", [](VGPath p) { return vguRect(p, 0, 0, -1, 10); }},
      {"rect of NaN width", [](VGPath p) { return vguRect(p, 0, 0, kNaN, 10); }},
      {"round rect of width 0", [](VGPath p) { return vguRoundRect(p, 0, 0, 0, 10, 2, 2); }},
      {"round rect of negative height", [](VGPath p) { return vguRoundRect(p, 0, 0, 10, -2, 2, 2); }},
      {"ellipse of width 0", [](VGPath p) { return vguEllipse(p, 0, 0, 0, 10); }},
      {"ellipse of negative height", [](VGPath p) { return vguEllipse(p, 0, 0, 10, -1); }},
      {"ellipse of NaN height", [](VGPath p) { return vguEllipse(p, 0, 0, 10, kNaN); }},
      {"arc of width 0", [](VGPath p) { return vguArc(p, 0, 0, 0, 10, 0, 90, VGU_ARC_OPEN); }},
      {"arc of height 0", [](VGPath p) { return vguArc(p, 0, 0, 10, 0, 0, 90, VGU_ARC_OPEN); }},
      {"arc type 0", [](VGPath p) { return vguArc(p, 0, 0, 10, 10, 0, 90, static_cast<VGUArcType>(0)); }},
      {"arc type past PIE",
       [](VGPath p) { return vguArc(p, 0, 0, 10, 10, 0, 90, static_cast<VGUArcType>(VGU_ARC_PIE + 1)); }},
      {"arc of NaN start", [](VGPath p) { return vguArc(p, 0, 0, 10, 10, kNaN, 90, VGU_ARC_OPEN); }},
      {"arc of infinite extent", [](VGPath p) { return vguArc(p, 0, 0, 10, 10, 0, kInf, VGU_ARC_OPEN); }},
      {"polygon of null points", [](VGPath p) { return vguPolygon(p, nullptr, 3, VG_TRUE); }},
      {"polygon of misaligned points", [misaligned](VGPath p) { return vguPolygon(p, misaligned, 3, VG_TRUE); }},
      {"polygon of 0 points", [](VGPath p) { return vguPolygon(p, kPoints, 0, VG_FALSE); }},
      {"polygon of -1 points", [](VGPath p) { return vguPolygon(p, kPoints, -1, VG_TRUE); }},
  };
}

// A valid call of each shape function.
std::vector<CallCase> shape_calls() {
  // The arguments are all legal here, so in the tests that use this list the error can come only
  // from the handle, the path's capabilities or the storage.
  return {
      {"vguLine", [](VGPath p) { return vguLine(p, 0, 0, 1, 1); }},
      {"vguPolygon", [](VGPath p) { return vguPolygon(p, kPoints, 4, VG_TRUE); }},
      {"vguRect", [](VGPath p) { return vguRect(p, 0, 0, 1, 1); }},
      {"vguRoundRect", [](VGPath p) { return vguRoundRect(p, 0, 0, 4, 4, 1, 1); }},
      {"vguEllipse", [](VGPath p) { return vguEllipse(p, 0, 0, 1, 1); }},
      {"vguArc", [](VGPath p) { return vguArc(p, 0, 0, 1, 1, 0, 90, VGU_ARC_PIE); }},
  };
}

TEST_F(VguTest, IllegalArgumentsAreRefusedAndAppendNothing) {
  // One path serves all the cases. It has to stay at 0 segments throughout, so a case that
  // appended something would also show up in the cases after it.
  const VGPath path = new_path();
  for (const CallCase& c : illegal_argument_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(path), VGU_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(segments(path), 0);
    // Reading the error also clears it, so an error left by one case is not counted against the
    // next.
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
  vgDestroyPath(path);
}

TEST_F(VguTest, HandlesThatAreNoLivePathAreBadHandles) {
  const VGPath destroyed = new_path();
  vgDestroyPath(destroyed);
  // A live handle of the wrong kind: looking the number up is not enough, the object found must
  // also be a path.
  const VGPaint paint = vgCreatePaint();
  const struct {
    const char* name;
    // VGPath and VGPaint are both plain VGHandle numbers, which is why they fit in one table and
    // why the compiler accepts a paint where a path is expected.
    VGHandle handle;
  } handles[] = {{"invalid handle", VG_INVALID_HANDLE}, {"destroyed path", destroyed}, {"paint", paint},
                 {"never made", 0x7FFFFFF3u}};
  for (const auto& h : handles) {
    for (const CallCase& c : shape_calls()) {
      SCOPED_TRACE(std::string(h.name) + ", " + c.name);
      EXPECT_EQ(c.call(h.handle), VGU_BAD_HANDLE_ERROR);
      EXPECT_EQ(vgGetError(), VG_NO_ERROR) << "VGU left its own OpenVG error pending";
    }
  }
  vgDestroyPaint(paint);
}

TEST_F(VguTest, PathsThatCannotBeAppendedToAreCapabilityErrors) {
  // Three ways to lack the append capability: only that one missing, none granted at creation, and
  // all removed later. The last path also has another datatype, scale and bias, none of which may
  // change the result.
  const VGPath without_append = new_path(VG_PATH_DATATYPE_F, 1, 0, VG_PATH_CAPABILITY_ALL & ~VG_PATH_CAPABILITY_APPEND_TO);
  const VGPath without_any = new_path(VG_PATH_DATATYPE_F, 1, 0, 0);
  const VGPath stripped = new_path(VG_PATH_DATATYPE_S_8, 0.5f, 2);
  vgRemovePathCapabilities(stripped, VG_PATH_CAPABILITY_ALL);
  for (VGPath path : {without_append, without_any, stripped}) {
    for (const CallCase& c : shape_calls()) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.call(path), VGU_PATH_CAPABILITY_ERROR);
      // Counting segments needs no capability in OpenVG, so the check works even on a path that
      // has none left.
      EXPECT_EQ(segments(path), 0);
      EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    }
    vgDestroyPath(path);
  }
}

TEST_F(VguTest, AnEarlierOpenVgErrorStaysPending) {
  const VGPath path = new_path();
  // A call that succeeds does not touch the error state.
  vgSeti(VG_MATRIX_MODE, 0);  // an illegal mode: VG_ILLEGAL_ARGUMENT_ERROR
  EXPECT_EQ(vguRect(path, 0, 0, 1, 1), VGU_NO_ERROR);
  // OpenVG holds the first unread error until vgGetError returns and resets it. This read
  // therefore also clears the state for the next step.
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);

  // Nor does one that fails on a bad handle: the earlier error is still
  // reported, once, and VGU's own is not.
  vgSeti(VG_MATRIX_MODE, 0);
  EXPECT_EQ(vguRect(VG_INVALID_HANDLE, 0, 0, 1, 1), VGU_BAD_HANDLE_ERROR);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  // The second read is the one that would expose an error of VGU's own, raised by the bad handle
  // and hidden behind the earlier one.
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);

  // Nor one that fails on a capability.
  vgRemovePathCapabilities(path, VG_PATH_CAPABILITY_ALL);
  vgSeti(VG_MATRIX_MODE, 0);
  EXPECT_EQ(vguEllipse(path, 0, 0, 1, 1), VGU_PATH_CAPABILITY_ERROR);
  EXPECT_EQ(vgGetError(), VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(path);
}

// The platform makes vgAppendPathData fail when VC_FAIL names it, as it fails
// when path storage runs out.
class VguAppendFailureTest : public VguTest {
 protected:
  void SetUp() override {
    VguTest::SetUp();
    // The environment belongs to the whole process, so the change is made after the base has set
    // up and undone in TearDown; otherwise it would carry over into later tests.
    setenv("VC_FAIL", "vgAppendPathData", 1);
    vc_test::reload_settings();
  }
  void TearDown() override {
    unsetenv("VC_FAIL");
    vc_test::reload_settings();
    VguTest::TearDown();
  }
};

TEST_F(VguAppendFailureTest, AFailedAppendIsOutOfMemoryAndLeavesThePathAlone) {
  const VGPath path = new_path();
  const VGubyte move = VG_MOVE_TO_ABS;
  const float point[2] = {0, 0};
  // A direct append finds out whether the failure is in force: if it works the path has 1 segment
  // and the test is skipped, if it fails the path still has 0 and can be used below.
  vgAppendPathData(path, 1, &move, point);
  if (segments(path) != 0) {
    vgDestroyPath(path);
    GTEST_SKIP() << "this build's vgAppendPathData does not fail under VC_FAIL";
  }
  // Without this read the probe's error would still be pending, and the first pass of the loop
  // would blame it on VGU.
  vgGetError();  // the failure just provoked
  for (const CallCase& c : shape_calls()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(path), VGU_OUT_OF_MEMORY_ERROR);
    EXPECT_EQ(segments(path), 0);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
  vgDestroyPath(path);
}

TEST_F(VguTest, WithoutAContextEveryHandleIsBad) {
  const VGPath path = new_path();
  // The path itself stays alive; only the current context is gone, and handles have no meaning
  // without one.
  vc_test::release_current();
  EXPECT_EQ(vguRect(path, 0, 0, 1, 1), VGU_BAD_HANDLE_ERROR);
  // The context has to be current again before the path can be queried or destroyed, as both are
  // OpenVG calls on its handle.
  context().make_current(&canvas());
  EXPECT_EQ(segments(path), 0);
  vgDestroyPath(path);
}

}  // namespace
}  // namespace vgu_test

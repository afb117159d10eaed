// Enum arguments outside every valid value, as a C program may pass them:
// refused with the documented error (or, for VGboolean, taken as true) and
// read as integers, never as an out-of-range enum (which the sanitizer
// build would report). And vgLookupSingle's channel on single-channel
// sources (OpenVG 1.1 §12.5).
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "enum_calls.h"
#include "vg_drawing.h"

namespace vg_test {
namespace {

// Feeds integers outside the enums through the C wrappers and checks the error, return value or
// pixel that results. One fixture holds two images, a path and small data arrays that are valid
// for the calls, so the odd value is the one thing left to object to. A table-driven test walks
// the refusals, and a second test passes the same integers as booleans. A derived fixture loads
// the lookup table so that the pixel written tells which source channel was read.
constexpr VGint kBadValues[] = {-1, INT_MIN, 0x7FFFFFFF, 0x12345};

class EnumArgsTest : public VgTest {
 public:  // for the table of calls below
  // The base SetUp runs first because OpenVG objects can be created only while a context is
  // current. TearDown goes the other way round for the same reason.
  void SetUp() override {
    VgTest::SetUp();
    dst_ = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
    // A second image is needed because OpenVG's image filters refuse overlapping source and
    // destination with VG_ILLEGAL_ARGUMENT_ERROR, the very error the tiling and channel cases
    // expect. With one image they would pass for the wrong reason.
    src_ = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
    path_ = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  }
  void TearDown() override {
    vgDestroyPath(path_);
    vgDestroyImage(dst_);
    vgDestroyImage(src_);
    VgTest::TearDown();
  }
  VGImage dst_ = VG_INVALID_HANDLE, src_ = VG_INVALID_HANDLE;
  VGPath path_ = VG_INVALID_HANDLE;
  // Room for one 32-bit pixel, aligned to four bytes as OpenVG demands of pointers to such pixels.
  alignas(4) std::uint8_t bytes_[4] = {};
  VGshort kernel_[1] = {1};
  // One entry for each value of an 8-bit channel; zeros will do where only the error matters.
  VGubyte lut_[256] = {};
  VGuint table_[256] = {};
};

// The call gets the fixture as a parameter, so the lambdas capture nothing and the table can be
// built from plain expressions. Checks on a returned handle or number sit inside the lambda;
// `error` is what must be pending afterwards.
struct BadEnumCase {
  const char* name;
  std::function<void(EnumArgsTest&, VGint)> call;
  VGErrorCode error;
};

TEST_F(EnumArgsTest, InvalidEnumValuesAreRefused) {
  // vgGetString is the odd one out: an unknown name gives a null pointer and leaves no error,
  // hence VG_NO_ERROR in its row.
  const BadEnumCase cases[] = {
      {"vgCreateImage format",
       [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgCreateImage(v, 1, 1, VG_IMAGE_QUALITY_FASTER), VG_INVALID_HANDLE); },
       VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"vgImageSubData format", [](EnumArgsTest& t, VGint v) { call_vgImageSubData(t.dst_, t.bytes_, 4, v, 0, 0, 1, 1); },
       VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"vgGetImageSubData format",
       [](EnumArgsTest& t, VGint v) { call_vgGetImageSubData(t.dst_, t.bytes_, 4, v, 0, 0, 1, 1); },
       VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"vgWritePixels format", [](EnumArgsTest& t, VGint v) { call_vgWritePixels(t.bytes_, 4, v, 0, 0, 1, 1); },
       VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"vgReadPixels format", [](EnumArgsTest& t, VGint v) { call_vgReadPixels(t.bytes_, 4, v, 0, 0, 1, 1); },
       VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
      {"vgCreatePath datatype", [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgCreatePath(v), VG_INVALID_HANDLE); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgGetPaint mode", [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgGetPaint(v), VG_INVALID_HANDLE); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgGaussianBlur tiling", [](EnumArgsTest& t, VGint v) { call_vgGaussianBlur(t.dst_, t.src_, v); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgConvolve tiling", [](EnumArgsTest& t, VGint v) { call_vgConvolve(t.dst_, t.src_, t.kernel_, v); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgSeparableConvolve tiling",
       [](EnumArgsTest& t, VGint v) { call_vgSeparableConvolve(t.dst_, t.src_, t.kernel_, v); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgMask operation", [](EnumArgsTest& t, VGint v) { call_vgMask(t.src_, v); }, VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgRenderToMask operation", [](EnumArgsTest& t, VGint v) { call_vgRenderToMask(t.path_, v); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgSeti type", [](EnumArgsTest&, VGint v) { call_vgSeti(v, 0); }, VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgGeti type", [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgGeti(v), 0); }, VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgGetVectorSize type", [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgGetVectorSize(v), 0); },
       VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgGetString name", [](EnumArgsTest&, VGint v) { EXPECT_EQ(call_vgGetString(v), nullptr); }, VG_NO_ERROR},
      {"vgHardwareQuery key",
       [](EnumArgsTest&, VGint v) { call_vgHardwareQuery(v, VG_IMAGE_FORMAT_QUERY); }, VG_ILLEGAL_ARGUMENT_ERROR},
      {"vgLookupSingle channel",
       [](EnumArgsTest& t, VGint v) { call_vgLookupSingle(t.dst_, t.src_, t.table_, v, VG_FALSE, VG_FALSE); },
       VG_ILLEGAL_ARGUMENT_ERROR},
  };
  for (const BadEnumCase& c : cases)
    for (VGint v : kBadValues) {
      c.call(*this, v);
      // Reading the error also clears it. Without that the oldest error would stay pending and
      // hide what the next call reports.
      EXPECT_VG_ERROR(c.error) << c.name << " " << v;
    }
  // VGU reports its errors itself.
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  for (VGint v : kBadValues) EXPECT_EQ(call_vguArc(path, v), VGU_ILLEGAL_ARGUMENT_ERROR) << v;
  vgDestroyPath(path);
}

// Any VGboolean but VG_FALSE is true, and no error.
TEST_F(EnumArgsTest, AnyBooleanButFalseIsTrue) {
  for (VGint v : kBadValues) {
    call_vgCopyImage(dst_, src_, v);
    call_vgLookup(dst_, src_, lut_, v, v);
    // The channel is a valid one here, so an error could come only from the two booleans.
    call_vgLookupSingle(dst_, src_, table_, VG_RED, v, v);
    EXPECT_NO_VG_ERROR() << v;
  }
}

// The table maps index i to (i, 0, 0, 255): the red read back is the index.
class LookupSingleTest : public EnumArgsTest {
 protected:
  void SetUp() override {
    EnumArgsTest::SetUp();
    // For i = 20 the entry is 0x140000FF: red 20 in the top byte, alpha 255 in the lowest. The
    // index is unsigned so that shifting values from 128 up by 24 bits does not overflow a signed
    // int.
    for (VGuint i = 0; i < 256; ++i) table_[i] = (i << 24) | 0xFF;
  }
  // Uploads one pixel, which is converted to `format` on the way in, looks it up into dst_ and
  // returns the red that was written, which is the table index used.
  int looked_up(VGImageFormat format, const Pixel& source, VGint channel) {
    const VGImage src = vgCreateImage(format, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
    alignas(4) Pixel in = source;
    vgImageSubData(src, in.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);
    call_vgLookupSingle(dst_, src, table_, channel, VG_FALSE, VG_FALSE);
    alignas(4) Pixel out{};
    vgGetImageSubData(dst_, out.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);
    vgDestroyImage(src);
    // In VG_sABGR_8888 red is the lowest byte of the word, so on a little-endian machine it comes
    // first in memory.
    return out[0];
  }
};

TEST_F(LookupSingleTest, ASingleChannelSourceUsesItsChannel) {
  struct Case {
    const char* name;
    VGImageFormat format;
    Pixel source;
    // A plain integer, since one row passes -1. That value is refused for the RGBA source in the
    // table of bad enums, but must be ignored when the source has a single channel.
    VGint channel;
    // For the alpha-only rows, (10, 20, 30, 77) keeps just its 77 on upload, so entry 77 is used
    // even when red is asked for.
    int index;
  } cases[] = {
      {"RGBA: the channel asked for", VG_sRGBA_8888, {10, 20, 30, 40}, VG_GREEN, 20},
      {"alpha only, red asked for", VG_A_8, {10, 20, 30, 77}, VG_RED, 77},
      {"alpha only, an invalid channel", VG_A_8, {10, 20, 30, 77}, -1, 77},
      {"grey, alpha asked for", VG_sL_8, {90, 90, 90, 255}, VG_ALPHA, 90},
      {"black and white, blue asked for", VG_BW_1, {255, 255, 255, 255}, VG_BLUE, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(looked_up(c.format, c.source, c.channel), c.index) << c.name;
    EXPECT_NO_VG_ERROR() << c.name;
  }
}

}  // namespace
}  // namespace vg_test

// OpenVG and VGU calls with hostile values: each input is a sequence of
// calls, one byte choosing the call and the bytes after it its arguments
// (numbers from a table of extremes or raw bits, handles from those the
// sequence made or made up; the arguments of one call are read left to
// right, as Clang evaluates a call's arguments). Whatever the calls, none may crash, hang or
// grow memory without bound, and the error state stays an OpenVG code.
#include <VG/openvg.h>
#include <VG/vgu.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "headless_context.h"

namespace {

class Input : public fuzz::Input {
 public:
  using fuzz::Input::Input;
  std::int32_t integer() {
    static constexpr std::int32_t kExtremes[] = {0, 1, -1, 2, 3, 4, 16, 64, 255, 256, 4096, 65535, 1 << 20,
                                                 std::numeric_limits<std::int32_t>::max(),
                                                 std::numeric_limits<std::int32_t>::min()};
    const std::uint8_t b = byte();
    if (b < 200) return kExtremes[b % std::size(kExtremes)];
    return static_cast<std::int32_t>(word());
  }
  float number() {
    static constexpr float kExtremes[] = {0.0f, 1.0f, -1.0f, 0.5f, 10.0f, 32.0f, 100.0f, -100.0f, 1e-6f, 1e6f,
                                          1e30f, -1e30f, 3.4e38f, -3.4e38f, 1e-38f, INFINITY, -INFINITY, NAN};
    return number_from(kExtremes);
  }
};

// Objects made so far, and a few handles that were never made.
struct Objects {
  std::vector<VGHandle> handles = {VG_INVALID_HANDLE, 12345, 0x7FFFFFFF};
  VGHandle pick(Input& in) { return handles[in.byte() % handles.size()]; }
};

// Parameters, vector and scalar, including ones that do not exist. Unknown
// values stay within the enumeration's range: a C++ caller cannot pass
// others without undefined behaviour of its own.
VGParamType parameter(Input& in) {
  static constexpr VGint kTypes[] = {VG_MATRIX_MODE, VG_FILL_RULE, VG_IMAGE_QUALITY, VG_RENDERING_QUALITY,
                                     VG_BLEND_MODE, VG_IMAGE_MODE, VG_SCISSOR_RECTS, VG_STROKE_LINE_WIDTH,
                                     VG_STROKE_CAP_STYLE, VG_STROKE_JOIN_STYLE, VG_STROKE_MITER_LIMIT,
                                     VG_STROKE_DASH_PATTERN, VG_STROKE_DASH_PHASE, VG_TILE_FILL_COLOR,
                                     VG_CLEAR_COLOR, VG_MASKING, VG_SCISSORING, VG_COLOR_TRANSFORM,
                                     VG_COLOR_TRANSFORM_VALUES, 0, 0x7FFF};
  return static_cast<VGParamType>(kTypes[in.byte() % std::size(kTypes)]);
}

std::vector<VGfloat> numbers(Input& in, int count) {
  std::vector<VGfloat> values(static_cast<std::size_t>(count));
  for (VGfloat& v : values) v = in.number();
  return values;
}

void one_call(Input& in, Objects& objects) {
  switch (in.byte() % 20) {
    case 0: {
      const VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, static_cast<VGPathDatatype>(in.byte() % 5), in.number(),
                                    in.number(), 0, 0, VG_PATH_CAPABILITY_ALL);
      if (p != VG_INVALID_HANDLE) objects.handles.push_back(p);
      break;
    }
    case 1: {  // segments and float coordinates, at most 64 segments
      const int count = in.byte() % 64 + 1;
      std::vector<VGubyte> segments(static_cast<std::size_t>(count));
      for (VGubyte& s : segments) s = in.byte() % 28;
      const std::vector<VGfloat> coords = numbers(in, count * 6);
      vgAppendPathData(objects.pick(in), count, segments.data(), coords.data());
      break;
    }
    case 2: vgDrawPath(objects.pick(in), in.byte() % 4); break;
    case 3: vgSetf(parameter(in), in.number()); break;
    case 4: vgSeti(parameter(in), in.integer()); break;
    case 5: {  // up to 20 values, or a count no parameter can take (the array holds 512)
      const int count = in.byte() % 20;
      std::vector<VGfloat> values = numbers(in, count);
      values.resize(512);
      static constexpr VGint kTooMany[] = {-1, 513, 1 << 20, 0x7FFFFFFF, std::numeric_limits<VGint>::min()};
      const VGint given = in.byte() < 240 ? count : kTooMany[in.byte() % std::size(kTooMany)];
      vgSetfv(parameter(in), given, values.data());
      break;
    }
    case 6: vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE + in.byte() % 5); break;
    case 7: vgScale(in.number(), in.number()); break;
    case 8: vgTranslate(in.number(), in.number()); break;
    case 9: vgRotate(in.number()); break;
    case 10: vgLoadIdentity(); break;
    case 11: vguEllipse(objects.pick(in), in.number(), in.number(), in.number(), in.number()); break;
    case 12: vguRoundRect(objects.pick(in), in.number(), in.number(), in.number(), in.number(), in.number(),
                          in.number()); break;
    case 13: vguArc(objects.pick(in), in.number(), in.number(), in.number(), in.number(), in.number(), in.number(),
                    static_cast<VGUArcType>(VGU_ARC_OPEN + in.byte() % 4)); break;
    case 14: {
      const int count = in.byte() % 16;
      const std::vector<VGfloat> points = numbers(in, count * 2);
      vguPolygon(objects.pick(in), points.data(), count, (in.byte() & 1) ? VG_TRUE : VG_FALSE);
      break;
    }
    case 15: {
      const VGImage image = vgCreateImage(VG_sRGBA_8888, in.integer() % 300, in.integer() % 300,
                                          VG_IMAGE_QUALITY_NONANTIALIASED);
      if (image != VG_INVALID_HANDLE) objects.handles.push_back(image);
      break;
    }
    case 16: vgCopyImage(objects.pick(in), in.integer(), in.integer(), objects.pick(in), in.integer(), in.integer(),
                         in.integer(), in.integer(), VG_FALSE); break;
    case 17: vgDrawImage(objects.pick(in)); break;
    case 18: {
      const VGPaint paint = vgCreatePaint();
      if (paint == VG_INVALID_HANDLE) break;
      objects.handles.push_back(paint);
      const std::vector<VGfloat> colour = numbers(in, 4);
      vgSetParameterfv(paint, VG_PAINT_COLOR, 4, colour.data());
      vgSetPaint(paint, VG_FILL_PATH | VG_STROKE_PATH);
      break;
    }
    default: vgClear(in.integer(), in.integer(), in.integer(), in.integer()); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test_support::HeadlessContext context(64, 48);
  if (!context.valid()) return 0;
  Input in(data, size);
  Objects objects;
  for (int calls = 0; !in.done() && calls < 256; ++calls) one_call(in, objects);
  const VGErrorCode error = vgGetError();
  if (error != VG_NO_ERROR && (error < VG_BAD_HANDLE_ERROR || error > VG_NO_CONTEXT_ERROR)) __builtin_trap();
  for (VGHandle h : objects.handles) {
    vgDestroyPath(h);
    vgDestroyImage(h);
    vgDestroyPaint(h);
  }
  vgGetError();
  return 0;
}

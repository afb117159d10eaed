// Paint objects, colour-ramp normalisation and the paint entry points.
//
// Call order: vgCreatePaint, vgSetParameter* (paint.h's setter), vgSetPaint
// for fill and/or stroke. The colour ramp is built on first use from the
// stops as set: stops out of order or outside [0, 1] are dropped, colours are
// clamped, and missing end stops repeat the nearest colour; with no valid
// stop the ramp runs from black to white.
#include "openvg/paint.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/image.h"

namespace platform::vg {

Paint::Paint() : Object(kKind) {}
Paint::~Paint() = default;

namespace {

std::uint8_t to_byte(double v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0));
}

double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

struct Stop {
  double offset;
  double rgba[4];
};

// The stops that count: offsets inside [0, 1], at most
// VG_MAX_COLOR_RAMP_STOPS of them, colours clamped; then padded so that the
// ramp starts at 0 and ends at 1. Stops out of order void the whole
// sequence (OpenVG 1.1 §9.3.3); no valid stop gives black to white.
std::vector<Stop> valid_stops(const std::vector<VGfloat>& raw) {
  const std::vector<Stop> black_to_white{{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}};
  std::vector<Stop> stops;
  for (std::size_t i = 0; i + 5 <= raw.size() && stops.size() < kMaxColorRampStops; i += 5) {
    const double offset = raw[i];
    if (!(offset >= 0 && offset <= 1)) continue;
    if (!stops.empty() && offset < stops.back().offset) return black_to_white;
    stops.push_back({offset, {clamp01(raw[i + 1]), clamp01(raw[i + 2]), clamp01(raw[i + 3]), clamp01(raw[i + 4])}});
  }
  if (stops.empty()) return black_to_white;
  if (stops.front().offset > 0) {
    Stop start = stops.front();
    start.offset = 0;
    stops.insert(stops.begin(), start);
  }
  if (stops.back().offset < 1) {
    Stop end = stops.back();
    end.offset = 1;
    stops.push_back(end);
  }
  return stops;
}

// Samples the ramp at `t`; with a premultiplied ramp the colours are
// interpolated premultiplied and divided back for the plain surface.
Rgba8 sample(const std::vector<Stop>& stops, double t, bool premultiplied) {
  // The last stop at or before t; for equal offsets the later stop wins past it.
  std::size_t i = 0;
  while (i + 2 < stops.size() && stops[i + 1].offset <= t) ++i;
  const Stop& a = stops[i];
  const Stop& b = stops[i + 1];
  const double span = b.offset - a.offset;
  const double u = span > 0 ? std::clamp((t - a.offset) / span, 0.0, 1.0) : 1.0;
  double c[4];
  if (premultiplied) {
    const double alpha = a.rgba[3] + (b.rgba[3] - a.rgba[3]) * u;
    for (int k = 0; k < 3; ++k) {
      const double pa = a.rgba[k] * a.rgba[3], pb = b.rgba[k] * b.rgba[3];
      c[k] = alpha > 0 ? (pa + (pb - pa) * u) / alpha : 0;
    }
    c[3] = alpha;
  } else {
    for (int k = 0; k < 4; ++k) c[k] = a.rgba[k] + (b.rgba[k] - a.rgba[k]) * u;
  }
  return {to_byte(c[0]), to_byte(c[1]), to_byte(c[2]), to_byte(c[3])};
}

bool valid_paint_type(VGint v) { return v >= VG_PAINT_TYPE_COLOR && v <= VG_PAINT_TYPE_PATTERN; }
bool valid_spread(VGint v) { return v >= VG_COLOR_RAMP_SPREAD_PAD && v <= VG_COLOR_RAMP_SPREAD_REFLECT; }
bool valid_tiling(VGint v) { return v >= VG_TILE_FILL && v <= VG_TILE_REFLECT; }

// Scalar parameters take exactly one value; vector ones an exact count.
bool scalar(const ParamValues& v) { return v.size() == 1; }

}  // namespace

Rgba8 quantise(const VGfloat* rgba) { return {to_byte(rgba[0]), to_byte(rgba[1]), to_byte(rgba[2]), to_byte(rgba[3])}; }

const RampTable* ramp_table(Paint& paint) {
  if (paint.ramp) return paint.ramp.get();
  auto table = std::unique_ptr<RampTable>(new (std::nothrow) RampTable);
  if (!table) return nullptr;
  const std::vector<Stop> stops = valid_stops(paint.ramp_stops);
  for (int i = 0; i < kRampSize; ++i)
    (*table)[i] = sample(stops, static_cast<double>(i) / (kRampSize - 1), paint.ramp_premultiplied);
  paint.ramp = std::move(table);
  return paint.ramp.get();
}

ParamResult set_paint_parameter(Paint& paint, VGint type, const ParamValues& v) {
  switch (type) {
    case VG_PAINT_TYPE:
      if (!scalar(v) || !valid_paint_type(to_int(v[0]))) return ParamResult::IllegalArgument;
      paint.type = static_cast<VGPaintType>(to_int(v[0]));
      return ParamResult::Ok;
    case VG_PAINT_COLOR:
      if (v.size() != 4) return ParamResult::IllegalArgument;
      copy_values(paint.color, v);
      paint.solid = quantise(paint.color.data());
      return ParamResult::Ok;
    case VG_PAINT_COLOR_RAMP_SPREAD_MODE:
      if (!scalar(v) || !valid_spread(to_int(v[0]))) return ParamResult::IllegalArgument;
      paint.spread = static_cast<VGColorRampSpreadMode>(to_int(v[0]));
      return ParamResult::Ok;
    case VG_PAINT_COLOR_RAMP_PREMULTIPLIED:
      if (!scalar(v)) return ParamResult::IllegalArgument;
      paint.ramp_premultiplied = to_int(v[0]) != VG_FALSE;
      paint.ramp.reset();
      return ParamResult::Ok;
    case VG_PAINT_COLOR_RAMP_STOPS: {
      if (v.size() % 5 != 0) return ParamResult::IllegalArgument;
      assign_values(paint.ramp_stops, v, 5 * kMaxColorRampStops);  // stops beyond the limit are discarded
      paint.ramp.reset();
      return ParamResult::Ok;
    }
    case VG_PAINT_LINEAR_GRADIENT:
      if (v.size() != 4) return ParamResult::IllegalArgument;
      copy_values(paint.linear, v);
      return ParamResult::Ok;
    case VG_PAINT_RADIAL_GRADIENT:
      if (v.size() != 5) return ParamResult::IllegalArgument;
      copy_values(paint.radial, v);
      return ParamResult::Ok;
    case VG_PAINT_PATTERN_TILING_MODE:
      if (!scalar(v) || !valid_tiling(to_int(v[0]))) return ParamResult::IllegalArgument;
      paint.tiling = static_cast<VGTilingMode>(to_int(v[0]));
      return ParamResult::Ok;
    default:
      return ParamResult::IllegalArgument;
  }
}

ParamResult get_paint_parameter(const Paint& paint, VGint type, std::vector<double>& out) {
  switch (type) {
    case VG_PAINT_TYPE: out = {static_cast<double>(paint.type)}; break;
    case VG_PAINT_COLOR: out.assign(paint.color.begin(), paint.color.end()); break;
    case VG_PAINT_COLOR_RAMP_SPREAD_MODE: out = {static_cast<double>(paint.spread)}; break;
    case VG_PAINT_COLOR_RAMP_PREMULTIPLIED: out = {paint.ramp_premultiplied ? 1.0 : 0.0}; break;
    case VG_PAINT_COLOR_RAMP_STOPS: out.assign(paint.ramp_stops.begin(), paint.ramp_stops.end()); break;
    case VG_PAINT_LINEAR_GRADIENT: out.assign(paint.linear.begin(), paint.linear.end()); break;
    case VG_PAINT_RADIAL_GRADIENT: out.assign(paint.radial.begin(), paint.radial.end()); break;
    case VG_PAINT_PATTERN_TILING_MODE: out = {static_cast<double>(paint.tiling)}; break;
    default: return ParamResult::IllegalArgument;
  }
  return ParamResult::Ok;
}

}  // namespace platform::vg

using namespace platform::vg;

namespace {

}  // namespace

extern "C" {

VGPaint vgCreatePaint(void) noexcept try {
  Context* ctx = current_context();
  VGPaint handle = VG_INVALID_HANDLE;
  if (ctx) {
    Paint* paint = new (std::nothrow) Paint;
    if (paint) handle = register_object(*ctx, paint);
    else set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  }
  log_created("vgCreatePaint", handle);
  return handle;
} catch (...) {
  return entry_failed<VGPaint>();
}

void vgDestroyPaint(VGPaint paint) noexcept try {
  log_entry("vgDestroyPaint", paint);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<Paint>(*ctx, paint)) return;
  ctx->handles.erase(paint);  // the context keeps it alive while it is set
} catch (...) {
  return entry_failed<void>();
}

void vgSetPaint(VGPaint paint, VGbitfield paintModes) noexcept try {
  log_entry("vgSetPaint", paint, paintModes);
  Context* ctx = current_context();
  if (!ctx) return;
  Paint* object = nullptr;
  if (paint != VG_INVALID_HANDLE) {
    object = find_or_error<Paint>(*ctx, paint);
    if (!object) return;
  }
  if (!valid_paint_modes(paintModes)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  if (paintModes & VG_FILL_PATH) ctx->fill_paint = Ref<Paint>(object);
  if (paintModes & VG_STROKE_PATH) ctx->stroke_paint = Ref<Paint>(object);
} catch (...) {
  return entry_failed<void>();
}

VGPaint vgGetPaint(VGPaintMode paintMode) noexcept try {
  log_entry("vgGetPaint", paintMode);
  Context* ctx = current_context();
  if (!ctx) return VG_INVALID_HANDLE;
  const VGint mode = enum_value(paintMode);
  if (mode != VG_FILL_PATH && mode != VG_STROKE_PATH) {
    set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return VG_INVALID_HANDLE;
  }
  const Ref<Paint>& set = mode == VG_FILL_PATH ? ctx->fill_paint : ctx->stroke_paint;
  // A paint the user has destroyed no longer has a handle to give back.
  if (!set || ctx->handles.find(set->handle) != set.get()) return VG_INVALID_HANDLE;
  return set->handle;
} catch (...) {
  return entry_failed<VGPaint>();
}

void vgSetColor(VGPaint paint, VGuint rgba) noexcept try {
  log_entry("vgSetColor", paint, rgba);
  Context* ctx = current_context();
  if (!ctx) return;
  Paint* object = find_or_error<Paint>(*ctx, paint);
  if (!object) return;
  for (int i = 0; i < 4; ++i) object->color[i] = static_cast<VGfloat>((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
  object->solid = quantise(object->color.data());
} catch (...) {
  return entry_failed<void>();
}

VGuint vgGetColor(VGPaint paint) noexcept try {
  log_entry("vgGetColor", paint);
  Context* ctx = current_context();
  if (!ctx) return 0;
  Paint* object = ctx->handles.find_as<Paint>(paint);
  if (!object) {
    set_error(*ctx, VG_BAD_HANDLE_ERROR);
    return 0;
  }
  const Rgba8 c = quantise(object->color.data());
  return static_cast<VGuint>(c.r) << 24 | static_cast<VGuint>(c.g) << 16 | static_cast<VGuint>(c.b) << 8 | c.a;
} catch (...) {
  return entry_failed<VGuint>();
}

void vgPaintPattern(VGPaint paint, VGImage pattern) noexcept try {
  log_entry("vgPaintPattern", paint, pattern);
  Context* ctx = current_context();
  if (!ctx) return;
  Paint* object = ctx->handles.find_as<Paint>(paint);
  Image* image = nullptr;
  if (pattern != VG_INVALID_HANDLE) image = ctx->handles.find_as<Image>(pattern);
  if (!object || (pattern != VG_INVALID_HANDLE && !image)) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  object->pattern = Ref<Image>(image);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

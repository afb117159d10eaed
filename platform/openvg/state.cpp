// Context parameters (vgSet*/vgGet*), errors, synchronisation, strings.
#include <algorithm>
#include <vector>

#include "openvg/context.h"
#include "openvg/params.h"
#include "openvg/pixels.h"

namespace platform::vg {
namespace {

enum class Shape { Scalar, Vector };

bool in_range(VGint v, VGint lo, VGint hi) { return v >= lo && v <= hi; }

bool valid_image_quality(VGint v) {
  return v == VG_IMAGE_QUALITY_NONANTIALIASED || v == VG_IMAGE_QUALITY_FASTER || v == VG_IMAGE_QUALITY_BETTER;
}

bool is_read_only(VGint type) {
  return type == VG_SCREEN_LAYOUT || in_range(type, VG_MAX_SCISSOR_RECTS, VG_MAX_GAUSSIAN_STD_DEVIATION);
}

// -1 for a parameter that does not exist.
VGint vector_size(const Context& ctx, VGint type) {
  switch (type) {
    case VG_SCISSOR_RECTS: return static_cast<VGint>(ctx.scissor_rects.size());
    case VG_STROKE_DASH_PATTERN: return static_cast<VGint>(ctx.stroke_dash_pattern.size());
    case VG_TILE_FILL_COLOR:
    case VG_CLEAR_COLOR: return 4;
    case VG_GLYPH_ORIGIN: return 2;
    case VG_COLOR_TRANSFORM_VALUES: return 8;
    case VG_MATRIX_MODE: case VG_FILL_RULE: case VG_IMAGE_QUALITY: case VG_RENDERING_QUALITY:
    case VG_BLEND_MODE: case VG_IMAGE_MODE: case VG_COLOR_TRANSFORM: case VG_STROKE_LINE_WIDTH:
    case VG_STROKE_CAP_STYLE: case VG_STROKE_JOIN_STYLE: case VG_STROKE_MITER_LIMIT:
    case VG_STROKE_DASH_PHASE: case VG_STROKE_DASH_PHASE_RESET: case VG_MASKING: case VG_SCISSORING:
    case VG_PIXEL_LAYOUT: case VG_SCREEN_LAYOUT: case VG_FILTER_FORMAT_LINEAR:
    case VG_FILTER_FORMAT_PREMULTIPLIED: case VG_FILTER_CHANNEL_MASK:
      return 1;
    default:
      return in_range(type, VG_MAX_SCISSOR_RECTS, VG_MAX_GAUSSIAN_STD_DEVIATION) ? 1 : -1;
  }
}

bool is_vector(VGint type) {
  switch (type) {
    case VG_SCISSOR_RECTS: case VG_STROKE_DASH_PATTERN: case VG_TILE_FILL_COLOR: case VG_CLEAR_COLOR:
    case VG_GLYPH_ORIGIN: case VG_COLOR_TRANSFORM_VALUES:
      return true;
    default:
      return false;
  }
}

template <std::size_t N>
void copy_floats(std::array<VGfloat, N>& out, std::span<const double> in) {
  for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<VGfloat>(in[i]);
}

ParamResult set_vector(Context& ctx, VGint type, std::span<const double> v) {
  const std::size_t n = v.size();
  switch (type) {
    case VG_SCISSOR_RECTS: {
      if (n % 4 != 0) return ParamResult::IllegalArgument;
      // Rectangles beyond the limit are ignored.
      const std::size_t kept = std::min<std::size_t>(n, 4 * kMaxScissorRects);
      ctx.scissor_rects.clear();
      for (std::size_t i = 0; i < kept; ++i) ctx.scissor_rects.push_back(to_int(v[i]));
      update_scissor_region(ctx);
      return ParamResult::Ok;
    }
    case VG_STROKE_DASH_PATTERN: {
      const std::size_t kept = std::min<std::size_t>(n, kMaxDashCount);
      ctx.stroke_dash_pattern.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kept));
      return ParamResult::Ok;
    }
    case VG_TILE_FILL_COLOR:
      if (n != 4) return ParamResult::IllegalArgument;
      copy_floats(ctx.tile_fill_color, v);
      return ParamResult::Ok;
    case VG_CLEAR_COLOR:
      if (n != 4) return ParamResult::IllegalArgument;
      copy_floats(ctx.clear_color, v);
      return ParamResult::Ok;
    case VG_GLYPH_ORIGIN:
      if (n != 2) return ParamResult::IllegalArgument;
      copy_floats(ctx.glyph_origin, v);
      return ParamResult::Ok;
    case VG_COLOR_TRANSFORM_VALUES:
      if (n != 8) return ParamResult::IllegalArgument;
      // Scales and biases are clamped to [-127, 127].
      for (std::size_t i = 0; i < 8; ++i) ctx.color_transform_values[i] = static_cast<VGfloat>(std::clamp(v[i], -127.0, 127.0));
      return ParamResult::Ok;
    default:
      return ParamResult::IllegalArgument;
  }
}

ParamResult set_scalar(Context& ctx, VGint type, double value) {
  const VGint i = to_int(value);
  const auto as_float = static_cast<VGfloat>(value);
  switch (type) {
    case VG_MATRIX_MODE:
      if (!in_range(i, VG_MATRIX_PATH_USER_TO_SURFACE, VG_MATRIX_GLYPH_USER_TO_SURFACE)) return ParamResult::IllegalArgument;
      ctx.matrix_mode = static_cast<VGMatrixMode>(i);
      break;
    case VG_FILL_RULE:
      if (!in_range(i, VG_EVEN_ODD, VG_NON_ZERO)) return ParamResult::IllegalArgument;
      ctx.fill_rule = static_cast<VGFillRule>(i);
      break;
    case VG_IMAGE_QUALITY:
      if (!valid_image_quality(i)) return ParamResult::IllegalArgument;
      ctx.image_quality = static_cast<VGImageQuality>(i);
      break;
    case VG_RENDERING_QUALITY:
      if (!in_range(i, VG_RENDERING_QUALITY_NONANTIALIASED, VG_RENDERING_QUALITY_BETTER)) return ParamResult::IllegalArgument;
      ctx.rendering_quality = static_cast<VGRenderingQuality>(i);
      break;
    case VG_BLEND_MODE:
      if (!in_range(i, VG_BLEND_SRC, VG_BLEND_ADDITIVE)) return ParamResult::IllegalArgument;
      ctx.blend_mode = static_cast<VGBlendMode>(i);
      break;
    case VG_IMAGE_MODE:
      if (!in_range(i, VG_DRAW_IMAGE_NORMAL, VG_DRAW_IMAGE_STENCIL)) return ParamResult::IllegalArgument;
      ctx.image_mode = static_cast<VGImageMode>(i);
      break;
    case VG_STROKE_CAP_STYLE:
      if (!in_range(i, VG_CAP_BUTT, VG_CAP_SQUARE)) return ParamResult::IllegalArgument;
      ctx.stroke_cap_style = static_cast<VGCapStyle>(i);
      break;
    case VG_STROKE_JOIN_STYLE:
      if (!in_range(i, VG_JOIN_MITER, VG_JOIN_BEVEL)) return ParamResult::IllegalArgument;
      ctx.stroke_join_style = static_cast<VGJoinStyle>(i);
      break;
    case VG_PIXEL_LAYOUT:
      if (!in_range(i, VG_PIXEL_LAYOUT_UNKNOWN, VG_PIXEL_LAYOUT_BGR_HORIZONTAL)) return ParamResult::IllegalArgument;
      ctx.pixel_layout = static_cast<VGPixelLayout>(i);
      break;
    case VG_FILTER_CHANNEL_MASK: ctx.filter_channel_mask = static_cast<VGbitfield>(i) & 0xF; break;
    case VG_STROKE_LINE_WIDTH: ctx.stroke_line_width = as_float; break;
    case VG_STROKE_MITER_LIMIT: ctx.stroke_miter_limit = as_float; break;
    case VG_STROKE_DASH_PHASE: ctx.stroke_dash_phase = as_float; break;
    // Booleans: any value but VG_FALSE is VG_TRUE.
    case VG_SCISSORING:
      ctx.scissoring = i != VG_FALSE;
      update_cull_rect(ctx);
      break;
    case VG_MASKING: ctx.masking = i != VG_FALSE; break;
    case VG_COLOR_TRANSFORM: ctx.color_transform = i != VG_FALSE; break;
    case VG_STROKE_DASH_PHASE_RESET: ctx.stroke_dash_phase_reset = i != VG_FALSE; break;
    case VG_FILTER_FORMAT_LINEAR: ctx.filter_format_linear = i != VG_FALSE; break;
    case VG_FILTER_FORMAT_PREMULTIPLIED: ctx.filter_format_premultiplied = i != VG_FALSE; break;
    default: return ParamResult::IllegalArgument;
  }
  return ParamResult::Ok;
}

void set_parameter(Context& ctx, VGint type, std::span<const double> values, bool vector_call) {
  if (vector_size(ctx, type) < 0) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  if (is_read_only(type)) return;  // limits cannot be set; the call is ignored
  ParamResult result;
  if (is_vector(type)) result = vector_call ? set_vector(ctx, type, values) : ParamResult::IllegalArgument;
  else result = values.size() == 1 ? set_scalar(ctx, type, values[0]) : ParamResult::IllegalArgument;
  if (result == ParamResult::IllegalArgument) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

// The parameter's values; false for a parameter that does not exist.
bool get_parameter(const Context& ctx, VGint type, std::vector<double>& out) {
  const auto one = [&](double v) { out.assign(1, v); };
  switch (type) {
    case VG_MATRIX_MODE: one(ctx.matrix_mode); break;
    case VG_FILL_RULE: one(ctx.fill_rule); break;
    case VG_IMAGE_QUALITY: one(ctx.image_quality); break;
    case VG_RENDERING_QUALITY: one(ctx.rendering_quality); break;
    case VG_BLEND_MODE: one(ctx.blend_mode); break;
    case VG_IMAGE_MODE: one(ctx.image_mode); break;
    case VG_SCISSOR_RECTS: out.assign(ctx.scissor_rects.begin(), ctx.scissor_rects.end()); break;
    case VG_COLOR_TRANSFORM: one(ctx.color_transform); break;
    case VG_COLOR_TRANSFORM_VALUES: out.assign(ctx.color_transform_values.begin(), ctx.color_transform_values.end()); break;
    case VG_STROKE_LINE_WIDTH: one(ctx.stroke_line_width); break;
    case VG_STROKE_CAP_STYLE: one(ctx.stroke_cap_style); break;
    case VG_STROKE_JOIN_STYLE: one(ctx.stroke_join_style); break;
    case VG_STROKE_MITER_LIMIT: one(ctx.stroke_miter_limit); break;
    case VG_STROKE_DASH_PATTERN: out.assign(ctx.stroke_dash_pattern.begin(), ctx.stroke_dash_pattern.end()); break;
    case VG_STROKE_DASH_PHASE: one(ctx.stroke_dash_phase); break;
    case VG_STROKE_DASH_PHASE_RESET: one(ctx.stroke_dash_phase_reset); break;
    case VG_TILE_FILL_COLOR: out.assign(ctx.tile_fill_color.begin(), ctx.tile_fill_color.end()); break;
    case VG_CLEAR_COLOR: out.assign(ctx.clear_color.begin(), ctx.clear_color.end()); break;
    case VG_GLYPH_ORIGIN: out.assign(ctx.glyph_origin.begin(), ctx.glyph_origin.end()); break;
    case VG_MASKING: one(ctx.masking); break;
    case VG_SCISSORING: one(ctx.scissoring); break;
    case VG_PIXEL_LAYOUT: one(ctx.pixel_layout); break;
    case VG_SCREEN_LAYOUT: one(VG_PIXEL_LAYOUT_UNKNOWN); break;
    case VG_FILTER_FORMAT_LINEAR: one(ctx.filter_format_linear); break;
    case VG_FILTER_FORMAT_PREMULTIPLIED: one(ctx.filter_format_premultiplied); break;
    case VG_FILTER_CHANNEL_MASK: one(ctx.filter_channel_mask); break;
    case VG_MAX_SCISSOR_RECTS: one(kMaxScissorRects); break;
    case VG_MAX_DASH_COUNT: one(kMaxDashCount); break;
    case VG_MAX_KERNEL_SIZE: one(kMaxKernelSize); break;
    case VG_MAX_SEPARABLE_KERNEL_SIZE: one(kMaxSeparableKernelSize); break;
    case VG_MAX_COLOR_RAMP_STOPS: one(kMaxColorRampStops); break;
    case VG_MAX_IMAGE_WIDTH: one(kMaxImageWidth); break;
    case VG_MAX_IMAGE_HEIGHT: one(kMaxImageHeight); break;
    case VG_MAX_IMAGE_PIXELS: one(kMaxImagePixels); break;
    case VG_MAX_IMAGE_BYTES: one(kMaxImageBytes); break;
    case VG_MAX_FLOAT: one(kMaxFloat); break;
    case VG_MAX_GAUSSIAN_STD_DEVIATION: one(kMaxGaussianStdDeviation); break;
    default: return false;
  }
  return true;
}

// The value of a scalar parameter; records an error and gives 0 otherwise.
double get_scalar(Context& ctx, VGint type) {
  std::vector<double> values;
  if (!get_parameter(ctx, type, values) || is_vector(type)) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  return values[0];
}

template <class T>
void get_vector(Context& ctx, VGint type, VGint count, T* out) {
  std::vector<double> values;
  if (!get_parameter(ctx, type, values) || count <= 0 || static_cast<std::size_t>(count) > values.size() ||
      !aligned_pointer<T>(out))
    return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  for (VGint i = 0; i < count; ++i) {
    if constexpr (std::is_same_v<T, VGfloat>) out[i] = static_cast<VGfloat>(values[static_cast<std::size_t>(i)]);
    else out[i] = to_int(values[static_cast<std::size_t>(i)]);
  }
}

template <class T>
void set_vector_call(Context& ctx, VGint type, VGint count, const T* values) {
  if (count < 0 || (count > 0 && !aligned_pointer<T>(values))) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  std::vector<double> converted(values, values + count);
  set_parameter(ctx, type, converted, true);
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

VGErrorCode vgGetError(void) {
  VG_LOG("vgGetError");
  Context* ctx = current_context();
  if (!ctx) return VG_NO_CONTEXT_ERROR;
  const VGErrorCode error = ctx->error;
  ctx->error = VG_NO_ERROR;
  return error;
}

// Drawing is complete when each call returns.
void vgFlush(void) { VG_LOG("vgFlush"); }
void vgFinish(void) { VG_LOG("vgFinish"); }

void vgSetf(VGParamType type, VGfloat value) {
  VG_LOG("vgSetf", type, value);
  Context* ctx = current_context();
  if (!ctx) return;
  const double v = value;
  set_parameter(*ctx, type, std::span<const double>(&v, 1), false);
}

void vgSeti(VGParamType type, VGint value) {
  VG_LOG("vgSeti", type, value);
  Context* ctx = current_context();
  if (!ctx) return;
  const double v = value;
  set_parameter(*ctx, type, std::span<const double>(&v, 1), false);
}

void vgSetfv(VGParamType type, VGint count, const VGfloat* values) {
  VG_LOG("vgSetfv", type, count, Floats{values, count});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector_call(*ctx, type, count, values);
}

void vgSetiv(VGParamType type, VGint count, const VGint* values) {
  VG_LOG("vgSetiv", type, count, Ints{values, count});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector_call(*ctx, type, count, values);
}

VGfloat vgGetf(VGParamType type) {
  VG_LOG("vgGetf", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return static_cast<VGfloat>(get_scalar(*ctx, type));
}

VGint vgGeti(VGParamType type) {
  VG_LOG("vgGeti", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return to_int(get_scalar(*ctx, type));
}

VGint vgGetVectorSize(VGParamType type) {
  VG_LOG("vgGetVectorSize", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  const VGint size = vector_size(*ctx, type);
  if (size < 0) {
    set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  return size;
}

void vgGetfv(VGParamType type, VGint count, VGfloat* values) {
  VG_LOG("vgGetfv", type, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, type, count, values);
}

void vgGetiv(VGParamType type, VGint count, VGint* values) {
  VG_LOG("vgGetiv", type, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, type, count, values);
}

const VGubyte* vgGetString(VGStringID name) {
  VG_LOG("vgGetString", name);
  if (!current_context()) return nullptr;
  switch (name) {
    case VG_VENDOR: return reinterpret_cast<const VGubyte*>("vorbek");
    case VG_RENDERER: return reinterpret_cast<const VGubyte*>("vorbek software renderer (Anti-Grain Geometry)");
    case VG_VERSION: return reinterpret_cast<const VGubyte*>("1.1");
    case VG_EXTENSIONS: return reinterpret_cast<const VGubyte*>("");
    default: return nullptr;
  }
}

VGHardwareQueryResult vgHardwareQuery(VGHardwareQueryType key, VGint setting) {
  VG_LOG("vgHardwareQuery", key, setting);
  Context* ctx = current_context();
  if (!ctx) return VG_HARDWARE_UNACCELERATED;
  const bool valid = (key == VG_IMAGE_FORMAT_QUERY && valid_image_format(setting)) ||
                     (key == VG_PATH_DATATYPE_QUERY && setting >= VG_PATH_DATATYPE_S_8 && setting <= VG_PATH_DATATYPE_F);
  if (!valid) set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  return VG_HARDWARE_UNACCELERATED;
}

}  // extern "C"

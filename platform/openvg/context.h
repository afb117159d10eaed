// The OpenVG context: every piece of state the entry points act on, the
// current context of the thread, and the helpers every entry point uses.
//
// An entry point begins: log_entry(), current_context() (nothing happens, and
// 0 is returned, without one), find_or_error<T>() for its handles (a handle
// that is not live, or of another kind, is VG_BAD_HANDLE_ERROR), then its own
// argument checks, then the work.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <type_traits>
#include <vector>

#include "common/call_format.h"
#include "common/entry_guard.h"
#include "common/surface.h"
#include "openvg/handles.h"
#include "openvg/matrix.h"
#include "openvg/params.h"

namespace platform::vg {

using logfmt::Array;
using logfmt::log_created;
using logfmt::log_entry;

struct Paint;
struct RenderState;  // the renderer's reusable state (render_state.h)

// Implementation limits, queryable with vgGeti.
inline constexpr VGint kMaxScissorRects = 32;
inline constexpr VGint kMaxDashCount = 16;
inline constexpr VGint kMaxKernelSize = 15;
inline constexpr VGint kMaxSeparableKernelSize = 33;
inline constexpr VGint kMaxColorRampStops = 32;
inline constexpr VGint kMaxImageWidth = 16384;
inline constexpr VGint kMaxImageHeight = 16384;
// Any image within the largest width and height is within the pixel limit
// (the byte limit still bounds the wide formats).
inline constexpr VGint kMaxImagePixels = kMaxImageWidth * kMaxImageHeight;
inline constexpr VGint kMaxImageBytes = 256 * 1024 * 1024;
inline constexpr VGfloat kMaxFloat = 3.40282347e+38f;
inline constexpr VGfloat kMaxGaussianStdDeviation = 16.0f;

// A rectangle in surface pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Context {
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Mode settings.
  VGMatrixMode matrix_mode;
  VGFillRule fill_rule;
  VGImageQuality image_quality;
  VGRenderingQuality rendering_quality;
  VGBlendMode blend_mode;
  VGImageMode image_mode;

  // Scissoring: the rectangles as given (x, y, width, height each).
  bool scissoring;
  std::vector<VGint> scissor_rects;
  // The scissor region as disjoint pixel rectangles within the surface, and
  // their bounding box; rebuilt when the rectangles or the surface change.
  std::vector<PixelRect> scissor_region;
  PixelRect scissor_bounds;
  // What a path's mapped box must overlap to be drawn: the bounds drawing
  // may touch (surface, or scissor bounds when scissoring) in float, grown
  // by a pixel for rounding. Rebuilt with the scissor region and when
  // scissoring is switched.
  struct CullRect {
    float x0, y0, x1, y1;  // as two pairs: the low corner, the high one
  } cull_rect;

  // Colour transform.
  bool color_transform;
  std::array<VGfloat, 8> color_transform_values;

  // Stroke.
  VGfloat stroke_line_width;
  VGCapStyle stroke_cap_style;
  VGJoinStyle stroke_join_style;
  VGfloat stroke_miter_limit;
  std::vector<VGfloat> stroke_dash_pattern;
  VGfloat stroke_dash_phase;
  bool stroke_dash_phase_reset;

  std::array<VGfloat, 4> tile_fill_color;
  std::array<VGfloat, 4> clear_color;
  std::array<VGfloat, 2> glyph_origin;

  bool masking;
  VGPixelLayout pixel_layout;
  bool filter_format_linear;
  bool filter_format_premultiplied;
  VGbitfield filter_channel_mask;

  // The five matrices, indexed by matrix mode - VG_MATRIX_PATH_USER_TO_SURFACE.
  std::array<Matrix, 5> matrices;
  Matrix& current_matrix() { return matrices[matrix_mode - VG_MATRIX_PATH_USER_TO_SURFACE]; }
  const Matrix& matrix(VGMatrixMode mode) const { return matrices[mode - VG_MATRIX_PATH_USER_TO_SURFACE]; }

  // Paints in effect; null means the default paint (opaque black).
  Ref<Paint> fill_paint;
  Ref<Paint> stroke_paint;
  Ref<Paint> default_paint;

  VGErrorCode error = VG_NO_ERROR;  // the oldest error not yet read
  HandleTable handles;
  // Objects alive by kind, including those the user destroyed but the
  // context still holds.
  std::array<int, kKindCount> alive{};

  Surface* surface = nullptr;
  RenderState* render = nullptr;
};

// The surface drawing goes to, without writing a clear it has pending, or
// nullptr when none is bound or its pixel buffer does not match its size.
inline Surface* bound_surface(const Context& ctx) {
  Surface* s = ctx.surface;
  if (!s || s->width <= 0 || s->height <= 0) return nullptr;
  if (s->pixels.size() < static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height) * 4) return nullptr;
  return s;
}

// The surface drawing goes to, its pending clear written, or nullptr as
// bound_surface(). Every read or write of the surface's pixels comes here.
inline Surface* target_surface(const Context& ctx) {
  Surface* s = bound_surface(ctx);
  if (s) s->settle();
  return s;
}

// Puts every context parameter to its OpenVG default.
void set_defaults(Context& ctx);

namespace detail {
// Initial-exec: the platform is linked into the program, and every entry
// point reads this first, so it must cost a plain load.
extern thread_local constinit Context* current __attribute__((tls_model("initial-exec")));
}  // namespace detail

// The context current on the calling thread, or nullptr.
inline Context* current_context() { return detail::current; }

// Records `code` unless an older error is still unread. Every error goes
// through here.
void set_error(Context& ctx, VGErrorCode code);

// The live object under `handle` when it is a T (any object for Object);
// otherwise records VG_BAD_HANDLE_ERROR and gives nullptr.
template <class T>
T* find_or_error(Context& ctx, VGHandle handle) {
  T* object;
  if constexpr (std::is_same_v<T, Object>) object = ctx.handles.find(handle);
  else object = ctx.handles.find_as<T>(handle);
  if (!object) set_error(ctx, VG_BAD_HANDLE_ERROR);
  return object;
}

// Enters a new object in the context's handle table; sets
// VG_OUT_OF_MEMORY_ERROR and returns VG_INVALID_HANDLE on failure (the object
// is then deleted).
VGHandle register_object(Context& ctx, Object* object);

// Recomputes the scissor region, and the cull rectangle, after the
// rectangles or the surface changed.
void update_scissor_region(Context& ctx);
// Recomputes the cull rectangle after scissoring was switched.
void update_cull_rect(Context& ctx);

// The part of the surface drawing may touch: the surface, cut by the scissor
// region when scissoring is on. Empty when there is no surface.
inline PixelRect drawable_bounds(const Context& ctx) {
  const Surface* s = bound_surface(ctx);
  if (!s) return {};
  if (!ctx.scissoring) return {0, 0, s->width, s->height};
  // The scissor region is kept within the surface.
  return ctx.scissor_bounds;
}

// The handler of every OpenVG entry point (common/entry_guard.h): the call
// failed for lack of memory, so VG_OUT_OF_MEMORY_ERROR is recorded.
template <class R>
R entry_failed() noexcept {
  if (Context* ctx = current_context()) set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  return failure_value<R>();
}

}  // namespace platform::vg

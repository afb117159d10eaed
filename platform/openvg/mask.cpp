// The surface's alpha mask and mask layers (OpenVG 1.1 §7.2): vgMask from
// images and mask layers, vgRenderToMask, and the mask-layer calls. The
// renderer applies the mask when VG_MASKING is on (render_state.h).
//
// Every operation works in bytes (255 is coverage 1) and rounds to the
// nearest; regions are clipped to the surface and, where a source is used,
// to the source's size.
#include "openvg/mask.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/image.h"
#include "openvg/paint.h"
#include "openvg/path.h"
#include "openvg/render.h"

namespace platform::vg {

struct MaskLayer : Object {
  static constexpr Kind kKind = Kind::MaskLayer;
  MaskLayer(int w, int h) : Object(kKind), width(w), height(h), coverage(static_cast<std::size_t>(w) * h, 255) {}
  int width, height;
  std::vector<std::uint8_t> coverage;  // row 0 the bottom row
};

std::uint8_t* surface_mask(Surface& surface) {
  const std::size_t size = static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
  if (surface.mask.size() != size) {
    try {
      surface.mask.assign(size, 255);
    } catch (const std::bad_alloc&) {
      surface.mask.clear();
      return nullptr;
    }
  }
  return surface.mask.data();
}

}  // namespace platform::vg

using namespace platform::vg;
using platform::Surface;

namespace {

bool valid_mask_operation(VGint op) { return op >= VG_CLEAR_MASK && op <= VG_SUBTRACT_MASK; }

// a * b / 255, rounded to the nearest.
inline std::uint8_t times(unsigned a, unsigned b) {
  const unsigned t = a * b + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// The new mask value from the previous one and the source's (Table 5 of
// OpenVG 1.1 §7.2).
inline std::uint8_t combine(VGMaskOperation op, std::uint8_t previous, std::uint8_t source) {
  switch (op) {
    case VG_CLEAR_MASK: return 0;
    case VG_FILL_MASK: return 255;
    case VG_SET_MASK: return source;
    case VG_UNION_MASK: return static_cast<std::uint8_t>(255 - times(255 - source, 255 - previous));
    case VG_INTERSECT_MASK: return times(source, previous);
    case VG_SUBTRACT_MASK: return times(previous, 255 - source);
    default: return previous;
  }
}

// The part of the surface from (x, y) of size width x height; empty when it
// misses. In 64 bits, so extreme arguments cannot overflow.
PixelRect clipped_region(const Surface& surface, long long x, long long y, long long width, long long height) {
  const auto clamp = [](long long v, int hi) { return static_cast<int>(std::clamp<long long>(v, 0, hi)); };
  return {clamp(x, surface.width), clamp(y, surface.height), clamp(x + width, surface.width),
          clamp(y + height, surface.height)};
}

// Applies `op` over `region` of the surface mask; `source(i, j)` gives the
// new mask value at offset (i, j) from (x0, y0), the source's origin.
template <class Source>
void apply(Surface& surface, std::uint8_t* mask, VGMaskOperation op, const PixelRect& region, int x0, int y0,
           Source source) {
  for (int y = region.y0; y < region.y1; ++y) {
    std::uint8_t* row = mask + static_cast<std::size_t>(y) * surface.width;
    for (int x = region.x0; x < region.x1; ++x) row[x] = combine(op, row[x], source(x - x0, y - y0));
  }
}

// True for the formats that carry alpha; the others give their mask value
// from red (or grey, kept in red) (OpenVG 1.1 §7.2).
bool format_has_alpha(VGImageFormat format) {
  switch (format & 0x3F) {
    case VG_sRGBA_8888: case VG_sRGBA_8888_PRE: case VG_sRGBA_5551: case VG_sRGBA_4444:
    case VG_lRGBA_8888: case VG_lRGBA_8888_PRE: case VG_A_8: case VG_A_1: case VG_A_4:
      return true;
    default:
      return false;
  }
}

void mask_from_image(Surface& surface, std::uint8_t* mask, VGMaskOperation op, Image& image, VGint x, VGint y,
                     VGint width, VGint height) {
  const PixelRect region =
      clipped_region(surface, x, y, std::min(width, image.width), std::min(height, image.height));
  const int channel = format_has_alpha(image.format) ? 3 : 0;
  apply(surface, mask, op, region, x, y, [&](int i, int j) { return image.row(j)[4 * i + channel]; });
}

void mask_from_layer(Surface& surface, std::uint8_t* mask, VGMaskOperation op, const MaskLayer& layer, VGint x,
                     VGint y, VGint width, VGint height) {
  const PixelRect region =
      clipped_region(surface, x, y, std::min(width, layer.width), std::min(height, layer.height));
  apply(surface, mask, op, region, x, y, [&](int i, int j) {
    return layer.coverage[static_cast<std::size_t>(j) * layer.width + i];
  });
}

// Coverage of `path` drawn in `mode` as vgDrawPath would draw it into a
// surface of `like`'s size, with every setting that shapes it (matrix,
// scissoring, quality, fill rule, stroke) and none that colours it: an opaque
// paint over transparent pixels, source-over and unmasked, leaves the
// coverage in the alpha bytes of `pixels`. False when memory is short.
bool render_coverage(Context& ctx, Path& path, VGbitfield mode, const Surface& like, std::vector<std::uint8_t>& pixels) {
  Surface scratch;
  scratch.width = like.width;
  scratch.height = like.height;
  try {
    scratch.pixels.assign(like.pixels.size(), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Surface* const surface = ctx.surface;
  Ref<Paint> fill = std::move(ctx.fill_paint), stroke = std::move(ctx.stroke_paint);  // null: opaque black
  const VGBlendMode blend = ctx.blend_mode;
  const bool masking = ctx.masking, transform = ctx.color_transform;
  ctx.surface = &scratch;
  ctx.blend_mode = VG_BLEND_SRC_OVER;
  ctx.masking = ctx.color_transform = false;
  draw_path(ctx, path, mode, ctx.matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
  ctx.surface = surface;
  ctx.fill_paint = std::move(fill);
  ctx.stroke_paint = std::move(stroke);
  ctx.blend_mode = blend;
  ctx.masking = masking;
  ctx.color_transform = transform;
  pixels.swap(scratch.pixels);
  return true;
}

}  // namespace

extern "C" {

void vgMask(VGHandle mask, VGMaskOperation operation_arg, VGint x, VGint y, VGint width, VGint height) noexcept try {
  log_entry("vgMask", mask, operation_arg, x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  const VGint op = enum_value(operation_arg);
  // Clearing and filling need no source; every other operation takes an
  // image or a mask layer.
  const bool needs_source = op != VG_CLEAR_MASK && op != VG_FILL_MASK;
  Object* object = needs_source ? ctx->handles.find(mask) : nullptr;
  if (needs_source && (!object || (object->kind != Kind::Image && object->kind != Kind::MaskLayer)))
    return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (!valid_mask_operation(op) || width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const auto operation = static_cast<VGMaskOperation>(op);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  std::uint8_t* bytes = surface_mask(*surface);
  if (!bytes) return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  if (!needs_source)
    return apply(*surface, bytes, operation, clipped_region(*surface, x, y, width, height), x, y,
                 [](int, int) { return std::uint8_t{0}; });
  if (object->kind == Kind::Image)
    return mask_from_image(*surface, bytes, operation, static_cast<Image&>(*object), x, y, width, height);
  mask_from_layer(*surface, bytes, operation, static_cast<MaskLayer&>(*object), x, y, width, height);
} catch (...) {
  return entry_failed<void>();
}

void vgRenderToMask(VGPath path, VGbitfield paintModes, VGMaskOperation operation_arg) noexcept try {
  log_entry("vgRenderToMask", path, paintModes, operation_arg);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  const VGint op = enum_value(operation_arg);
  if (!valid_paint_modes(paintModes) || !valid_mask_operation(op)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const auto operation = static_cast<VGMaskOperation>(op);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  std::uint8_t* bytes = surface_mask(*surface);
  if (!bytes) return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  const PixelRect whole{0, 0, surface->width, surface->height};
  // Clearing and filling ignore the path and cover the whole mask.
  if (operation == VG_CLEAR_MASK || operation == VG_FILL_MASK)
    return apply(*surface, bytes, operation, whole, 0, 0, [](int, int) { return std::uint8_t{0}; });
  // One pass per paint mode, the fill first (OpenVG 1.1 §7.2).
  for (const VGbitfield mode : {VGbitfield{VG_FILL_PATH}, VGbitfield{VG_STROKE_PATH}}) {
    if (!(paintModes & mode)) continue;
    std::vector<std::uint8_t> pixels;
    if (!render_coverage(*ctx, *p, mode, *surface, pixels)) return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
    const std::uint8_t* alpha = pixels.data() + 3;
    apply(*surface, bytes, operation, whole, 0, 0, [&](int i, int j) {
      return alpha[(static_cast<std::size_t>(j) * surface->width + i) * 4];
    });
  }
} catch (...) {
  return entry_failed<void>();
}

VGMaskLayer vgCreateMaskLayer(VGint width, VGint height) noexcept try {
  Context* ctx = current_context();
  VGMaskLayer handle = VG_INVALID_HANDLE;
  if (ctx) {
    if (width <= 0 || height <= 0 || width > kMaxImageWidth || height > kMaxImageHeight ||
        static_cast<long long>(width) * height > kMaxImagePixels) {
      set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    } else if (!target_surface(*ctx)) {
      // Without a surface there is no mask to be compatible with: no layer,
      // and no error (OpenVG 1.1 §7.2).
    } else {
      MaskLayer* layer = nullptr;
      try {
        layer = new MaskLayer(width, height);
      } catch (const std::bad_alloc&) {
      }
      if (layer) handle = register_object(*ctx, layer);
      else set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
    }
  }
  log_created("vgCreateMaskLayer", handle, width, height);
  return handle;
} catch (...) {
  return entry_failed<VGMaskLayer>();
}

void vgDestroyMaskLayer(VGMaskLayer maskLayer) noexcept try {
  log_entry("vgDestroyMaskLayer", maskLayer);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<MaskLayer>(*ctx, maskLayer)) return;
  ctx->handles.erase(maskLayer);
} catch (...) {
  return entry_failed<void>();
}

void vgFillMaskLayer(VGMaskLayer maskLayer, VGint x, VGint y, VGint width, VGint height, VGfloat value) noexcept try {
  log_entry("vgFillMaskLayer", maskLayer, x, y, width, height, value);
  Context* ctx = current_context();
  if (!ctx) return;
  MaskLayer* layer = find_or_error<MaskLayer>(*ctx, maskLayer);
  if (!layer) return;
  if (!(value >= 0 && value <= 1) || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      static_cast<long long>(x) + width > layer->width || static_cast<long long>(y) + height > layer->height)
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const auto v = static_cast<std::uint8_t>(value * 255 + 0.5f);
  for (VGint j = 0; j < height; ++j)
    std::fill_n(layer->coverage.begin() + static_cast<std::ptrdiff_t>(y + j) * layer->width + x, width, v);
} catch (...) {
  return entry_failed<void>();
}

void vgCopyMask(VGMaskLayer maskLayer, VGint dx, VGint dy, VGint sx, VGint sy, VGint width, VGint height) noexcept try {
  log_entry("vgCopyMask", maskLayer, dx, dy, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  MaskLayer* layer = find_or_error<MaskLayer>(*ctx, maskLayer);
  if (!layer) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  const std::uint8_t* bytes = surface_mask(*surface);
  if (!bytes) return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  // Clip the copy to the source and the destination, in 64 bits.
  long long x0 = 0, y0 = 0, x1 = width, y1 = height;  // offsets into the copy
  const auto clip = [](long long& lo, long long& hi, long long origin, long long size) {
    lo = std::max(lo, -origin);
    hi = std::min(hi, size - origin);
  };
  clip(x0, x1, sx, surface->width);
  clip(y0, y1, sy, surface->height);
  clip(x0, x1, dx, layer->width);
  clip(y0, y1, dy, layer->height);
  for (long long j = y0; j < y1; ++j)
    for (long long i = x0; i < x1; ++i)
      layer->coverage[static_cast<std::size_t>((dy + j) * layer->width + dx + i)] =
          bytes[static_cast<std::size_t>((sy + j) * surface->width + sx + i)];
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

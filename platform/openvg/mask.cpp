// Mask layers and the masking calls. The surfaces of this platform carry no
// alpha mask, so masking operations check their arguments and change nothing
// on the surface; mask layers themselves are real objects.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "openvg/context.h"
#include "openvg/paint.h"
#include "openvg/image.h"
#include "openvg/path.h"

namespace platform::vg {

struct MaskLayer : Object {
  static constexpr Kind kKind = Kind::MaskLayer;
  MaskLayer(int w, int h) : Object(kKind), width(w), height(h), coverage(static_cast<std::size_t>(w) * h, 255) {}
  int width, height;
  std::vector<std::uint8_t> coverage;
};

}  // namespace platform::vg

using namespace platform::vg;

namespace {

bool valid_mask_operation(VGint op) { return op >= VG_CLEAR_MASK && op <= VG_SUBTRACT_MASK; }

}  // namespace

extern "C" {

void vgMask(VGHandle mask, VGMaskOperation operation, VGint x, VGint y, VGint width, VGint height) {
  log_entry("vgMask", mask, operation, x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  // Clearing and filling need no source; every other operation takes an
  // image or a mask layer.
  const bool needs_source = operation != VG_CLEAR_MASK && operation != VG_FILL_MASK;
  if (needs_source) {
    Object* object = ctx->handles.find(mask);
    if (!object || (object->kind != Kind::Image && object->kind != Kind::MaskLayer))
      return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  }
  if (!valid_mask_operation(operation) || width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

void vgRenderToMask(VGPath path, VGbitfield paintModes, VGMaskOperation operation) {
  log_entry("vgRenderToMask", path, paintModes, operation);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<Path>(*ctx, path)) return;
  if (!valid_paint_modes(paintModes) || !valid_mask_operation(operation))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

VGMaskLayer vgCreateMaskLayer(VGint width, VGint height) {
  Context* ctx = current_context();
  VGMaskLayer handle = VG_INVALID_HANDLE;
  if (ctx) {
    if (width <= 0 || height <= 0 || width > kMaxImageWidth || height > kMaxImageHeight ||
        static_cast<long long>(width) * height > kMaxImagePixels) {
      set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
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
}

void vgDestroyMaskLayer(VGMaskLayer maskLayer) {
  log_entry("vgDestroyMaskLayer", maskLayer);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<MaskLayer>(*ctx, maskLayer)) return;
  ctx->handles.erase(maskLayer);
}

void vgFillMaskLayer(VGMaskLayer maskLayer, VGint x, VGint y, VGint width, VGint height, VGfloat value) {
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
}

void vgCopyMask(VGMaskLayer maskLayer, VGint dx, VGint dy, VGint sx, VGint sy, VGint width, VGint height) {
  log_entry("vgCopyMask", maskLayer, dx, dy, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<MaskLayer>(*ctx, maskLayer)) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

}  // extern "C"

// Images, pixel transfers between images, the surface and user memory.
//
// Every transfer clips its rectangle to both sides first (an area that lies
// wholly outside draws or copies nothing and is no error), converts rows
// through pixels.h, and writes only inside the scissor region when it writes
// to the surface. Sizes of zero or below are VG_ILLEGAL_ARGUMENT_ERROR; an
// unknown format is VG_UNSUPPORTED_IMAGE_FORMAT_ERROR.
#include "openvg/image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "common/settings.h"
#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/fast_fills.h"
#include "openvg/paint.h"
#include "openvg/pixels.h"

namespace platform::vg {
namespace {

std::atomic<std::uint64_t> g_image_bytes{0};

// Takes `bytes` from the image-memory budget; false when it would overrun.
bool reserve_image_memory(std::uint64_t bytes) {
  const std::uint64_t budget = settings().image_memory;
  std::uint64_t used = g_image_bytes.load();
  do {
    if (bytes > budget || used > budget - bytes) return false;
  } while (!g_image_bytes.compare_exchange_weak(used, used + bytes));
  return true;
}

// New zeroed storage charged to the budget; null when the budget or memory
// is exhausted.
std::shared_ptr<ImageStorage> new_image_storage(int width, int height) {
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  if (!reserve_image_memory(bytes)) return nullptr;
  try {
    return std::make_shared<ImageStorage>(width, height, bytes);
  } catch (const std::bad_alloc&) {
    g_image_bytes -= bytes;  // the storage never existed to give it back
    return nullptr;
  }
}

}  // namespace

ImageStorage::ImageStorage(int w, int h, std::uint64_t bytes) : width(w), height(h), budget_bytes(bytes) {
  // Zero bytes: every new image is transparent black.
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
}

ImageStorage::~ImageStorage() { g_image_bytes -= budget_bytes; }

std::uint64_t image_memory_in_use() { return g_image_bytes.load(); }

ParamResult get_image_parameter(const Image& image, VGint type, std::vector<double>& out) {
  switch (type) {
    case VG_IMAGE_FORMAT: out = {static_cast<double>(image.format)}; break;
    case VG_IMAGE_WIDTH: out = {static_cast<double>(image.width)}; break;
    case VG_IMAGE_HEIGHT: out = {static_cast<double>(image.height)}; break;
    default: return ParamResult::IllegalArgument;
  }
  return ParamResult::Ok;
}

}  // namespace platform::vg

using namespace platform::vg;
using platform::Surface;

namespace {

constexpr VGbitfield kAllQualities = VG_IMAGE_QUALITY_NONANTIALIASED | VG_IMAGE_QUALITY_FASTER | VG_IMAGE_QUALITY_BETTER;

// A copy of width x height pixels from (sx, sy) to (dx, dy), both inside
// their pixel arrays.
struct Copy {
  int sx, sy, dx, dy, width, height;
};

// Clips a copy so that it reads only inside a source of sw x sh and writes
// only inside `dst_area`; false when nothing is left. In 64 bits, so no
// argument can overflow.
bool clip_copy(long long sx, long long sy, long long dx, long long dy, long long w, long long h, int sw, int sh,
               const PixelRect& dst_area, Copy& out) {
  const auto cut = [](long long& s, long long& d, long long& len, long long s_lo, long long s_hi, long long d_lo,
                      long long d_hi) {
    if (s < s_lo) d += s_lo - s, len -= s_lo - s, s = s_lo;
    if (d < d_lo) s += d_lo - d, len -= d_lo - d, d = d_lo;
    len = std::min({len, s_hi - s, d_hi - d});
  };
  cut(sx, dx, w, 0, sw, dst_area.x0, dst_area.x1);
  cut(sy, dy, h, 0, sh, dst_area.y0, dst_area.y1);
  if (w <= 0 || h <= 0) return false;
  out = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(w),
         static_cast<int>(h)};
  return true;
}

// Calls `visit(area)` for each part of the surface a pixel write may change:
// the whole surface, or each rectangle of the scissor region.
template <class Visit>
void for_each_write_area(const Context& ctx, const Surface& surface, Visit visit) {
  if (!ctx.scissoring) return visit(PixelRect{0, 0, surface.width, surface.height});
  for (const PixelRect& r : ctx.scissor_region) visit(r);
}

// True when storing native pixels in `format` keeps every channel as it is.
bool keeps_all_channels(VGImageFormat format) {
  std::uint8_t probe[4] = {1, 2, 3, 4};
  restrict_to_format(format, probe, 1);
  return probe[0] == 1 && probe[1] == 2 && probe[2] == 3 && probe[3] == 4;
}

// A new image is transparent black as its format keeps it: opaque black
// without alpha (OpenVG 1.1 §10.2). The storage starts as zero bytes.
void clear_new_image(Image& image) {
  std::uint8_t pixel[4] = {0, 0, 0, 0};
  restrict_to_format(image.format, pixel, 1);
  if ((pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0) return;
  std::vector<std::uint8_t>& bytes = image.storage->pixels;
  for (std::size_t i = 0; i < bytes.size(); i += 4) std::memcpy(&bytes[i], pixel, 4);
}

std::uint8_t* surface_row(Surface& surface, int y) { return surface.row(y); }

const std::uint8_t* data_row(const void* data, VGint stride, int y) {
  return static_cast<const std::uint8_t*>(data) + static_cast<std::ptrdiff_t>(stride) * y;
}
std::uint8_t* data_row(void* data, VGint stride, int y) {
  return static_cast<std::uint8_t*>(data) + static_cast<std::ptrdiff_t>(stride) * y;
}

// Checks the arguments shared by the calls that move pixels to or from
// user memory; records the error and returns false when one is wrong.
bool data_arguments_ok(Context& ctx, const void* data, const VGImageFormat& format, VGint width, VGint height) {
  if (!valid_image_format(enum_value(format))) {
    set_error(ctx, VG_UNSUPPORTED_IMAGE_FORMAT_ERROR);
    return false;
  }
  if (width <= 0 || height <= 0 || !aligned_to(data, static_cast<std::size_t>(pixel_alignment(format)))) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return false;
  }
  return true;
}

// Copies rows between two pixel arrays of native pixels; overlapping rows
// (the same array) are taken in an order that reads each before it is written.
template <class SrcRow, class DstRow>
void copy_rows(const Copy& c, SrcRow src_row, DstRow dst_row) {
  const std::size_t bytes = static_cast<std::size_t>(c.width) * 4;
  if (c.height > 1) {
    // Rows that follow one another on both sides: one block.
    const std::uint8_t* src = src_row(c.sy) + static_cast<std::size_t>(c.sx) * 4;
    std::uint8_t* dst = dst_row(c.dy) + static_cast<std::size_t>(c.dx) * 4;
    if (src_row(c.sy + 1) - src_row(c.sy) == static_cast<std::ptrdiff_t>(bytes) &&
        dst_row(c.dy + 1) - dst_row(c.dy) == static_cast<std::ptrdiff_t>(bytes))
      return static_cast<void>(std::memmove(dst, src, bytes * static_cast<std::size_t>(c.height)));
  }
  const bool upwards = c.dy > c.sy;
  for (int j = 0; j < c.height; ++j) {
    const int row = upwards ? c.height - 1 - j : j;
    std::memmove(dst_row(c.dy + row) + static_cast<std::size_t>(c.dx) * 4,
                 src_row(c.sy + row) + static_cast<std::size_t>(c.sx) * 4, bytes);
  }
}

// A copy from `img` that writes every pixel of the surface makes a clear
// pending on it needless: it is dropped.
void drop_clear_under_copy(const Context& ctx, const Image& img, VGint sx, VGint sy, VGint dx, VGint dy, VGint width,
                           VGint height) {
  Surface* surface = bound_surface(ctx);
  if (!surface || !surface->clear_pending || ctx.scissoring) return;
  const PixelRect whole{0, 0, surface->width, surface->height};
  Copy c;
  if (!clip_copy(sx, sy, dx, dy, width, height, img.width, img.height, whole, c)) return;
  if (c.dx == 0 && c.dy == 0 && c.width == whole.x1 && c.height == whole.y1) surface->drop_pending_clear();
}

}  // namespace

extern "C" {

VGImage vgCreateImage(VGImageFormat format, VGint width, VGint height, VGbitfield allowedQuality) noexcept try {
  Context* ctx = current_context();
  VGImage handle = VG_INVALID_HANDLE;
  if (ctx) {
    const long long pixels = static_cast<long long>(width) * height;
    if (!valid_image_format(enum_value(format))) {
      set_error(*ctx, VG_UNSUPPORTED_IMAGE_FORMAT_ERROR);
    } else if (width <= 0 || height <= 0 || width > kMaxImageWidth || height > kMaxImageHeight ||
               pixels > kMaxImagePixels || (pixels * bits_per_pixel(format) + 7) / 8 > kMaxImageBytes ||
               allowedQuality == 0 || (allowedQuality & ~kAllQualities) != 0) {
      set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    } else {
      std::shared_ptr<ImageStorage> storage = new_image_storage(width, height);
      Image* image = storage ? new (std::nothrow) Image : nullptr;
      if (!image) {
        set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
      } else {
        image->format = format;
        image->width = width;
        image->height = height;
        image->allowed_quality = allowedQuality;
        image->storage = std::move(storage);
        clear_new_image(*image);
        handle = register_object(*ctx, image);
      }
    }
  }
  log_created("vgCreateImage", handle, format, width, height, allowedQuality);
  return handle;
} catch (...) {
  return entry_failed<VGImage>();
}

void vgDestroyImage(VGImage image) noexcept try {
  log_entry("vgDestroyImage", image);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<Image>(*ctx, image)) return;
  ctx->handles.erase(image);
} catch (...) {
  return entry_failed<void>();
}

void vgClearImage(VGImage image, VGint x, VGint y, VGint width, VGint height) noexcept try {
  log_entry("vgClearImage", image, x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, image);
  if (!img) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Copy c;
  if (!clip_copy(x, y, x, y, width, height, img->width, img->height, {0, 0, img->width, img->height}, c)) return;
  Rgba8 colour = quantise(ctx->clear_color.data());
  std::uint8_t pixel[4] = {colour.r, colour.g, colour.b, colour.a};
  restrict_to_format(img->format, pixel, 1);
  for (int j = 0; j < c.height; ++j)
    fill_run(img->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4, static_cast<std::size_t>(c.width), pixel);
} catch (...) {
  return entry_failed<void>();
}

void vgImageSubData(VGImage image, const void* data, VGint dataStride, VGImageFormat dataFormat, VGint x, VGint y,
                    VGint width, VGint height) noexcept try {
  log_entry("vgImageSubData", image, data, dataStride, dataFormat, x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, image);
  if (!img || !data_arguments_ok(*ctx, data, dataFormat, width, height)) return;
  // Data pixel (i, j) goes to image pixel (x + i, y + j).
  Copy c;
  if (!clip_copy(0, 0, x, y, width, height, width, height, {0, 0, img->width, img->height}, c)) return;
  const bool restrict_channels = !keeps_all_channels(img->format);
  for (int j = 0; j < c.height; ++j) {
    std::uint8_t* out = img->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4;
    read_row(dataFormat, data_row(data, dataStride, c.sy + j), c.sx, c.width, out);
    if (restrict_channels) restrict_to_format(img->format, out, c.width);
  }
} catch (...) {
  return entry_failed<void>();
}

void vgGetImageSubData(VGImage image, void* data, VGint dataStride, VGImageFormat dataFormat, VGint x, VGint y,
                       VGint width, VGint height) noexcept try {
  log_entry("vgGetImageSubData", image, data, dataStride, dataFormat, x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, image);
  if (!img || !data_arguments_ok(*ctx, data, dataFormat, width, height)) return;
  // Image pixel (x + i, y + j) goes to data pixel (i, j).
  Copy c;
  if (!clip_copy(x, y, 0, 0, width, height, img->width, img->height, {0, 0, width, height}, c)) return;
  const bool restrict_channels = !keeps_all_channels(img->format);
  std::vector<std::uint8_t> row(restrict_channels ? static_cast<std::size_t>(c.width) * 4 : 0);
  for (int j = 0; j < c.height; ++j) {
    const std::uint8_t* in = img->row(c.sy + j) + static_cast<std::size_t>(c.sx) * 4;
    if (restrict_channels) {
      std::memcpy(row.data(), in, row.size());
      restrict_to_format(img->format, row.data(), c.width);
      in = row.data();
    }
    write_row(dataFormat, in, c.width, data_row(data, dataStride, c.dy + j), c.dx);
  }
} catch (...) {
  return entry_failed<void>();
}

VGImage vgChildImage(VGImage parent, VGint x, VGint y, VGint width, VGint height) noexcept try {
  Context* ctx = current_context();
  VGImage handle = VG_INVALID_HANDLE;
  if (ctx) {
    Image* p = find_or_error<Image>(*ctx, parent);
    if (p) {
      if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<long long>(x) + width > p->width ||
          static_cast<long long>(y) + height > p->height) {
        set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
      } else if (Image* child = new (std::nothrow) Image) {
        child->format = p->format;
        child->width = width;
        child->height = height;
        child->offset_x = p->offset_x + x;
        child->offset_y = p->offset_y + y;
        child->allowed_quality = p->allowed_quality;
        child->storage = p->storage;
        child->parent = Ref<Image>(p);
        handle = register_object(*ctx, child);
      } else {
        set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
      }
    }
  }
  log_created("vgChildImage", handle, parent, x, y, width, height);
  return handle;
} catch (...) {
  return entry_failed<VGImage>();
}

VGImage vgGetParent(VGImage image) noexcept try {
  log_entry("vgGetParent", image);
  Context* ctx = current_context();
  if (!ctx) return VG_INVALID_HANDLE;
  Image* img = find_or_error<Image>(*ctx, image);
  if (!img) return VG_INVALID_HANDLE;
  // The closest ancestor whose handle is still valid, else the image itself.
  for (Image* p = img->parent.get(); p; p = p->parent.get())
    if (ctx->handles.find(p->handle) == p) return p->handle;
  return image;
} catch (...) {
  return entry_failed<VGImage>();
}

void vgCopyImage(VGImage dst, VGint dx, VGint dy, VGImage src, VGint sx, VGint sy, VGint width, VGint height,
                 VGboolean dither) noexcept try {
  log_entry("vgCopyImage", dst, dx, dy, src, sx, sy, width, height, dither);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* d = ctx->handles.find_as<Image>(dst);
  Image* s = ctx->handles.find_as<Image>(src);
  if (!d || !s) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Copy c;
  if (!clip_copy(sx, sy, dx, dy, width, height, s->width, s->height, {0, 0, d->width, d->height}, c)) return;
  const bool restrict_channels = !keeps_all_channels(d->format);
  if (s->storage == d->storage) {
    // Overlapping regions of one storage: copy through a buffer.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.width) * c.height * 4);
    const std::size_t row_bytes = static_cast<std::size_t>(c.width) * 4;
    for (int j = 0; j < c.height; ++j)
      std::memcpy(buffer.data() + j * row_bytes, s->row(c.sy + j) + static_cast<std::size_t>(c.sx) * 4, row_bytes);
    for (int j = 0; j < c.height; ++j) {
      std::uint8_t* out = d->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4;
      std::memcpy(out, buffer.data() + j * row_bytes, row_bytes);
      if (restrict_channels) restrict_to_format(d->format, out, c.width);
    }
    return;
  }
  copy_rows(c, [&](int y) { return s->row(y); }, [&](int y) { return d->row(y); });
  if (restrict_channels)
    for (int j = 0; j < c.height; ++j)
      restrict_to_format(d->format, d->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4, c.width);
} catch (...) {
  return entry_failed<void>();
}

void vgSetPixels(VGint dx, VGint dy, VGImage src, VGint sx, VGint sy, VGint width, VGint height) noexcept try {
  log_entry("vgSetPixels", dx, dy, src, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, src);
  if (!img) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  drop_clear_under_copy(*ctx, *img, sx, sy, dx, dy, width, height);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  for_each_write_area(*ctx, *surface, [&](const PixelRect& area) {
    Copy c;
    if (!clip_copy(sx, sy, dx, dy, width, height, img->width, img->height, area, c)) return;
    copy_rows(c, [&](int y) { return img->row(y); }, [&](int y) { return surface_row(*surface, y); });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgWritePixels(const void* data, VGint dataStride, VGImageFormat dataFormat, VGint dx, VGint dy, VGint width,
                   VGint height) noexcept try {
  log_entry("vgWritePixels", data, dataStride, dataFormat, dx, dy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!data_arguments_ok(*ctx, data, dataFormat, width, height)) return;
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  for_each_write_area(*ctx, *surface, [&](const PixelRect& area) {
    Copy c;
    if (!clip_copy(0, 0, dx, dy, width, height, width, height, area, c)) return;
    for (int j = 0; j < c.height; ++j)
      read_row(dataFormat, data_row(data, dataStride, c.sy + j), c.sx, c.width,
               surface->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4);
  });
} catch (...) {
  return entry_failed<void>();
}

void vgGetPixels(VGImage dst, VGint dx, VGint dy, VGint sx, VGint sy, VGint width, VGint height) noexcept try {
  log_entry("vgGetPixels", dst, dx, dy, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, dst);
  if (!img) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  Copy c;
  if (!clip_copy(sx, sy, dx, dy, width, height, surface->width, surface->height, {0, 0, img->width, img->height}, c))
    return;
  copy_rows(c, [&](int y) { return surface_row(*surface, y); }, [&](int y) { return img->row(y); });
  // Kept as the image's format keeps it: alpha opaque where it has none,
  // fewer bits where it has fewer.
  if (!keeps_all_channels(img->format))
    for (int j = 0; j < c.height; ++j)
      restrict_to_format(img->format, img->row(c.dy + j) + static_cast<std::size_t>(c.dx) * 4, c.width);
} catch (...) {
  return entry_failed<void>();
}

void vgReadPixels(void* data, VGint dataStride, VGImageFormat dataFormat, VGint sx, VGint sy, VGint width,
                  VGint height) noexcept try {
  log_entry("vgReadPixels", data, dataStride, dataFormat, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!data_arguments_ok(*ctx, data, dataFormat, width, height)) return;
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  Copy c;
  if (!clip_copy(sx, sy, 0, 0, width, height, surface->width, surface->height, {0, 0, width, height}, c)) return;
  for (int j = 0; j < c.height; ++j)
    write_row(dataFormat, surface->row(c.sy + j) + static_cast<std::size_t>(c.sx) * 4, c.width,
              data_row(data, dataStride, c.dy + j), c.dx);
} catch (...) {
  return entry_failed<void>();
}

void vgCopyPixels(VGint dx, VGint dy, VGint sx, VGint sy, VGint width, VGint height) noexcept try {
  log_entry("vgCopyPixels", dx, dy, sx, sy, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  // Every scissor part reads the pixels as they were before the call.
  std::vector<std::uint8_t> before;
  const bool several_parts = ctx->scissoring && ctx->scissor_region.size() > 1;
  if (several_parts) before = surface->pixels;
  for_each_write_area(*ctx, *surface, [&](const PixelRect& area) {
    Copy c;
    if (!clip_copy(sx, sy, dx, dy, width, height, surface->width, surface->height, area, c)) return;
    const std::size_t stride = static_cast<std::size_t>(surface->width) * 4;
    copy_rows(
        c,
        [&](int y) -> const std::uint8_t* { return several_parts ? before.data() + y * stride : surface->row(y); },
        [&](int y) { return surface->row(y); });
  });
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

// Image filters: colour matrix, convolutions, Gaussian blur, lookups.
//
// Each filter reads the source into floats in the working form the context
// asks for (VG_FILTER_FORMAT_LINEAR / _PREMULTIPLIED), computes, and writes
// the channels of VG_FILTER_CHANNEL_MASK back into the destination.
//
// Call order in each entry point: both handles (not live:
// VG_BAD_HANDLE_ERROR), then source and destination must not share pixels,
// then the filter's own arguments (null or misaligned tables, kernels too
// large: VG_ILLEGAL_ARGUMENT_ERROR); only then is anything written. The area
// filtered is where source and destination overlap from their origins.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/image.h"
#include "openvg/paint.h"
#include "openvg/pixels.h"

namespace platform::vg {
namespace {

struct Rgbaf {
  float c[4];
};

// A source image in working form.
struct Working {
  int width = 0, height = 0;
  std::vector<Rgbaf> pixels;
  const Rgbaf& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Rgbaf to_working(const std::uint8_t* p, bool linear, bool premultiplied) {
  Rgbaf out;
  for (int k = 0; k < 3; ++k) out.c[k] = linear ? srgb_byte_to_linear(p[k]) : p[k] / 255.0f;
  out.c[3] = p[3] / 255.0f;
  if (premultiplied)
    for (int k = 0; k < 3; ++k) out.c[k] *= out.c[3];
  return out;
}

// Back to the stored form, keeping the destination's channels outside `mask`.
void store(const Rgbaf& v, bool linear, bool premultiplied, VGbitfield mask, std::uint8_t* p) {
  float c[4];
  for (int k = 0; k < 4; ++k) c[k] = std::clamp(std::isnan(v.c[k]) ? 0.0f : v.c[k], 0.0f, 1.0f);
  if (premultiplied)
    for (int k = 0; k < 3; ++k) c[k] = c[3] > 0 ? std::min(1.0f, c[k] / c[3]) : 0.0f;
  // Linear results go to sRGB from full precision: through a linear byte
  // the darkest sRGB values would not survive.
  std::uint8_t bytes[4];
  for (int k = 0; k < 4; ++k)
    bytes[k] = linear && k < 3 ? linear_to_srgb_byte(c[k]) : static_cast<std::uint8_t>(std::lround(c[k] * 255));
  static constexpr VGbitfield kChannel[4] = {VG_RED, VG_GREEN, VG_BLUE, VG_ALPHA};
  for (int k = 0; k < 4; ++k)
    if (mask & kChannel[k]) p[k] = bytes[k];
}

Working read_working(Image& src, int width, int height, bool linear, bool premultiplied) {
  Working w;
  w.width = width;
  w.height = height;
  w.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = src.row(y);
    for (int x = 0; x < width; ++x) w.pixels[static_cast<std::size_t>(y) * width + x] = to_working(row + 4 * x, linear, premultiplied);
  }
  return w;
}

// A source pixel for any coordinate, as the tiling mode extends the image.
// Coordinates are 64-bit: a kernel shift anywhere in the int range moves them
// past what an int holds.
Rgbaf tiled(const Working& w, long long x, long long y, VGTilingMode tiling, const Rgbaf& fill) {
  if (x >= 0 && y >= 0 && x < w.width && y < w.height) return w.at(static_cast<int>(x), static_cast<int>(y));
  const auto wrap = [](long long v, int n) { return static_cast<int>(((v % n) + n) % n); };
  const auto reflect = [&](long long v, int n) {
    const int m = wrap(v, 2 * n);
    return m < n ? m : 2 * n - 1 - m;
  };
  const auto clamp = [](long long v, int n) { return static_cast<int>(std::clamp<long long>(v, 0, n - 1)); };
  switch (tiling) {
    case VG_TILE_PAD: return w.at(clamp(x, w.width), clamp(y, w.height));
    case VG_TILE_REPEAT: return w.at(wrap(x, w.width), wrap(y, w.height));
    case VG_TILE_REFLECT: return w.at(reflect(x, w.width), reflect(y, w.height));
    default: return fill;
  }
}

bool valid_tiling(VGint t) { return t >= VG_TILE_FILL && t <= VG_TILE_REFLECT; }

// Looks up both images; records the error and returns false when a handle is
// bad or they share pixels.
bool images(Context& ctx, VGImage dst, VGImage src, Image*& d, Image*& s) {
  d = ctx.handles.find_as<Image>(dst);
  s = ctx.handles.find_as<Image>(src);
  if (!d || !s) {
    set_error(ctx, VG_BAD_HANDLE_ERROR);
    return false;
  }
  if (d->storage == s->storage) {
    // Overlap within one storage is not allowed.
    const bool apart = d->offset_x + d->width <= s->offset_x || s->offset_x + s->width <= d->offset_x ||
                       d->offset_y + d->height <= s->offset_y || s->offset_y + s->height <= d->offset_y;
    if (!apart) {
      set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
      return false;
    }
  }
  return true;
}

// Runs `compute(x, y) -> Rgbaf` over the common area and stores the results.
// A grey destination takes every channel, whatever the channel mask (OpenVG
// 1.1 §12.2); one without alpha ignores the alpha bit, which storing does.
template <class Compute>
void apply(Context& ctx, Image& dst, int width, int height, bool out_linear, bool out_premultiplied, Compute compute) {
  const VGbitfield mask =
      is_grey_format(dst.format) ? VGbitfield{VG_RED | VG_GREEN | VG_BLUE | VG_ALPHA} : ctx.filter_channel_mask;
  std::vector<Rgbaf> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = compute(x, y);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dst.row(y);
    for (int x = 0; x < width; ++x)
      store(out[static_cast<std::size_t>(y) * width + x], out_linear, out_premultiplied, mask, row + 4 * x);
    restrict_to_format(dst.format, row, width);
  }
}

// Sums kernel taps over the source for separable and full kernels.
Rgbaf convolve_at(const Working& w, int x, int y, int kw, int kh, int shift_x, int shift_y, const VGshort* kernel,
                  float scale, float bias, VGTilingMode tiling, const Rgbaf& fill) {
  Rgbaf sum{{0, 0, 0, 0}};
  for (int i = 0; i < kw; ++i)
    for (int j = 0; j < kh; ++j) {
      const float k = kernel[(kw - i - 1) * kh + (kh - j - 1)];
      if (k == 0) continue;
      const Rgbaf p = tiled(w, static_cast<long long>(x) + i - shift_x, static_cast<long long>(y) + j - shift_y, tiling, fill);
      for (int c = 0; c < 4; ++c) sum.c[c] += k * p.c[c];
    }
  for (int c = 0; c < 4; ++c) sum.c[c] = sum.c[c] * scale + bias;
  return sum;
}

Rgbaf fill_colour(const Context& ctx, bool linear, bool premultiplied) {
  const Rgba8 c = quantise(ctx.tile_fill_color.data());
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  return to_working(bytes, linear, premultiplied);
}

// A separable pass: `kernel` of `size` taps along x (horizontal) or y.
Working separable_pass(const Working& in, const std::vector<float>& kernel, int shift, bool horizontal,
                       VGTilingMode tiling, const Rgbaf& fill) {
  Working out;
  out.width = in.width;
  out.height = in.height;
  out.pixels.resize(in.pixels.size());
  const int size = static_cast<int>(kernel.size());
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      Rgbaf sum{{0, 0, 0, 0}};
      for (int i = 0; i < size; ++i) {
        const float k = kernel[static_cast<std::size_t>(size - i - 1)];
        const long long at = static_cast<long long>(horizontal ? x : y) + i - shift;
        const Rgbaf p = horizontal ? tiled(in, at, y, tiling, fill) : tiled(in, x, at, tiling, fill);
        for (int c = 0; c < 4; ++c) sum.c[c] += k * p.c[c];
      }
      out.pixels[static_cast<std::size_t>(y) * in.width + x] = sum;
    }
  return out;
}

// What the horizontal pass makes of a row of the tile fill colour: the fill
// times the kernel's sum. The vertical pass takes it for rows beyond the
// image, as the full two-dimensional sum would.
Rgbaf row_of_fill(const Rgbaf& fill, const std::vector<float>& kernel) {
  float total = 0;
  for (float k : kernel) total += k;
  Rgbaf out = fill;
  for (float& c : out.c) c *= total;
  return out;
}

// The whole source in the working format, filtered with kx across and then ky
// down, each pass reading the tile fill where it runs off the image.
Working separable_filter(const Context& ctx, Image& src, bool linear, bool pre, const std::vector<float>& kx,
                         int shift_x, const std::vector<float>& ky, int shift_y, VGTilingMode tiling) {
  const Working in = read_working(src, src.width, src.height, linear, pre);
  const Rgbaf fill = fill_colour(ctx, linear, pre);
  const Working across = separable_pass(in, kx, shift_x, true, tiling, fill);
  return separable_pass(across, ky, shift_y, false, tiling, row_of_fill(fill, kx));
}

std::vector<float> gaussian_kernel(float deviation) {
  const int radius = static_cast<int>(std::ceil(3 * deviation));
  std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
  float total = 0;
  for (int i = -radius; i <= radius; ++i) total += k[static_cast<std::size_t>(i + radius)] = std::exp(-(i * i) / (2 * deviation * deviation));
  for (float& v : k) v /= total;
  return k;
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

namespace {

// The region filters work on: the part both images have.
int common(int a, int b) { return std::min(a, b); }

template <class Body>
void run_filter(Context& ctx, Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  }
}

}  // namespace

extern "C" {

void vgColorMatrix(VGImage dst, VGImage src, const VGfloat* matrix) noexcept try {
  log_entry("vgColorMatrix", dst, src, Array{matrix, 20});
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  if (!aligned_pointer<VGfloat>(matrix)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  run_filter(*ctx, [&] {
    const Working in = read_working(*s, w, h, linear, pre);
    apply(*ctx, *d, w, h, linear, pre, [&](int x, int y) {
      const Rgbaf& p = in.at(x, y);
      Rgbaf out;
      for (int r = 0; r < 4; ++r)
        out.c[r] = matrix[r] * p.c[0] + matrix[4 + r] * p.c[1] + matrix[8 + r] * p.c[2] + matrix[12 + r] * p.c[3] +
                   matrix[16 + r];
      return out;
    });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgConvolve(VGImage dst, VGImage src, VGint kernelWidth, VGint kernelHeight, VGint shiftX, VGint shiftY,
                const VGshort* kernel, VGfloat scale, VGfloat bias, VGTilingMode tilingMode) noexcept try {
  log_entry("vgConvolve", dst, src, kernelWidth, kernelHeight, shiftX, shiftY, kernel, scale, bias, tilingMode);
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  if (kernelWidth <= 0 || kernelHeight <= 0 || kernelWidth > kMaxKernelSize || kernelHeight > kMaxKernelSize ||
      !aligned_pointer<VGshort>(kernel) || !valid_tiling(enum_value(tilingMode)))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  run_filter(*ctx, [&] {
    const Working in = read_working(*s, s->width, s->height, linear, pre);
    const Rgbaf fill = fill_colour(*ctx, linear, pre);
    apply(*ctx, *d, w, h, linear, pre, [&](int x, int y) {
      return convolve_at(in, x, y, kernelWidth, kernelHeight, shiftX, shiftY, kernel, scale, bias, tilingMode, fill);
    });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgSeparableConvolve(VGImage dst, VGImage src, VGint kernelWidth, VGint kernelHeight, VGint shiftX, VGint shiftY,
                         const VGshort* kernelX, const VGshort* kernelY, VGfloat scale, VGfloat bias,
                         VGTilingMode tilingMode) noexcept try {
  log_entry("vgSeparableConvolve", dst, src, kernelWidth, kernelHeight, shiftX, shiftY, kernelX, kernelY, scale, bias,
         tilingMode);
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  if (kernelWidth <= 0 || kernelHeight <= 0 || kernelWidth > kMaxSeparableKernelSize ||
      kernelHeight > kMaxSeparableKernelSize || !aligned_pointer<VGshort>(kernelX) ||
      !aligned_pointer<VGshort>(kernelY) || !valid_tiling(enum_value(tilingMode)))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  run_filter(*ctx, [&] {
    const std::vector<float> kx(kernelX, kernelX + kernelWidth), ky(kernelY, kernelY + kernelHeight);
    const Working both = separable_filter(*ctx, *s, linear, pre, kx, shiftX, ky, shiftY, tilingMode);
    apply(*ctx, *d, w, h, linear, pre, [&](int x, int y) {
      Rgbaf v = both.at(x, y);
      for (float& c : v.c) c = c * scale + bias;
      return v;
    });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgGaussianBlur(VGImage dst, VGImage src, VGfloat stdDeviationX, VGfloat stdDeviationY,
                    VGTilingMode tilingMode) noexcept try {
  log_entry("vgGaussianBlur", dst, src, stdDeviationX, stdDeviationY, tilingMode);
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  if (!(stdDeviationX > 0) || !(stdDeviationY > 0) || stdDeviationX > kMaxGaussianStdDeviation ||
      stdDeviationY > kMaxGaussianStdDeviation || !valid_tiling(enum_value(tilingMode)))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  run_filter(*ctx, [&] {
    const std::vector<float> kx = gaussian_kernel(stdDeviationX), ky = gaussian_kernel(stdDeviationY);
    const Working both = separable_filter(*ctx, *s, linear, pre, kx, static_cast<int>(kx.size() / 2), ky,
                                          static_cast<int>(ky.size() / 2), tilingMode);
    apply(*ctx, *d, w, h, linear, pre, [&](int x, int y) { return both.at(x, y); });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgLookup(VGImage dst, VGImage src, const VGubyte* redLUT, const VGubyte* greenLUT, const VGubyte* blueLUT,
              const VGubyte* alphaLUT, VGboolean outputLinear, VGboolean outputPremultiplied) noexcept try {
  log_entry("vgLookup", dst, src, redLUT, greenLUT, blueLUT, alphaLUT, outputLinear, outputPremultiplied);
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  if (!redLUT || !greenLUT || !blueLUT || !alphaLUT) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  const VGubyte* luts[4] = {redLUT, greenLUT, blueLUT, alphaLUT};
  run_filter(*ctx, [&] {
    const Working in = read_working(*s, w, h, linear, pre);
    apply(*ctx, *d, w, h, is_true(outputLinear), is_true(outputPremultiplied), [&](int x, int y) {
      Rgbaf out;
      for (int c = 0; c < 4; ++c) out.c[c] = luts[c][std::lround(std::clamp(in.at(x, y).c[c], 0.0f, 1.0f) * 255)] / 255.0f;
      return out;
    });
  });
} catch (...) {
  return entry_failed<void>();
}

void vgLookupSingle(VGImage dst, VGImage src, const VGuint* lookupTable, VGImageChannel sourceChannel,
                    VGboolean outputLinear, VGboolean outputPremultiplied) noexcept try {
  log_entry("vgLookupSingle", dst, src, lookupTable, sourceChannel, outputLinear, outputPremultiplied);
  Context* ctx = current_context();
  if (!ctx) return;
  Image *d, *s;
  if (!images(*ctx, dst, src, d, s)) return;
  // A single-channel source uses its one channel, whatever is asked for.
  int channel = -1;
  if (is_grey_format(s->format)) channel = 0;
  else if (is_alpha_only_format(s->format)) channel = 3;
  else switch (enum_value(sourceChannel)) {
    case VG_RED: channel = 0; break;
    case VG_GREEN: channel = 1; break;
    case VG_BLUE: channel = 2; break;
    case VG_ALPHA: channel = 3; break;
    default: break;
  }
  if (!aligned_pointer<VGuint>(lookupTable) || channel < 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const bool linear = ctx->filter_format_linear, pre = ctx->filter_format_premultiplied;
  const int w = common(d->width, s->width), h = common(d->height, s->height);
  run_filter(*ctx, [&] {
    const Working in = read_working(*s, w, h, linear, pre);
    apply(*ctx, *d, w, h, is_true(outputLinear), is_true(outputPremultiplied), [&](int x, int y) {
      const VGuint v = lookupTable[std::lround(std::clamp(in.at(x, y).c[channel], 0.0f, 1.0f) * 255)];
      Rgbaf out;
      for (int c = 0; c < 4; ++c) out.c[c] = ((v >> (24 - 8 * c)) & 0xFF) / 255.0f;
      return out;
    });
  });
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

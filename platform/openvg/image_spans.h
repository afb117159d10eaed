// Image spans: an image's pixels, read through an interpolator from surface
// to image space and filtered nearest-neighbour or bilinear, with the tiling
// mode beyond the image's edges, and the colour transform (OpenVG 1.1 §13.1)
// when it is on. Used for pattern paints and vgDrawImage. Internal to the
// renderer.
//
// Call order: the caller has filled st.rasterizer and chosen the renderer
// (with_renderer); render_tiled() sweeps the rasteriser into it.
// visit_tiled() hands the span generator itself to a caller that combines it
// with something else (the image modes). An image of any size works; what
// lies outside it follows the tiling mode (VG_TILE_FILL: the context's tile
// fill colour).
#pragma once

#include <agg_image_accessors.h>
#include <agg_renderer_scanline.h>
#include <agg_span_image_filter_rgba.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "openvg/image.h"
#include "openvg/render_state.h"

namespace platform::vg {

// A span generator's colours through the colour transform.
template <class Spans>
struct TransformedSpans {
  Spans& spans;
  const ColourTable& table;
  void prepare() { spans.prepare(); }
  void generate(agg::rgba8* span, int x, int y, unsigned len) {
    spans.generate(span, x, y, len);
    table.apply(span, len);
  }
};

// Bilinear filtering of non-premultiplied pixels in premultiplied form
// (OpenVG 1.1 §10.8): each colour weighs by its alpha as well as its
// distance, so a transparent neighbour lends no colour and only thins the
// alpha. Results are non-premultiplied again. Where the four samples share
// one alpha the weighting cancels and the plain average is exact.
template <class Source, class Interpolator>
class PremultipliedBilinearSpans : public agg::span_image_filter<Source, Interpolator> {
  using Base = agg::span_image_filter<Source, Interpolator>;

 public:
  PremultipliedBilinearSpans(Source& source, Interpolator& interpolator) : Base(source, interpolator, nullptr) {}

  void generate(agg::rgba8* span, int x, int y, unsigned len) {
    Interpolator& in = Base::interpolator();
    in.begin(x + Base::filter_dx_dbl(), y + Base::filter_dy_dbl(), len);
    constexpr unsigned kScale = agg::image_subpixel_scale;
    for (; len; --len, ++span, ++in) {
      int x_hr, y_hr;
      in.coordinates(&x_hr, &y_hr);
      x_hr -= Base::filter_dx_int();
      y_hr -= Base::filter_dy_int();
      const int x_lr = x_hr >> agg::image_subpixel_shift, y_lr = y_hr >> agg::image_subpixel_shift;
      const unsigned fx = static_cast<unsigned>(x_hr) & agg::image_subpixel_mask;
      const unsigned fy = static_cast<unsigned>(y_hr) & agg::image_subpixel_mask;
      const std::uint8_t* p[4];
      p[0] = Base::source().span(x_lr, y_lr, 2);
      p[1] = Base::source().next_x();
      p[2] = Base::source().next_y();
      p[3] = Base::source().next_x();
      const unsigned weight[4] = {(kScale - fx) * (kScale - fy), fx * (kScale - fy), (kScale - fx) * fy, fx * fy};
      *span = p[0][3] == p[1][3] && p[0][3] == p[2][3] && p[0][3] == p[3][3] ? plain(p, weight)
                                                                             : premultiplied(p, weight);
    }
  }

 private:
  static constexpr unsigned kShift = 2 * agg::image_subpixel_shift;

  static agg::rgba8 plain(const std::uint8_t* const* p, const unsigned* weight) {
    unsigned sum[4] = {};
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 4; ++c) sum[c] += weight[k] * p[k][c];
    const auto round = [](unsigned v) { return static_cast<agg::int8u>((v + (1u << (kShift - 1))) >> kShift); };
    return {round(sum[0]), round(sum[1]), round(sum[2]), round(sum[3])};
  }

  static agg::rgba8 premultiplied(const std::uint8_t* const* p, const unsigned* weight) {
    std::uint64_t alpha = 0, sum[3] = {};
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t w = static_cast<std::uint64_t>(weight[k]) * p[k][3];
      alpha += w;
      for (int c = 0; c < 3; ++c) sum[c] += w * p[k][c];
    }
    if (alpha == 0) return {0, 0, 0, 0};
    const auto colour = [&](std::uint64_t v) { return static_cast<agg::int8u>((2 * v + alpha) / (2 * alpha)); };
    return {colour(sum[0]), colour(sum[1]), colour(sum[2]),
            static_cast<agg::int8u>((alpha + (1u << (kShift - 1))) >> kShift)};
  }
};

// Calls use(generator) with the span generator of `image` under `tiling`,
// untransformed.
template <class Interpolator, class Use>
inline void visit_tiled(const Context& ctx, Image& image, VGTilingMode tiling, Interpolator& interpolator, bool smooth,
                        Use use) {
  agg::rendering_buffer buffer(image.row(0), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                               static_cast<int>(image.stride()));
  ImagePixels pixels(buffer);
  const auto filtered = [&](auto& source) {
    using Source = std::remove_reference_t<decltype(source)>;
    if (smooth) {
      PremultipliedBilinearSpans<Source, Interpolator> spans(source, interpolator);
      use(spans);
    } else {
      agg::span_image_filter_rgba_nn<Source, Interpolator> spans(source, interpolator);
      use(spans);
    }
  };
  switch (tiling) {
    case VG_TILE_PAD: {
      agg::image_accessor_clone<ImagePixels> source(pixels);
      return filtered(source);
    }
    case VG_TILE_REPEAT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_repeat, agg::wrap_mode_repeat> source(pixels);
      return filtered(source);
    }
    case VG_TILE_REFLECT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_reflect, agg::wrap_mode_reflect> source(pixels);
      return filtered(source);
    }
    default: {
      agg::image_accessor_clip<ImagePixels> source(pixels, to_agg(quantise(ctx.tile_fill_color.data())));
      return filtered(source);
    }
  }
}

// Image pixels, through the tiling mode outside the image and the colour
// transform when it is on.
template <class Renderer, class Interpolator>
inline void render_tiled(Renderer& ren, RenderState& st, const Context& ctx, Image& image, VGTilingMode tiling,
                         Interpolator& interpolator, bool smooth) {
  if (ctx.color_transform) st.colour_table.build(ctx);
  visit_tiled(ctx, image, tiling, interpolator, smooth, [&](auto& spans) {
    if (ctx.color_transform) {
      TransformedSpans<std::remove_reference_t<decltype(spans)>> transformed{spans, st.colour_table};
      agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, transformed);
    } else {
      agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
    }
  });
}

inline bool smooth_images(const Context& ctx) { return ctx.image_quality != VG_IMAGE_QUALITY_NONANTIALIASED; }

// Whether vgDrawImage filters `image`: it draws in the highest quality the
// image allows that is not above VG_IMAGE_QUALITY (OpenVG 1.1 §10.8), and
// point-samples when that is VG_IMAGE_QUALITY_NONANTIALIASED or none is.
inline bool smooth_image(const Context& ctx, const Image& image) {
  const VGbitfield not_above = (static_cast<VGbitfield>(ctx.image_quality) << 1) - 1;
  return (image.allowed_quality & not_above & ~VGbitfield{VG_IMAGE_QUALITY_NONANTIALIASED}) != 0;
}

}  // namespace platform::vg

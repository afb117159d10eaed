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
      agg::span_image_filter_rgba_bilinear<Source, Interpolator> spans(source, interpolator);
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

}  // namespace platform::vg

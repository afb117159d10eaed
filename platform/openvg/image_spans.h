// Image spans: an image's pixels, read through an interpolator from surface
// to image space and filtered nearest-neighbour or bilinear, with the tiling
// mode beyond the image's edges. Used for pattern paints and vgDrawImage.
// Internal to the renderer.
//
// Call order: the caller has filled st.rasterizer and chosen the renderer
// (with_renderer); render_tiled() sweeps the rasteriser into it. An image of
// any size works; what lies outside it follows the tiling mode (VG_TILE_FILL:
// the context's tile fill colour).
#pragma once

#include <agg_image_accessors.h>
#include <agg_renderer_scanline.h>
#include <agg_span_image_filter_rgba.h>

#include "openvg/image.h"
#include "openvg/render_state.h"

namespace platform::vg {

template <class Renderer, class Source, class Interpolator>
inline void render_image_spans(Renderer& ren, RenderState& st, Source& source, Interpolator& interpolator, bool smooth) {
  if (smooth) {
    agg::span_image_filter_rgba_bilinear<Source, Interpolator> spans(source, interpolator);
    agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
  } else {
    agg::span_image_filter_rgba_nn<Source, Interpolator> spans(source, interpolator);
    agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
  }
}

// Image pixels, through the tiling mode outside the image.
template <class Renderer, class Interpolator>
inline void render_tiled(Renderer& ren, RenderState& st, const Context& ctx, Image& image, VGTilingMode tiling,
                  Interpolator& interpolator, bool smooth) {
  agg::rendering_buffer buffer(image.row(0), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                               static_cast<int>(image.stride()));
  ImagePixels pixels(buffer);
  switch (tiling) {
    case VG_TILE_PAD: {
      agg::image_accessor_clone<ImagePixels> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    case VG_TILE_REPEAT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_repeat, agg::wrap_mode_repeat> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    case VG_TILE_REFLECT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_reflect, agg::wrap_mode_reflect> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    default: {
      agg::image_accessor_clip<ImagePixels> source(pixels, to_agg(quantise(ctx.tile_fill_color.data())));
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
  }
}

inline bool smooth_images(const Context& ctx) { return ctx.image_quality != VG_IMAGE_QUALITY_NONANTIALIASED; }

}  // namespace platform::vg

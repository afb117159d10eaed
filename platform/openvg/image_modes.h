// vgDrawImage in VG_DRAW_IMAGE_MULTIPLY and VG_DRAW_IMAGE_STENCIL (OpenVG 1.1
// §10.8): the image combined with the fill paint at every pixel. Internal to
// the renderer.
//
// Call order: the caller has put the image's outline into st.rasterizer
// (prepare_rasterizer, add_geometry) and checked that the image's matrix is
// affine (under a projective one every mode draws as NORMAL). The paint is
// generated first, once per covered pixel, into st.paint_capture; then the
// rasteriser is swept again with the image. A capture buffer that cannot be
// allocated sets VG_OUT_OF_MEMORY_ERROR and draws nothing.
#pragma once

#include <agg_trans_affine.h>

#include "openvg/context.h"

namespace platform::vg {

struct RenderState;
struct Image;

// Draws `image` in `mode` (MULTIPLY or STENCIL); `to_image` maps surface to
// image space, `image_to_surface` is the image-user-to-surface matrix.
void draw_image_in_mode(Context& ctx, RenderState& st, Surface& surface, Image& image, VGImageMode mode,
                        const agg::trans_affine& to_image, bool smooth, const Matrix& image_to_surface);

}  // namespace platform::vg

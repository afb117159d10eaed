// The frames through cairo. See cairo_frame.h.
#include "cairo_frame.h"

#include <VG/openvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace render_bench {

// Draws benchmark frames with cairo, turning bottom-up OpenVG coordinates into cairo's top-down
// rows. The constructor prepares what the frames reuse: the target, glyph paths in unscaled units
// with their advances, and a picture snapshot. The drawing methods then paint over one another on
// the target, and rgb reads a pixel back. They share one context, so text takes the colour set
// last, and copy_snapshot and draw_text put the operator and matrix back for the next call.
CairoFrame::CairoFrame(int width, int height) : width_(width), height_(height) {
  target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(target_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);  // OpenVG's initial rule, which the library keeps
  cairo_set_line_width(cr_, 0);                        // as every frame begins

  // Glyph outlines in their 16.16 units; the matrix scales them when drawn.
  for (int i = 0; i < kGlyphCount; ++i) {
    const GlyphOutline& outline = glyph_outlines()[i];
    advances_[i] = outline.advance;
    const std::int32_t* c = outline.coords.data();
    double x = 0, y = 0;
    cairo_new_path(cr_);
    for (VGubyte command : outline.commands) {
      switch (command) {
        case VG_MOVE_TO_ABS:
          // The assignments inside the call remember the current point, which a following
          // quadratic needs as its start.
          cairo_move_to(cr_, x = c[0], y = c[1]), c += 2;
          break;
        case VG_LINE_TO_ABS:
          cairo_line_to(cr_, x = c[0], y = c[1]), c += 2;
          break;
        case VG_QUAD_TO_ABS: {  // the same curve as a cubic
          const double qx = c[0], qy = c[1], ex = c[2], ey = c[3];
          // Each cubic control point lies two thirds of the way from an end to the quadratic's
          // control: start 0, control 3 and end 6 give 2 and 4.
          cairo_curve_to(cr_, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), ex + 2.0 / 3 * (qx - ex),
                         ey + 2.0 / 3 * (qy - ey), ex, ey);
          x = ex, y = ey, c += 4;
          break;
        }
        default:
          cairo_close_path(cr_);
          break;
      }
    }
    // The copy belongs to this object until the destructor frees it.
    glyphs_[i] = cairo_copy_path(cr_);
    cairo_new_path(cr_);
  }

  snapshot_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo requires a flush before its pixels are written directly, and mark_dirty afterwards so
  // that it notices the change.
  cairo_surface_flush(snapshot_);
  paint_picture(cairo_image_surface_get_data(snapshot_), width, height);  // same stride: width * 4 bytes
  cairo_surface_mark_dirty(snapshot_);
}

CairoFrame::~CairoFrame() {
  for (cairo_path_t* glyph : glyphs_) cairo_path_destroy(glyph);
  cairo_destroy(cr_);
  cairo_surface_destroy(snapshot_);
  cairo_surface_destroy(target_);
}

void CairoFrame::clear_white() {
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
}

void CairoFrame::copy_snapshot() {
  // SOURCE replaces the target's pixels instead of blending with them; the shapes drawn later need
  // OVER again.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr_, snapshot_, 0, 0);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void CairoFrame::fill_colour(int red, int green, int blue) {
  cairo_set_source_rgb(cr_, red / 255.0, green / 255.0, blue / 255.0);
}

void CairoFrame::draw_text(float x, float y, const int* glyphs, int count, float size) {
  float pen = x;
  for (int i = 0; i < count; ++i) {
    cairo_matrix_t placement;  // scale to the size, place at the pen, flip to top-down rows
    cairo_matrix_init(&placement, size / 65536.0, 0, 0, -size / 65536.0, pen, height_ - y);
    // Set before the path is appended, because cairo transforms points as they are added.
    cairo_set_matrix(cr_, &placement);
    cairo_new_path(cr_);
    cairo_append_path(cr_, glyphs_[glyphs[i]]);
    cairo_fill(cr_);
    // Advances are 16.16 too: 32768 at size 24 moves the pen 12 pixels.
    pen += (static_cast<float>(advances_[glyphs[i]]) * size) * (1.0f / 65536);
  }
  // Discs and bands are given in pixels, so the glyph scale must not outlast the text.
  cairo_identity_matrix(cr_);
}

void CairoFrame::draw_block(const TextBlock& block) {
  fill_colour(255, 255, 255);
  for_each_block_line(block, [this](float x, float y, const int* glyphs, int count, float size) {
    draw_text(x, y, glyphs, count, size);
  });
}

void CairoFrame::draw_discs(const std::vector<Disc>& discs, bool labels) {
  for (const Disc& disc : discs) {
    fill_colour(disc.red, disc.green, disc.blue);
    cairo_new_path(cr_);
    cairo_arc(cr_, disc.x, height_ - disc.y, disc.diameter / 2, 0, 2 * std::numbers::pi);
    // Preserving keeps the path for the stroke, which paints nothing at the line width of 0 set in
    // the constructor.
    cairo_fill_preserve(cr_);
    cairo_stroke(cr_);
    if (!labels) continue;
    const int gray = label_is_black(disc) ? 0 : 255;
    fill_colour(gray, gray, gray);
    // Cut to a whole number as drawLabel does, so 40.7 draws at 40.
    const float size = static_cast<float>(static_cast<int>(label_size(disc)));
    const float half = text_width(kLabel.data(), static_cast<int>(kLabel.size()), size) / 2;
    draw_text(disc.x - half, disc.y - size / 2, kLabel.data(), static_cast<int>(kLabel.size()), size);
  }
}

void CairoFrame::draw_vector_part(const std::vector<Disc>& discs) {
  draw_discs(discs, true);
  const struct {
    int red, green, blue;
    double y, height;
  } bands[] = {{0, 0, 0, 0, 54}, {128, 0, 192, 20, 34}};
  for (const auto& band : bands) {
    fill_colour(band.red, band.green, band.blue);
    cairo_new_path(cr_);
    // Cairo wants the top edge: on a 576-row canvas the second band starts at 576 - 20 - 34 = 522.
    cairo_rectangle(cr_, 0, height_ - band.y - band.height, width_, band.height);
    cairo_fill_preserve(cr_);
    cairo_stroke(cr_);
  }
  fill_colour(255, 255, 255);
  draw_text(kBannerX, kBannerY, banner_text().data(), kBannerGlyphs, kBannerSize);
}

std::array<int, 3> CairoFrame::rgb(int x, int y) const {
  cairo_surface_flush(target_);
  // Here y counts up from the bottom, so y = 0 is the last row in memory.
  const unsigned char* row =
      cairo_image_surface_get_data(target_) + (height_ - 1 - y) * cairo_image_surface_get_stride(target_);
  std::uint32_t argb;
  // ARGB32 is a native-endian 32-bit word, so the shifts below find the channels on either byte
  // order.
  std::memcpy(&argb, row + 4 * x, 4);
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

}  // namespace render_bench

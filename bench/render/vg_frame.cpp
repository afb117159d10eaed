// The frames through our OpenVG. See vg_frame.h.
#include "vg_frame.h"

#include <VG/vgu.h>

#include <algorithm>

namespace render_bench {
namespace {

// The drawing library's solid fill: a paint made, set and given up at once.
void fill_colour(int red, int green, int blue) {
  const VGfloat colour[4] = {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
  const VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
  vgSetParameterfv(paint, VG_PAINT_COLOR, 4, colour);
  vgSetPaint(paint, VG_FILL_PATH);
  // The context keeps a paint that is still set, so the fill colour outlives its handle until
  // another paint is set.
  vgDestroyPaint(paint);
}

VGPath new_path() {
  return vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1.0f, 0.0f, 0, 0, VG_PATH_CAPABILITY_ALL);
}

// A shape as the library draws it: a throw-away path, filled and stroked.
template <class Append>
void draw_shape(Append append) {
  const VGPath path = new_path();
  append(path);
  vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
  vgDestroyPath(path);
}

}  // namespace

VgFrame::VgFrame(int width, int height) : width_(width), height_(height), surface_(width, height) {
  // The vg calls below work on the current context, so this comes first.
  context_.make_current(&surface_);
  // A width of 0 turns stroking off, so VG_STROKE_PATH in draw_shape adds no outline.
  vgSetf(VG_STROKE_LINE_WIDTH, 0.0f);  // as every frame begins

  for (int i = 0; i < kGlyphCount; ++i) {
    const GlyphOutline& outline = glyph_outlines()[i];
    advances_[i] = outline.advance;
    // The scale of 1 / 65536 turns the 16.16 coordinates into fractions of the text size: 49152
    // becomes 0.75.
    glyphs_[i] = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_S_32, 1.0f / 65536, 0.0f, 0, 0,
                              VG_PATH_CAPABILITY_ALL);
    vgAppendPathData(glyphs_[i], static_cast<VGint>(outline.commands.size()), outline.commands.data(),
                     outline.coords.data());
  }

  // The picture is written straight into the surface's memory and then read back into the image,
  // so the painting has to come first.
  paint_picture(surface_.pixels().data(), width, height);
  snapshot_ = vgCreateImage(VG_lRGBX_8888, width, height, VG_IMAGE_QUALITY_NONANTIALIASED);
  vgFinish();
  vgGetPixels(snapshot_, 0, 0, 0, 0, width, height);
}

VgFrame::~VgFrame() {
  // Another frame may be current by now, and the handles belong to this one's context; it is
  // released only after they are destroyed.
  make_current();
  vgDestroyImage(snapshot_);
  for (VGPath glyph : glyphs_) vgDestroyPath(glyph);
  vc_test::release_current();
}

void VgFrame::make_current() { context_.make_current(&surface_); }

void VgFrame::clear_white() {
  const VGfloat white[4] = {1, 1, 1, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, white);
  vgClear(0, 0, width_, height_);
}

void VgFrame::copy_snapshot() { vgSetPixels(0, 0, snapshot_, 0, 0, width_, height_); }

void VgFrame::draw_text(float x, float y, const int* glyphs, int count, float size) {
  VGfloat saved[9];
  vgGetMatrix(saved);
  float pen = x;
  for (int i = 0; i < count; ++i) {
    const VGfloat placement[9] = {size, 0, 0, 0, size, 0, pen, y, 1};
    // vgMultMatrix multiplies into the current matrix, so each glyph starts from the saved one;
    // otherwise its scale and shift would pile up on the last glyph's.
    vgLoadMatrix(saved);
    vgMultMatrix(placement);
    vgDrawPath(glyphs_[glyphs[i]], VG_FILL_PATH);
    pen += (static_cast<float>(advances_[glyphs[i]]) * size) * (1.0f / 65536);
  }
  vgLoadMatrix(saved);
}

void VgFrame::draw_block(const TextBlock& block) {
  fill_colour(255, 255, 255);
  for_each_block_line(block, [this](float x, float y, const int* glyphs, int count, float size) {
    draw_text(x, y, glyphs, count, size);
  });
}

void VgFrame::draw_discs(const std::vector<Disc>& discs, bool labels) {
  for (const Disc& disc : discs) {
    fill_colour(disc.red, disc.green, disc.blue);
    draw_shape([&](VGPath p) { vguEllipse(p, disc.x, disc.y, disc.diameter, disc.diameter); });
    if (!labels) continue;
    const int gray = label_is_black(disc) ? 0 : 255;
    fill_colour(gray, gray, gray);
    // The size is cut to whole points: a disc 50 wide gets 10.97, drawn at 10, and half its label
    // is then 21.875 pixels. Measuring after the cut keeps the label centred.
    const float size = static_cast<float>(static_cast<int>(label_size(disc)));
    const float half = text_width(kLabel.data(), static_cast<int>(kLabel.size()), size) / 2;
    draw_text(disc.x - half, disc.y - size / 2, kLabel.data(), static_cast<int>(kLabel.size()), size);
  }
}

// The order of drawing is the layering: the bands cover the discs, and the second, from 20 to 54,
// leaves the first visible only below 20. The text's baseline at 28 falls inside the second.
void VgFrame::draw_vector_part(const std::vector<Disc>& discs) {
  draw_discs(discs, true);
  fill_colour(0, 0, 0);
  draw_shape([&](VGPath p) { vguRect(p, 0, 0, static_cast<VGfloat>(width_), 54); });
  fill_colour(128, 0, 192);
  draw_shape([&](VGPath p) { vguRect(p, 0, 20, static_cast<VGfloat>(width_), 34); });
  fill_colour(255, 255, 255);
  draw_text(kBannerX, kBannerY, banner_text().data(), kBannerGlyphs, kBannerSize);
}

}  // namespace render_bench

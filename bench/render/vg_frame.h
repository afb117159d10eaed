// The frames drawn through our OpenVG the way the drawing library draws them:
// one paint per colour, one throw-away path per shape (made with VGU), and
// prebuilt S_32 glyph paths drawn under vgLoadMatrix + vgMultMatrix.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frame_scene.h"
#include "vc_test/context.h"

namespace render_bench {

class VgFrame {
 public:
  // A context current on a width x height surface, glyphs and snapshot made.
  explicit VgFrame(int width = kWidth, int height = kHeight);
  ~VgFrame();
  VgFrame(const VgFrame&) = delete;
  VgFrame& operator=(const VgFrame&) = delete;

  void make_current();  // several frames of different sizes take turns
  void clear_white();
  void copy_snapshot();  // the full-surface vgSetPixels
  // Discs, each with its centred label when `labels`.
  void draw_discs(const std::vector<Disc>& discs, bool labels);
  // The discs and their labels, the banner bands and the banner text.
  void draw_vector_part(const std::vector<Disc>& discs);
  // Draws `count` glyphs with the pen starting at x, as text is drawn.
  void draw_text(float x, float y, const int* glyphs, int count, float size);
  void draw_block(const TextBlock& block);  // in white
  void finish() { vgFinish(); }

  VGPath glyph(int index) const { return glyphs_[index]; }
  vc_test::Canvas& surface() { return surface_; }

 private:
  int width_, height_;
  vc_test::Canvas surface_;
  vc_test::VgContext context_;
  std::array<VGPath, kGlyphCount> glyphs_{};
  std::array<std::int32_t, kGlyphCount> advances_{};  // read as text drawing reads its table
  VGImage snapshot_ = VG_INVALID_HANDLE;
};

}  // namespace render_bench

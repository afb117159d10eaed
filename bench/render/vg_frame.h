// The frame drawn through our OpenVG the way the drawing library draws it:
// one paint per colour, one throw-away path per shape (made with VGU), and
// prebuilt S_32 glyph paths drawn under vgLoadMatrix + vgMultMatrix.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>

#include "frame_scene.h"
#include "vc_test/context.h"

namespace render_bench {

class VgFrame {
 public:
  VgFrame();  // a context current on a 720 x 576 surface, glyphs and snapshot made
  ~VgFrame();
  VgFrame(const VgFrame&) = delete;
  VgFrame& operator=(const VgFrame&) = delete;

  void clear_white();
  void draw_vector_part();
  void copy_snapshot();  // the full-surface vgSetPixels
  // Draws `count` glyphs with the pen starting at x, as text is drawn.
  void draw_text(float x, float y, const int* glyphs, int count, float size);

  VGPath glyph(int index) const { return glyphs_[index]; }
  vc_test::Canvas& surface() { return surface_; }

 private:
  vc_test::Canvas surface_;
  vc_test::VgContext context_;
  std::array<VGPath, kGlyphCount> glyphs_{};
  std::array<std::int32_t, kGlyphCount> advances_{};  // read as text drawing reads its table
  VGImage snapshot_ = VG_INVALID_HANDLE;
};

}  // namespace render_bench

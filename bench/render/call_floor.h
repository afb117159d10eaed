// Three functions with the shapes of vgLoadMatrix, vgMultMatrix and
// vgDrawPath that do nothing, compiled apart so that calls to them are real
// calls: the floor under any off-surface glyph on the machine at hand.
#pragma once

#include <VG/openvg.h>

namespace render_bench {

void load_nothing(const VGfloat* m);
void multiply_nothing(const VGfloat* m);
void draw_nothing(VGPath path, VGbitfield paint_modes);

}  // namespace render_bench

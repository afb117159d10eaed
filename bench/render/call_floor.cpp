/*
 * Three empty functions whose noinline attribute keeps a benchmark's calls real.
 */
#include "call_floor.h"

namespace render_bench {

[[gnu::noinline]] void load_nothing(const VGfloat*) {}
[[gnu::noinline]] void multiply_nothing(const VGfloat*) {}
[[gnu::noinline]] void draw_nothing(VGPath, VGbitfield) {}

}  // namespace render_bench

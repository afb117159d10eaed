// Solid fills of small shapes (up to 256 pixels each way): glyphs, labels,
// balloons. Internal to the renderer.
//
// Call order: fill_small_solid() places the draw at its whole pixels and at
// its phase, the fraction of a pixel rounded to 1/16 pixel each way (the
// shape then moves by at most 1/32 pixel, which no eye sees, and the same
// placement always gives the same pixels). A path filled before is looked up
// in the coverage cache (coverage_cache.h): on a hit its stored coverage is
// replayed, moved by the whole pixels; on a miss it is rasterised at the
// phase, from an outline flattened once per size (outline_cache.h), written,
// and recorded when the placement has been seen before. A path filled the
// first time is rasterised and written straight into the pixels. A shape
// that covers nothing is stored as empty coverage and replays as nothing;
// draws that are not small solid fills are declined.
#pragma once

namespace platform {
struct Surface;
}

namespace platform::vg {

struct Context;
struct RenderState;
struct Path;
struct Matrix;

// A solid fill of a shape up to 256 pixels each way, through the
// cache of `st`. False when the draw is not of that kind.
bool fill_small_solid(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t);

}  // namespace platform::vg

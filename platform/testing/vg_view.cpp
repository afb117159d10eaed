// The test-only view of OpenVG objects.
#include "vc_test/vg.h"

#include "openvg/context.h"
#include "openvg/image.h"
#include "openvg/render.h"

namespace vc_test {
namespace {

using platform::vg::Kind;

// Counts objects by looking at the context current on the calling thread, with zero as the answer
// when there is none. Handles and living objects are counted separately, because a paint can lose
// its handle and live on while it is set in the context.
int live(Kind kind) {
  const platform::vg::Context* ctx = platform::vg::current_context();
  return ctx ? ctx->handles.count(kind) : 0;
}

}  // namespace

int live_paths() { return live(Kind::Path); }
int live_paints() { return live(Kind::Paint); }
int live_images() { return live(Kind::Image); }

// With 3 paint objects alive and 2 handles left, 1 paint is retained.
int retained_paints() {
  const platform::vg::Context* ctx = platform::vg::current_context();
  if (!ctx) return 0;
  // Paint objects still alive minus those that have a handle.
  return ctx->alive[static_cast<int>(Kind::Paint)] - ctx->handles.count(Kind::Paint);
}

int alive_paints() {
  const platform::vg::Context* ctx = platform::vg::current_context();
  return ctx ? ctx->alive[static_cast<int>(Kind::Paint)] : 0;
}

CoverageCounts coverage_counts() {
  const platform::vg::Context* ctx = platform::vg::current_context();
  // A context may have no render state; it then reports zeros, and the dereference below relies on
  // this check.
  if (!ctx || !ctx->render) return {};
  const platform::vg::CoverageStats s = platform::vg::coverage_stats(*ctx->render);
  return {s.lookups, s.hits, s.entries, s.bytes};
}

// The one count here that does not go through the current context, so it can be read with none
// current.
unsigned long long image_memory_in_use() { return platform::vg::image_memory_in_use(); }

}  // namespace vc_test

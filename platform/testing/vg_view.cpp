// The test-only view of OpenVG objects.
#include "vc_test/vg.h"

#include "openvg/context.h"
#include "openvg/image.h"

namespace vc_test {
namespace {

using platform::vg::Kind;

int live(Kind kind) {
  const platform::vg::Context* ctx = platform::vg::current_context();
  return ctx ? ctx->handles.count(kind) : 0;
}

}  // namespace

int live_paths() { return live(Kind::Path); }
int live_paints() { return live(Kind::Paint); }
int live_images() { return live(Kind::Image); }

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

unsigned long long image_memory_in_use() { return platform::vg::image_memory_in_use(); }

}  // namespace vc_test

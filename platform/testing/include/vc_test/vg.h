// Test-only view of the OpenVG implementation: what objects the context
// current on the calling thread holds.
#pragma once

namespace vc_test {

int live_paths();       // paths created and not yet destroyed by the user
int live_paints();      // paints created and not yet destroyed by the user
int live_images();      // images (children included) created and not yet destroyed
int retained_paints();  // paints destroyed by the user but still set in the context
int alive_paints();     // paint objects alive: live_paints() + retained_paints()

// The coverage cache of the current context: look-ups of draws whose
// coverage may be replayed, those it served, and the entries and bytes it
// holds. All zero without a current context.
struct CoverageCounts {
  unsigned long long lookups = 0, hits = 0, entries = 0, bytes = 0;
};
CoverageCounts coverage_counts();

// Bytes of the image-memory budget in use, by every context.
unsigned long long image_memory_in_use();

}  // namespace vc_test

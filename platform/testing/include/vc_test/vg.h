// Test-only view of the OpenVG implementation: what objects the context
// current on the calling thread holds.
#pragma once

namespace vc_test {

int live_paths();       // paths created and not yet destroyed by the user
int live_paints();      // paints created and not yet destroyed by the user
int live_images();      // images (children included) created and not yet destroyed
int retained_paints();  // paints destroyed by the user but still set in the context
int alive_paints();     // paint objects alive: live_paints() + retained_paints()

// Bytes of the image-memory budget in use, by every context.
unsigned long long image_memory_in_use();

}  // namespace vc_test

// The OpenGL ES state kept by gles.cpp, as the tests reset it.
#pragma once

namespace platform::gles {

// Back to the initial state: no error, zero viewport, identity matrices,
// GL_MODELVIEW, clear colour 0, 0, 0, 0, and the call counts at zero.
void reset_state();

}  // namespace platform::gles

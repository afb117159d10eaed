// The OpenGL ES state kept by gles.cpp, as the test views read and reset it.
#pragma once

#include <GLES/gl.h>

#include <array>

namespace platform::gles {

// What the calls so far left behind.
struct StateRecord {
  std::array<GLint, 4> viewport{};   // of the last glViewport; zeros before one
  GLenum matrix_mode = GL_MODELVIEW;
  std::array<GLfloat, 6> frustum{};  // left, right, bottom, top, near, far of the last accepted glFrustumf
  int frustum_calls = 0;
  int load_identity_calls = 0;
  int clear_calls = 0;
  std::array<GLfloat, 4> clear_color{};  // as clamped by glClearColor
};
StateRecord state_record();

// Back to the initial state: no error, zero viewport, identity matrices,
// GL_MODELVIEW, clear colour 0, 0, 0, 0, and the call counts at zero.
void reset_state();

}  // namespace platform::gles

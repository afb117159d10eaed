// OpenGL ES 1.1, the part the bring-up and teardown use: viewport, projection
// and colour clear. There is no rasteriser behind it, and no GL context is
// needed: the state is one per process, and glClear fills the colour buffer of
// the calling thread's current EGL draw surface.
#include <GLES/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "egl/objects.h"
#include "gles/state.h"
#include "common/call_format.h"
#include "common/entry_guard.h"

namespace platform::gles {
namespace {

using logfmt::log_entry;
using Matrix = std::array<GLfloat, 16>;  // column-major, as GL keeps it

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each entry point that touches these fields holds `mutex`. The helpers taking a `GlState&` do not
// lock, so their callers must already hold it.
struct GlState {
  std::mutex mutex;
  GLenum error = GL_NO_ERROR;
  std::array<GLint, 4> viewport{};
  GLenum matrix_mode = GL_MODELVIEW;
  Matrix modelview = kIdentity;
  Matrix projection = kIdentity;
  Matrix texture = kIdentity;
  std::array<GLfloat, 6> frustum{};
  int frustum_calls = 0;
  int load_identity_calls = 0;
  int clear_calls = 0;
  std::array<GLfloat, 4> clear_color{};
};

GlState& state() {
  static GlState s;
  return s;
}

// GL keeps the first error until glGetError reads it.
void raise(GlState& s, GLenum error) {
  if (s.error == GL_NO_ERROR) s.error = error;
}

// Returns a reference, so callers change the selected matrix in place. The default branch means
// GL_MODELVIEW, because glMatrixMode stores no mode other than the three.
Matrix& current_matrix(GlState& s) {
  switch (s.matrix_mode) {
    case GL_PROJECTION: return s.projection;
    case GL_TEXTURE: return s.texture;
    default: return s.modelview;
  }
}

// m = m * f, both column-major.
void multiply(Matrix& m, const Matrix& f) {
  // The product needs its own array: each sum reads a whole row of `m`, and writing results into
  // `m` directly would spoil the sums still to come.
  Matrix out{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      GLfloat sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * f[column * 4 + k];
      out[column * 4 + row] = sum;
    }
  m = out;
}

// Divides by the differences of each pair, so the caller must have refused equal bounds first.
// With l=-1, r=1, b=-1, t=1, n=1, f=3: m[10] is -2 and m[14] is -3, so a point at z=-1 gets depth
// -1 and one at z=-3 gets 3/3 = 1.
Matrix frustum_matrix(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
  Matrix m{};
  m[0] = 2 * n / (r - l);
  m[5] = 2 * n / (t - b);
  m[8] = (r + l) / (r - l);
  m[9] = (t + b) / (t - b);
  m[10] = -(f + n) / (f - n);
  m[11] = -1;
  // Puts -z into w, which makes the later division by w shrink distant points.
  m[14] = -2 * f * n / (f - n);
  return m;
}

// NaN is tested first because std::clamp would hand it back unchanged, and to_byte could not round
// it to a meaningful byte.
GLfloat clamp_unit(GLfloat value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Expects 0 to 1, as clamp_unit leaves it. Halves round up: 0.5 gives 127.5, stored as 128.
std::uint8_t to_byte(GLfloat unit) { return static_cast<std::uint8_t>(std::lround(unit * 255.0f)); }

void fill(Surface& surface, const std::array<GLfloat, 4>& color) {
  const std::uint8_t pixel[4] = {to_byte(color[0]), to_byte(color[1]), to_byte(color[2]), to_byte(color[3])};
  surface.drop_pending_clear();  // every pixel is written
  std::uint8_t* out = surface.pixels.data();
  const std::size_t bytes = surface.pixels.size();
  // An empty buffer has no room for the first pixel that the next memcpy writes.
  if (bytes == 0) return;
  // Doubling copies: a few large memcpy calls instead of one store per pixel.
  std::memcpy(out, pixel, 4);
  // The filled front part is the source and the copy starts right behind it, so the ranges do not
  // overlap. For 20 bytes the copies are 4, 8 and then 4, the last one cut by std::min.
  for (std::size_t done = 4; done < bytes; done *= 2) std::memcpy(out + done, out, std::min(done, bytes - done));
}

// The handler of every GLES entry point (common/entry_guard.h).
template <class R>
R entry_failed() noexcept {
  GlState& s = state();
  // Locking again here is possible because a function-try handler runs after the body's lock_guard
  // has been unwound; a handler inside the body's scope would deadlock on this mutex.
  std::lock_guard lock(s.mutex);
  raise(s, GL_OUT_OF_MEMORY);
  return failure_value<R>();
}

}  // namespace

void reset_state() {
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  s.error = GL_NO_ERROR;
  s.viewport = {};
  s.matrix_mode = GL_MODELVIEW;
  s.modelview = s.projection = s.texture = kIdentity;
  s.frustum = {};
  s.frustum_calls = s.load_identity_calls = s.clear_calls = 0;
  s.clear_color = {};
}

StateRecord state_record() {
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // Copied under the lock, so the values belong to one moment. The initialisers are positional and
  // must follow the member order of StateRecord.
  return StateRecord{s.viewport,      s.matrix_mode, s.frustum,    s.frustum_calls,
                     s.load_identity_calls, s.clear_calls, s.clear_color};
}

}  // namespace platform::gles

using namespace platform::gles;
using platform::logfmt::log_entry;

extern "C" {

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) noexcept try {
  log_entry("glViewport", x, y, width, height);
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // A refused size leaves the previous viewport in place.
  if (width < 0 || height < 0) return raise(s, GL_INVALID_VALUE);
  s.viewport = {x, y, width, height};
} catch (...) {
  return entry_failed<void>();
}

void glMatrixMode(GLenum mode) noexcept try {
  log_entry("glMatrixMode", mode);
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return raise(s, GL_INVALID_ENUM);
  s.matrix_mode = mode;
} catch (...) {
  return entry_failed<void>();
}

void glLoadIdentity(void) noexcept try {
  log_entry("glLoadIdentity");
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // Affects just the matrix chosen by glMatrixMode, while the counter below is shared by all three
  // modes.
  current_matrix(s) = kIdentity;
  ++s.load_identity_calls;
} catch (...) {
  return entry_failed<void>();
}

void glFrustumf(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear, GLfloat zFar) noexcept try {
  log_entry("glFrustumf", left, right, bottom, top, zNear, zFar);
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
    return raise(s, GL_INVALID_VALUE);
  // Multiplies onto what the matrix already holds, so a second call without glLoadIdentity in
  // between compounds both projections.
  multiply(current_matrix(s), frustum_matrix(left, right, bottom, top, zNear, zFar));
  // Records the arguments, not the product; a refused call reaches neither this nor the counter.
  s.frustum = {left, right, bottom, top, zNear, zFar};
  ++s.frustum_calls;
} catch (...) {
  return entry_failed<void>();
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) noexcept try {
  log_entry("glClearColor", red, green, blue, alpha);
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // Clamping on entry lets fill convert without checks: 1.5 is kept as 1 and -0.2 as 0.
  s.clear_color = {clamp_unit(red), clamp_unit(green), clamp_unit(blue), clamp_unit(alpha)};
} catch (...) {
  return entry_failed<void>();
}

void glClear(GLbitfield mask) noexcept try {
  log_entry("glClear", mask);
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // Counted before the mask is checked, so a refused clear and one without the colour bit count
  // too.
  ++s.clear_calls;
  if (mask & ~GLbitfield{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT})
    return raise(s, GL_INVALID_VALUE);
  // Depth and stencil bits are accepted but have no effect.
  if (!(mask & GL_COLOR_BUFFER_BIT)) return;
  // Without a current draw surface nothing is filled and no error is raised. The fill runs with
  // the state lock held, so clears from several threads take turns.
  if (platform::Surface* surface = platform::egl::current_draw_surface()) fill(*surface, s.clear_color);
} catch (...) {
  return entry_failed<void>();
}

GLenum glGetError(void) noexcept try {
  log_entry("glGetError");
  GlState& s = state();
  std::lock_guard lock(s.mutex);
  // Read and reset happen under one lock, so two threads cannot both collect the same error.
  const GLenum error = s.error;
  s.error = GL_NO_ERROR;
  return error;
} catch (...) {
  return entry_failed<GLenum>();
}

// Nothing is queued: glClear has already written the pixels when it returns.
void glFlush(void) noexcept try { log_entry("glFlush"); }
catch (...) {
  return entry_failed<void>();
}

void glFinish(void) noexcept try { log_entry("glFinish"); }
catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

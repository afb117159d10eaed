// Surface attributes: what window and pbuffer creation accepts, what
// eglQuerySurface reports and what eglSurfaceAttrib may change; a value the
// surface cannot have is EGL_BAD_MATCH, an unknown name EGL_BAD_ATTRIBUTE.
#include "egl/surface_attributes.h"

#include "host/dispmanx.h"

namespace platform::egl {
namespace {

// The largest window side accepted; the same bound as VC_DISPLAY_SIZE.
constexpr int kMaxWindowSide = 16384;

// The attributes both kinds of surface take: OpenVG's colour space and alpha
// format. Every configuration offers both of each.
EGLint vg_surface_attribute(EGLint name, EGLint value, VgSurfaceFormat& format) {
  // Each value is checked before it is stored, so an error leaves `format` as it was.
  if (name == EGL_VG_COLORSPACE) {
    if (value != EGL_VG_COLORSPACE_sRGB && value != EGL_VG_COLORSPACE_LINEAR) return EGL_BAD_ATTRIBUTE;
    format.linear = value == EGL_VG_COLORSPACE_LINEAR;
    return EGL_SUCCESS;
  }
  if (name == EGL_VG_ALPHA_FORMAT) {
    if (value != EGL_VG_ALPHA_FORMAT_NONPRE && value != EGL_VG_ALPHA_FORMAT_PRE) return EGL_BAD_ATTRIBUTE;
    format.premultiplied = value == EGL_VG_ALPHA_FORMAT_PRE;
    return EGL_SUCCESS;
  }
  // Window and pbuffer parsing both pass on the names they do not handle, so this is where an
  // unknown one is refused.
  return EGL_BAD_ATTRIBUTE;
}

}  // namespace

// Only the render buffer is particular to windows here; the rest goes to the shared handler, which
// writes into the request's format.
EGLint window_attribute(EGLint name, EGLint value, WindowRequest& request) {
  if (name != EGL_RENDER_BUFFER) return vg_surface_attribute(name, value, request.format);
  if (value != EGL_BACK_BUFFER && value != EGL_SINGLE_BUFFER) return EGL_BAD_ATTRIBUTE;
  request.render_buffer = value;
  return EGL_SUCCESS;
}

// Copies the format into the pixel buffer's own flags, which query_surface_value later reads back.
void apply_vg_format(SurfaceObject& surface, const VgSurfaceFormat& format) {
  surface.pixels.linear = format.linear;
  surface.pixels.premultiplied = format.premultiplied;
}

// Width and height are stored before their sign is checked, so a request that returned an error
// may hold a negative side and has to be dropped. Zero is accepted.
EGLint pbuffer_attribute(EGLint name, EGLint value, PbufferRequest& request) {
  switch (name) {
    case EGL_WIDTH: request.width = value; return value < 0 ? EGL_BAD_PARAMETER : EGL_SUCCESS;
    case EGL_HEIGHT: request.height = value; return value < 0 ? EGL_BAD_PARAMETER : EGL_SUCCESS;
    // Any non-zero value is normalized to EGL_TRUE.
    case EGL_LARGEST_PBUFFER: request.largest = value ? EGL_TRUE : EGL_FALSE; return EGL_SUCCESS;
    // No configuration binds to textures, so a texture format other than none is refused.
    case EGL_TEXTURE_FORMAT:
      return value == EGL_NO_TEXTURE ? EGL_SUCCESS : EGL_BAD_ATTRIBUTE;
    case EGL_TEXTURE_TARGET:
      return value == EGL_NO_TEXTURE || value == EGL_TEXTURE_2D ? EGL_SUCCESS : EGL_BAD_ATTRIBUTE;
    // Accepted with any value but not stored; a query on a pbuffer reports EGL_FALSE.
    case EGL_MIPMAP_TEXTURE: return EGL_SUCCESS;
    default: return vg_surface_attribute(name, value, request.format);
  }
}

// `win` has to point to an EGL_DISPMANX_WINDOW_T, as only null is caught before the read. The
// record is copied, so later changes to the caller's copy have no effect here. `window` is already
// overwritten when a later check fails.
EGLint read_native_window(EGLNativeWindowType win, EGL_DISPMANX_WINDOW_T& window) {
  if (!win) return EGL_BAD_NATIVE_WINDOW;
  window = *static_cast<const EGL_DISPMANX_WINDOW_T*>(win);
  if (!dispmanx::element_exists(window.element)) return EGL_BAD_NATIVE_WINDOW;
  // Sides from 1 to 16384 pass; unlike a pbuffer, a window may not have a zero side.
  if (window.width <= 0 || window.height <= 0 || window.width > kMaxWindowSide ||
      window.height > kMaxWindowSide)
    return EGL_BAD_NATIVE_WINDOW;
  return EGL_SUCCESS;
}

// Returns false only for an unknown name. An attribute that concerns pbuffers alone still returns
// true on a window surface but leaves `value` unchanged, so the caller should initialize it or
// expect its old content.
bool query_surface_value(const SurfaceObject& surface, EGLint attribute, EGLint& value) {
  const bool pbuffer = surface.kind == SurfaceKind::Pbuffer;
  switch (attribute) {
    case EGL_CONFIG_ID: value = surface.config->config_id; return true;
    case EGL_WIDTH: value = surface.pixels.width; return true;
    case EGL_HEIGHT: value = surface.pixels.height; return true;
    case EGL_HORIZONTAL_RESOLUTION:
    case EGL_VERTICAL_RESOLUTION:
    // No physical pixel size is kept, so all three report EGL_UNKNOWN.
    case EGL_PIXEL_ASPECT_RATIO: value = EGL_UNKNOWN; return true;
    case EGL_LARGEST_PBUFFER: if (pbuffer) value = surface.largest_pbuffer; return true;
    case EGL_MIPMAP_TEXTURE: if (pbuffer) value = EGL_FALSE; return true;
    case EGL_MIPMAP_LEVEL: if (pbuffer) value = surface.mipmap_level; return true;
    case EGL_TEXTURE_FORMAT:
    case EGL_TEXTURE_TARGET: if (pbuffer) value = EGL_NO_TEXTURE; return true;
    case EGL_MULTISAMPLE_RESOLVE: value = surface.multisample_resolve; return true;
    case EGL_RENDER_BUFFER: value = surface.render_buffer; return true;
    case EGL_SWAP_BEHAVIOR: value = surface.swap_behavior; return true;
    case EGL_VG_ALPHA_FORMAT:
      // Derived from the pixel buffer's flag rather than a second stored copy, so the two cannot
      // disagree.
      value = surface.pixels.premultiplied ? EGL_VG_ALPHA_FORMAT_PRE : EGL_VG_ALPHA_FORMAT_NONPRE;
      return true;
    case EGL_VG_COLORSPACE:
      value = surface.pixels.linear ? EGL_VG_COLORSPACE_LINEAR : EGL_VG_COLORSPACE_sRGB;
      return true;
    default: return false;
  }
}

// Every check comes before its assignment, so a refused value leaves the surface unchanged.
EGLint set_surface_value(SurfaceObject& surface, EGLint attribute, EGLint value) {
  switch (attribute) {
    case EGL_SWAP_BEHAVIOR:
      // Contents survive a swap either way; preserving needs a configuration that says so.
      if (value == EGL_BUFFER_PRESERVED && !(surface.config->surface_type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return EGL_BAD_MATCH;
      // Reached by EGL_BUFFER_PRESERVED only when the configuration supports it; values that are
      // neither of the two behaviours are a bad parameter rather than a mismatch.
      if (value != EGL_BUFFER_PRESERVED && value != EGL_BUFFER_DESTROYED) return EGL_BAD_PARAMETER;
      surface.swap_behavior = value;
      return EGL_SUCCESS;
    case EGL_MULTISAMPLE_RESOLVE:
      // Box resolve is a genuine EGL value, but it needs a surface type bit that kSurfaceTypes
      // does not include, hence a mismatch; other unknown values are bad parameters.
      if (value == EGL_MULTISAMPLE_RESOLVE_BOX) return EGL_BAD_MATCH;
      if (value != EGL_MULTISAMPLE_RESOLVE_DEFAULT) return EGL_BAD_PARAMETER;
      surface.multisample_resolve = value;
      return EGL_SUCCESS;
    case EGL_MIPMAP_LEVEL:
      // Only negative levels are refused. There is no upper bound, and the stored level is what a
      // pbuffer query returns.
      if (value < 0) return EGL_BAD_PARAMETER;
      surface.mipmap_level = value;
      return EGL_SUCCESS;
    default:
      return EGL_BAD_ATTRIBUTE;
  }
}

}  // namespace platform::egl

// The EGL configurations this platform offers and EGL's rules for choosing them.
#pragma once

#include <EGL/egl.h>

#include <span>
#include <vector>

namespace platform::egl {

// A list longer than this many pairs has lost its EGL_NONE.
inline constexpr int kMaxAttributePairs = 256;

// Calls `use(name, value)` for each pair of an EGL_NONE-terminated attribute list
// (null: empty) and stops at the first error it returns. EGL_BAD_ATTRIBUTE for a
// list without an end.
template <class Use>
EGLint for_each_attribute(const EGLint* list, Use use) {
  if (!list) return EGL_SUCCESS;
  for (int pair = 0; list[2 * pair] != EGL_NONE; ++pair) {
    if (pair == kMaxAttributePairs) return EGL_BAD_ATTRIBUTE;
    if (const EGLint error = use(list[2 * pair], list[2 * pair + 1]); error != EGL_SUCCESS) return error;
  }
  return EGL_SUCCESS;
}

// One configuration. Every colour buffer is RGBA 8888 in memory; the configurations
// differ in the ancillary buffers they declare.
struct Config {
  EGLint config_id;
  EGLint buffer_size, red_size, green_size, blue_size, alpha_size, luminance_size;
  EGLint alpha_mask_size, depth_size, stencil_size, sample_buffers, samples;
  EGLint bind_to_texture_rgb, bind_to_texture_rgba, color_buffer_type, config_caveat;
  EGLint conformant, level, max_pbuffer_width, max_pbuffer_height, max_pbuffer_pixels;
  EGLint min_swap_interval, max_swap_interval, native_renderable, native_visual_id;
  EGLint native_visual_type, renderable_type, surface_type, transparent_type;
  EGLint transparent_red_value, transparent_green_value, transparent_blue_value;
};

std::span<const Config> all_configs();

// The handle of a configuration, and back; nullptr for a value that names none.
EGLConfig handle_of(const Config& config);
const Config* find_config(EGLConfig handle);

// The value of `attribute` in `config`; false when EGL has no such attribute.
bool config_attribute(const Config& config, EGLint attribute, EGLint& value);

// Every configuration that matches `attrib_list` (null: all defaults), best first,
// in EGL's sort order. Returns EGL_SUCCESS, or the error of a bad list.
EGLint choose_configs(const EGLint* attrib_list, std::vector<const Config*>& matches);

}  // namespace platform::egl

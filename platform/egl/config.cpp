// The configurations on offer and eglChooseConfig's matching and sorting: each
// attribute has one rule row (at least, exact, mask, ignored); unknown
// attributes and bad values are EGL_BAD_ATTRIBUTE.
#include "egl/config.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace platform::egl {
namespace {

// Every configuration takes OpenVG surfaces in linear light and with
// premultiplied alpha as well as sRGB, non-premultiplied ones.
constexpr EGLint kSurfaceTypes = EGL_WINDOW_BIT | EGL_PBUFFER_BIT | EGL_SWAP_BEHAVIOR_PRESERVED_BIT |
                                 EGL_VG_COLORSPACE_LINEAR_BIT | EGL_VG_ALPHA_FORMAT_PRE_BIT;
// Serves as both renderable_type and conformant, so a Mask request for either bit or both matches
// on these attributes. A bit outside the pair rules a configuration out: EGL_OPENGL_ES2_BIT in
// EGL_RENDERABLE_TYPE matches none, unless EGL_CONFIG_ID is given as well.
constexpr EGLint kApis = EGL_OPENVG_BIT | EGL_OPENGL_ES_BIT;
// make_config squares this for max_pbuffer_pixels: 16384 * 16384 = 268435456, which fits a 32-bit
// EGLint. The largest side whose square still fits is 46340.
constexpr EGLint kMaxPbufferSide = 16384;

// Only the ID and the ancillary sizes vary, so the colour keys cannot tell two configurations
// apart. The ID has to be unique and non-zero, because handle_of turns it directly into the handle
// and zero would give a null one. The designated initializers have to stay in the order in which
// Config declares its fields.
constexpr Config make_config(EGLint id, EGLint depth, EGLint stencil, EGLint samples) {
  return Config{
      .config_id = id,
      .buffer_size = 32, .red_size = 8, .green_size = 8, .blue_size = 8, .alpha_size = 8,
      .luminance_size = 0, .alpha_mask_size = 8, .depth_size = depth, .stencil_size = stencil,
      .sample_buffers = samples > 0 ? 1 : 0, .samples = samples,
      .bind_to_texture_rgb = EGL_FALSE, .bind_to_texture_rgba = EGL_FALSE,
      .color_buffer_type = EGL_RGB_BUFFER, .config_caveat = EGL_NONE, .conformant = kApis,
      .level = 0, .max_pbuffer_width = kMaxPbufferSide, .max_pbuffer_height = kMaxPbufferSide,
      .max_pbuffer_pixels = kMaxPbufferSide * kMaxPbufferSide,
      .min_swap_interval = 0, .max_swap_interval = 4, .native_renderable = EGL_FALSE,
      .native_visual_id = 0, .native_visual_type = EGL_NONE, .renderable_type = kApis,
      .surface_type = kSurfaceTypes, .transparent_type = EGL_NONE,
      .transparent_red_value = 0, .transparent_green_value = 0, .transparent_blue_value = 0,
  };
}

// No multisampled configuration: the renderer samples every pixel once.
constexpr std::array<Config, 2> kConfigs = {
    make_config(1, 0, 0, 0),
    make_config(2, 24, 8, 0),
};

// How eglChooseConfig compares a requested value with a configuration's.
enum class Rule { AtLeast, Exact, Mask, Ignored };

// One row drives parsing, matching and querying through the member pointer. A null member marks a
// name that a request may contain but that has no value to compare or report.
struct AttributeInfo {
  EGLint name;
  EGLint Config::*member;
  Rule rule;
  EGLint default_request;
};

// A row's position is also its slot in a Request, so rows may be reordered freely but each name
// may appear only once. Adding a row means raising the 33; a count larger than the rows given
// would leave zeroed entries with name 0 and a null member.
constexpr std::array<AttributeInfo, 33> kAttributes = {{
    {EGL_BUFFER_SIZE, &Config::buffer_size, Rule::AtLeast, 0},
    {EGL_RED_SIZE, &Config::red_size, Rule::AtLeast, 0},
    {EGL_GREEN_SIZE, &Config::green_size, Rule::AtLeast, 0},
    {EGL_BLUE_SIZE, &Config::blue_size, Rule::AtLeast, 0},
    {EGL_ALPHA_SIZE, &Config::alpha_size, Rule::AtLeast, 0},
    {EGL_LUMINANCE_SIZE, &Config::luminance_size, Rule::AtLeast, 0},
    {EGL_ALPHA_MASK_SIZE, &Config::alpha_mask_size, Rule::AtLeast, 0},
    {EGL_DEPTH_SIZE, &Config::depth_size, Rule::AtLeast, 0},
    {EGL_STENCIL_SIZE, &Config::stencil_size, Rule::AtLeast, 0},
    {EGL_SAMPLE_BUFFERS, &Config::sample_buffers, Rule::AtLeast, 0},
    {EGL_SAMPLES, &Config::samples, Rule::AtLeast, 0},
    {EGL_BIND_TO_TEXTURE_RGB, &Config::bind_to_texture_rgb, Rule::Exact, EGL_DONT_CARE},
    {EGL_BIND_TO_TEXTURE_RGBA, &Config::bind_to_texture_rgba, Rule::Exact, EGL_DONT_CARE},
    {EGL_COLOR_BUFFER_TYPE, &Config::color_buffer_type, Rule::Exact, EGL_RGB_BUFFER},
    {EGL_CONFIG_CAVEAT, &Config::config_caveat, Rule::Exact, EGL_DONT_CARE},
    {EGL_CONFIG_ID, &Config::config_id, Rule::Exact, EGL_DONT_CARE},
    {EGL_CONFORMANT, &Config::conformant, Rule::Mask, 0},
    {EGL_LEVEL, &Config::level, Rule::Exact, 0},
    {EGL_MAX_PBUFFER_WIDTH, &Config::max_pbuffer_width, Rule::Ignored, 0},
    {EGL_MAX_PBUFFER_HEIGHT, &Config::max_pbuffer_height, Rule::Ignored, 0},
    {EGL_MAX_PBUFFER_PIXELS, &Config::max_pbuffer_pixels, Rule::Ignored, 0},
    {EGL_MIN_SWAP_INTERVAL, &Config::min_swap_interval, Rule::Exact, EGL_DONT_CARE},
    {EGL_MAX_SWAP_INTERVAL, &Config::max_swap_interval, Rule::Exact, EGL_DONT_CARE},
    {EGL_NATIVE_RENDERABLE, &Config::native_renderable, Rule::Exact, EGL_DONT_CARE},
    {EGL_NATIVE_VISUAL_ID, &Config::native_visual_id, Rule::Ignored, 0},
    {EGL_NATIVE_VISUAL_TYPE, &Config::native_visual_type, Rule::Exact, EGL_DONT_CARE},
    {EGL_RENDERABLE_TYPE, &Config::renderable_type, Rule::Mask, EGL_OPENGL_ES_BIT},
    {EGL_SURFACE_TYPE, &Config::surface_type, Rule::Mask, EGL_WINDOW_BIT},
    {EGL_TRANSPARENT_TYPE, &Config::transparent_type, Rule::Exact, EGL_NONE},
    {EGL_TRANSPARENT_RED_VALUE, &Config::transparent_red_value, Rule::Exact, EGL_DONT_CARE},
    {EGL_TRANSPARENT_GREEN_VALUE, &Config::transparent_green_value, Rule::Exact, EGL_DONT_CARE},
    {EGL_TRANSPARENT_BLUE_VALUE, &Config::transparent_blue_value, Rule::Exact, EGL_DONT_CARE},
    // Not a configuration value: names a native pixmap to match (there are none).
    {EGL_MATCH_NATIVE_PIXMAP, nullptr, Rule::Ignored, EGL_NONE},
}};

// Returns a pointer into kAttributes itself, not to a copy, which is what index_of needs. Null
// means the name is unknown.
const AttributeInfo* find_attribute(EGLint name) {
  for (const AttributeInfo& info : kAttributes)
    if (info.name == name) return &info;
  return nullptr;
}

// Works by pointer distance from the table's start, so `info` has to refer to an element of
// kAttributes; a copied row would give a meaningless index.
std::size_t index_of(const AttributeInfo& info) {
  return static_cast<std::size_t>(&info - kAttributes.data());
}

// The request as a value per attribute, defaults filled in.
using Request = std::array<EGLint, kAttributes.size()>;

// The lookup result is dereferenced unchecked, so `name` has to be in the table; the callers pass
// constants that are.
EGLint requested(const Request& request, EGLint name) {
  return request[index_of(*find_attribute(name))];
}

// Defaults go in first and the list then overwrites them, so a null list leaves pure defaults and
// a repeated attribute keeps its last value. After an error the request is only partly filled and
// must not be used.
EGLint parse_request(const EGLint* attrib_list, Request& request) {
  for (std::size_t i = 0; i < kAttributes.size(); ++i) request[i] = kAttributes[i].default_request;
  return for_each_attribute(attrib_list, [&](EGLint name, EGLint value) {
    const AttributeInfo* info = find_attribute(name);
    if (!info) return EGL_BAD_ATTRIBUTE;
    // EGL_DONT_CARE is itself negative (-1), hence the exception: EGL_DEPTH_SIZE of -1 is
    // accepted, -2 is refused.
    if (info->rule == Rule::AtLeast && value < 0 && value != EGL_DONT_CARE) return EGL_BAD_ATTRIBUTE;
    // EGL_LEVEL and EGL_MATCH_NATIVE_PIXMAP take no EGL_DONT_CARE.
    if (value == EGL_DONT_CARE && (name == EGL_LEVEL || name == EGL_MATCH_NATIVE_PIXMAP))
      return EGL_BAD_ATTRIBUTE;
    if (name == EGL_MATCH_NATIVE_PIXMAP && value != EGL_NONE) return EGL_BAD_NATIVE_PIXMAP;
    request[index_of(*info)] = value;
    return EGL_SUCCESS;
  });
}

// The wildcard has to be tested before the rule, since as a Mask its -1 would demand every bit.
// With AtLeast, a wanted depth of 16 accepts 24 but not 0.
bool value_matches(const AttributeInfo& info, EGLint wanted, EGLint actual) {
  if (wanted == EGL_DONT_CARE) return true;
  switch (info.rule) {
    case Rule::AtLeast: return actual >= wanted;
    case Rule::Exact: return actual == wanted;
    // All wanted bits have to be present, not just one of them; a wanted value of 0 matches
    // everything.
    case Rule::Mask: return (actual & wanted) == wanted;
    case Rule::Ignored: return true;
  }
  return true;
}

bool is_transparent_value(EGLint name) {
  return name == EGL_TRANSPARENT_RED_VALUE || name == EGL_TRANSPARENT_GREEN_VALUE ||
         name == EGL_TRANSPARENT_BLUE_VALUE;
}

bool config_matches(const Config& config, const Request& request) {
  // A requested configuration ID overrides every other attribute.
  const EGLint id = requested(request, EGL_CONFIG_ID);
  // An ID of 2 together with a depth of 32 still selects configuration 2, and an ID that no
  // configuration has selects nothing. Errors elsewhere in the list are still reported, because
  // parsing comes first.
  if (id != EGL_DONT_CARE) return config.config_id == id;
  // With the type at its default EGL_NONE, the transparent colour values are skipped, so asking
  // for a red value of 255 does not rule out configurations that hold 0.
  const bool transparent_asked = requested(request, EGL_TRANSPARENT_TYPE) != EGL_NONE;
  for (const AttributeInfo& info : kAttributes) {
    // Applying a null member pointer below would be undefined behaviour.
    if (!info.member) continue;
    if (is_transparent_value(info.name) && !transparent_asked) continue;
    if (!value_matches(info, request[index_of(info)], config.*info.member)) return false;
  }
  return true;
}

// Unqualified configurations come first, slow ones next, and any other caveat last.
int caveat_rank(EGLint caveat) {
  return caveat == EGL_NONE ? 0 : caveat == EGL_SLOW_CONFIG ? 1 : 2;
}

// Bits of the colour components the request asks for (non-zero, not EGL_DONT_CARE).
EGLint requested_color_bits(const Config& config, const Request& request) {
  EGLint bits = 0;
  const auto add = [&](EGLint name, EGLint size) {
    const EGLint wanted = requested(request, name);
    // Adds the configuration's own size, not the requested one: asking for red 5 and green 6 alone
    // yields 8 + 8 = 16.
    if (wanted != 0 && wanted != EGL_DONT_CARE) bits += size;
  };
  add(EGL_RED_SIZE, config.red_size);
  add(EGL_GREEN_SIZE, config.green_size);
  add(EGL_BLUE_SIZE, config.blue_size);
  add(EGL_ALPHA_SIZE, config.alpha_size);
  add(EGL_LUMINANCE_SIZE, config.luminance_size);
  return bits;
}

// EGL's sort keys, most significant first; smaller sorts first.
auto sort_key(const Config& c, const Request& request) {
  // Tuples compare element by element, so a later key counts only when all earlier ones tie. The
  // colour bits are negated to put larger totals first. Under a default request both
  // configurations tie up to depth_size, where 0 beats 24 and configuration 1 leads. The unique ID
  // at the end rules out complete ties.
  return std::make_tuple(caveat_rank(c.config_caveat), c.color_buffer_type == EGL_RGB_BUFFER ? 0 : 1,
                         -requested_color_bits(c, request), c.buffer_size, c.sample_buffers,
                         c.samples, c.depth_size, c.stencil_size, c.alpha_mask_size, c.config_id);
}

}  // namespace

std::span<const Config> all_configs() { return kConfigs; }

// The handle is the ID cast to a pointer, not an address. IDs have to stay below 0x100, where
// new_handle starts counting, to remain distinct from context and surface handles.
EGLConfig handle_of(const Config& config) {
  return reinterpret_cast<EGLConfig>(static_cast<std::uintptr_t>(config.config_id));
}

// Compares handles without dereferencing the argument, so a null or arbitrary value simply yields
// nullptr.
const Config* find_config(EGLConfig handle) {
  for (const Config& config : kConfigs)
    if (handle_of(config) == handle) return &config;
  return nullptr;
}

// Leaves `value` untouched on false, which also covers EGL_MATCH_NATIVE_PIXMAP: it is in the table
// but has no member.
bool config_attribute(const Config& config, EGLint attribute, EGLint& value) {
  const AttributeInfo* info = find_attribute(attribute);
  if (!info || !info->member) return false;
  value = config.*info->member;
  return true;
}

// Clearing first means an error leaves the vector empty. An empty vector with EGL_SUCCESS means
// that nothing matched. The pointers refer to the static table and stay valid.
EGLint choose_configs(const EGLint* attrib_list, std::vector<const Config*>& matches) {
  matches.clear();
  Request request;
  if (const EGLint error = parse_request(attrib_list, request); error != EGL_SUCCESS) return error;
  for (const Config& config : kConfigs)
    if (config_matches(config, request)) matches.push_back(&config);
  std::stable_sort(matches.begin(), matches.end(), [&](const Config* a, const Config* b) {
    return sort_key(*a, request) < sort_key(*b, request);
  });
  return EGL_SUCCESS;
}

}  // namespace platform::egl

// Context parameters (vgSet*/vgGet*), errors, synchronisation, strings.
//
// Every context parameter is one row of kParams: its type, its kind (scalar,
// vector or read-only limit), how many values it holds, its validator, and
// the member it lives in (read and written through the row's get and set,
// which also take a value as an integer, float or boolean). A set looks
// the row up and, in order: an unknown parameter is VG_ILLEGAL_ARGUMENT_ERROR;
// a limit ignores the call; a vector through a scalar call, a wrong count or
// a value the validator refuses is VG_ILLEGAL_ARGUMENT_ERROR and changes
// nothing; otherwise the member is written (variable-length vectors keep at
// most their limit and discard the rest).
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/params.h"
#include "openvg/pixels.h"

namespace platform::vg {

// Carries a parameter call from the C entry points to a member of the current context and back. An
// entry point logs, fetches the context, wraps the caller's numbers in ParamValues and passes them
// to shared helpers, which find a row by binary search and act through its function pointers.
// Reads travel as doubles and are narrowed to float or integer last. Refused parameters are
// recorded in the context, where vgGetError collects them. The scissoring setters also refresh
// state derived from their members. The assertion below stops the build if the scissor or dash
// limit outgrows kMostStoredValues.
static_assert(kMostStoredValues == 5 * kMaxColorRampStops && 4 * kMaxScissorRects <= kMostStoredValues &&
              kMaxDashCount <= kMostStoredValues);
namespace {

// The kind decides which calls reach a row. A Vector needs the vector calls in both directions; a
// Scalar also accepts a vector call of count 1; a Limit can be read either way.
enum class ParamKind { Scalar, Vector, Limit };
// How a scalar setter takes its value: an integer (enumerations), a float, or a
// boolean (any value but VG_FALSE is VG_TRUE).
enum class Value { Int, Float, Bool };

// A row's functions rely on the checks in set_parameter: `valid` runs after the count check and
// `set` after both, so neither tests the length of a fixed-size row again.
struct ParamRow {
  VGParamType type;
  ParamKind kind;
  std::size_t count;  // the values it holds; for a variable-length vector, at most
  bool variable;      // a vector whose length the caller chooses
  bool (*valid)(const ParamValues&);  // nullptr: any value
  // Replaces the whole contents of the vector, so its size afterwards is the number of values the
  // parameter holds now.
  void (*get)(const Context&, std::vector<double>&);
  void (*set)(Context&, const ParamValues&);  // nullptr for a limit
};

// --- validators ----------------------------------------------------------------

template <VGint Lo, VGint Hi>
bool in_range(const ParamValues& v) {
  // Tests the same to_int conversion that set_scalar stores, so the value checked is the value
  // written. v[0] exists because the rows using this have a fixed count of 1.
  const VGint i = to_int(v[0]);
  return i >= Lo && i <= Hi;
}

// The three qualities are separate bits (1, 2 and 4), so a range test from lowest to highest would
// let 3 through.
bool valid_image_quality(const ParamValues& v) {
  const VGint i = to_int(v[0]);
  return i == VG_IMAGE_QUALITY_NONANTIALIASED || i == VG_IMAGE_QUALITY_FASTER || i == VG_IMAGE_QUALITY_BETTER;
}

// Sees the caller's full count, before the setter cuts it to the limit: 8 values are two
// rectangles, 6 are refused, and 0 passes as an empty list.
bool whole_rectangles(const ParamValues& v) { return v.size() % 4 == 0; }

// --- members ---------------------------------------------------------------------

template <auto Member>
void get_scalar(const Context& ctx, std::vector<double>& out) {
  // A double holds every 32-bit integer and every float exactly, so nothing is lost before the
  // entry point narrows the result.
  out.assign(1, static_cast<double>(ctx.*Member));
}

template <auto Member>
void get_values(const Context& ctx, std::vector<double>& out) {
  // Copies through iterators, so the same getter serves fixed arrays and variable-length vectors.
  out.assign((ctx.*Member).begin(), (ctx.*Member).end());
}

template <auto Member, Value V>
void set_scalar(Context& ctx, const ParamValues& v) {
  using T = std::remove_reference_t<decltype(ctx.*Member)>;
  // Float members bypass to_int, which would drop the fraction of a width such as 1.5.
  if constexpr (V == Value::Float) ctx.*Member = static_cast<T>(v[0]);
  else if constexpr (V == Value::Bool) ctx.*Member = to_int(v[0]) != VG_FALSE;
  else ctx.*Member = static_cast<T>(to_int(v[0]));
}

template <auto Member>
void set_floats(Context& ctx, const ParamValues& v) {
  // The lengths already agree: set_parameter lets only v.size() == row.count through, and
  // fixed_vector takes that count from this same member.
  copy_values(ctx.*Member, v);
}

void set_scissoring(Context& ctx, const ParamValues& v) {
  set_scalar<&Context::scissoring, Value::Bool>(ctx, v);
  // update_cull_rect is given only the context, so the new flag has to be stored before it runs.
  update_cull_rect(ctx);
}

// Only the four channel bits are kept.
void set_channel_mask(Context& ctx, const ParamValues& v) {
  // The row has no validator, so stray bits are dropped without an error: 0x13 is stored as 0x3,
  // blue and alpha.
  ctx.filter_channel_mask = static_cast<VGbitfield>(to_int(v[0])) & (VG_RED | VG_GREEN | VG_BLUE | VG_ALPHA);
}

void set_scissor_rects(Context& ctx, const ParamValues& v) {
  // The limit counts values, not rectangles. Being a multiple of 4, like every list
  // whole_rectangles passes, it cannot cut a rectangle in half. The region is rebuilt from the
  // stored list, hence afterwards.
  assign_values(ctx.scissor_rects, v, 4 * kMaxScissorRects);
  update_scissor_region(ctx);
}

// An odd count is not refused here; the stroker's set_dash_pattern uses only whole pairs of the
// pattern it is given.
void set_dash_pattern(Context& ctx, const ParamValues& v) { assign_values(ctx.stroke_dash_pattern, v, kMaxDashCount); }

// Kept as set, and read back so; the renderer clamps scales and biases when
// it applies them (OpenVG 1.1 §13.1).
void set_color_transform_values(Context& ctx, const ParamValues& v) {
  // The 8 must match the member's array size, from which the row's count is derived; set_parameter
  // guarantees v that many values and no more.
  for (std::size_t i = 0; i < 8; ++i) ctx.color_transform_values[i] = static_cast<VGfloat>(v[i]);
}

template <auto Limit>
void get_limit(const Context&, std::vector<double>& out) {
  // The context is not consulted: a limit is a compile-time constant, the same for every context.
  out.assign(1, static_cast<double>(Limit));
}

void get_max_float(const Context&, std::vector<double>& out) { out.assign(1, kMaxFloat); }

// --- the table -------------------------------------------------------------------

template <auto Member, Value V = Value::Int>
constexpr ParamRow scalar(VGParamType type, bool (*valid)(const ParamValues&) = nullptr,
                          void (*set)(Context&, const ParamValues&) = set_scalar<Member, V>) {
  // A fixed count of 1 makes vgSetfv and vgSetiv work on scalars with count 1 and fail with any
  // other. Passing `set` replaces the plain store where a write needs masking or a follow-up
  // update.
  return {type, ParamKind::Scalar, 1, false, valid, get_scalar<Member>, set};
}

template <auto Member>
constexpr ParamRow fixed_vector(VGParamType type, void (*set)(Context&, const ParamValues&) = set_floats<Member>) {
  using Values = std::remove_reference_t<decltype(std::declval<Context&>().*Member)>;
  // The count comes from the member's type, so resizing the array changes the accepted length with
  // it. The member must therefore have a compile-time size, as std::array has.
  return {type, ParamKind::Vector, std::tuple_size_v<Values>, false, nullptr, get_values<Member>, set};
}

constexpr ParamRow limit(VGParamType type, void (*get)(const Context&, std::vector<double>&)) {
  // The null setter is never called, because set_parameter returns on a Limit before it reaches
  // row.set.
  return {type, ParamKind::Limit, 1, false, nullptr, get, nullptr};
}

// Sorted by type, for the lookup.
constexpr ParamRow kParams[] = {
    scalar<&Context::matrix_mode>(VG_MATRIX_MODE,
                                  in_range<VG_MATRIX_PATH_USER_TO_SURFACE, VG_MATRIX_GLYPH_USER_TO_SURFACE>),
    scalar<&Context::fill_rule>(VG_FILL_RULE, in_range<VG_EVEN_ODD, VG_NON_ZERO>),
    scalar<&Context::image_quality>(VG_IMAGE_QUALITY, valid_image_quality),
    scalar<&Context::rendering_quality>(VG_RENDERING_QUALITY,
                                        in_range<VG_RENDERING_QUALITY_NONANTIALIASED, VG_RENDERING_QUALITY_BETTER>),
    scalar<&Context::blend_mode>(VG_BLEND_MODE, in_range<VG_BLEND_SRC, VG_BLEND_ADDITIVE>),
    scalar<&Context::image_mode>(VG_IMAGE_MODE, in_range<VG_DRAW_IMAGE_NORMAL, VG_DRAW_IMAGE_STENCIL>),
    {VG_SCISSOR_RECTS, ParamKind::Vector, 4 * kMaxScissorRects, true, whole_rectangles,
     get_values<&Context::scissor_rects>, set_scissor_rects},
    scalar<&Context::stroke_line_width, Value::Float>(VG_STROKE_LINE_WIDTH),
    scalar<&Context::stroke_cap_style>(VG_STROKE_CAP_STYLE, in_range<VG_CAP_BUTT, VG_CAP_SQUARE>),
    scalar<&Context::stroke_join_style>(VG_STROKE_JOIN_STYLE, in_range<VG_JOIN_MITER, VG_JOIN_BEVEL>),
    scalar<&Context::stroke_miter_limit, Value::Float>(VG_STROKE_MITER_LIMIT),
    {VG_STROKE_DASH_PATTERN, ParamKind::Vector, kMaxDashCount, true, nullptr,
     get_values<&Context::stroke_dash_pattern>, set_dash_pattern},
    scalar<&Context::stroke_dash_phase, Value::Float>(VG_STROKE_DASH_PHASE),
    scalar<&Context::stroke_dash_phase_reset, Value::Bool>(VG_STROKE_DASH_PHASE_RESET),
    fixed_vector<&Context::tile_fill_color>(VG_TILE_FILL_COLOR),
    fixed_vector<&Context::clear_color>(VG_CLEAR_COLOR),
    fixed_vector<&Context::glyph_origin>(VG_GLYPH_ORIGIN),
    scalar<&Context::masking, Value::Bool>(VG_MASKING),
    scalar<&Context::scissoring, Value::Bool>(VG_SCISSORING, nullptr, set_scissoring),
    scalar<&Context::pixel_layout>(VG_PIXEL_LAYOUT, in_range<VG_PIXEL_LAYOUT_UNKNOWN, VG_PIXEL_LAYOUT_BGR_HORIZONTAL>),
    limit(VG_SCREEN_LAYOUT, get_limit<VG_PIXEL_LAYOUT_UNKNOWN>),
    scalar<&Context::filter_format_linear, Value::Bool>(VG_FILTER_FORMAT_LINEAR),
    scalar<&Context::filter_format_premultiplied, Value::Bool>(VG_FILTER_FORMAT_PREMULTIPLIED),
    scalar<&Context::filter_channel_mask>(VG_FILTER_CHANNEL_MASK, nullptr, set_channel_mask),
    limit(VG_MAX_SCISSOR_RECTS, get_limit<kMaxScissorRects>),
    limit(VG_MAX_DASH_COUNT, get_limit<kMaxDashCount>),
    limit(VG_MAX_KERNEL_SIZE, get_limit<kMaxKernelSize>),
    limit(VG_MAX_SEPARABLE_KERNEL_SIZE, get_limit<kMaxSeparableKernelSize>),
    limit(VG_MAX_COLOR_RAMP_STOPS, get_limit<kMaxColorRampStops>),
    limit(VG_MAX_IMAGE_WIDTH, get_limit<kMaxImageWidth>),
    limit(VG_MAX_IMAGE_HEIGHT, get_limit<kMaxImageHeight>),
    limit(VG_MAX_IMAGE_PIXELS, get_limit<kMaxImagePixels>),
    limit(VG_MAX_IMAGE_BYTES, get_limit<kMaxImageBytes>),
    limit(VG_MAX_FLOAT, get_max_float),
    limit(VG_MAX_GAUSSIAN_STD_DEVIATION, get_limit<static_cast<VGint>(kMaxGaussianStdDeviation)>),
    scalar<&Context::color_transform, Value::Bool>(VG_COLOR_TRANSFORM),
    fixed_vector<&Context::color_transform_values>(VG_COLOR_TRANSFORM_VALUES, set_color_transform_values),
};

// Compares numeric enum values, so a new row belongs where its VGParamType value falls, not beside
// related parameters.
constexpr bool sorted_by_type() {
  return std::is_sorted(std::begin(kParams), std::end(kParams),
                        [](const ParamRow& a, const ParamRow& b) { return a.type < b.type; });
}
// Out of order, the binary search would miss rows that exist and report valid parameters as
// illegal; this makes it a build error instead.
static_assert(sorted_by_type());

// The row of `type`, or nullptr for a parameter that does not exist.
const ParamRow* find_param(VGint type) {
  const ParamRow* row = std::lower_bound(std::begin(kParams), std::end(kParams), type,
                                         [](const ParamRow& r, VGint t) { return r.type < t; });
  // lower_bound gives the first row not below `type`, which may be the next larger one or the end.
  // For type 0 it is the first row, whose type differs, so the result is nullptr. The end test
  // must come first, as the end cannot be read.
  return row != std::end(kParams) && row->type == type ? row : nullptr;
}

// --- set and get -----------------------------------------------------------------

ParamResult set_parameter(Context& ctx, const ParamRow& row, const ParamValues& v) {
  // Has to be the first test: a limit has no setter to call, and a set on it succeeds whatever
  // count is given.
  if (row.kind == ParamKind::Limit) return ParamResult::Ok;  // limits cannot be set; the call is ignored
  if (row.kind == ParamKind::Vector && !v.vector()) return ParamResult::IllegalArgument;
  // Variable-length rows skip this test, so a list longer than row.count is not an error; the
  // setter shortens it.
  if (!row.variable && v.size() != row.count) return ParamResult::IllegalArgument;
  // Must follow the count check, since the scalar validators read v[0] without looking at the
  // size.
  if (row.valid && !row.valid(v)) return ParamResult::IllegalArgument;
  row.set(ctx, v);
  return ParamResult::Ok;
}

void set_parameter(Context& ctx, VGint type, const ParamValues& v) {
  const ParamRow* row = find_param(type);
  // The one place where a refused set becomes a context error; the row overload above only reports
  // its result.
  if (!row || set_parameter(ctx, *row, v) != ParamResult::Ok) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

template <class T>
void set_vector_call(Context& ctx, VGint type, VGint count, const T* values) {
  // Comes before the cast to std::size_t, which would turn a count of -1 into a huge length. It
  // also precedes the lookup, so a bad count or pointer is an error even for a limit.
  if (!vector_call_ok(count, values)) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  set_parameter(ctx, type, ParamValues(values, static_cast<std::size_t>(count), true));
}

// The value of a scalar parameter; records an error and gives 0 otherwise.
double get_scalar(Context& ctx, VGint type) {
  const ParamRow* row = find_param(type);
  // Limits pass here, so vgGetf and vgGeti can read them.
  if (!row || row->kind == ParamKind::Vector) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  std::vector<double> values;
  row->get(ctx, values);
  // Safe to index: the getters of Scalar and Limit rows store exactly one value.
  return values[0];
}

template <class T>
void get_vector(Context& ctx, VGint type, VGint count, T* out) {
  const ParamRow* row = find_param(type);
  std::vector<double> values;
  if (row) row->get(ctx, values);
  // An unknown parameter ends the test before write_vector, leaving the caller's buffer untouched.
  // Scalars and limits can be read this way too.
  if (!row || !write_vector<T>(values, count, out)) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

// As in the other entry points, the function-level catch keeps an exception, such as a failed
// allocation, from reaching noexcept, which would terminate the program.
VGErrorCode vgGetError(void) noexcept try {
  log_entry("vgGetError");
  Context* ctx = current_context();
  if (!ctx) return VG_NO_CONTEXT_ERROR;
  const VGErrorCode error = ctx->error;
  // Reading clears the error, so a second call in a row returns VG_NO_ERROR.
  ctx->error = VG_NO_ERROR;
  return error;
} catch (...) {
  return entry_failed<VGErrorCode>();
}

// Drawing is complete when each call returns.
void vgFlush(void) noexcept try { log_entry("vgFlush"); }
catch (...) {
  return entry_failed<void>();
}
void vgFinish(void) noexcept try { log_entry("vgFinish"); }
catch (...) {
  return entry_failed<void>();
}

void vgSetf(VGParamType type, VGfloat value) noexcept try {
  log_entry("vgSetf", type, value);
  Context* ctx = current_context();
  if (!ctx) return;
  // The false marks a scalar call, which is how set_parameter knows to refuse vector parameters,
  // even one holding a single value.
  set_parameter(*ctx, enum_value(type), ParamValues(&value, 1, false));
} catch (...) {
  return entry_failed<void>();
}

void vgSeti(VGParamType type, VGint value) noexcept try {
  log_entry("vgSeti", type, value);
  Context* ctx = current_context();
  if (!ctx) return;
  set_parameter(*ctx, enum_value(type), ParamValues(&value, 1, false));
} catch (...) {
  return entry_failed<void>();
}

void vgSetfv(VGParamType type, VGint count, const VGfloat* values) noexcept try {
  // Logging precedes every check, so logged_value_count receives the caller's raw count, negative
  // or oversized included.
  log_entry("vgSetfv", type, count, Array{values, logged_value_count(count)});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector_call(*ctx, enum_value(type), count, values);
} catch (...) {
  return entry_failed<void>();
}

void vgSetiv(VGParamType type, VGint count, const VGint* values) noexcept try {
  log_entry("vgSetiv", type, count, Array{values, logged_value_count(count)});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector_call(*ctx, enum_value(type), count, values);
} catch (...) {
  return entry_failed<void>();
}

VGfloat vgGetf(VGParamType type) noexcept try {
  log_entry("vgGetf", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  // Float members come back exactly, but an integer above 2^24 may round: 16777217 reads as
  // 16777216.
  return static_cast<VGfloat>(get_scalar(*ctx, enum_value(type)));
} catch (...) {
  return entry_failed<VGfloat>();
}

VGint vgGeti(VGParamType type) noexcept try {
  log_entry("vgGeti", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return to_int(get_scalar(*ctx, enum_value(type)));
} catch (...) {
  return entry_failed<VGint>();
}

VGint vgGetVectorSize(VGParamType type) noexcept try {
  log_entry("vgGetVectorSize", type);
  Context* ctx = current_context();
  if (!ctx) return 0;
  const ParamRow* row = find_param(enum_value(type));
  if (!row) {
    set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  std::vector<double> values;
  row->get(*ctx, values);
  // The length held now, not the most allowed: two scissor rectangles give 8, and scalars and
  // limits give 1.
  return static_cast<VGint>(values.size());
} catch (...) {
  return entry_failed<VGint>();
}

void vgGetfv(VGParamType type, VGint count, VGfloat* values) noexcept try {
  // Logs the pointer itself, not an array as the setters do, because the buffer is still to be
  // filled.
  log_entry("vgGetfv", type, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, enum_value(type), count, values);
} catch (...) {
  return entry_failed<void>();
}

void vgGetiv(VGParamType type, VGint count, VGint* values) noexcept try {
  log_entry("vgGetiv", type, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, enum_value(type), count, values);
} catch (...) {
  return entry_failed<void>();
}

const VGubyte* vgGetString(VGStringID name) noexcept try {
  log_entry("vgGetString", name);
  if (!current_context()) return nullptr;
  // The strings are literals that last as long as the program, so the caller must not free them.
  // An unknown name gives nullptr and records no error.
  switch (enum_value(name)) {
    case VG_VENDOR: return reinterpret_cast<const VGubyte*>("vorbek");
    case VG_RENDERER: return reinterpret_cast<const VGubyte*>("vorbek software renderer (Anti-Grain Geometry)");
    case VG_VERSION: return reinterpret_cast<const VGubyte*>("1.1");
    case VG_EXTENSIONS: return reinterpret_cast<const VGubyte*>("");
    default: return nullptr;
  }
} catch (...) {
  return entry_failed<const VGubyte*>();
}

VGHardwareQueryResult vgHardwareQuery(VGHardwareQueryType key, VGint setting) noexcept try {
  log_entry("vgHardwareQuery", key, setting);
  Context* ctx = current_context();
  if (!ctx) return VG_HARDWARE_UNACCELERATED;
  const VGint query = enum_value(key);
  // The valid range of `setting` depends on the key: path datatypes run from 0 to 3, so 4 is an
  // error there. The answer is the same either way; only the recorded error tells a bad query
  // apart.
  const bool valid = (query == VG_IMAGE_FORMAT_QUERY && valid_image_format(setting)) ||
                     (query == VG_PATH_DATATYPE_QUERY && setting >= VG_PATH_DATATYPE_S_8 && setting <= VG_PATH_DATATYPE_F);
  if (!valid) set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  return VG_HARDWARE_UNACCELERATED;
} catch (...) {
  return entry_failed<VGHardwareQueryResult>();
}

}  // extern "C"

// vgSetParameter* / vgGetParameter*: parameters of paths, paints, images
// and fonts, dispatched on the kind of the handle.
//
// Call order: the handle first (not live: VG_BAD_HANDLE_ERROR), then the
// vector call's count and array (params.h), then the object's own setter or
// getter. Only paints have parameters that can be set; setting one of any
// other object, or an unknown parameter, is VG_ILLEGAL_ARGUMENT_ERROR.
#include <vector>

#include "openvg/context.h"
#include "openvg/font.h"
#include "openvg/image.h"
#include "openvg/paint.h"
#include "openvg/params.h"
#include "openvg/path.h"

namespace platform::vg {
namespace {

// True when `type` is one of the read-only parameters of a path, image or
// font: setting it has no effect and is no error (OpenVG 1.1 §5.2).
bool is_read_only_parameter(Object& object, VGint type) {
  // The getter itself is the test: a parameter counts as read-only exactly when it can be read, so
  // there is no second list to keep in step. The values it fetches are thrown away.
  std::vector<double> ignored;
  switch (object.kind) {
    case Kind::Path: return get_path_parameter(static_cast<Path&>(object), type, ignored) == ParamResult::Ok;
    case Kind::Image: return get_image_parameter(static_cast<Image&>(object), type, ignored) == ParamResult::Ok;
    case Kind::Font: return get_font_parameter(static_cast<Font&>(object), type, ignored) == ParamResult::Ok;
    // Paints and mask layers end here. Paints don't get this far from set_object_parameter, which
    // sends them to their own setter first; for a mask layer, false turns every set into an error.
    default: return false;
  }
}

// Shared end of the four setters. The result starts as IllegalArgument and is replaced only by the
// paint setter's answer or by a read-only match, so whatever neither branch accepts is reported as
// an error.
void set_object_parameter(Context& ctx, VGHandle handle, VGint type, const ParamValues& values) {
  Object* object = find_or_error<Object>(ctx, handle);
  if (!object) return;
  // Paths, images and fonts have only read-only parameters.
  ParamResult result = ParamResult::IllegalArgument;
  if (object->kind == Kind::Paint) result = set_paint_parameter(*static_cast<Paint*>(object), type, values);
  else if (is_read_only_parameter(*object, type)) result = ParamResult::Ok;
  if (result == ParamResult::IllegalArgument) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

// The values of a parameter; false (with the error recorded) when there is none.
bool object_parameter(Context& ctx, VGHandle handle, VGint type, std::vector<double>& out) {
  // A dead handle has its error recorded by the lookup, so the early return must not record
  // another.
  Object* object = find_or_error<Object>(ctx, handle);
  if (!object) return false;
  ParamResult result = ParamResult::IllegalArgument;
  switch (object->kind) {
    case Kind::Path: result = get_path_parameter(*static_cast<Path*>(object), type, out); break;
    case Kind::Paint: result = get_paint_parameter(*static_cast<Paint*>(object), type, out); break;
    case Kind::Image: result = get_image_parameter(*static_cast<Image*>(object), type, out); break;
    case Kind::Font: result = get_font_parameter(*static_cast<Font*>(object), type, out); break;
    // A mask layer's handle is live but has nothing to query, so the result stays IllegalArgument.
    case Kind::MaskLayer: break;
  }
  if (result != ParamResult::Ok) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return false;
  }
  return true;
}

// Tells which parameters the scalar getters must refuse. A new parameter holding several values
// has to be added here, or scalar_parameter would hand out its first element as if it were the
// whole.
bool is_vector_parameter(Kind kind, VGint type) {
  return kind == Kind::Paint && (type == VG_PAINT_COLOR || type == VG_PAINT_COLOR_RAMP_STOPS ||
                                 type == VG_PAINT_LINEAR_GRADIENT || type == VG_PAINT_RADIAL_GRADIENT);
}

// Reads through the same path as the vector getters, then narrows to one value. Each failure
// returns 0 with an error recorded: asking for VG_PAINT_COLOR on a paint, for example, fetches the
// color and then refuses it.
double scalar_parameter(Context& ctx, VGHandle handle, VGint type) {
  std::vector<double> values;
  if (!object_parameter(ctx, handle, type, values)) return 0;
  // The handle needs no null check here, since object_parameter has just found it. This test also
  // has to precede values[0], which relies on a parameter with exactly one value.
  if (is_vector_parameter(ctx.handles.find(handle)->kind, type)) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  return values[0];
}

template <class T>
void set_vector(Context& ctx, VGHandle handle, VGint type, VGint count, const T* values) {
  // Looked up here as well as in set_object_parameter, so that a bad handle is reported ahead of a
  // bad count or array.
  if (!find_or_error<Object>(ctx, handle)) return;
  if (!vector_call_ok(count, values)) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // The count is converted only after the check, because a negative one would become a huge
  // size_t. The final true marks a vector call; the scalar setters pass false.
  set_object_parameter(ctx, handle, type, ParamValues(values, static_cast<std::size_t>(count), true));
}

// The values are gathered before count and out are looked at, so a bad handle or parameter is
// reported first and leaves the caller's array untouched.
template <class T>
void get_vector(Context& ctx, VGHandle handle, VGint type, VGint count, T* out) {
  std::vector<double> values;
  if (!object_parameter(ctx, handle, type, values)) return;
  if (!write_vector<T>(values, count, out)) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

// The function-level try keeps exceptions, such as a failed vector allocation, from reaching the
// noexcept boundary, where they would end the process.
void vgSetParameterf(VGHandle object, VGint paramType, VGfloat value) noexcept try {
  log_entry("vgSetParameterf", object, paramType, value);
  Context* ctx = current_context();
  if (!ctx) return;
  // The value is passed as an array of one that lives in this call's own parameter, so its address
  // must not be kept after the return.
  set_object_parameter(*ctx, object, paramType, ParamValues(&value, 1, false));
} catch (...) {
  return entry_failed<void>();
}

void vgSetParameteri(VGHandle object, VGint paramType, VGint value) noexcept try {
  log_entry("vgSetParameteri", object, paramType, value);
  Context* ctx = current_context();
  if (!ctx) return;
  set_object_parameter(*ctx, object, paramType, ParamValues(&value, 1, false));
} catch (...) {
  return entry_failed<void>();
}

void vgSetParameterfv(VGHandle object, VGint paramType, VGint count, const VGfloat* values) noexcept try {
  // Logging comes before any check, so the count is still the caller's raw number and goes through
  // logged_value_count before it sizes the logged array.
  log_entry("vgSetParameterfv", object, paramType, count, Array{values, logged_value_count(count)});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector(*ctx, object, paramType, count, values);
} catch (...) {
  return entry_failed<void>();
}

void vgSetParameteriv(VGHandle object, VGint paramType, VGint count, const VGint* values) noexcept try {
  log_entry("vgSetParameteriv", object, paramType, count, Array{values, logged_value_count(count)});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector(*ctx, object, paramType, count, values);
} catch (...) {
  return entry_failed<void>();
}

VGfloat vgGetParameterf(VGHandle object, VGint paramType) noexcept try {
  log_entry("vgGetParameterf", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return static_cast<VGfloat>(scalar_parameter(*ctx, object, paramType));
} catch (...) {
  return entry_failed<VGfloat>();
}

VGint vgGetParameteri(VGHandle object, VGint paramType) noexcept try {
  log_entry("vgGetParameteri", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  // Integers travel as double, which holds every 32-bit value exactly; in a float, 16777217 would
  // come back as 16777216.
  return to_int(scalar_parameter(*ctx, object, paramType));
} catch (...) {
  return entry_failed<VGint>();
}

VGint vgGetParameterVectorSize(VGHandle object, VGint paramType) noexcept try {
  log_entry("vgGetParameterVectorSize", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  // The size is found by fetching all the values and counting them, so it agrees with what the
  // vector getters have to write.
  std::vector<double> values;
  if (!object_parameter(*ctx, object, paramType, values)) return 0;
  return static_cast<VGint>(values.size());
} catch (...) {
  return entry_failed<VGint>();
}

void vgGetParameterfv(VGHandle object, VGint paramType, VGint count, VGfloat* values) noexcept try {
  // Only the pointer is logged, as the array is output and holds nothing meaningful yet.
  log_entry("vgGetParameterfv", object, paramType, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, object, paramType, count, values);
} catch (...) {
  return entry_failed<void>();
}

void vgGetParameteriv(VGHandle object, VGint paramType, VGint count, VGint* values) noexcept try {
  log_entry("vgGetParameteriv", object, paramType, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, object, paramType, count, values);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"

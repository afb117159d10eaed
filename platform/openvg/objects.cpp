// vgSetParameter* / vgGetParameter*: parameters of paths, paints, images
// and fonts, dispatched on the kind of the handle.
#include <vector>

#include "openvg/context.h"
#include "openvg/font.h"
#include "openvg/image.h"
#include "openvg/paint.h"
#include "openvg/params.h"
#include "openvg/path.h"

namespace platform::vg {
namespace {

// The object under `handle`, of any kind; records VG_BAD_HANDLE_ERROR when
// there is none. (Mask layers are objects without parameters.)
Object* object_or_error(Context& ctx, VGHandle handle) {
  Object* object = ctx.handles.find(handle);
  if (!object) set_error(ctx, VG_BAD_HANDLE_ERROR);
  return object;
}

void set_object_parameter(Context& ctx, VGHandle handle, VGint type, std::span<const double> values, bool vector) {
  Object* object = object_or_error(ctx, handle);
  if (!object) return;
  ParamResult result = ParamResult::IllegalArgument;  // paths, images and fonts have only read-only parameters
  if (object->kind == Kind::Paint) result = set_paint_parameter(*static_cast<Paint*>(object), type, {values, vector});
  if (result == ParamResult::IllegalArgument) set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
}

// The values of a parameter; false (with the error recorded) when there is none.
bool object_parameter(Context& ctx, VGHandle handle, VGint type, std::vector<double>& out) {
  Object* object = object_or_error(ctx, handle);
  if (!object) return false;
  ParamResult result = ParamResult::IllegalArgument;
  switch (object->kind) {
    case Kind::Path: result = get_path_parameter(*static_cast<Path*>(object), type, out); break;
    case Kind::Paint: result = get_paint_parameter(*static_cast<Paint*>(object), type, out); break;
    case Kind::Image: result = get_image_parameter(*static_cast<Image*>(object), type, out); break;
    case Kind::Font: result = get_font_parameter(*static_cast<Font*>(object), type, out); break;
    case Kind::MaskLayer: break;
  }
  if (result != ParamResult::Ok) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return false;
  }
  return true;
}

bool is_vector_parameter(Kind kind, VGint type) {
  return kind == Kind::Paint && (type == VG_PAINT_COLOR || type == VG_PAINT_COLOR_RAMP_STOPS ||
                                 type == VG_PAINT_LINEAR_GRADIENT || type == VG_PAINT_RADIAL_GRADIENT);
}

double scalar_parameter(Context& ctx, VGHandle handle, VGint type) {
  std::vector<double> values;
  if (!object_parameter(ctx, handle, type, values)) return 0;
  if (is_vector_parameter(ctx.handles.find(handle)->kind, type)) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return 0;
  }
  return values[0];
}

template <class T>
void set_vector(Context& ctx, VGHandle handle, VGint type, VGint count, const T* values) {
  if (!object_or_error(ctx, handle)) return;
  if (count < 0 || (count > 0 && !aligned_pointer<T>(values))) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const std::vector<double> converted(values, values + count);
  set_object_parameter(ctx, handle, type, converted, true);
}

template <class T>
void get_vector(Context& ctx, VGHandle handle, VGint type, VGint count, T* out) {
  std::vector<double> values;
  if (!object_parameter(ctx, handle, type, values)) return;
  if (count <= 0 || static_cast<std::size_t>(count) > values.size() || !aligned_pointer<T>(out))
    return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  for (VGint i = 0; i < count; ++i) {
    if constexpr (std::is_same_v<T, VGfloat>) out[i] = static_cast<VGfloat>(values[static_cast<std::size_t>(i)]);
    else out[i] = to_int(values[static_cast<std::size_t>(i)]);
  }
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

void vgSetParameterf(VGHandle object, VGint paramType, VGfloat value) {
  VG_LOG("vgSetParameterf", object, paramType, value);
  Context* ctx = current_context();
  if (!ctx) return;
  const double v = value;
  set_object_parameter(*ctx, object, paramType, std::span<const double>(&v, 1), false);
}

void vgSetParameteri(VGHandle object, VGint paramType, VGint value) {
  VG_LOG("vgSetParameteri", object, paramType, value);
  Context* ctx = current_context();
  if (!ctx) return;
  const double v = value;
  set_object_parameter(*ctx, object, paramType, std::span<const double>(&v, 1), false);
}

void vgSetParameterfv(VGHandle object, VGint paramType, VGint count, const VGfloat* values) {
  VG_LOG("vgSetParameterfv", object, paramType, count, Floats{values, count});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector(*ctx, object, paramType, count, values);
}

void vgSetParameteriv(VGHandle object, VGint paramType, VGint count, const VGint* values) {
  VG_LOG("vgSetParameteriv", object, paramType, count, Ints{values, count});
  Context* ctx = current_context();
  if (!ctx) return;
  set_vector(*ctx, object, paramType, count, values);
}

VGfloat vgGetParameterf(VGHandle object, VGint paramType) {
  VG_LOG("vgGetParameterf", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return static_cast<VGfloat>(scalar_parameter(*ctx, object, paramType));
}

VGint vgGetParameteri(VGHandle object, VGint paramType) {
  VG_LOG("vgGetParameteri", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  return to_int(scalar_parameter(*ctx, object, paramType));
}

VGint vgGetParameterVectorSize(VGHandle object, VGint paramType) {
  VG_LOG("vgGetParameterVectorSize", object, paramType);
  Context* ctx = current_context();
  if (!ctx) return 0;
  std::vector<double> values;
  if (!object_parameter(*ctx, object, paramType, values)) return 0;
  return static_cast<VGint>(values.size());
}

void vgGetParameterfv(VGHandle object, VGint paramType, VGint count, VGfloat* values) {
  VG_LOG("vgGetParameterfv", object, paramType, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, object, paramType, count, values);
}

void vgGetParameteriv(VGHandle object, VGint paramType, VGint count, VGint* values) {
  VG_LOG("vgGetParameteriv", object, paramType, count, values);
  Context* ctx = current_context();
  if (!ctx) return;
  get_vector(*ctx, object, paramType, count, values);
}

}  // extern "C"

// The EGL 1.4 entry points. Each one logs itself, checks every argument, then
// does its work on the object model (egl_objects.h) in a few lines. Every error
// goes through fail(); every call that succeeds leaves EGL_SUCCESS.
#include <EGL/egl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "host/exit.h"
#include "host/present.h"
#include "egl/config.h"
#include "egl/objects.h"
#include "egl/surface_attributes.h"
#include "common/settings.h"
#include "common/call_format.h"
#include "common/entry_guard.h"

namespace platform::egl {
namespace {

using Lock = std::lock_guard<std::mutex>;

// The single place where EGL errors are raised.
template <class T>
T fail(EGLint error, T result) {
  // The error belongs to the calling thread and replaces one not yet read. Handing `result` back
  // lets a caller set the error and return its failure value in one statement.
  thread_state().error = error;
  return result;
}

// Resets the calling thread's error, so an error that eglGetError has not fetched is gone after
// the next call that succeeds.
template <class T>
T succeed(T result) {
  thread_state().error = EGL_SUCCESS;
  return result;
}

// VC_FAIL: the named entry point fails with `error`.
bool simulated_failure(const char* entry_point, EGLint error) {
  // The && matters: fail() runs only when VC_FAIL names this entry point, so otherwise the
  // thread's error is left alone. A true result means the error is already set and the caller just
  // returns its failure value.
  return should_fail(entry_point) && fail(error, true);
}

// The handler of every EGL entry point (common/entry_guard.h).
template <class R>
R entry_failed() noexcept {
  // By the time a function-try-block's handler runs, the entry point's locals are destroyed, its
  // Lock included, so this runs without the mutex and touches only the thread's error.
  return fail(EGL_BAD_ALLOC, failure_value<R>());
}

// Checks the handle alone, not whether the display is initialized. eglInitialize, eglTerminate and
// the releasing form of eglMakeCurrent need this weaker check, because they must work on a display
// that is not initialized.
bool valid_display(EGLDisplay dpy) {
  if (dpy == kDisplayHandle) return true;
  return fail(EGL_BAD_DISPLAY, false);
}

// A wrong handle gives EGL_BAD_DISPLAY, the right one before eglInitialize or after eglTerminate
// gives EGL_NOT_INITIALIZED. Call it with objects_mutex() held, as the flag is shared by all
// threads.
bool initialized_display(EGLDisplay dpy) {
  if (!valid_display(dpy)) return false;
  if (display_object().initialized) return true;
  return fail(EGL_NOT_INITIALIZED, false);
}

// On null the error is already set, so callers return their failure value without calling fail()
// again. The two lookups below follow the same rule.
const Config* config_or_fail(EGLConfig handle) {
  const Config* config = find_config(handle);
  return config ? config : fail(EGL_BAD_CONFIG, nullptr);
}

// The handle is only compared with the map's keys, never dereferenced, so a stale or made-up value
// ends in EGL_BAD_CONTEXT. The returned reference keeps the object alive even if its map entry is
// erased afterwards. Needs objects_mutex() held.
ContextRef context_or_fail(EGLContext handle) {
  const auto& contexts = display_object().contexts;
  const auto it = contexts.find(handle);
  return it != contexts.end() ? it->second : fail(EGL_BAD_CONTEXT, ContextRef{});
}

// Looks up as context_or_fail does. A destroyed surface is no longer found here, even while it is
// still current to a thread.
SurfaceRef surface_or_fail(EGLSurface handle) {
  const auto& surfaces = display_object().surfaces;
  const auto it = surfaces.find(handle);
  return it != surfaces.end() ? it->second : fail(EGL_BAD_SURFACE, SurfaceRef{});
}

// Gives the bit to test in a configuration's renderable_type, both when a context is created and
// when it is bound to surfaces.
EGLint api_bit(Api api) { return api == Api::OpenVG ? EGL_OPENVG_BIT : EGL_OPENGL_ES_BIT; }

// The list as given, up to and including EGL_NONE (without it if it has no end).
std::vector<EGLint> copy_attribute_list(const EGLint* list) {
  // A null list gives an empty vector, while a list holding just EGL_NONE gives one element, so
  // the two can be told apart. The list {EGL_RED_SIZE, 8, EGL_NONE} comes back as the same three
  // values.
  std::vector<EGLint> out;
  if (!list) return out;
  const EGLint ended = for_each_attribute(list, [&](EGLint name, EGLint value) {
    out.insert(out.end(), {name, value});
    return EGL_SUCCESS;
  });
  // The walk hands over name and value pairs without the terminator, so it is put back here when
  // the walk ended normally.
  if (ended == EGL_SUCCESS) out.push_back(EGL_NONE);
  return out;
}

// Adds a zero-filled surface to the display; null (EGL_BAD_ALLOC) when memory is short.
SurfaceRef add_surface(const Config* config, SurfaceKind kind, int width, int height) {
  // Callers hold objects_mutex() and fill in the remaining fields after this returns. As the lock
  // is still held then, no other thread can look up a half-filled surface.
  SurfaceRef surface;
  try {
    surface = std::make_shared<SurfaceObject>(config, kind, width, height);
  } catch (const std::bad_alloc&) {
    return fail(EGL_BAD_ALLOC, SurfaceRef{});
  }
  // The handle is the map key, so it is set before the insertion. If the insertion throws, the
  // local reference frees the surface, the display is unchanged, and the entry point's handler
  // reports EGL_BAD_ALLOC.
  surface->handle = new_handle();
  display_object().surfaces.emplace(surface->handle, surface);
  return surface;
}

// Looks only at surfaces the display still lists, so an element can be used again once its surface
// is destroyed, even if a thread still has that surface current. Pbuffers are skipped because they
// belong to no element.
bool element_has_surface(DISPMANX_ELEMENT_HANDLE_T element) {
  for (const auto& [handle, surface] : display_object().surfaces)
    if (surface->kind == SurfaceKind::Window && surface->element == element) return true;
  return false;
}

// Handles one pair of eglCreateContext's list. An OpenVG context takes no attributes, so any pair
// is refused for it; for OpenGL ES a version of 2 gives EGL_BAD_CONFIG. `client_version` changes
// only on success.
EGLint context_attribute(Api api, EGLint name, EGLint value, EGLint& client_version) {
  if (api != Api::OpenGLES || name != EGL_CONTEXT_CLIENT_VERSION) return EGL_BAD_ATTRIBUTE;
  // Only OpenGL ES 1.x exists here.
  if (value != 1) return EGL_BAD_CONFIG;
  client_version = value;
  return EGL_SUCCESS;
}

// eglDestroySurface and eglDestroyContext: takes the object out of the display. The last
// reference is dropped after the lock is released, so the object is freed outside it.
template <typename Ref>
EGLBoolean destroy_object(EGLDisplay dpy, void* handle, Ref (*find_or_fail)(void*),
                          std::map<void*, Ref> DisplayObject::*objects) {
  // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
  // released first and this reference dropped after it. Swapping the two lines would free the
  // object under the lock.
  Ref released;
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  // Takes a second reference before the map entry is erased; without it the erase could drop the
  // last one while the mutex is held. An object that is still current also lives on through its
  // thread's binding.
  released = find_or_fail(handle);
  if (!released) return EGL_FALSE;
  (display_object().*objects).erase(handle);
  return succeed(EGL_TRUE);
}

// eglBindTexImage and eglReleaseTexImage: the handles are checked, then the call fails, as every
// surface has EGL_TEXTURE_FORMAT EGL_NO_TEXTURE.
EGLBoolean texture_image_call(EGLDisplay dpy, EGLSurface surface, EGLint buffer) {
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  if (!surface_or_fail(surface)) return EGL_FALSE;
  // A wrong buffer is told apart from a correct call by its error only; neither path succeeds.
  if (buffer != EGL_BACK_BUFFER) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  return fail(EGL_BAD_MATCH, EGL_FALSE);
}

// eglMakeCurrent with a context: the checks of EGL 1.4, then the binding.
EGLBoolean make_context_current(EGLSurface draw, EGLSurface read, EGLContext ctx) {
  // All checks come before bind(), so a refused call leaves the thread's previous binding in
  // place. The caller holds objects_mutex() and has already dealt with EGL_NO_CONTEXT.
  const ContextRef context = context_or_fail(ctx);
  if (!context) return EGL_FALSE;
  // Tested before the lookups, which would report a missing surface as EGL_BAD_SURFACE instead of
  // the EGL_BAD_MATCH wanted here.
  if (draw == EGL_NO_SURFACE || read == EGL_NO_SURFACE) return fail(EGL_BAD_MATCH, EGL_FALSE);
  const SurfaceRef draw_surface = surface_or_fail(draw);
  if (!draw_surface) return EGL_FALSE;
  const SurfaceRef read_surface = surface_or_fail(read);
  if (!read_surface) return EGL_FALSE;
  // An OpenVG context reads and draws the same surface.
  if (context->api == Api::OpenVG && draw_surface != read_surface) return fail(EGL_BAD_MATCH, EGL_FALSE);
  // The surfaces need not share the context's configuration, but each one's own configuration must
  // support the context's API.
  const EGLint bit = api_bit(context->api);
  if (!(draw_surface->config->renderable_type & bit) || !(read_surface->config->renderable_type & bit))
    return fail(EGL_BAD_MATCH, EGL_FALSE);
  // A default-constructed thread id means current to no thread. An object that is free or already
  // current to this thread passes, so binding the same objects again is allowed; one held by
  // another thread gives EGL_BAD_ACCESS.
  const std::thread::id self = std::this_thread::get_id();
  const auto elsewhere = [&](std::thread::id owner) { return owner != std::thread::id{} && owner != self; };
  if (elsewhere(context->current_thread) || elsewhere(draw_surface->current_thread) ||
      elsewhere(read_surface->current_thread))
    return fail(EGL_BAD_ACCESS, EGL_FALSE);
  // Binds under the context's own API, which may differ from the one the thread chose with
  // eglBindAPI.
  bind(thread_state(), context->api, context, draw_surface, read_surface);
  return succeed(EGL_TRUE);
}

// Returns null for an unknown name, which eglQueryString turns into EGL_BAD_PARAMETER. The results
// are string literals, so callers may keep the pointer after the lock is released and after
// eglTerminate.
const char* display_string(EGLint name) {
  switch (name) {
    case EGL_VENDOR: return "vorbek";
    case EGL_VERSION: return "1.4 vorbek software platform";
    case EGL_EXTENSIONS: return "";
    case EGL_CLIENT_APIS: return "OpenVG OpenGL_ES";
    default: return nullptr;
  }
}

}  // namespace
}  // namespace platform::egl

using namespace platform::egl;
using platform::logfmt::AttribList;
using platform::logfmt::Handle;
using platform::logfmt::log_entry;

extern "C" {

// Returns the thread's last error and clears it, so a second call in a row gives EGL_SUCCESS. The
// old value is copied out first, which is why this does not simply use succeed(). No lock is
// needed for the thread's own state.
EGLint eglGetError(void) noexcept try {
  log_entry("eglGetError");
  ThreadState& thread = thread_state();
  const EGLint error = thread.error;
  thread.error = EGL_SUCCESS;
  return error;
} catch (...) {
  return entry_failed<EGLint>();
}

EGLDisplay eglGetDisplay(EGLNativeDisplayType display_id) noexcept try {
  log_entry("eglGetDisplay", Handle{display_id});
  // Comes before the VC_FAIL check, so it also runs in a call that is made to fail.
  platform::host::start_exit_handling();
  if (simulated_failure("eglGetDisplay", EGL_BAD_DISPLAY)) return EGL_NO_DISPLAY;
  // EGL_DEFAULT_DISPLAY is the only native display; any other is no display, and no error.
  return succeed(display_id == EGL_DEFAULT_DISPLAY ? kDisplayHandle : EGL_NO_DISPLAY);
} catch (...) {
  return entry_failed<EGLDisplay>();
}

// May be called again on an initialized display: the flag is set once more, existing objects stay,
// and the version 1.4 is reported again.
EGLBoolean eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) noexcept try {
  log_entry("eglInitialize", Handle{dpy}, major, minor);
  Lock lock(objects_mutex());
  if (!valid_display(dpy)) return EGL_FALSE;
  // Placed before the flag is set, so a simulated failure leaves the display as it was.
  if (simulated_failure("eglInitialize", EGL_NOT_INITIALIZED)) return EGL_FALSE;
  display_object().initialized = true;
  // Both outputs are optional; a null pointer just skips that number.
  if (major) *major = 1;
  if (minor) *minor = 4;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

// Does not require an initialized display, so terminating twice succeeds both times.
EGLBoolean eglTerminate(EGLDisplay dpy) noexcept try {
  log_entry("eglTerminate", Handle{dpy});
  // Lives outside the locked block: the maps swapped into it are destroyed on return, after the
  // mutex is released, and objects whose last reference goes with them are freed there.
  DisplayObject released;
  {
    Lock lock(objects_mutex());
    if (!valid_display(dpy)) return EGL_FALSE;
    // Handles die now; objects current to a thread live on until it lets go of them.
    std::swap(released.contexts, display_object().contexts);
    // Swapping with empty maps leaves the display without objects, so a later eglInitialize starts
    // with none of the old handles.
    std::swap(released.surfaces, display_object().surfaces);
    display_object().initialized = false;
    succeed(EGL_TRUE);
  }
  return EGL_TRUE;
} catch (...) {
  return entry_failed<EGLBoolean>();
}

const char* eglQueryString(EGLDisplay dpy, EGLint name) noexcept try {
  log_entry("eglQueryString", Handle{dpy}, name);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return nullptr;
  const char* text = display_string(name);
  return text ? succeed(text) : fail(EGL_BAD_PARAMETER, nullptr);
} catch (...) {
  return entry_failed<const char*>();
}

EGLBoolean eglGetConfigs(EGLDisplay dpy, EGLConfig* configs, EGLint config_size, EGLint* num_config) noexcept try {
  log_entry("eglGetConfigs", Handle{dpy}, configs, config_size, num_config);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  if (!num_config) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  // With a null `configs` this counts every configuration. With an array it stops at config_size:
  // if there are 3 and config_size is 2, two handles are written and 2 is reported; a size of zero
  // or less writes nothing and reports 0.
  EGLint count = 0;
  for (const Config& config : all_configs()) {
    if (configs && count >= config_size) break;
    if (configs) configs[count] = handle_of(config);
    ++count;
  }
  *num_config = count;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglChooseConfig(EGLDisplay dpy, const EGLint* attrib_list, EGLConfig* configs,
                           EGLint config_size, EGLint* num_config) noexcept try {
  log_entry("eglChooseConfig", Handle{dpy}, AttribList{attrib_list}, configs, config_size, num_config);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  // Recorded before the remaining checks, so the request is kept even when the call then fails.
  // The list is copied because it belongs to the caller, who may reuse it after the call.
  records().config_request = {true, copy_attribute_list(attrib_list), config_size};
  if (simulated_failure("eglChooseConfig", EGL_BAD_ALLOC)) return EGL_FALSE;
  if (!num_config) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  std::vector<const Config*> matches;
  // On an error neither `configs` nor `num_config` is written.
  if (const EGLint error = choose_configs(attrib_list, matches); error != EGL_SUCCESS)
    return fail(error, EGL_FALSE);
  // Without an array the full number of matches is reported, so a caller can ask for the count
  // first and allocate afterwards.
  EGLint count = static_cast<EGLint>(matches.size());
  if (configs) {
    // A negative config_size counts as 0, which keeps the reported count from going negative. With
    // 5 matches, a size of 2 gives 2 and a size of -1 gives 0.
    count = std::min(count, std::max(config_size, 0));
    for (EGLint i = 0; i < count; ++i) configs[i] = handle_of(*matches[i]);
  }
  *num_config = count;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglGetConfigAttrib(EGLDisplay dpy, EGLConfig config, EGLint attribute, EGLint* value) noexcept try {
  log_entry("eglGetConfigAttrib", Handle{dpy}, Handle{config}, attribute, value);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  const Config* found = config_or_fail(config);
  if (!found) return EGL_FALSE;
  if (!value) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  // The lookup writes to a local, so the caller's variable is untouched when the attribute is
  // unknown.
  EGLint result = 0;
  if (!config_attribute(*found, attribute, result)) return fail(EGL_BAD_ATTRIBUTE, EGL_FALSE);
  *value = result;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLSurface eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType win,
                                  const EGLint* attrib_list) noexcept try {
  log_entry("eglCreateWindowSurface", Handle{dpy}, Handle{config}, win, AttribList{attrib_list});
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_NO_SURFACE;
  const Config* found = config_or_fail(config);
  if (!found) return EGL_NO_SURFACE;
  if (!(found->surface_type & EGL_WINDOW_BIT)) return fail(EGL_BAD_MATCH, EGL_NO_SURFACE);
  EGL_DISPMANX_WINDOW_T window{};
  if (const EGLint error = read_native_window(win, window); error != EGL_SUCCESS)
    return fail(error, EGL_NO_SURFACE);
  // Recorded as soon as the window has been read, so it is kept even if the attributes or a later
  // step are refused.
  records().native_window = {true, window};
  // Attributes are gathered here first and applied once the surface exists, so a bad list is
  // refused before anything is created.
  WindowRequest request;
  const EGLint error = for_each_attribute(attrib_list, [&](EGLint name, EGLint value) {
    return window_attribute(name, value, request);
  });
  if (error != EGL_SUCCESS) return fail(error, EGL_NO_SURFACE);
  // An element can carry one window surface at a time; a second is refused until the first is
  // destroyed.
  if (element_has_surface(window.element)) return fail(EGL_BAD_ALLOC, EGL_NO_SURFACE);
  if (simulated_failure("eglCreateWindowSurface", EGL_BAD_ALLOC)) return EGL_NO_SURFACE;
  // The host is asked after the argument checks and the VC_FAIL check, so it does not hear of a
  // window they refuse. If it declines, no surface is added.
  if (!platform::host::window_surface_created(window.width, window.height))
    return fail(EGL_BAD_NATIVE_WINDOW, EGL_NO_SURFACE);
  const SurfaceRef surface = add_surface(found, SurfaceKind::Window, window.width, window.height);
  if (!surface) return EGL_NO_SURFACE;
  // The surface is already in the display's map, but objects_mutex() is still held, so other
  // threads find it with these fields filled in.
  surface->element = window.element;
  surface->render_buffer = request.render_buffer;
  apply_vg_format(*surface, request.format);
  return succeed(surface->handle);
} catch (...) {
  return entry_failed<EGLSurface>();
}

EGLSurface eglCreatePbufferSurface(EGLDisplay dpy, EGLConfig config, const EGLint* attrib_list) noexcept try {
  log_entry("eglCreatePbufferSurface", Handle{dpy}, Handle{config}, AttribList{attrib_list});
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_NO_SURFACE;
  const Config* found = config_or_fail(config);
  if (!found) return EGL_NO_SURFACE;
  if (!(found->surface_type & EGL_PBUFFER_BIT)) return fail(EGL_BAD_MATCH, EGL_NO_SURFACE);
  PbufferRequest request;
  const EGLint error = for_each_attribute(attrib_list, [&](EGLint name, EGLint value) {
    return pbuffer_attribute(name, value, request);
  });
  if (error != EGL_SUCCESS) return fail(error, EGL_NO_SURFACE);
  // One side over its limit is enough. Without the request for the largest pbuffer that is
  // EGL_BAD_ALLOC; with it the surface is made smaller instead.
  const bool too_big = request.width > found->max_pbuffer_width || request.height > found->max_pbuffer_height;
  if (too_big && !request.largest) return fail(EGL_BAD_ALLOC, EGL_NO_SURFACE);
  // Each side is cut on its own, so the proportions may change: with limits of 2048 by 2048, a
  // request for 4096 by 100 becomes 2048 by 100.
  const int width = std::min(request.width, found->max_pbuffer_width);
  const int height = std::min(request.height, found->max_pbuffer_height);
  const SurfaceRef surface = add_surface(found, SurfaceKind::Pbuffer, width, height);
  if (!surface) return EGL_NO_SURFACE;
  surface->largest_pbuffer = request.largest;
  apply_vg_format(*surface, request.format);
  return succeed(surface->handle);
} catch (...) {
  return entry_failed<EGLSurface>();
}

EGLSurface eglCreatePixmapSurface(EGLDisplay dpy, EGLConfig config, EGLNativePixmapType pixmap,
                                  const EGLint* attrib_list) noexcept try {
  log_entry("eglCreatePixmapSurface", Handle{dpy}, Handle{config}, pixmap, AttribList{attrib_list});
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_NO_SURFACE;
  // The configuration is still checked, so a bad one is reported ahead of the pixmap errors.
  const Config* found = config_or_fail(config);
  if (!found) return EGL_NO_SURFACE;
  // There are no native pixmaps, and no configuration renders to one.
  if (!pixmap) return fail(EGL_BAD_NATIVE_PIXMAP, EGL_NO_SURFACE);
  return fail(EGL_BAD_MATCH, EGL_NO_SURFACE);
} catch (...) {
  return entry_failed<EGLSurface>();
}

EGLSurface eglCreatePbufferFromClientBuffer(EGLDisplay dpy, EGLenum buftype, EGLClientBuffer buffer,
                                            EGLConfig config, const EGLint* attrib_list) noexcept try {
  log_entry("eglCreatePbufferFromClientBuffer", Handle{dpy}, buftype, buffer, Handle{config},
            AttribList{attrib_list});
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_NO_SURFACE;
  // No path here creates a surface; the checks only decide which error is reported, the buffer
  // type ahead of the configuration.
  if (buftype != EGL_OPENVG_IMAGE) return fail(EGL_BAD_PARAMETER, EGL_NO_SURFACE);
  if (!config_or_fail(config)) return EGL_NO_SURFACE;
  // OpenVG images are not offered as client buffers.
  return fail(EGL_BAD_PARAMETER, EGL_NO_SURFACE);
} catch (...) {
  return entry_failed<EGLSurface>();
}

EGLBoolean eglDestroySurface(EGLDisplay dpy, EGLSurface surface) noexcept try {
  log_entry("eglDestroySurface", Handle{dpy}, Handle{surface});
  // The handle stops working at once, but a surface still current to a thread stays alive through
  // that binding, and eglGetCurrentSurface goes on returning its handle there.
  return destroy_object(dpy, surface, surface_or_fail, &DisplayObject::surfaces);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglQuerySurface(EGLDisplay dpy, EGLSurface surface, EGLint attribute, EGLint* value) noexcept try {
  log_entry("eglQuerySurface", Handle{dpy}, Handle{surface}, attribute, value);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  const SurfaceRef found = surface_or_fail(surface);
  if (!found) return EGL_FALSE;
  if (!value) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  if (!query_surface_value(*found, attribute, *value)) return fail(EGL_BAD_ATTRIBUTE, EGL_FALSE);
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglSurfaceAttrib(EGLDisplay dpy, EGLSurface surface, EGLint attribute, EGLint value) noexcept try {
  log_entry("eglSurfaceAttrib", Handle{dpy}, Handle{surface}, attribute, value);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  const SurfaceRef found = surface_or_fail(surface);
  if (!found) return EGL_FALSE;
  if (simulated_failure("eglSurfaceAttrib", EGL_BAD_MATCH)) return EGL_FALSE;
  // The helper returns an EGL error code, not a boolean, and that code becomes the thread's error
  // when the attribute or value is refused.
  const EGLint error = set_surface_value(*found, attribute, value);
  return error == EGL_SUCCESS ? succeed(EGL_TRUE) : fail(error, EGL_FALSE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglBindTexImage(EGLDisplay dpy, EGLSurface surface, EGLint buffer) noexcept try {
  log_entry("eglBindTexImage", Handle{dpy}, Handle{surface}, buffer);
  return texture_image_call(dpy, surface, buffer);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglReleaseTexImage(EGLDisplay dpy, EGLSurface surface, EGLint buffer) noexcept try {
  log_entry("eglReleaseTexImage", Handle{dpy}, Handle{surface}, buffer);
  return texture_image_call(dpy, surface, buffer);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglBindAPI(EGLenum api) noexcept try {
  log_entry("eglBindAPI", api);
  if (api != EGL_OPENVG_API && api != EGL_OPENGL_ES_API) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  // Later calls on this thread use this choice to pick the kind of context eglCreateContext makes
  // and the binding that eglMakeCurrent releases. Existing bindings are not touched.
  thread_state().api = api;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLenum eglQueryAPI(void) noexcept try {
  log_entry("eglQueryAPI");
  return succeed(thread_state().api);
} catch (...) {
  return entry_failed<EGLenum>();
}

EGLBoolean eglWaitClient(void) noexcept try {
  log_entry("eglWaitClient");
  // There is nothing to wait for, so this succeeds even on a thread with no current context;
  // eglWaitGL does the same.
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglWaitGL(void) noexcept try {
  log_entry("eglWaitGL");
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglWaitNative(EGLint engine) noexcept try {
  log_entry("eglWaitNative", engine);
  // No waiting happens here either, but the engine is still checked.
  if (engine != EGL_CORE_NATIVE_ENGINE) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglReleaseThread(void) noexcept try {
  log_entry("eglReleaseThread");
  Lock lock(objects_mutex());
  ThreadState& thread = thread_state();
  // Both APIs are released, whichever one the thread has chosen; eglMakeCurrent with
  // EGL_NO_CONTEXT releases just the chosen one. The API then goes back to OpenGL ES and succeed()
  // clears the error.
  bind(thread, Api::OpenVG, nullptr, nullptr, nullptr);
  bind(thread, Api::OpenGLES, nullptr, nullptr, nullptr);
  thread.api = EGL_OPENGL_ES_API;
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLContext eglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext share_context,
                            const EGLint* attrib_list) noexcept try {
  log_entry("eglCreateContext", Handle{dpy}, Handle{config}, Handle{share_context}, AttribList{attrib_list});
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_NO_CONTEXT;
  const Config* found = config_or_fail(config);
  if (!found) return EGL_NO_CONTEXT;
  // The kind of context comes from the thread's last eglBindAPI, not from an argument, so that
  // call has to come first when an OpenVG context is wanted.
  const Api api = thread_state().api == EGL_OPENVG_API ? Api::OpenVG : Api::OpenGLES;
  if (!(found->renderable_type & api_bit(api))) return fail(EGL_BAD_CONFIG, EGL_NO_CONTEXT);
  // Stays 1 when the list does not name a version.
  EGLint client_version = 1;
  const EGLint error = for_each_attribute(attrib_list, [&](EGLint name, EGLint value) {
    return context_attribute(api, name, value, client_version);
  });
  if (error != EGL_SUCCESS) return fail(error, EGL_NO_CONTEXT);
  // Sharing is only checked, not carried out: a valid OpenGL ES context passes and is then not
  // used. With the OpenVG API chosen, any existing share context gives EGL_BAD_MATCH and an
  // unknown handle EGL_BAD_CONTEXT.
  if (share_context != EGL_NO_CONTEXT) {
    const ContextRef share = context_or_fail(share_context);
    if (!share) return EGL_NO_CONTEXT;
    // OpenGL ES contexts have no objects to share; OpenVG contexts cannot share theirs.
    if (share->api != api || api == Api::OpenVG) return fail(EGL_BAD_MATCH, EGL_NO_CONTEXT);
  }
  if (simulated_failure("eglCreateContext", EGL_BAD_ALLOC)) return EGL_NO_CONTEXT;
  // Created after every check, so a refused call has no OpenVG context to undo. Stays nullptr for
  // OpenGL ES.
  platform::vg::Context* vg = nullptr;
  if (api == Api::OpenVG && !(vg = platform::vg::create_context())) return fail(EGL_BAD_ALLOC, EGL_NO_CONTEXT);
  ContextRef context;
  try {
    context = std::make_shared<ContextObject>(found, api, client_version, vg);
  } catch (const std::bad_alloc&) {
    // Without a ContextObject nothing else holds `vg`, so it would leak if it were not destroyed
    // here. For OpenGL ES it is nullptr, which destroy_context() accepts.
    platform::vg::destroy_context(vg);
    return fail(EGL_BAD_ALLOC, EGL_NO_CONTEXT);
  }
  context->handle = new_handle();
  display_object().contexts.emplace(context->handle, context);
  return succeed(context->handle);
} catch (...) {
  return entry_failed<EGLContext>();
}

EGLBoolean eglDestroyContext(EGLDisplay dpy, EGLContext ctx) noexcept try {
  log_entry("eglDestroyContext", Handle{dpy}, Handle{ctx});
  // A context that is still current stays alive through its thread's binding after its handle is
  // gone from the display.
  return destroy_object(dpy, ctx, context_or_fail, &DisplayObject::contexts);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx) noexcept try {
  log_entry("eglMakeCurrent", Handle{dpy}, Handle{draw}, Handle{read}, Handle{ctx});
  Lock lock(objects_mutex());
  if (!valid_display(dpy)) return EGL_FALSE;
  if (ctx == EGL_NO_CONTEXT) {
    if (draw != EGL_NO_SURFACE || read != EGL_NO_SURFACE) return fail(EGL_BAD_MATCH, EGL_FALSE);
    // Releasing works on a terminated display too: that is how its last objects go.
    ThreadState& thread = thread_state();
    // Releases the binding of the thread's chosen API only. A thread that used both must switch
    // with eglBindAPI and release again, or call eglReleaseThread.
    bind(thread, thread.api == EGL_OPENVG_API ? Api::OpenVG : Api::OpenGLES, nullptr, nullptr, nullptr);
    return succeed(EGL_TRUE);
  }
  if (!initialized_display(dpy)) return EGL_FALSE;
  // VC_FAIL affects binding a context only; the releasing path above has already returned.
  if (simulated_failure("eglMakeCurrent", EGL_BAD_ALLOC)) return EGL_FALSE;
  return make_context_current(draw, read, ctx);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLContext eglGetCurrentContext(void) noexcept try {
  log_entry("eglGetCurrentContext");
  // Reads only this thread's binding, so no lock is taken. The handle is returned even if the
  // context has been destroyed since it was made current.
  const Binding& binding = thread_state().bound();
  return succeed(binding.context ? binding.context->handle : EGL_NO_CONTEXT);
} catch (...) {
  return entry_failed<EGLContext>();
}

EGLSurface eglGetCurrentSurface(EGLint readdraw) noexcept try {
  log_entry("eglGetCurrentSurface", readdraw);
  if (readdraw != EGL_DRAW && readdraw != EGL_READ) return fail(EGL_BAD_PARAMETER, EGL_NO_SURFACE);
  const Binding& binding = thread_state().bound();
  const SurfaceRef& surface = readdraw == EGL_DRAW ? binding.draw : binding.read;
  return succeed(surface ? surface->handle : EGL_NO_SURFACE);
} catch (...) {
  return entry_failed<EGLSurface>();
}

EGLDisplay eglGetCurrentDisplay(void) noexcept try {
  log_entry("eglGetCurrentDisplay");
  // A binding stores no display of its own; having a context is what makes the one display
  // current.
  return succeed(thread_state().bound().context ? kDisplayHandle : EGL_NO_DISPLAY);
} catch (...) {
  return entry_failed<EGLDisplay>();
}

EGLBoolean eglQueryContext(EGLDisplay dpy, EGLContext ctx, EGLint attribute, EGLint* value) noexcept try {
  log_entry("eglQueryContext", Handle{dpy}, Handle{ctx}, attribute, value);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  const ContextRef context = context_or_fail(ctx);
  if (!context) return EGL_FALSE;
  if (!value) return fail(EGL_BAD_PARAMETER, EGL_FALSE);
  const bool vg = context->api == Api::OpenVG;
  switch (attribute) {
    case EGL_CONFIG_ID: *value = context->config->config_id; break;
    case EGL_CONTEXT_CLIENT_TYPE: *value = vg ? EGL_OPENVG_API : EGL_OPENGL_ES_API; break;
    case EGL_CONTEXT_CLIENT_VERSION:
      // The client version exists for OpenGL ES contexts only, so asking an OpenVG context is an
      // attribute error.
      if (vg) return fail(EGL_BAD_ATTRIBUTE, EGL_FALSE);
      *value = context->client_version;
      break;
    case EGL_RENDER_BUFFER: {
      // Looks at the binding for the queried context's own API, which may not be the API the
      // thread has chosen. A context that is not current here, including one current to another
      // thread, gives EGL_NONE. When it is current, `draw` is set, because a context is never
      // bound without surfaces.
      const Binding& binding = thread_state().binding_for(context->api);
      *value = binding.context == context ? binding.draw->render_buffer : EGL_NONE;
      break;
    }
    default: return fail(EGL_BAD_ATTRIBUTE, EGL_FALSE);
  }
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) noexcept try {
  log_entry("eglSwapBuffers", Handle{dpy}, Handle{surface});
  // Declared outside the block so that the reference outlives the lock; another thread may destroy
  // the surface while it is being presented.
  SurfaceRef found;
  {
    Lock lock(objects_mutex());
    if (!initialized_display(dpy)) return EGL_FALSE;
    found = surface_or_fail(surface);
    if (!found) return EGL_FALSE;
    if (simulated_failure("eglSwapBuffers", EGL_BAD_NATIVE_WINDOW)) return EGL_FALSE;
  }
  // Presenting waits for the refresh: not under the lock. `found` keeps the surface alive.
  if (found->kind == SurfaceKind::Window) {
    // Pixels are about to be read directly, so a deferred clear has to be written first; otherwise
    // the frame would show the contents from before the clear. A pbuffer skips this block and the
    // call succeeds without doing anything.
    found->pixels.settle();
    platform::host::present(found->pixels, found->swap_interval);
  }
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglSwapInterval(EGLDisplay dpy, EGLint interval) noexcept try {
  log_entry("eglSwapInterval", Handle{dpy}, interval);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  // The interval is stored in the current draw surface, not in the display or context, so each
  // surface keeps its own for eglSwapBuffers to use.
  const Binding& binding = thread_state().bound();
  // Also guards the lines below, which dereference `draw`: it is set whenever a context is bound.
  if (!binding.context) return fail(EGL_BAD_CONTEXT, EGL_FALSE);
  const Config& config = *binding.draw->config;
  // An interval out of range is adjusted, not refused: with limits of 0 and 1, a request for 5
  // stores 1 and one for -1 stores 0.
  binding.draw->swap_interval = std::clamp(interval, config.min_swap_interval, config.max_swap_interval);
  return succeed(EGL_TRUE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

EGLBoolean eglCopyBuffers(EGLDisplay dpy, EGLSurface surface, EGLNativePixmapType target) noexcept try {
  log_entry("eglCopyBuffers", Handle{dpy}, Handle{surface}, target);
  Lock lock(objects_mutex());
  if (!initialized_display(dpy)) return EGL_FALSE;
  if (!surface_or_fail(surface)) return EGL_FALSE;
  // With no native pixmaps to copy to, even a valid surface ends in this error, and `target` is
  // not examined.
  return fail(EGL_BAD_NATIVE_PIXMAP, EGL_FALSE);
} catch (...) {
  return entry_failed<EGLBoolean>();
}

__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* procname) noexcept try {
  // The name is logged as a plain pointer, so the line shows "ptr" or "null" and not the text.
  log_entry("eglGetProcAddress", procname);
  // Every name gets a null pointer with EGL_SUCCESS, so callers must link to entry points
  // directly. The type is spelled out because a bare nullptr would deduce its own type instead of
  // the function pointer's.
  return succeed<__eglMustCastToProperFunctionPointerType>(nullptr);
} catch (...) {
  return entry_failed<__eglMustCastToProperFunctionPointerType>();
}

}  // extern "C"

// EGL's object model: the one display, its contexts and surfaces, and what each
// thread has current. Handles are opaque values from one counter, never reused,
// and only ever looked up in the tables, so a stale or foreign handle is refused
// and never dereferenced.
#pragma once

#include <EGL/egl.h>
#include <bcm_host.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "egl/config.h"
#include "common/surface.h"

namespace platform::egl {

enum class Api { OpenGLES, OpenVG };

struct ContextObject {
  ContextObject(const Config* config, Api api, EGLint client_version, vg::Context* vg);
  ~ContextObject();  // destroys the OpenVG context
  ContextObject(const ContextObject&) = delete;
  ContextObject& operator=(const ContextObject&) = delete;

  EGLContext handle = EGL_NO_CONTEXT;
  const Config* config;
  Api api;
  EGLint client_version;              // OpenGL ES contexts
  vg::Context* vg;                    // OpenVG contexts
  std::thread::id current_thread{};   // default: current nowhere
};

enum class SurfaceKind { Window, Pbuffer };

struct SurfaceObject {
  SurfaceObject(const Config* config, SurfaceKind kind, int width, int height);  // zero-filled
  ~SurfaceObject();
  SurfaceObject(const SurfaceObject&) = delete;
  SurfaceObject& operator=(const SurfaceObject&) = delete;

  EGLSurface handle = EGL_NO_SURFACE;
  const Config* config;
  SurfaceKind kind;
  DISPMANX_ELEMENT_HANDLE_T element = DISPMANX_NO_HANDLE;  // window surfaces
  Surface pixels;
  EGLint swap_behavior = EGL_BUFFER_PRESERVED;
  EGLint render_buffer = EGL_BACK_BUFFER;
  EGLint multisample_resolve = EGL_MULTISAMPLE_RESOLVE_DEFAULT;
  EGLint mipmap_level = 0;
  EGLint largest_pbuffer = EGL_FALSE;
  EGLint swap_interval = 1;
  std::thread::id current_thread{};
};

using ContextRef = std::shared_ptr<ContextObject>;
using SurfaceRef = std::shared_ptr<SurfaceObject>;

// The default display. Everything in it is guarded by objects_mutex().
struct DisplayObject {
  bool initialized = false;
  std::map<EGLContext, ContextRef> contexts;
  std::map<EGLSurface, SurfaceRef> surfaces;
};

inline const EGLDisplay kDisplayHandle = reinterpret_cast<EGLDisplay>(1);

std::mutex& objects_mutex();
DisplayObject& display_object();
// A new context or surface handle.
void* new_handle();

// What one client API has current on a thread.
struct Binding {
  ContextRef context;
  SurfaceRef draw;
  SurfaceRef read;
};

// Per thread: the last error, the bound API, and a current context per API.
struct ThreadState {
  ~ThreadState();  // lets go of whatever the exiting thread had current
  EGLint error = EGL_SUCCESS;
  EGLenum api = EGL_OPENGL_ES_API;
  Binding vg;
  Binding es;

  Binding& binding_for(Api which) { return which == Api::OpenVG ? vg : es; }
  Binding& bound() { return api == EGL_OPENVG_API ? vg : es; }
};
ThreadState& thread_state();

// Makes `binding` current for its API on the calling thread, or releases it when
// `context` is null; tells OpenVG about a change of its binding. Needs objects_mutex().
void bind(ThreadState& thread, Api api, ContextRef context, SurfaceRef draw, SurfaceRef read);

// The last eglChooseConfig request on a valid display.
struct ConfigRequest {
  bool made = false;
  std::vector<EGLint> attributes;  // up to and including EGL_NONE; empty for a null list
  EGLint config_size = 0;
};

// The native window record the last window surface was created on, as read then.
struct NativeWindowSeen {
  bool seen = false;
  EGL_DISPMANX_WINDOW_T window{};
};

// What the requests made left behind, for the test views. Guarded by objects_mutex().
struct Records {
  ConfigRequest config_request;
  NativeWindowSeen native_window;
};
Records& records();

// Contexts and surfaces alive now (a destroyed one stays alive while it is current).
int live_contexts();
int live_surfaces();

// The colour buffer the calling thread draws into: the draw surface of its current
// OpenGL ES context, else of its current OpenVG context; nullptr when there is none.
Surface* current_draw_surface();

// The colour buffer of a live surface (for tests); nullptr for any other handle.
Surface* surface_pixels(EGLSurface surface);

}  // namespace platform::egl

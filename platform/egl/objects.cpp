// EGL's object tables, handles and per-thread bindings, and the records of
// the requests made, which the test views copy.
#include "egl/objects.h"

#include <atomic>
#include <cstdint>

namespace platform::egl {
namespace {

// Atomic because live_contexts() and live_surfaces() read the counts without taking
// objects_mutex().
std::atomic<int> g_live_contexts{0};
std::atomic<int> g_live_surfaces{0};

// A null `surface` would match an empty binding, so let_go tests for null first.
bool used_by(const Binding& binding, const SurfaceObject* surface) {
  return binding.draw.get() == surface || binding.read.get() == surface;
}

// Clears the owner marks of `binding` that no other binding of the thread still holds.
void let_go(ThreadState& thread, Binding& binding) {
  // Found by address, so `binding` has to be a member of `thread`. A surface current for both APIs
  // keeps its mark until the second binding goes.
  Binding& other = &binding == &thread.vg ? thread.es : thread.vg;
  if (binding.context) binding.context->current_thread = {};
  for (SurfaceObject* surface : {binding.draw.get(), binding.read.get()})
    if (surface && !used_by(other, surface)) surface->current_thread = {};
  // Comes last because dropping these references may destroy objects that nothing else holds.
  binding = Binding{};
}

}  // namespace

// Takes over `vg`, which the destructor destroys.
ContextObject::ContextObject(const Config* config, Api api, EGLint client_version, vg::Context* vg)
    : config(config), api(api), client_version(client_version), vg(vg) {
  ++g_live_contexts;
}

ContextObject::~ContextObject() {
  vg::destroy_context(vg);
  --g_live_contexts;
}

SurfaceObject::SurfaceObject(const Config* config, SurfaceKind kind, int width, int height)
    : config(config), kind(kind) {
  pixels.width = width;
  pixels.height = height;
  // Four bytes per pixel. The cast makes the whole product std::size_t; in int, 32768 x 32768 x 4
  // would overflow. Neither side may be negative.
  pixels.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  ++g_live_surfaces;
}

SurfaceObject::~SurfaceObject() { --g_live_surfaces; }

std::mutex& objects_mutex() {
  // Never destroyed: threads may still release their bindings at process exit.
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

DisplayObject& display_object() {
  static DisplayObject* display = new DisplayObject;
  return *display;
}

// The increment is not atomic, so callers have to serialize their calls.
void* new_handle() {
  // Past the display (1) and the configurations (small numbers).
  static std::uintptr_t next = 0x100;
  return reinterpret_cast<void*>(next++);
}

Records& records() {
  static Records* r = new Records;
  return *r;
}

// A thread with no context exits without touching the mutex.
ThreadState::~ThreadState() {
  if (!vg.context && !es.context) return;
  std::lock_guard lock(objects_mutex());
  let_go(*this, vg);
  let_go(*this, es);
}

ThreadState& thread_state() {
  thread_local ThreadState state;
  return state;
}

// A non-null context needs non-null `draw` and `read`, which are dereferenced here. The old
// binding is released before the new marks are set; otherwise rebinding the same context would
// erase its own mark.
void bind(ThreadState& thread, Api api, ContextRef context, SurfaceRef draw, SurfaceRef read) {
  Binding& binding = thread.binding_for(api);
  let_go(thread, binding);
  if (context) {
    const std::thread::id self = std::this_thread::get_id();
    context->current_thread = self;
    draw->current_thread = self;
    read->current_thread = self;
    binding = Binding{context, draw, read};
  }
  if (api == Api::OpenVG)
    vg::make_current(context ? context->vg : nullptr, draw ? &draw->pixels : nullptr);
}

Surface* current_draw_surface() {
  ThreadState& thread = thread_state();
  if (thread.es.draw) return &thread.es.draw->pixels;
  if (thread.vg.draw) return &thread.vg.draw->pixels;
  return nullptr;
}

int live_contexts() { return g_live_contexts.load(); }
int live_surfaces() { return g_live_surfaces.load(); }

// The lock covers only the lookup; the returned pointer lasts no longer than the surface.
Surface* surface_pixels(EGLSurface surface) {
  std::lock_guard lock(objects_mutex());
  const auto& surfaces = display_object().surfaces;
  const auto it = surfaces.find(surface);
  return it == surfaces.end() ? nullptr : &it->second->pixels;
}

}  // namespace platform::egl

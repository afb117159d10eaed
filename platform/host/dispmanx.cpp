// VideoCore host calls: the display size and the display manager's displays,
// updates and elements. Elements only record where a window surface would be
// shown; what is presented is decided by the display outputs.
#include "host/dispmanx.h"

#include <map>
#include <mutex>

#include "host/exit.h"
#include "common/settings.h"
#include "common/call_format.h"
#include "common/entry_guard.h"

namespace platform::dispmanx {
namespace {

// Stored beside each handle so that a call can tell a display from an update or an element,
// although all are plain integers.
enum class Kind { Display, Update, Element };

struct State {
  std::mutex mutex;
  // Handles of every kind come from one counter and are never reused, so a
  // stale handle or one of the wrong kind is always refused.
  std::uint32_t next_handle = 0x10;
  // Holds live handles only: closing, submitting or removing erases the entry.
  std::map<std::uint32_t, Kind> handles;
  // Outlives the element it describes; it changes with the next successful add or clear_record.
  ElementRecord last_element;
};

State& state() {
  static State s;
  return s;
}

// The caller must hold the mutex. An unknown number, an erased one and one of another kind all
// give false.
bool is(const State& s, std::uint32_t handle, Kind kind) {
  const auto it = s.handles.find(handle);
  return it != s.handles.end() && it->second == kind;
}

// The caller must hold the mutex. Opening a display, starting an update and adding an element in a
// fresh process give 0x10, 0x11 and 0x12; passing 0x11 as a display is then refused.
std::uint32_t add_handle(State& s, Kind kind) {
  const std::uint32_t handle = s.next_handle++;
  s.handles.emplace(handle, kind);
  return handle;
}

}  // namespace

bool element_exists(DISPMANX_ELEMENT_HANDLE_T element) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return is(s, element, Kind::Element);
}

ElementRecord last_element() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.last_element;
}

int live_elements() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int count = 0;
  // The comparison adds 1 for an element and 0 for a display or update, since the map mixes all
  // kinds.
  for (const auto& [handle, kind] : s.handles) count += kind == Kind::Element;
  return count;
}

void clear_record() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Leaves the handles alone, so elements still on the display stay valid and counted by
  // live_elements.
  s.last_element = {};
}

// The handler of every host entry point (common/entry_guard.h): a status
// is -1 (DISPMANX_INVALID), a handle DISPMANX_NO_HANDLE.
template <class R>
R entry_failed() noexcept {
  // Tells the two result types apart by signedness: statuses are signed, handles unsigned. Takes
  // no lock, as no state is changed here.
  if constexpr (std::is_integral_v<R> && std::is_signed_v<R>) return R(-1);
  else return failure_value<R>();
}

}  // namespace platform::dispmanx

using namespace platform::dispmanx;
using platform::logfmt::log_entry;

extern "C" {

void bcm_host_init(void) noexcept try {
  log_entry("bcm_host_init");
  // Also called by vc_dispmanx_display_open; whichever comes first does the work, and later calls
  // find it done.
  platform::host::start_exit_handling();
} catch (...) {
  return entry_failed<void>();
}

void bcm_host_deinit(void) noexcept try { log_entry("bcm_host_deinit"); }
catch (...) {
  return entry_failed<void>();
}

int32_t graphics_get_display_size(const uint16_t display_number, uint32_t* width, uint32_t* height) noexcept try {
  log_entry("graphics_get_display_size", display_number, width, height);
  // Asked before the arguments are checked, so a requested failure wins over valid input.
  if (platform::should_fail("graphics_get_display_size")) return -1;
  // Display 0 is the one that exists. On refusal neither output is written, even if just one
  // pointer is null.
  if (display_number != 0 || !width || !height) return -1;
  *width = platform::settings().width;
  *height = platform::settings().height;
  return 0;
} catch (...) {
  return entry_failed<int32_t>();
}

DISPMANX_DISPLAY_HANDLE_T vc_dispmanx_display_open(uint32_t device) noexcept try {
  log_entry("vc_dispmanx_display_open", device);
  // Comes before the device check, so a program that skips bcm_host_init gets signal handling too,
  // even when this open is refused.
  platform::host::start_exit_handling();
  if (device != 0) return DISPMANX_NO_HANDLE;
  State& s = state();
  std::lock_guard lock(s.mutex);
  return add_handle(s, Kind::Display);
} catch (...) {
  return entry_failed<DISPMANX_DISPLAY_HANDLE_T>();
}

int vc_dispmanx_display_close(DISPMANX_DISPLAY_HANDLE_T display) noexcept try {
  log_entry("vc_dispmanx_display_close", display);
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!is(s, display, Kind::Display)) return DISPMANX_INVALID;
  // Elements added through this display keep their own handles and remain live. Closing the same
  // handle again is refused.
  s.handles.erase(display);
  return DISPMANX_SUCCESS;
} catch (...) {
  return entry_failed<int>();
}

DISPMANX_UPDATE_HANDLE_T vc_dispmanx_update_start(int32_t priority) noexcept try {
  log_entry("vc_dispmanx_update_start", priority);
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The priority is logged and otherwise ignored. Several updates may be open at once.
  return add_handle(s, Kind::Update);
} catch (...) {
  return entry_failed<DISPMANX_UPDATE_HANDLE_T>();
}

int vc_dispmanx_update_submit_sync(DISPMANX_UPDATE_HANDLE_T update) noexcept try {
  log_entry("vc_dispmanx_update_submit_sync", update);
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!is(s, update, Kind::Update)) return DISPMANX_INVALID;
  // Submitting just retires the handle and does not wait: adds and removes took effect when they
  // were called. Reusing the update afterwards is refused.
  s.handles.erase(update);
  return DISPMANX_SUCCESS;
} catch (...) {
  return entry_failed<int>();
}

DISPMANX_ELEMENT_HANDLE_T vc_dispmanx_element_add(DISPMANX_UPDATE_HANDLE_T update,
                                                  DISPMANX_DISPLAY_HANDLE_T display, int32_t layer,
                                                  const VC_RECT_T* dest_rect,
                                                  DISPMANX_RESOURCE_HANDLE_T src,
                                                  const VC_RECT_T* src_rect,
                                                  DISPMANX_PROTECTION_T protection,
                                                  VC_DISPMANX_ALPHA_T* alpha, DISPMANX_CLAMP_T* clamp,
                                                  DISPMANX_TRANSFORM_T transform) noexcept try {
  // Alpha, clamp and transform appear in the log but are not kept in the record.
  log_entry("vc_dispmanx_element_add", update, display, layer, dest_rect, src, src_rect, protection,
            alpha, clamp, static_cast<int>(transform));
  State& s = state();
  std::lock_guard lock(s.mutex);
  // There are no resources: an element's content can only come from EGL (src 0).
  if (!is(s, update, Kind::Update) || !is(s, display, Kind::Display) || !dest_rect || !src_rect ||
      src != DISPMANX_NO_HANDLE || protection > DISPMANX_PROTECTION_MAX)
    return DISPMANX_NO_HANDLE;
  // Registered before the record is written, so if the map insertion throws, the previous record
  // stays intact.
  const DISPMANX_ELEMENT_HANDLE_T element = add_handle(s, Kind::Element);
  // The rectangles are copied after the null check above, so the caller may discard its own once
  // this returns.
  s.last_element = ElementRecord{true, element, layer, *dest_rect, *src_rect};
  return element;
} catch (...) {
  return entry_failed<DISPMANX_ELEMENT_HANDLE_T>();
}

int vc_dispmanx_element_remove(DISPMANX_UPDATE_HANDLE_T update, DISPMANX_ELEMENT_HANDLE_T element) noexcept try {
  log_entry("vc_dispmanx_element_remove", update, element);
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Both handles must be live, but the update need not be the one the element was added under.
  if (!is(s, update, Kind::Update) || !is(s, element, Kind::Element)) return DISPMANX_INVALID;
  // The element is gone from here on, before the update is submitted, and element_exists turns
  // false at once. Its record in `last_element` stays.
  s.handles.erase(element);
  return DISPMANX_SUCCESS;
} catch (...) {
  return entry_failed<int>();
}

}  // extern "C"

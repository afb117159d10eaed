// The display manager's objects, as the EGL side and the test views need to see them.
#pragma once

#include <bcm_host.h>

namespace platform::dispmanx {

// True while `element` names an element that was added and not removed.
bool element_exists(DISPMANX_ELEMENT_HANDLE_T element);

// The last display-manager element added, for the test views.
struct ElementRecord {
  bool added = false;
  DISPMANX_ELEMENT_HANDLE_T handle = DISPMANX_NO_HANDLE;
  int32_t layer = 0;
  VC_RECT_T destination{};
  VC_RECT_T source{};
};
ElementRecord last_element();

// Elements added and not removed.
int live_elements();

// Forgets the record of the last element added (tests).
void clear_record();

}  // namespace platform::dispmanx

// The display manager's objects, as the EGL side needs to see them.
#pragma once

#include <bcm_host.h>

namespace platform::dispmanx {

// True while `element` names an element that was added and not removed.
bool element_exists(DISPMANX_ELEMENT_HANDLE_T element);

// Forgets the record of the last element added (tests).
void clear_record();

}  // namespace platform::dispmanx

// Where presented frames go: an SDL2 window (resizable, or full screen), or nowhere.
#pragma once

#include <memory>
#include <string>

#include "common/settings.h"
#include "common/surface.h"

namespace platform::host {

class Output {
 public:
  virtual ~Output() = default;
  // Shows the surface upright (its row 0 is the bottom row), scaled to fit the
  // output with its aspect ratio kept, centred between black bars. `refreshes` > 0
  // on an output paced by the display: the frame stays for that many vertical
  // blanks and the call returns after the last; 0: shown at once.
  virtual void show(const Surface& surface, int refreshes) = 0;
  // True once the user has asked to end: the window closed, Escape or `q` pressed.
  // Polls pending events.
  virtual bool close_requested() = 0;
  // True when show() can wait for the display's vertical blank, because the
  // display refreshes at the rate frames are paced at.
  virtual bool paced_by_display() const = 0;
};

// Opens the SDL window of `mode` (Auto and Window: a window of width x height,
// resizable for Window; Fullscreen: the whole screen) titled "vorbek", in step
// with the display when it refreshes at `refresh_hz`. On failure returns nullptr
// and says why in `error`. The window and the video subsystem are released when
// the Output is destroyed.
std::unique_ptr<Output> open_window(int width, int height, DisplayMode mode, double refresh_hz,
                                    std::string& error);

}  // namespace platform::host

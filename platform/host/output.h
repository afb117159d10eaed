// Where presented frames go: an SDL2 window, or nowhere.
#pragma once

#include <memory>
#include <string>

#include "common/surface.h"

namespace platform::display {

class Output {
 public:
  virtual ~Output() = default;
  // Shows the surface upright (its row 0 is the bottom row), one pixel per pixel.
  virtual void show(const Surface& surface) = 0;
  // True once the user has asked to close the output; polls pending events.
  virtual bool close_requested() = 0;
};

// Opens a window of width x height pixels titled "vorbek". On failure returns
// nullptr and says why in `error`. The window and the video subsystem are released
// when the Output is destroyed.
std::unique_ptr<Output> open_window(int width, int height, std::string& error);

}  // namespace platform::display

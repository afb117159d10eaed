// What the display probes share: the picture they paint, finding the program's X
// window, and switching the terminal to raw mode the way a program that owns it does.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

#include "vc_test/display.h"

namespace probe {

// Paints the surface's bottom half red and its top half blue (row 0 is the bottom row).
inline void paint_halves(EGLSurface egl_surface) {
  const vc_test::WindowPixels surface = vc_test::window_pixels(egl_surface);
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) {
      std::uint8_t* p = surface.row(y) + x * 4;
      const bool bottom = y < surface.height / 2;
      p[0] = bottom ? 255 : 0;
      p[1] = 0;
      p[2] = bottom ? 0 : 255;
      p[3] = 255;
    }
}

// The first window at or below parent with the given title, 0 when there is none.
inline Window find_window(Display* x11, Window parent, const char* title) {
  char* name = nullptr;
  if (XFetchName(x11, parent, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return parent;
  }
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(x11, parent, &root, &up, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = find_window(x11, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

// The terminal as found, put back when the platform ends the program: through
// at_quick_exit, which the platform's end runs.
inline termios g_found_terminal{};
inline void put_terminal_back() { tcsetattr(STDIN_FILENO, TCSANOW, &g_found_terminal); }

// Switches a terminal on standard input to raw mode; nothing when it is not one.
inline void raw_terminal() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_found_terminal) != 0) return;
  std::at_quick_exit(put_terminal_back);
  termios raw = g_found_terminal;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

}  // namespace probe

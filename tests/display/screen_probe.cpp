// A program brought up like the slideshow on a real X screen (Xvfb in the tests),
// to see how the window output scales the picture and how a key ends the show.
//
//   screen_probe KEY WxH
//
// Paints the surface's bottom half red and its top half blue, then swaps until
// the "vorbek" window is WxH pixels (with VC_DISPLAY=window the probe resizes it
// to that size first) and prints one line:
//   window WxH at X,Y picture WxH at X,Y holes N top RRGGBB bottom RRGGBB cursor shown|hidden
// where the picture is the bounding box of the window's non-black pixels and
// holes counts black pixels inside it. Then it switches a terminal on standard
// input to raw mode, sends KEY (an X keysym name, e.g. Escape or q) to the window
// and swaps on, printing "presented N" (buffered) before each swap, N the frames
// presented so far. The key should end it with status 0 at the next swap; 5 if
// it did not, 6 when the window never reached the size.
#include <bcm_host.h>
#include <EGL/egl.h>
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "oglinit.h"
#include "probe_support.h"
#include "vc_test/display.h"

namespace {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

bool viewable_with_size(Display* x11, Window window, int width, int height) {
  XWindowAttributes attributes{};
  return window && XGetWindowAttributes(x11, window, &attributes) && attributes.map_state == IsViewable &&
         attributes.width == width && attributes.height == height;
}

// Describes what the window shows: its place, the picture's box, its colours.
std::string describe(Display* x11, Window window, int width, int height) {
  XImage* image = XGetImage(x11, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return "no image";
  auto rgb = [&](int x, int y) { return XGetPixel(image, x, y) & 0xffffff; };
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rgb(x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  long holes = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) holes += rgb(x, y) == 0;
  const int centre = (left + right) / 2;
  const unsigned long top_colour = right >= 0 ? rgb(centre, top + 1) : 0;
  const unsigned long bottom_colour = right >= 0 ? rgb(centre, bottom - 1) : 0;
  XDestroyImage(image);

  int window_x = 0, window_y = 0;
  Window child = 0;
  XTranslateCoordinates(x11, window, DefaultRootWindow(x11), 0, 0, &window_x, &window_y, &child);
  char line[256];
  std::snprintf(line, sizeof line,
                "window %dx%d at %d,%d picture %dx%d at %d,%d holes %ld top %06lx bottom %06lx cursor %s", width,
                height, window_x, window_y, right - left + 1, bottom - top + 1, left, top, holes, top_colour,
                bottom_colour, SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? "shown" : "hidden");
  return line;
}

void send_key(Display* x11, Window window, const char* key_name) {
  XKeyEvent key{};
  key.display = x11;
  key.window = window;
  key.root = DefaultRootWindow(x11);
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(x11, XStringToKeysym(key_name));
  key.type = KeyPress;
  XSendEvent(x11, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
  key.type = KeyRelease;
  XSendEvent(x11, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
  XSync(x11, False);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 3 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: screen_probe KEY WxH\n");
    return 2;
  }
  const bool resize = std::getenv("VC_DISPLAY") && std::strcmp(std::getenv("VC_DISPLAY"), "window") == 0;
  DisplayState state{};
  bcm_host_init();
  oglinit(&state);
  probe::paint_halves(state.surface);
  Display* x11 = XOpenDisplay(nullptr);
  if (!x11) return 6;

  Window window = 0;
  bool resized = false, ready = false;
  for (int attempt = 0; attempt < 250 && !ready; ++attempt) {
    eglSwapBuffers(state.display, state.surface);
    XSync(x11, False);
    if (!window) window = probe::find_window(x11, DefaultRootWindow(x11), "vorbek");
    if (window && resize && !resized) {
      XResizeWindow(x11, window, width, height);
      resized = true;
    }
    ready = viewable_with_size(x11, window, width, height);
    if (!ready) usleep(20'000);
  }
  if (!ready) return 6;
  // Two more frames at the final size, then the picture is what they drew.
  for (int i = 0; i < 2; ++i) {
    eglSwapBuffers(state.display, state.surface);
    XSync(x11, False);
    usleep(20'000);
  }
  std::printf("%s\n", describe(x11, window, width, height).c_str());

  probe::raw_terminal();
  send_key(x11, window, argv[1]);
  for (int i = 0; i < 100; ++i) {
    std::printf("presented %lld\n", vc_test::presented_frames());
    eglSwapBuffers(state.display, state.surface);
    usleep(20'000);
  }
  return 5;
}

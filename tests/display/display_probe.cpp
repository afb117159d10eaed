// A small program brought up like the slideshow, for the tests that need a whole
// process: how it ends (VC_FRAMES, signals, window closing) and what it shows.
//
//   display_probe frames    swaps frames forever; frame n is cleared to (n, 2n, 3n, 255)
//                           and "frame n" is printed (buffered) before its swap
//   display_probe sleeper   one frame, "ready" on standard error, then sleeps 5 s
//   display_probe raw       like sleeper, with standard input switched to raw mode first
//                           (put back by an at_quick_exit handler)
//   display_probe window    checks the window shows the surface upright, then closes it
#include <bcm_host.h>
#include <EGL/egl.h>
#include <GLES/gl.h>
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

DisplayState bring_up() {
  DisplayState state{};
  bcm_host_init();
  oglinit(&state);
  return state;
}

int run_frames() {
  const DisplayState state = bring_up();
  for (int n = 1; n <= 80; ++n) {
    glClearColor(n / 255.0f, 2 * n / 255.0f, 3 * n / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::printf("frame %d\n", n);
    eglSwapBuffers(state.display, state.surface);
  }
  return 3;  // VC_FRAMES should have ended the process
}

int run_sleeper(bool raw_terminal) {
  const DisplayState state = bring_up();
  if (raw_terminal) probe::raw_terminal();
  std::printf("written before the sleep\n");
  eglSwapBuffers(state.display, state.surface);
  std::fprintf(stderr, "ready\n");
  sleep(5);
  std::printf("woke\n");
  return 4;
}

// The window's pixel at (x, y), counted from its top-left corner, as 0xRRGGBB.
bool window_pixel(Display* x11, Window window, int x, int y, unsigned long& rgb) {
  XImage* image = XGetImage(x11, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  rgb = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return true;
}

int run_window() {
  const DisplayState state = bring_up();
  const int w = static_cast<int>(state.screenWidth), h = static_cast<int>(state.screenHeight);
  probe::paint_halves(state.surface);
  Display* x11 = XOpenDisplay(nullptr);
  if (!x11) return 6;
  unsigned long top = 0, bottom = 0;
  bool upright = false;
  for (int attempt = 0; attempt < 100 && !upright; ++attempt) {
    eglSwapBuffers(state.display, state.surface);
    const Window window = probe::find_window(x11, DefaultRootWindow(x11), "vorbek");
    XWindowAttributes attributes{};
    if (window && XGetWindowAttributes(x11, window, &attributes) && attributes.map_state == IsViewable &&
        attributes.width == w && attributes.height == h && window_pixel(x11, window, 1, 1, top) &&
        window_pixel(x11, window, 1, h - 2, bottom))
      upright = top == 0x0000ff && bottom == 0xff0000;
    if (!upright) usleep(20'000);
  }
  std::printf("window %dx%d top %06lx bottom %06lx\n", w, h, top, bottom);
  if (!upright) return 7;
  // Closing the window ends the program at the next swap.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::printf("closing\n");
  eglSwapBuffers(state.display, state.surface);
  return 5;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "frames") return run_frames();
  if (mode == "sleeper") return run_sleeper(false);
  if (mode == "raw") return run_sleeper(true);
  if (mode == "window") return run_window();
  std::fprintf(stderr, "usage: display_probe frames|sleeper|raw|window\n");
  return 2;
}

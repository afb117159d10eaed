// A small program for the tests that need a process of their own: a display of
// another size, a platform call made to fail, or a frame end that stops the
// program. It draws one of the scenes below and ends its frames as told.
//
//   shapes_scene large-screen            frame 1 blue over the whole screen, frame 2 Start(720, 576),
//                                        captured to standard output by SaveEnd("")
//   shapes_scene bottom-row              bottom row (1, 2, 3), top row (4, 5, 6), SaveEnd("")
//   shapes_scene error <source> <end>    one good frame (a red square), then a frame with a green
//                                        square in which <source> raises an OpenVG error:
//                                        "gradient" (a stop count of -1) or "start" (Start(0, 0));
//                                        the frame is ended by <end>: "End" or "SaveEnd" (to stdout)
//   shapes_scene frame <end>             bottom row (1, 2, 3), ended by <end>
//
// After the last frame it writes "returned\n" to standard error.
#include <VG/openvg.h>

#include <cstdio>
#include <cstring>

#include "shapes.h"

namespace {

void end_frame(const char* how) {
  if (std::strcmp(how, "SaveEnd") == 0) SaveEnd("");
  else End();
}

int usage() {
  std::fprintf(stderr, "usage: shapes_scene large-screen | bottom-row | error <source> <end> | frame <end>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const char* scene = argv[1];
  int width = 0, height = 0;
  init(&width, &height);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);

  if (std::strcmp(scene, "large-screen") == 0) {
    Start(width, height);
    Background(0, 0, 255);
    End();
    Start(720, 576);
    SaveEnd("");
  } else if (std::strcmp(scene, "bottom-row") == 0) {
    Start(width, height);
    Fill(1, 2, 3, 1);
    Rect(0, 0, 720, 1);
    Fill(4, 5, 6, 1);
    Rect(0, 575, 720, 1);
    SaveEnd("");
  } else if (std::strcmp(scene, "error") == 0 && argc == 4) {
    Start(width, height);
    Fill(255, 0, 0, 1);
    Rect(0, 0, 10, 10);
    End();
    if (std::strcmp(argv[2], "start") == 0) {
      Start(0, 0);
    } else {
      Start(width, height);
      VGfloat stops[5] = {0, 1, 1, 1, 1};
      FillLinearGradient(0, 0, 100, 0, stops, -1);
    }
    Fill(0, 255, 0, 1);
    Rect(20, 20, 10, 10);
    end_frame(argv[3]);
  } else if (std::strcmp(scene, "frame") == 0 && argc == 3) {
    Start(width, height);
    Fill(1, 2, 3, 1);
    Rect(0, 0, 720, 1);
    end_frame(argv[2]);
  } else {
    return usage();
  }
  std::fflush(stdout);
  std::fprintf(stderr, "returned\n");
  return 0;
}

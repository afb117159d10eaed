// A user's C11 program: draws with the drawing library, OpenVG, VGU and EGL
// together, and writes a raw capture of its one frame to the file named by
// its argument. Two of its globals have the names of functions inside the
// library; they must not take those functions' place, whether the library is
// linked shared or static.
#include <stdio.h>

#include <EGL/egl.h>
#include <VG/openvg.h>
#include <VG/vgu.h>

#include "shapes.h"

int check = 7;
const char *oglinit = "the program's own";

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    int width, height;
    init(&width, &height);

    // The surface that init made current is the screen.
    EGLint surface_width = 0;
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (!eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &surface_width) ||
        surface_width != width) {
        fprintf(stderr, "surface width %d, screen width %d\n", surface_width, width);
        return 3;
    }

    Start(width, height);
    Background(0, 0, 64);
    Fill(255, 200, 0, 1);
    Circle(width / 2, height / 2, 200);

    // A green square made with VGU and drawn with OpenVG itself, in the current fill.
    VGPath square = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0,
                                 VG_PATH_CAPABILITY_ALL);
    if (vguRect(square, 10, 10, 100, 100) != VGU_NO_ERROR) return 4;
    Fill(0, 255, 0, 1);
    vgDrawPath(square, VG_FILL_PATH);
    vgDestroyPath(square);

    Fill(255, 255, 255, 1);
    TextMid(width / 2, 40, "Hello", SerifTypeface, 40);
    SaveEnd(argv[1]);
    finish();
    return check == 7 && oglinit[0] == 't' ? 0 : 5;
}

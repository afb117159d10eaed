// A picture with clipping and transforms: part of a JPEG picture seen through
// a clipping rectangle, and a square turned and enlarged by the current matrix.
//
//   picture_clip_transform PICTURE.jpg [CAPTURE]
//
// Draws one frame. With CAPTURE, the frame is also written to that file raw
// (RGBA bytes, bottom row first); without, it stays shown until Enter.
#include <stdio.h>

#include "shapes.h"

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PICTURE.jpg [CAPTURE]\n", argv[0]);
        return 2;
    }
    int width, height;
    init(&width, &height);
    Start(width, height);
    Background(32, 32, 32);

    // Only the 300 x 200 rectangle at (100, 100) of the picture is drawn. The
    // picture's bottom-left corner is at the screen's; a picture the library
    // cannot read draws nothing.
    ClipRect(100, 100, 300, 200);
    Image(0, 0, width, height, argv[1]);
    ClipEnd();
    Stroke(255, 255, 255, 1);
    StrokeWidth(2);
    Fill(0, 0, 0, 0);
    Rect(100, 100, 300, 200);

    // Transforms act on what is drawn after them, the last given first: this
    // square is enlarged 1.5 times, turned 45 degrees, then moved to (550, 300).
    Translate(550, 300);
    Rotate(45);
    Scale(1.5f, 1.5f);
    StrokeWidth(0);
    Fill(255, 128, 0, 1);
    Rect(-50, -50, 100, 100);

    if (argc > 2) {
        SaveEnd(argv[2]);
    } else {
        End();
        getchar();
    }
    finish();
    return 0;
}

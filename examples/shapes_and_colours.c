// Shapes and colours: a house under the sun on a green field.
//
//   shapes_and_colours [CAPTURE]
//
// Draws one frame. With CAPTURE, the frame is also written to that file raw
// (RGBA bytes, bottom row first); without, it stays shown until Enter.
#include <stdio.h>

#include "shapes.h"

int main(int argc, char **argv) {
    int width, height;
    init(&width, &height);
    Start(width, height);

    Background(135, 206, 235);               // sky
    Fill(60, 140, 60, 1);                    // field: the bottom 150 rows
    Rect(0, 0, width, 150);

    Fill(255, 220, 0, 1);                    // sun, 120 pixels across
    Circle(600, 470, 120);
    Stroke(255, 220, 0, 1);                  // and an open arc under it, stroked only
    StrokeWidth(4);
    Fill(0, 0, 0, 0);
    Arc(600, 470, 170, 170, 200, 140);

    StrokeWidth(0);                          // the shapes below are filled only
    Fill(255, 255, 255, 0.9f);               // a cloud, slightly see-through
    Ellipse(150, 480, 160, 60);

    Fill(200, 60, 40, 1);                    // house front
    Rect(200, 150, 200, 160);
    VGfloat roof_x[] = {180, 420, 300};
    VGfloat roof_y[] = {310, 310, 400};
    Fill(120, 40, 30, 1);
    Polygon(roof_x, roof_y, 3);
    Fill(90, 50, 20, 1);                     // door with rounded corners
    Roundrect(275, 150, 50, 90, 20, 20);

    Stroke(255, 255, 255, 1);                // fence posts
    StrokeWidth(6);
    for (int x = 450; x <= 690; x += 40) Line(x, 150, x, 210);
    Line(440, 190, 700, 190);

    if (argc > 1) {
        SaveEnd(argv[1]);
    } else {
        End();
        getchar();
    }
    finish();
    return 0;
}

// Gradients and text: a linear and a radial gradient, and text placed three ways.
//
//   gradients_and_text [CAPTURE]
//
// Draws one frame. With CAPTURE, the frame is also written to that file raw
// (RGBA bytes, bottom row first); without, it stays shown until Enter.
#include <stdio.h>

#include "shapes.h"

int main(int argc, char **argv) {
    int width, height;
    init(&width, &height);
    Start(width, height);
    Background(0, 0, 0);

    // A band along the top, red on the left to blue on the right. Each stop is
    // offset, red, green, blue, alpha, all 0..1.
    VGfloat red_to_blue[] = {0, 1, 0, 0, 1,
                             1, 0, 0, 1, 1};
    FillLinearGradient(0, 0, width, 0, red_to_blue, 2);
    Rect(0, height - 200, width, 200);

    // A disc, white at its centre to dark green at its rim.
    VGfloat white_to_green[] = {0, 1, 1, 1, 1,
                                1, 0, 0.4f, 0, 1};
    FillRadialGradient(180, 200, 180, 200, 120, white_to_green, 2);
    Circle(180, 200, 240);

    // Text by its baseline: starting at x, centred on x, ending at x.
    Fill(255, 255, 255, 1);
    Text(20, 340, "Text starts here", SansTypeface, 24);
    TextMid(540, 200, "Hello", SerifTypeface, 48);
    TextEnd(width - 20, 100, "and ends here", MonoTypeface, 24);

    // A yellow bar as wide as the centred word, just under its baseline.
    VGfloat word = TextWidth("Hello", SerifTypeface, 48);
    Fill(255, 255, 0, 1);
    Rect(540 - word / 2, 180, word, 6);

    if (argc > 1) {
        SaveEnd(argv[1]);
    } else {
        End();
        getchar();
    }
    finish();
    return 0;
}

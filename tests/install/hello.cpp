// A user's program: draws a scene with the installed library and captures it.
#include <cstdio>

#include "shapes.h"

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    int width, height;
    init(&width, &height);
    Start(width, height);
    Background(0, 0, 64);
    Fill(255, 200, 0, 1);
    Circle(width / 2, height / 2, 200);
    Fill(255, 255, 255, 1);
    TextMid(width / 2, 40, "Hello", SerifTypeface, 40);
    SaveEnd(argv[1]);
    finish();
    return 0;
}

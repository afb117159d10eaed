// Banner: the text scrolling right to left through a strip at the bottom.
#include "particles.h"
#include "shapes.h"

int banneractive;
int frames;
int bannertoggle;

// The upper band's colour by the parity of the pass count; both are the same purple.
static const int bandcolours[2][3] = {{128, 0, 192}, {128, 0, 192}};

void startBanner(void)
{
    banneractive = bannertext[0] != '\0' ? 0 : 2;
}

void activateBanner(void)
{
    int all = 1;
    for (int i = 0; i < np; i++)
        all &= particles[i].launches;
    if (all != 0 && banneractive == 0 && bannertext[0] != '\0') {
        frames = 0;
        banneractive = 1;
    }
}

void drawBanner(int width)
{
    if (banneractive != 1)
        return;
    Fill(0, 0, 0, 1.0);
    Rect(0, 0, 720, 54);
    const int *band = bandcolours[bannertoggle & 1];
    Fill(band[0], band[1], band[2], 1.0);
    Rect(0, 20, 720, 34);
    Fill(255, 255, 255, 1.0);
    Text((VGfloat)(width - 2 * frames), 28, bannertext, SansTypeface, 19);
    advanceBanner((int)TextWidth(bannertext, SansTypeface, 19));
}

void advanceBanner(int textwidth)
{
    frames += 1;
    // The pass is over once the text's right end has left the canvas.
    if (textwidth - 2 * frames < -720) {
        frames = 0;
        bannertoggle += 1;
    }
}

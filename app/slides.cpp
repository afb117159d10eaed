// Slides: one snapshot of the canvas per picture, and the frame composition.
#include <VG/openvg.h>

#include "particles.h"
#include "shapes.h"

int w, h;
VGImage save[MAX_PICTURES];
int nameindex;
int namefields;

void makeImage(void)
{
    // The canvas is composed in the back buffer and read back; it is never presented here.
    for (nameindex = 0; nameindex < namecount; nameindex++) {
        Start(w, h);
        save[nameindex] = vgCreateImage(VG_lRGBX_8888, w, h, VG_IMAGE_QUALITY_NONANTIALIASED);
        Fill(0, 0, 0, 1.0);
        Rect(0, 0, w, h);
        Image(xoffset, yoffset, 720 - xoffset, 576 - yoffset, namelist[nameindex]->d_name);
        vgFinish();
        vgGetPixels(save[nameindex], 0, 0, 0, 0, w, h);
    }
}

void draw(int width, int height)
{
    vgSetPixels(0, 0, save[nameindex], 0, 0, width, height);
    drawParticles(width, height);
    drawBanner(width);
}

void nextPicture(void)
{
    namefields += 1;
    // In long long, so that no interval can overflow the frame count.
    if (namefields >= (long long)nameseconds * 50) {
        nameindex += 1;
        namefields = 0;
    }
    if (nameindex >= namecount)
        nameindex = 0;
}

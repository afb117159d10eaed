// vorbek1v15: a full-screen slideshow with balloons and a scrolling banner.
#include <signal.h>
#include <unistd.h>

#include <VG/openvg.h>

#include "particles.h"
#include "shapes.h"

int main(int argc, char **argv)
{
    // A reader of the start-up listing that goes away must not end the show.
    signal(SIGPIPE, SIG_IGN);
    parseargs(argc, argv);

    init(&w, &h);
    // On a display larger than the canvas only the canvas is ever drawn: nothing
    // else clears what a balloon beyond its edge would leave there.
    if (w > 720 || h > 576)
        ClipRect(0, 0, 720, 576);
    w = 720;
    h = 576;
    makeImage();

    Start(w, h);
    vgSetPixels(0, 0, save[0], 0, 0, w, h);
    End();

    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadIdentity();
    namefields = 0;
    nameindex = 0;
    startParticles();
    frames = 0;
    usleep(5000000);
    startBanner();

    int directioncount = 0;
    for (;;) {
        Start(w, h);
        draw(w, h);
        End();
        nextPicture();
        activateBanner();
        alternateDirection(&directioncount);
    }
}

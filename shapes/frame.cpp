// Bring-up and teardown, the begin/end cycle of a frame, and screen capture.
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <VG/openvg.h>
#include <bcm_host.h>

#include "check.h"
#include "shapes.h"
#include "state.h"
#include "typeface.h"

DisplayState _state;

void init(int *w, int *h)
{
    bcm_host_init();
    _state.screenWidth = 0;
    _state.screenHeight = 0;
    _state.display = 0;
    _state.surface = 0;
    _state.context = 0;
    oglinit(&_state);
    loadtypefaces();
    *w = _state.screenWidth;
    *h = _state.screenHeight;
}

void finish(void)
{
    unloadtypefaces();
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(_state.display, _state.surface);
    eglMakeCurrent(_state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(_state.display, _state.surface);
    eglDestroyContext(_state.display, _state.context);
    eglTerminate(_state.display);
}

void Start(int width, int height)
{
    // Clear-colour components are clamped to 0..1 by OpenVG, so this is opaque white.
    VGfloat color[4] = {255, 255, 255, 1};
    vgSetfv(VG_CLEAR_COLOR, 4, color);
    vgClear(0, 0, width, height);
    color[0] = 0;
    color[1] = 0;
    color[2] = 0;
    setfill(color);
    setstroke(color);
    StrokeWidth(0);
    vgLoadIdentity();
}

void End(void)
{
    check(vgGetError() == VG_NO_ERROR, "libshapes", "End", "vgGetError() == VG_NO_ERROR");
    eglSwapBuffers(_state.display, _state.surface);
    check(eglGetError() == EGL_SUCCESS, "libshapes", "End", "eglGetError() == 0x3000");
}

void SaveEnd(const char *filename)
{
    check(vgGetError() == VG_NO_ERROR, "libshapes", "SaveEnd", "vgGetError() == VG_NO_ERROR");
    if (filename[0] == '\0') {
        dumpscreen(_state.screenWidth, _state.screenHeight, stdout);
    } else {
        FILE *fp = fopen(filename, "wb");
        if (fp != NULL) {
            dumpscreen(_state.screenWidth, _state.screenHeight, fp);
            fclose(fp);
        }
    }
    eglSwapBuffers(_state.display, _state.surface);
    check(eglGetError() == EGL_SUCCESS, "libshapes", "SaveEnd", "eglGetError() == 0x3000");
}

void dumpscreen(int width, int height, FILE *fp)
{
    // The byte count is worked out in size_t so that no screen size can wrap it;
    // a size that is not positive reads nothing and lets OpenVG report the call.
    if (width > INT_MAX / 4)
        return;  // no row stride can describe such a width
    if (width > 0 && height > 0 && (size_t)height > SIZE_MAX / 4 / (size_t)width)
        return;  // no buffer of this address space can hold it (32-bit size_t)
    size_t size = (width > 0 && height > 0) ? (size_t)width * 4 * (size_t)height : 0;
    void *ScreenBuffer = malloc(size > 0 ? size : 1);
    if (ScreenBuffer == NULL)
        return;  // no buffer: nothing is read and nothing is written
    // OpenVG writes only the pixels that lie on the surface, so a region
    // larger than the surface captures zeros beyond it.
    memset(ScreenBuffer, 0, size);
    vgReadPixels(ScreenBuffer, width * 4, VG_sABGR_8888, 0, 0, width, height);
    fwrite(ScreenBuffer, 1, size, fp);
    free(ScreenBuffer);
}

// Display bring-up: a full-screen display-manager element, an EGL window surface
// on it whose contents survive a buffer swap, and an OpenVG context current on it.
// Internal to the drawing library (linked into libshapes, hidden, not installed).
#pragma once

#include <stdint.h>

#include <EGL/egl.h>

#ifdef __cplusplus
extern "C" {
#endif

// The result of the bring-up, in the drawing library's static storage.
typedef struct {
    uint32_t screenWidth;   // width of display 0 in pixels
    uint32_t screenHeight;  // height of display 0 in pixels
    EGLDisplay display;     // the default EGL display
    EGLSurface surface;     // the window surface on the display-manager element
    EGLContext context;     // the OpenVG rendering context
} DisplayState;

// Brings the display up into *state (zeroed by the caller) and leaves the context
// current on the calling thread. Any failure is a fatal check: one line on
// standard error, exit status 1.
void oglinit(DisplayState *state);

#ifdef __cplusplus
}
#endif

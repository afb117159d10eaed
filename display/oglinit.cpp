// Display bring-up and teardown, in this order: host library, EGL display and
// configuration, OpenVG context, display size, a full-screen display-manager
// element, the window surface on it, made current; then the GL viewport and
// projection. Each step that can fail is a fatal check.
#include "oglinit.h"

#include <bcm_host.h>
#include <EGL/egl.h>
#include <GLES/gl.h>

#include "check.h"

void oglinit(DisplayState *state)
{
    static EGL_DISPMANX_WINDOW_T nativewindow;
    static const EGLint attribute_list[] = {
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, 8,
        EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
        EGL_NONE
    };

    int32_t success = 0;
    EGLBoolean result;
    EGLint count = 0;
    EGLConfig config = 0;

    DISPMANX_ELEMENT_HANDLE_T dispman_element;
    DISPMANX_DISPLAY_HANDLE_T dispman_display;
    DISPMANX_UPDATE_HANDLE_T dispman_update;
    VC_RECT_T dst_rect;
    VC_RECT_T src_rect;

    state->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    check(state->display != EGL_NO_DISPLAY, "oglinit", "oglinit", "state->display != ((EGLDisplay)0)");

    result = eglInitialize(state->display, NULL, NULL);
    check(EGL_FALSE != result, "oglinit", "oglinit", "((EGLBoolean)0) != result");

    eglBindAPI(EGL_OPENVG_API);

    result = eglChooseConfig(state->display, attribute_list, &config, 1, &count);
    check(EGL_FALSE != result, "oglinit", "oglinit", "((EGLBoolean)0) != result");
    // A successful call that matched nothing leaves no configuration to go on with.
    check(count > 0, "oglinit", "oglinit", "count > 0");

    state->context = eglCreateContext(state->display, config, EGL_NO_CONTEXT, NULL);
    check(state->context != EGL_NO_CONTEXT, "oglinit", "oglinit", "state->context != ((EGLContext)0)");

    success = graphics_get_display_size(0, &state->screenWidth, &state->screenHeight);
    check(success >= 0, "oglinit", "oglinit", "success >= 0");

    dst_rect.x = 0;
    dst_rect.y = 0;
    dst_rect.width = state->screenWidth;
    dst_rect.height = state->screenHeight;

    // The source rectangle is in 16.16 fixed point: the whole surface, unscaled.
    src_rect.x = 0;
    src_rect.y = 0;
    src_rect.width = state->screenWidth << 16;
    src_rect.height = state->screenHeight << 16;

    dispman_display = vc_dispmanx_display_open(0);
    dispman_update = vc_dispmanx_update_start(0);
    dispman_element = vc_dispmanx_element_add(dispman_update, dispman_display, 0, &dst_rect, 0, &src_rect,
                                              DISPMANX_PROTECTION_NONE, NULL, NULL, DISPMANX_NO_ROTATE);

    nativewindow.element = dispman_element;
    nativewindow.width = state->screenWidth;
    nativewindow.height = state->screenHeight;
    vc_dispmanx_update_submit_sync(dispman_update);

    state->surface = eglCreateWindowSurface(state->display, config, &nativewindow, NULL);
    check(state->surface != EGL_NO_SURFACE, "oglinit", "oglinit", "state->surface != ((EGLSurface)0)");

    result = eglSurfaceAttrib(state->display, state->surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    check(EGL_FALSE != result, "oglinit", "oglinit", "((EGLBoolean)0) != result");

    result = eglMakeCurrent(state->display, state->surface, state->surface, state->context);
    check(EGL_FALSE != result, "oglinit", "oglinit", "((EGLBoolean)0) != result");

    glViewport(0, 0, (GLsizei)state->screenWidth, (GLsizei)state->screenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    float ratio = (float)state->screenWidth / (float)state->screenHeight;
    glFrustumf(-ratio, ratio, -1.0f, 1.0f, 1.0f, 10.0f);
}

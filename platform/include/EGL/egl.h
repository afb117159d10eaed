// EGL 1.4: displays, configurations, surfaces and rendering contexts.
//
// One display, EGL_DEFAULT_DISPLAY. Window surfaces are created on display-manager
// elements (EGL_DISPMANX_WINDOW_T); their colour buffer is RGBA 8888 and keeps its
// contents across eglSwapBuffers. Every call sets the calling thread's error,
// EGL_SUCCESS when it succeeds; eglGetError returns it and resets it.
#ifndef EGL_H
#define EGL_H

#include <EGL/eglplatform.h>

#ifdef __cplusplus
extern "C" {
#endif

// An integer type rather than C++ bool, so C and C++ callers share one calling interface. EGLint
// is signed while this is unsigned.
typedef unsigned int EGLBoolean;
typedef unsigned int EGLenum;
// The handle types from here to EGLClientBuffer are all plain void pointers, so the compiler
// accepts a surface where a context or a display is expected. The argument order in each call has
// to be checked by eye.
typedef void *EGLConfig;
typedef void *EGLContext;
typedef void *EGLDisplay;
typedef void *EGLSurface;
typedef void *EGLClientBuffer;

// These are for compile-time tests with #ifdef, which is why each earlier version stays defined
// beside 1.4. The version found at run time comes from eglInitialize.
#define EGL_VERSION_1_0 1
#define EGL_VERSION_1_1 1
#define EGL_VERSION_1_2 1
#define EGL_VERSION_1_3 1
#define EGL_VERSION_1_4 1

#define EGL_FALSE 0
#define EGL_TRUE 1

// A native display, meant for eglGetDisplay alone. It is the same null pointer as EGL_NO_DISPLAY,
// so passing it where an EGLDisplay belongs compiles but names no display.
#define EGL_DEFAULT_DISPLAY ((EGLNativeDisplayType)0)
#define EGL_NO_CONTEXT ((EGLContext)0)
#define EGL_NO_DISPLAY ((EGLDisplay)0)
#define EGL_NO_SURFACE ((EGLSurface)0)

// Equal to EGL_UNKNOWN, as both are -1. This one goes into a request for a configuration; the
// other comes back from a query.
#define EGL_DONT_CARE ((EGLint)-1)

// Errors
#define EGL_SUCCESS 0x3000
// The errors run on from EGL_SUCCESS, which is 0x3000 and not zero. A bare truth test of
// eglGetError would therefore take success for a failure; compare with EGL_SUCCESS.
#define EGL_NOT_INITIALIZED 0x3001
#define EGL_BAD_ACCESS 0x3002
#define EGL_BAD_ALLOC 0x3003
#define EGL_BAD_ATTRIBUTE 0x3004
#define EGL_BAD_CONFIG 0x3005
#define EGL_BAD_CONTEXT 0x3006
#define EGL_BAD_CURRENT_SURFACE 0x3007
#define EGL_BAD_DISPLAY 0x3008
#define EGL_BAD_MATCH 0x3009
#define EGL_BAD_NATIVE_PIXMAP 0x300A
#define EGL_BAD_NATIVE_WINDOW 0x300B
#define EGL_BAD_PARAMETER 0x300C
#define EGL_BAD_SURFACE 0x300D
#define EGL_CONTEXT_LOST 0x300E

// Configuration attributes
#define EGL_BUFFER_SIZE 0x3020
// Component sizes are counted in bits, and EGL_BUFFER_SIZE is their sum: 8 + 8 + 8 + 8 = 32 for an
// RGBA 8888 colour buffer.
#define EGL_ALPHA_SIZE 0x3021
#define EGL_BLUE_SIZE 0x3022
#define EGL_GREEN_SIZE 0x3023
#define EGL_RED_SIZE 0x3024
#define EGL_DEPTH_SIZE 0x3025
#define EGL_STENCIL_SIZE 0x3026
#define EGL_CONFIG_CAVEAT 0x3027
#define EGL_CONFIG_ID 0x3028
#define EGL_LEVEL 0x3029
#define EGL_MAX_PBUFFER_HEIGHT 0x302A
#define EGL_MAX_PBUFFER_PIXELS 0x302B
#define EGL_MAX_PBUFFER_WIDTH 0x302C
#define EGL_NATIVE_RENDERABLE 0x302D
#define EGL_NATIVE_VISUAL_ID 0x302E
#define EGL_NATIVE_VISUAL_TYPE 0x302F
#define EGL_SAMPLES 0x3031
#define EGL_SAMPLE_BUFFERS 0x3032
#define EGL_SURFACE_TYPE 0x3033
#define EGL_TRANSPARENT_TYPE 0x3034
#define EGL_TRANSPARENT_BLUE_VALUE 0x3035
#define EGL_TRANSPARENT_GREEN_VALUE 0x3036
#define EGL_TRANSPARENT_RED_VALUE 0x3037
// Ends every attribute list, which is otherwise name and value pairs, as in { EGL_RED_SIZE, 8,
// EGL_NONE }. A list has no length, so without this a reader runs past its end. It also serves as
// a value, for instance for EGL_CONFIG_CAVEAT when there is no caveat.
#define EGL_NONE 0x3038
#define EGL_BIND_TO_TEXTURE_RGB 0x3039
#define EGL_BIND_TO_TEXTURE_RGBA 0x303A
#define EGL_MIN_SWAP_INTERVAL 0x303B
#define EGL_MAX_SWAP_INTERVAL 0x303C
#define EGL_LUMINANCE_SIZE 0x303D
#define EGL_ALPHA_MASK_SIZE 0x303E
#define EGL_COLOR_BUFFER_TYPE 0x303F
#define EGL_RENDERABLE_TYPE 0x3040
#define EGL_MATCH_NATIVE_PIXMAP 0x3041
#define EGL_CONFORMANT 0x3042

// Configuration attribute values
#define EGL_SLOW_CONFIG 0x3050
#define EGL_NON_CONFORMANT_CONFIG 0x3051
#define EGL_TRANSPARENT_RGB 0x3052
#define EGL_RGB_BUFFER 0x308E
#define EGL_LUMINANCE_BUFFER 0x308F

// Texture binding
#define EGL_NO_TEXTURE 0x305C
#define EGL_TEXTURE_RGB 0x305D
#define EGL_TEXTURE_RGBA 0x305E
#define EGL_TEXTURE_2D 0x305F

// EGL_SURFACE_TYPE bits
#define EGL_PBUFFER_BIT 0x0001
// Single bits, to be joined with |: window and pbuffer together are 0x0004 | 0x0001 = 0x0005, and
// a configuration matches only if it has all the bits asked for.
#define EGL_PIXMAP_BIT 0x0002
#define EGL_WINDOW_BIT 0x0004
#define EGL_VG_COLORSPACE_LINEAR_BIT 0x0020
#define EGL_VG_ALPHA_FORMAT_PRE_BIT 0x0040
#define EGL_MULTISAMPLE_RESOLVE_BOX_BIT 0x0200
#define EGL_SWAP_BEHAVIOR_PRESERVED_BIT 0x0400

// EGL_RENDERABLE_TYPE and EGL_CONFORMANT bits
#define EGL_OPENGL_ES_BIT 0x0001
// These bits overlap those of EGL_SURFACE_TYPE: EGL_OPENGL_ES2_BIT and EGL_WINDOW_BIT are both
// 0x0004. Only the attribute name in front tells them apart, so a mask placed after the wrong name
// is still a valid number.
#define EGL_OPENVG_BIT 0x0002
#define EGL_OPENGL_ES2_BIT 0x0004
#define EGL_OPENGL_BIT 0x0008

// eglQueryString names
#define EGL_VENDOR 0x3053
#define EGL_VERSION 0x3054
#define EGL_EXTENSIONS 0x3055
#define EGL_CLIENT_APIS 0x308D

// Surface attributes
#define EGL_HEIGHT 0x3056
#define EGL_WIDTH 0x3057
#define EGL_LARGEST_PBUFFER 0x3058
#define EGL_TEXTURE_FORMAT 0x3080
#define EGL_TEXTURE_TARGET 0x3081
#define EGL_MIPMAP_TEXTURE 0x3082
#define EGL_MIPMAP_LEVEL 0x3083
#define EGL_RENDER_BUFFER 0x3086
#define EGL_VG_COLORSPACE 0x3087
#define EGL_VG_ALPHA_FORMAT 0x3088
#define EGL_HORIZONTAL_RESOLUTION 0x3090
#define EGL_VERTICAL_RESOLUTION 0x3091
#define EGL_PIXEL_ASPECT_RATIO 0x3092
#define EGL_SWAP_BEHAVIOR 0x3093
#define EGL_MULTISAMPLE_RESOLVE 0x3099

// Surface attribute values
#define EGL_BACK_BUFFER 0x3084
#define EGL_SINGLE_BUFFER 0x3085
#define EGL_VG_COLORSPACE_sRGB 0x3089
#define EGL_VG_COLORSPACE_LINEAR 0x308A
#define EGL_VG_ALPHA_FORMAT_NONPRE 0x308B
#define EGL_VG_ALPHA_FORMAT_PRE 0x308C
// Resolutions and the pixel aspect ratio are fractions carried in an EGLint, multiplied by this
// factor: square pixels give 10000, and a ratio of 1.5 gives 15000.
#define EGL_DISPLAY_SCALING 10000
// Test for this before dividing by EGL_DISPLAY_SCALING; in integers -1 / 10000 is 0, which hides
// it.
#define EGL_UNKNOWN ((EGLint)-1)
#define EGL_BUFFER_PRESERVED 0x3094
#define EGL_BUFFER_DESTROYED 0x3095
#define EGL_OPENVG_IMAGE 0x3096
#define EGL_MULTISAMPLE_RESOLVE_DEFAULT 0x309A
#define EGL_MULTISAMPLE_RESOLVE_BOX 0x309B

// Context attributes
#define EGL_CONTEXT_CLIENT_TYPE 0x3097
// Belongs in the attribute list of eglCreateContext, for OpenGL ES contexts. Left out, the version
// is 1, the family that GLES/gl.h declares.
#define EGL_CONTEXT_CLIENT_VERSION 0x3098

// Client APIs
#define EGL_OPENGL_ES_API 0x30A0
// The values for eglBindAPI are not the EGL_RENDERABLE_TYPE bits: OpenGL ES is 0x30A0 here and
// 0x0001 there.
#define EGL_OPENVG_API 0x30A1
#define EGL_OPENGL_API 0x30A2

// eglGetCurrentSurface and eglWaitNative
#define EGL_DRAW 0x3059
#define EGL_READ 0x305A
#define EGL_CORE_NATIVE_ENGINE 0x305B

// EGL 1.2 names kept by EGL 1.3 and later
#define EGL_COLORSPACE EGL_VG_COLORSPACE
#define EGL_ALPHA_FORMAT EGL_VG_ALPHA_FORMAT
#define EGL_COLORSPACE_sRGB EGL_VG_COLORSPACE_sRGB
#define EGL_COLORSPACE_LINEAR EGL_VG_COLORSPACE_LINEAR
#define EGL_ALPHA_FORMAT_NONPRE EGL_VG_ALPHA_FORMAT_NONPRE
#define EGL_ALPHA_FORMAT_PRE EGL_VG_ALPHA_FORMAT_PRE

// Errors and version
EGLAPI EGLint EGLAPIENTRY eglGetError(void) EGL_API_EXIT;

// Displays
EGLAPI EGLDisplay EGLAPIENTRY eglGetDisplay(EGLNativeDisplayType display_id) EGL_API_EXIT;
// Comes after eglGetDisplay and before the calls that use the display's configurations, surfaces
// or contexts.
EGLAPI EGLBoolean EGLAPIENTRY eglInitialize(EGLDisplay dpy, EGLint *major, EGLint *minor) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglTerminate(EGLDisplay dpy) EGL_API_EXIT;
EGLAPI const char *EGLAPIENTRY eglQueryString(EGLDisplay dpy, EGLint name) EGL_API_EXIT;

// Configurations
EGLAPI EGLBoolean EGLAPIENTRY eglGetConfigs(EGLDisplay dpy, EGLConfig *configs, EGLint config_size,
                                            EGLint *num_config) EGL_API_EXIT;
// Finding no match is still a success: the call returns EGL_TRUE with *num_config at 0. Check both
// before using configs[0].
EGLAPI EGLBoolean EGLAPIENTRY eglChooseConfig(EGLDisplay dpy, const EGLint *attrib_list,
                                              EGLConfig *configs, EGLint config_size,
                                              EGLint *num_config) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglGetConfigAttrib(EGLDisplay dpy, EGLConfig config, EGLint attribute,
                                                 EGLint *value) EGL_API_EXIT;

// Surfaces
EGLAPI EGLSurface EGLAPIENTRY eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config,
                                                     EGLNativeWindowType win,
                                                     const EGLint *attrib_list) EGL_API_EXIT;
// The creating calls report failure with a null handle, EGL_NO_SURFACE here and EGL_NO_CONTEXT for
// contexts; the reason is in eglGetError.
EGLAPI EGLSurface EGLAPIENTRY eglCreatePbufferSurface(EGLDisplay dpy, EGLConfig config,
                                                      const EGLint *attrib_list) EGL_API_EXIT;
EGLAPI EGLSurface EGLAPIENTRY eglCreatePixmapSurface(EGLDisplay dpy, EGLConfig config,
                                                     EGLNativePixmapType pixmap,
                                                     const EGLint *attrib_list) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglDestroySurface(EGLDisplay dpy, EGLSurface surface) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglQuerySurface(EGLDisplay dpy, EGLSurface surface, EGLint attribute,
                                              EGLint *value) EGL_API_EXIT;
EGLAPI EGLSurface EGLAPIENTRY eglCreatePbufferFromClientBuffer(EGLDisplay dpy, EGLenum buftype,
                                                               EGLClientBuffer buffer,
                                                               EGLConfig config,
                                                               const EGLint *attrib_list) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglSurfaceAttrib(EGLDisplay dpy, EGLSurface surface, EGLint attribute,
                                               EGLint value) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglBindTexImage(EGLDisplay dpy, EGLSurface surface, EGLint buffer) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglReleaseTexImage(EGLDisplay dpy, EGLSurface surface, EGLint buffer) EGL_API_EXIT;

// Client APIs and threads
EGLAPI EGLBoolean EGLAPIENTRY eglBindAPI(EGLenum api) EGL_API_EXIT;
// The bound API is state of the calling thread, and eglCreateContext makes its context for that
// API. A binding made in one thread does not carry over to another.
EGLAPI EGLenum EGLAPIENTRY eglQueryAPI(void) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglWaitClient(void) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglReleaseThread(void) EGL_API_EXIT;

// Contexts
EGLAPI EGLContext EGLAPIENTRY eglCreateContext(EGLDisplay dpy, EGLConfig config,
                                               EGLContext share_context, const EGLint *attrib_list) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglDestroyContext(EGLDisplay dpy, EGLContext ctx) EGL_API_EXIT;
// Binds to the calling thread only. To release the current context, pass EGL_NO_SURFACE twice
// together with EGL_NO_CONTEXT.
EGLAPI EGLBoolean EGLAPIENTRY eglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read,
                                             EGLContext ctx) EGL_API_EXIT;
EGLAPI EGLContext EGLAPIENTRY eglGetCurrentContext(void) EGL_API_EXIT;
EGLAPI EGLSurface EGLAPIENTRY eglGetCurrentSurface(EGLint readdraw) EGL_API_EXIT;
EGLAPI EGLDisplay EGLAPIENTRY eglGetCurrentDisplay(void) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglQueryContext(EGLDisplay dpy, EGLContext ctx, EGLint attribute,
                                              EGLint *value) EGL_API_EXIT;

// Synchronisation and presentation
EGLAPI EGLBoolean EGLAPIENTRY eglWaitGL(void) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglWaitNative(EGLint engine) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) EGL_API_EXIT;
// Takes no surface: it acts on the one bound to the current context, so eglMakeCurrent has to come
// first.
EGLAPI EGLBoolean EGLAPIENTRY eglSwapInterval(EGLDisplay dpy, EGLint interval) EGL_API_EXIT;
EGLAPI EGLBoolean EGLAPIENTRY eglCopyBuffers(EGLDisplay dpy, EGLSurface surface,
                                             EGLNativePixmapType target) EGL_API_EXIT;

// Extension functions; there are none, so every name gives null.
typedef void (*__eglMustCastToProperFunctionPointerType)(void);
// The pointer type is only a placeholder signature; a non-null result would have to be cast to the
// function's real type before the call.
EGLAPI __eglMustCastToProperFunctionPointerType EGLAPIENTRY eglGetProcAddress(const char *procname) EGL_API_EXIT;

#ifdef __cplusplus
}
#endif

#endif

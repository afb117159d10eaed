// VideoCore host library: display size and the display manager ("dispmanx").
//
// A display-manager element is a rectangle of a display at a layer; an EGL
// window surface is created on an element through EGL_DISPMANX_WINDOW_T.
// Handles are 32-bit values; DISPMANX_NO_HANDLE (0) means none or failure.
#ifndef BCM_HOST_H
#define BCM_HOST_H

#include <stdint.h>

#ifndef VCHOST_API_EXIT
#ifdef __cplusplus
#define VCHOST_API_EXIT noexcept  // no exception leaves an entry point
#else
#define VCHOST_API_EXIT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Every entry point is exported from the shared library; everything else in it is hidden.
#ifndef BCM_HOST_API
#if defined(__GNUC__)
#define BCM_HOST_API extern __attribute__((visibility("default")))
#else
#define BCM_HOST_API extern
#endif
#endif

typedef uint32_t DISPMANX_DISPLAY_HANDLE_T;
typedef uint32_t DISPMANX_UPDATE_HANDLE_T;
typedef uint32_t DISPMANX_ELEMENT_HANDLE_T;
typedef uint32_t DISPMANX_RESOURCE_HANDLE_T;
typedef uint32_t DISPMANX_PROTECTION_T;

#define DISPMANX_NO_HANDLE 0
#define DISPMANX_SUCCESS 0
#define DISPMANX_INVALID (-1)

#define DISPMANX_PROTECTION_MAX 0x0f
#define DISPMANX_PROTECTION_NONE 0
#define DISPMANX_PROTECTION_HDCP 11

// A rectangle; the source rectangle of an element is in 16.16 fixed point.
typedef struct tag_VC_RECT_T {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} VC_RECT_T;

typedef enum {
    DISPMANX_NO_ROTATE = 0,
    DISPMANX_ROTATE_90 = 1,
    DISPMANX_ROTATE_180 = 2,
    DISPMANX_ROTATE_270 = 3,
    DISPMANX_FLIP_HRIZ = 1 << 16,
    DISPMANX_FLIP_VERT = 1 << 17
} DISPMANX_TRANSFORM_T;

typedef enum {
    DISPMANX_FLAGS_ALPHA_FROM_SOURCE = 0,
    DISPMANX_FLAGS_ALPHA_FIXED_ALL_PIXELS = 1,
    DISPMANX_FLAGS_ALPHA_FIXED_NON_ZERO = 2,
    DISPMANX_FLAGS_ALPHA_FIXED_EXCEED_0X07 = 3,
    DISPMANX_FLAGS_ALPHA_PREMULT = 1 << 16,
    DISPMANX_FLAGS_ALPHA_MIX = 1 << 17
} DISPMANX_FLAGS_ALPHA_T;

typedef struct {
    DISPMANX_FLAGS_ALPHA_T flags;
    uint32_t opacity;
    DISPMANX_RESOURCE_HANDLE_T mask;
} VC_DISPMANX_ALPHA_T;

typedef enum {
    DISPMANX_FLAGS_CLAMP_NONE = 0,
    DISPMANX_FLAGS_CLAMP_LUMA_TRANSPARENT = 1,
    DISPMANX_FLAGS_CLAMP_TRANSPARENT = 2,
    DISPMANX_FLAGS_CLAMP_REPLACE = 3
} DISPMANX_FLAGS_CLAMP_T;

typedef enum {
    DISPMANX_FLAGS_KEYMASK_OVERRIDE = 1,
    DISPMANX_FLAGS_KEYMASK_SMOOTH = 1 << 1,
    DISPMANX_FLAGS_KEYMASK_CR_INV = 1 << 2,
    DISPMANX_FLAGS_KEYMASK_CB_INV = 1 << 3,
    DISPMANX_FLAGS_KEYMASK_YY_INV = 1 << 4
} DISPMANX_FLAGS_KEYMASK_T;

typedef union {
    struct {
        uint8_t yy_upper, yy_lower, cr_upper, cr_lower, cb_upper, cb_lower;
    } yuv;
    struct {
        uint8_t red_upper, red_lower, blue_upper, blue_lower, green_upper, green_lower;
    } rgb;
} DISPMANX_CLAMP_KEYS_T;

typedef struct {
    DISPMANX_FLAGS_CLAMP_T mode;
    DISPMANX_FLAGS_KEYMASK_T key_mask;
    DISPMANX_CLAMP_KEYS_T key_value;
    uint32_t replace_value;
} DISPMANX_CLAMP_T;

// The native window of an EGL window surface: an element and its size in pixels.
typedef struct {
    DISPMANX_ELEMENT_HANDLE_T element;
    int width;
    int height;
} EGL_DISPMANX_WINDOW_T;

// Initialises the host library; call once before any other call here.
BCM_HOST_API void bcm_host_init(void) VCHOST_API_EXIT;
BCM_HOST_API void bcm_host_deinit(void) VCHOST_API_EXIT;

// Size of a display in pixels. Returns 0 on success, negative on failure
// (unknown display, null out-parameter); the sizes are written on success only.
BCM_HOST_API int32_t graphics_get_display_size(const uint16_t display_number, uint32_t *width, uint32_t *height) VCHOST_API_EXIT;

// Opens display device `device` (0 is the main display); DISPMANX_NO_HANDLE on failure.
BCM_HOST_API DISPMANX_DISPLAY_HANDLE_T vc_dispmanx_display_open(uint32_t device) VCHOST_API_EXIT;
BCM_HOST_API int vc_dispmanx_display_close(DISPMANX_DISPLAY_HANDLE_T display) VCHOST_API_EXIT;

// Begins an update; element changes are made inside an update and take effect at submit.
BCM_HOST_API DISPMANX_UPDATE_HANDLE_T vc_dispmanx_update_start(int32_t priority) VCHOST_API_EXIT;
// Submits an update and waits until it has taken effect; the handle is then spent.
BCM_HOST_API int vc_dispmanx_update_submit_sync(DISPMANX_UPDATE_HANDLE_T update) VCHOST_API_EXIT;

// Adds an element showing `src_rect` (16.16 fixed point) of resource `src`
// (0: none, the element is given content by EGL) over `dest_rect` of the display.
// `alpha` and `clamp` may be null. DISPMANX_NO_HANDLE on failure.
BCM_HOST_API DISPMANX_ELEMENT_HANDLE_T vc_dispmanx_element_add(DISPMANX_UPDATE_HANDLE_T update,
                                                               DISPMANX_DISPLAY_HANDLE_T display, int32_t layer,
                                                               const VC_RECT_T *dest_rect,
                                                               DISPMANX_RESOURCE_HANDLE_T src,
                                                               const VC_RECT_T *src_rect,
                                                               DISPMANX_PROTECTION_T protection,
                                                               VC_DISPMANX_ALPHA_T *alpha,
                                                               DISPMANX_CLAMP_T *clamp,
                                                               DISPMANX_TRANSFORM_T transform) VCHOST_API_EXIT;
BCM_HOST_API int vc_dispmanx_element_remove(DISPMANX_UPDATE_HANDLE_T update, DISPMANX_ELEMENT_HANDLE_T element) VCHOST_API_EXIT;

#ifdef __cplusplus
}
#endif

#endif

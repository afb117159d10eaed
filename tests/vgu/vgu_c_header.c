/* Compiled as C: the header must be usable from C programs. */
#include <VG/vgu.h>

VGUErrorCode vgu_c_header_rect(VGPath path);

/* A C caller of a shape function, taking the header's prototypes as C sees them. */
VGUErrorCode vgu_c_header_rect(VGPath path) { return vguRect(path, 0.0f, 0.0f, 1.0f, 1.0f); }

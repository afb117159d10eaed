// Clipping to one surface rectangle, and the affine transforms of the current matrix.
#include <VG/openvg.h>

#include "shapes.h"

void ClipRect(VGint x, VGint y, VGint w, VGint h)
{
    VGint coords[4] = {x, y, w, h};
    vgSeti(VG_SCISSORING, VG_TRUE);
    vgSetiv(VG_SCISSOR_RECTS, 4, coords);
}

void ClipEnd(void)
{
    vgSeti(VG_SCISSORING, VG_FALSE);
}

void Translate(VGfloat x, VGfloat y)
{
    vgTranslate(x, y);
}

void Rotate(VGfloat r)
{
    vgRotate(r);
}

void Shear(VGfloat x, VGfloat y)
{
    vgShear(x, y);
}

void Scale(VGfloat x, VGfloat y)
{
    vgScale(x, y);
}

// Text: one line of bytes drawn or measured in a typeface at a point size.
#include <VG/openvg.h>

#include "shapes.h"

// A glyph's advance at point size `size`, in user units. The product is
// rounded to float and the scaling by 2^-16 is exact.
static VGfloat advance(const int *advances, int g, VGfloat size)
{
    return ((VGfloat)advances[g] * size) * (1.0f / 65536.0f);
}

// Each glyph is drawn under the caller's matrix times a glyph matrix that
// scales by the point size and then moves to the pen. The matrix is rebuilt
// from the saved one for every glyph, never accumulated, and put back at the end.
void Text(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize)
{
    VGfloat size = (VGfloat)pointsize;
    VGfloat pen = x;
    VGfloat saved[9];
    vgGetMatrix(saved);
    for (const unsigned char *p = (const unsigned char *)s; *p != 0; p++) {
        int g = f.characterMap[*p];
        if (g == -1)
            continue;
        VGfloat glyph[9] = {size, 0.0f, 0.0f, 0.0f, size, 0.0f, pen, y, 1.0f};
        vgLoadMatrix(saved);
        vgMultMatrix(glyph);
        vgDrawPath(f.glyphPaths[g], VG_FILL_PATH);
        pen += advance(f.glyphAdvances, g, size);
    }
    vgLoadMatrix(saved);
}

VGfloat TextWidth(const char *s, Typeface f, int pointsize)
{
    VGfloat size = (VGfloat)pointsize;
    VGfloat w = 0.0f;
    for (const unsigned char *p = (const unsigned char *)s; *p != 0; p++) {
        int g = f.characterMap[*p];
        if (g != -1)
            w += advance(f.glyphAdvances, g, size);
    }
    return w;
}

void TextMid(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize)
{
    VGfloat w = TextWidth(s, f, pointsize);
    Text((VGfloat)((double)x - (double)w * 0.5), y, s, f, pointsize);
}

void TextEnd(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize)
{
    VGfloat w = TextWidth(s, f, pointsize);
    Text(x - w, y, s, f, pointsize);
}

// Typefaces: one OpenVG path per glyph, built once from a face's constant tables.
#include <VG/openvg.h>

#include "DejaVu.h"
#include "shapes.h"
#include "typeface.h"

Typeface SansTypeface;
Typeface SerifTypeface;
Typeface MonoTypeface;

// The tables go to OpenVG unconverted: a path scale of 2^-16 reads each stored
// 32-bit value as 16.16 fixed point. A count above 256 does not fit the record:
// nothing is created and the typeface has no glyphs.
Typeface loadfont(const int *Points, const int *PointIndices, const unsigned char *Instructions,
                  const int *InstructionIndices, const int *InstructionCounts, const int *adv,
                  const short *cmap, int ng)
{
    Typeface f;
    for (int i = 0; i < 256; i++)
        f.glyphPaths[i] = VG_INVALID_HANDLE;
    f.characterMap = cmap;
    f.glyphAdvances = adv;
    f.glyphCount = 0;
    if (ng > 256)
        return f;
    for (int g = 0; g < ng; g++) {
        VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_S_32,
                                   1.0f / 65536.0f, 0.0f, 0, 0, VG_PATH_CAPABILITY_ALL);
        f.glyphPaths[g] = path;
        if (InstructionCounts[g] != 0)
            vgAppendPathData(path, InstructionCounts[g], Instructions + InstructionIndices[g],
                             Points + 2 * PointIndices[g]);
    }
    f.glyphCount = ng;
    return f;
}

void unloadfont(VGPath *glyphs, int n)
{
    for (int i = 0; i < n; i++)
        vgDestroyPath(glyphs[i]);
}

// A face has one glyph per byte 32..255 (see DejaVu.h); the count is the
// length of its tables.
#define FACE_GLYPHS(advances) ((int)(sizeof(advances) / sizeof((advances)[0])))

void loadtypefaces(void)
{
    SansTypeface = loadfont(DejaVuSans_glyphPoints, DejaVuSans_glyphPointIndices,
                            DejaVuSans_glyphInstructions, DejaVuSans_glyphInstructionIndices,
                            DejaVuSans_glyphInstructionCounts, DejaVuSans_glyphAdvances,
                            DejaVuSans_characterMap, FACE_GLYPHS(DejaVuSans_glyphAdvances));
    SerifTypeface = loadfont(DejaVuSerif_glyphPoints, DejaVuSerif_glyphPointIndices,
                             DejaVuSerif_glyphInstructions, DejaVuSerif_glyphInstructionIndices,
                             DejaVuSerif_glyphInstructionCounts, DejaVuSerif_glyphAdvances,
                             DejaVuSerif_characterMap, FACE_GLYPHS(DejaVuSerif_glyphAdvances));
    MonoTypeface = loadfont(DejaVuSansMono_glyphPoints, DejaVuSansMono_glyphPointIndices,
                            DejaVuSansMono_glyphInstructions, DejaVuSansMono_glyphInstructionIndices,
                            DejaVuSansMono_glyphInstructionCounts, DejaVuSansMono_glyphAdvances,
                            DejaVuSansMono_characterMap, FACE_GLYPHS(DejaVuSansMono_glyphAdvances));
}

void unloadtypefaces(void)
{
    unloadfont(SansTypeface.glyphPaths, SansTypeface.glyphCount);
    unloadfont(SerifTypeface.glyphPaths, SerifTypeface.glyphCount);
    unloadfont(MonoTypeface.glyphPaths, MonoTypeface.glyphCount);
}

// libshapes: an immediate-mode 2D drawing library over OpenVG.
//
// Coordinates are floats in user units; under the identity matrix that every
// frame starts with they are pixels of the surface, origin at the bottom-left
// corner, x to the right, y upwards. Sizes are full widths and heights (a
// circle is given by its diameter), angles are in degrees, text is placed by
// its baseline. Colours are red, green, blue as integers 0..255 and alpha as a
// float 0.0..1.0.
//
// Every drawing call creates the OpenVG paint or path it needs and gives up its
// handle before it returns. Current paints, stroke settings, the current matrix
// and scissoring are OpenVG context state and hold until changed. All calls run
// on the thread that called init().
//
// Calls that end the process. The library never returns an error code; these
// write one line "<module>: <function>: check failed: <expression>" on standard
// error and end the process with status 1 at once, releasing nothing:
//   init     when the display cannot be brought up (module oglinit);
//   End      when an OpenVG or EGL error is pending at the end of the frame;
//   SaveEnd  the same checks, before and after its capture.
// A picture that libjpeg cannot decode (createImageFromJpeg, Image) ends the
// process through libjpeg's own error handler, which prints its message and
// exits with status 1. Outside the library, the platform ends the program on
// SIGINT and SIGTERM, and after the last frame that VC_FRAMES allows.
//
// The header is C11 and C++; every function has C linkage.
#ifndef SHAPES_H
#define SHAPES_H

#include <stdio.h>

#include <VG/openvg.h>

// The library's interface is exported from the shared library; all else in it is hidden.
#ifndef SHAPES_API
#if defined(__GNUC__)
#define SHAPES_API extern __attribute__((visibility("default")))
#else
#define SHAPES_API extern
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Frame ---------------------------------------------------------------
SHAPES_API void init(int *w, int *h);                  // brings the display up; hands back the screen size
SHAPES_API void finish(void);                          // releases the typefaces and the display
SHAPES_API void Start(int width, int height);          // clears (0,0)-(width,height) to white, resets paint, width, matrix
SHAPES_API void End(void);                             // checks for a pending error, presents the frame
SHAPES_API void SaveEnd(const char *filename);         // End with a raw screen capture first ("" = standard output)
SHAPES_API void dumpscreen(int width, int height, FILE *fp); // writes the bottom-left width x height pixels raw

// ---- Colour and paint ----------------------------------------------------
typedef VGfloat PaintColor[4];              // red, green, blue, alpha in 0..1, not premultiplied

SHAPES_API void RGBA(unsigned int r, unsigned int g, unsigned int b, VGfloat a, VGfloat color[4]); // component > 255 -> 0, alpha outside 0..1 -> 1
SHAPES_API void RGB(unsigned int r, unsigned int g, unsigned int b, VGfloat color[4]);            // RGBA with alpha 1
SHAPES_API void Fill(unsigned int r, unsigned int g, unsigned int b, VGfloat a);                  // solid fill paint
SHAPES_API void Stroke(unsigned int r, unsigned int g, unsigned int b, VGfloat a);                // solid stroke paint
SHAPES_API void StrokeWidth(VGfloat width);            // line width; also butt caps and miter joins
SHAPES_API void FillLinearGradient(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2, VGfloat *stops, int n); // stops: n x (offset, r, g, b, a)
SHAPES_API void FillRadialGradient(VGfloat cx, VGfloat cy, VGfloat fx, VGfloat fy, VGfloat r, VGfloat *stops, int n);
SHAPES_API void setfill(VGfloat color[4]);             // solid fill paint from four floats
SHAPES_API void setstroke(VGfloat color[4]);           // solid stroke paint from four floats
SHAPES_API void setstop(VGPaint paint, VGfloat *stops, int n); // repeating, non-premultiplied ramp; makes paint the fill

// ---- Shapes --------------------------------------------------------------
SHAPES_API VGPath newpath(void);                       // a new float path; the caller destroys it
SHAPES_API void makecurve(VGubyte *segments, VGfloat *coords); // draws a move-to + curve path, filled and stroked
SHAPES_API void interleave(VGfloat *x, VGfloat *y, int n, VGfloat *points); // points[2i] = x[i], points[2i+1] = y[i]
SHAPES_API void poly(VGfloat *x, VGfloat *y, VGint n, VGbitfield flag);    // unclosed polygon drawn in mode flag
SHAPES_API void Rect(VGfloat x, VGfloat y, VGfloat w, VGfloat h);          // lower-left corner, size; filled and stroked
SHAPES_API void Roundrect(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat rw, VGfloat rh); // rw, rh: corner ellipse size
SHAPES_API void Ellipse(VGfloat x, VGfloat y, VGfloat w, VGfloat h);       // centre, full width and height
SHAPES_API void Circle(VGfloat x, VGfloat y, VGfloat d);                   // centre, diameter
SHAPES_API void Arc(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat sa, VGfloat aext); // open arc: start angle, extent
SHAPES_API void Line(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2);      // stroked only
SHAPES_API void Polygon(VGfloat *x, VGfloat *y, VGint n);                  // filled only
SHAPES_API void Polyline(VGfloat *x, VGfloat *y, VGint n);                 // stroked only
SHAPES_API void Cbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat px, VGfloat py, VGfloat ex, VGfloat ey);
SHAPES_API void Qbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat ex, VGfloat ey);
SHAPES_API void Background(unsigned int r, unsigned int g, unsigned int b);                // fills the whole screen
SHAPES_API void BackgroundRGB(unsigned int r, unsigned int g, unsigned int b, VGfloat a);  // same, with alpha

// ---- Clipping and transforms ---------------------------------------------
SHAPES_API void ClipRect(VGint x, VGint y, VGint w, VGint h); // scissor to one surface rectangle, until ClipEnd
SHAPES_API void ClipEnd(void);                         // scissoring off
SHAPES_API void Translate(VGfloat x, VGfloat y);       // each transform acts before those given earlier
SHAPES_API void Rotate(VGfloat r);                     // degrees, counter-clockwise
SHAPES_API void Shear(VGfloat x, VGfloat y);
SHAPES_API void Scale(VGfloat x, VGfloat y);

// ---- Text ----------------------------------------------------------------
// One loaded outline typeface; a plain value that owns nothing.
typedef struct {
    const short *characterMap;              // 256 entries: glyph index of each byte, or -1
    const int *glyphAdvances;               // advance of each glyph, 16.16 units per point of size
    int glyphCount;                         // glyphs loaded
    VGPath glyphPaths[256];                 // one path per glyph; VG_INVALID_HANDLE from glyphCount on
} Typeface;

SHAPES_API Typeface SansTypeface;               // DejaVu Sans, loaded by init()
SHAPES_API Typeface SerifTypeface;              // DejaVu Serif
SHAPES_API Typeface MonoTypeface;               // DejaVu Sans Mono

SHAPES_API Typeface loadfont(const int *Points, const int *PointIndices, const unsigned char *Instructions,
                             const int *InstructionIndices, const int *InstructionCounts, const int *adv,
                             const short *cmap, int ng); // builds one path per glyph
SHAPES_API void unloadfont(VGPath *glyphs, int n);     // destroys the first n paths
SHAPES_API void Text(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize);    // starts at (x, y)
SHAPES_API void TextMid(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize); // centred on x
SHAPES_API void TextEnd(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize); // ends at x
SHAPES_API VGfloat TextWidth(const char *s, Typeface f, int pointsize);                  // sum of the advances

// ---- Images --------------------------------------------------------------
SHAPES_API VGImage createImageFromJpeg(const char *filename); // the decoded picture; VG_INVALID_HANDLE if unreadable
SHAPES_API void Image(VGfloat x, VGfloat y, int w, int h, const char *filename); // copies w x h of it to (x, y)
SHAPES_API void makeimage(VGfloat x, VGfloat y, int w, int h, VGubyte *data);    // same for RGBA bytes, bottom row first

// ---- Terminal --------------------------------------------------------------
SHAPES_API void saveterm(void);                        // records the settings of the terminal on standard input
SHAPES_API void rawterm(void);                         // unbuffered, non-echoing, non-blocking input
SHAPES_API void restoreterm(void);                     // puts the recorded settings back

#ifdef __cplusplus
}
#endif

#endif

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
#ifndef SHAPES_H
#define SHAPES_H

#include <stdio.h>

#include <VG/openvg.h>

// ---- Frame ---------------------------------------------------------------
void init(int *w, int *h);                  // brings the display up; hands back the screen size
void finish(void);                          // releases the typefaces and the display
void Start(int width, int height);          // clears (0,0)-(width,height) to white, resets paint, width, matrix
void End(void);                             // checks for a pending error, presents the frame
void SaveEnd(const char *filename);         // End with a raw screen capture first ("" = standard output)
void dumpscreen(int width, int height, FILE *fp); // writes the bottom-left width x height pixels raw

// ---- Colour and paint ----------------------------------------------------
typedef VGfloat PaintColor[4];              // red, green, blue, alpha in 0..1, not premultiplied

void RGBA(unsigned int r, unsigned int g, unsigned int b, VGfloat a, VGfloat color[4]); // component > 255 -> 0, alpha outside 0..1 -> 1
void RGB(unsigned int r, unsigned int g, unsigned int b, VGfloat color[4]);            // RGBA with alpha 1
void Fill(unsigned int r, unsigned int g, unsigned int b, VGfloat a);                  // solid fill paint
void Stroke(unsigned int r, unsigned int g, unsigned int b, VGfloat a);                // solid stroke paint
void StrokeWidth(VGfloat width);            // line width; also butt caps and miter joins
void FillLinearGradient(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2, VGfloat *stops, int n); // stops: n x (offset, r, g, b, a)
void FillRadialGradient(VGfloat cx, VGfloat cy, VGfloat fx, VGfloat fy, VGfloat r, VGfloat *stops, int n);
void setfill(VGfloat color[4]);             // solid fill paint from four floats
void setstroke(VGfloat color[4]);           // solid stroke paint from four floats
void setstop(VGPaint paint, VGfloat *stops, int n); // repeating, non-premultiplied ramp; makes paint the fill

// ---- Shapes --------------------------------------------------------------
VGPath newpath(void);                       // a new float path; the caller destroys it
void makecurve(VGubyte *segments, VGfloat *coords); // draws a move-to + curve path, filled and stroked
void interleave(VGfloat *x, VGfloat *y, int n, VGfloat *points); // points[2i] = x[i], points[2i+1] = y[i]
void poly(VGfloat *x, VGfloat *y, VGint n, VGbitfield flag);    // unclosed polygon drawn in mode flag
void Rect(VGfloat x, VGfloat y, VGfloat w, VGfloat h);          // lower-left corner, size; filled and stroked
void Roundrect(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat rw, VGfloat rh); // rw, rh: corner ellipse size
void Ellipse(VGfloat x, VGfloat y, VGfloat w, VGfloat h);       // centre, full width and height
void Circle(VGfloat x, VGfloat y, VGfloat d);                   // centre, diameter
void Arc(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat sa, VGfloat aext); // open arc: start angle, extent
void Line(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2);      // stroked only
void Polygon(VGfloat *x, VGfloat *y, VGint n);                  // filled only
void Polyline(VGfloat *x, VGfloat *y, VGint n);                 // stroked only
void Cbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat px, VGfloat py, VGfloat ex, VGfloat ey);
void Qbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat ex, VGfloat ey);
void Background(unsigned int r, unsigned int g, unsigned int b);                // fills the whole screen
void BackgroundRGB(unsigned int r, unsigned int g, unsigned int b, VGfloat a);  // same, with alpha

// ---- Clipping and transforms ---------------------------------------------
void ClipRect(VGint x, VGint y, VGint w, VGint h); // scissor to one surface rectangle, until ClipEnd
void ClipEnd(void);                         // scissoring off
void Translate(VGfloat x, VGfloat y);       // each transform acts before those given earlier
void Rotate(VGfloat r);                     // degrees, counter-clockwise
void Shear(VGfloat x, VGfloat y);
void Scale(VGfloat x, VGfloat y);

// ---- Text ----------------------------------------------------------------
// One loaded outline typeface; a plain value that owns nothing.
typedef struct {
    const short *characterMap;              // 256 entries: glyph index of each byte, or -1
    const int *glyphAdvances;               // advance of each glyph, 16.16 units per point of size
    int glyphCount;                         // glyphs loaded
    VGPath glyphPaths[256];                 // one path per glyph; VG_INVALID_HANDLE from glyphCount on
} Typeface;

extern Typeface SansTypeface;               // DejaVu Sans, loaded by init()
extern Typeface SerifTypeface;              // DejaVu Serif
extern Typeface MonoTypeface;               // DejaVu Sans Mono

Typeface loadfont(const int *Points, const int *PointIndices, const unsigned char *Instructions,
                  const int *InstructionIndices, const int *InstructionCounts, const int *adv,
                  const short *cmap, int ng); // builds one path per glyph
void unloadfont(VGPath *glyphs, int n);     // destroys the first n paths
void Text(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize);    // starts at (x, y)
void TextMid(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize); // centred on x
void TextEnd(VGfloat x, VGfloat y, const char *s, Typeface f, int pointsize); // ends at x
VGfloat TextWidth(const char *s, Typeface f, int pointsize);                  // sum of the advances

// ---- Images --------------------------------------------------------------
VGImage createImageFromJpeg(const char *filename); // the decoded picture; VG_INVALID_HANDLE if unreadable
void Image(VGfloat x, VGfloat y, int w, int h, const char *filename); // copies w x h of it to (x, y)
void makeimage(VGfloat x, VGfloat y, int w, int h, VGubyte *data);    // same for RGBA bytes, bottom row first

// ---- Terminal --------------------------------------------------------------
void saveterm(void);                        // records the settings of the terminal on standard input
void rawterm(void);                         // unbuffered, non-echoing, non-blocking input
void restoreterm(void);                     // puts the recorded settings back

#endif

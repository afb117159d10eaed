// Colour conversion and the fill and stroke paints.
#include <VG/openvg.h>

#include "shapes.h"

// Turns colours and gradient stops into paints bound to the OpenVG context. Fill and Stroke
// convert their channels with RGBA and hand the result to a throw-away paint; the gradient calls
// go through fillgradient and setstop, which bind to fills and leave the stroke paint alone. The
// current paints and stroke settings live in the context, so they affect later drawing until
// replaced.
void RGBA(unsigned int r, unsigned int g, unsigned int b, VGfloat a, VGfloat color[4])
{
    // A channel above 255 becomes 0 rather than full intensity: 51 gives 0.2, 255 gives 1, but 300
    // gives 0.
    color[0] = r <= 255 ? (VGfloat)r / 255.0f : 0.0f;
    color[1] = g <= 255 ? (VGfloat)g / 255.0f : 0.0f;
    color[2] = b <= 255 ? (VGfloat)b / 255.0f : 0.0f;
    // An alpha outside 0..1 means opaque, so -0.5 and 2 both give 1.
    color[3] = (a < 0.0f || a > 1.0f) ? 1.0f : a;
}

void RGB(unsigned int r, unsigned int g, unsigned int b, VGfloat color[4])
{
    RGBA(r, g, b, 1.0f, color);
}

// Makes a solid colour paint current for the given paint mode; the context keeps
// using it after the handle is given up.
static void setpaint(VGfloat color[4], VGbitfield mode)
{
    VGPaint paint = vgCreatePaint();
    vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
    vgSetParameterfv(paint, VG_PAINT_COLOR, 4, color);
    vgSetPaint(paint, mode);
    vgDestroyPaint(paint);
}

void setfill(VGfloat color[4])
{
    setpaint(color, VG_FILL_PATH);
}

void setstroke(VGfloat color[4])
{
    setpaint(color, VG_STROKE_PATH);
}

void Fill(unsigned int r, unsigned int g, unsigned int b, VGfloat a)
{
    VGfloat color[4];
    RGBA(r, g, b, a, color);
    setfill(color);
}

void Stroke(unsigned int r, unsigned int g, unsigned int b, VGfloat a)
{
    VGfloat color[4];
    RGBA(r, g, b, a, color);
    setstroke(color);
}

void StrokeWidth(VGfloat width)
{
    // A width of 0 turns stroking off, so shapes drawn with both paint modes then show just their
    // fill.
    vgSetf(VG_STROKE_LINE_WIDTH, width);
    vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_BUTT);
    vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_MITER);
}

void setstop(VGPaint paint, VGfloat *stops, int n)
{
    vgSetParameteri(paint, VG_PAINT_COLOR_RAMP_SPREAD_MODE, VG_COLOR_RAMP_SPREAD_REPEAT);
    vgSetParameteri(paint, VG_PAINT_COLOR_RAMP_PREMULTIPLIED, VG_FALSE);
    // Five floats describe a stop: offset, red, green, blue, alpha. Three stops need 15 floats,
    // with colours already in 0..1 since RGBA is not applied here.
    vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 5 * n, stops);
    vgSetPaint(paint, VG_FILL_PATH);
}

// Makes a gradient of the given type and geometry the fill paint.
static void fillgradient(VGPaintType type, VGPaintParamType geometry, VGint count,
                         VGfloat *values, VGfloat *stops, int n)
{
    VGPaint paint = vgCreatePaint();
    vgSetParameteri(paint, VG_PAINT_TYPE, type);
    vgSetParameterfv(paint, geometry, count, values);
    setstop(paint, stops, n);
    vgDestroyPaint(paint);
}

void FillLinearGradient(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2, VGfloat *stops, int n)
{
    VGfloat points[4] = {x1, y1, x2, y2};
    fillgradient(VG_PAINT_TYPE_LINEAR_GRADIENT, VG_PAINT_LINEAR_GRADIENT, 4, points, stops, n);
}

void FillRadialGradient(VGfloat cx, VGfloat cy, VGfloat fx, VGfloat fy, VGfloat r, VGfloat *stops, int n)
{
    VGfloat values[5] = {cx, cy, fx, fy, r};
    fillgradient(VG_PAINT_TYPE_RADIAL_GRADIENT, VG_PAINT_RADIAL_GRADIENT, 5, values, stops, n);
}

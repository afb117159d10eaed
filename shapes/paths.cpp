// Shapes: each call makes a throw-away path, appends its geometry, draws it
// with the current paints and destroys it.
#include <stdlib.h>

#include <VG/openvg.h>
#include <VG/vgu.h>

#include "shapes.h"
#include "state.h"

// Draws shapes immediately, keeping no geometry between calls. Curves pass through makecurve as
// raw segments, point lists through poly, and the remaining shapes through VGU helpers. Paints,
// stroke width and transform come from the context, so they must be set before the shape is drawn.
// Backgrounds also need the screen size that init puts in _state.
static const VGubyte cubicsegments[2] = {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS};
static const VGubyte quadsegments[2] = {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS};

// Points up to this many go in a buffer on the stack; longer lists use the heap.
enum { POLY_STACK_POINTS = 256 };

VGPath newpath(void)
{
    return vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1.0f, 0.0f, 0, 0, VG_PATH_CAPABILITY_ALL);
}

void makecurve(VGubyte *segments, VGfloat *coords)
{
    VGPath path = newpath();
    // The count is of segments, not floats; the commands decide how many coordinates are read: 2 +
    // 6 for a cubic, 2 + 4 for a quadratic.
    vgAppendPathData(path, 2, segments, coords);
    vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Cbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat px, VGfloat py, VGfloat ex, VGfloat ey)
{
    VGfloat coords[8] = {sx, sy, cx, cy, px, py, ex, ey};
    makecurve((VGubyte *)cubicsegments, coords);
}

void Qbezier(VGfloat sx, VGfloat sy, VGfloat cx, VGfloat cy, VGfloat ex, VGfloat ey)
{
    VGfloat coords[6] = {sx, sy, cx, cy, ex, ey};
    makecurve((VGubyte *)quadsegments, coords);
}

// Needs room for 2 * n floats in points: x = {1, 2} and y = {3, 4} give 1, 3, 2, 4.
void interleave(VGfloat *x, VGfloat *y, int n, VGfloat *points)
{
    for (int i = 0; i < n; i++) {
        points[2 * i] = x[i];
        points[2 * i + 1] = y[i];
    }
}

void poly(VGfloat *x, VGfloat *y, VGint n, VGbitfield flag)
{
    VGfloat onstack[2 * POLY_STACK_POINTS];
    VGfloat *points = onstack;
    // 256 points still fit the stack buffer's 512 floats; 257 take the heap.
    if (n > POLY_STACK_POINTS) {
        points = (VGfloat *)malloc(2 * sizeof(VGfloat) * (size_t)n);
        if (points == NULL)
            return;  // no room for the points: nothing can be drawn
    }
    VGPath path = newpath();
    interleave(x, y, n, points);
    // VG_FALSE leaves the outline open, so Polyline draws no edge from the last point to the
    // first. Filling closes it implicitly.
    vguPolygon(path, points, n, VG_FALSE);
    vgDrawPath(path, flag);
    vgDestroyPath(path);
    // Just the heap buffer may be freed.
    if (points != onstack)
        free(points);
}

void Polygon(VGfloat *x, VGfloat *y, VGint n)
{
    poly(x, y, n, VG_FILL_PATH);
}

void Polyline(VGfloat *x, VGfloat *y, VGint n)
{
    poly(x, y, n, VG_STROKE_PATH);
}

void Rect(VGfloat x, VGfloat y, VGfloat w, VGfloat h)
{
    VGPath path = newpath();
    vguRect(path, x, y, w, h);
    vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Line(VGfloat x1, VGfloat y1, VGfloat x2, VGfloat y2)
{
    VGPath path = newpath();
    vguLine(path, x1, y1, x2, y2);
    vgDrawPath(path, VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Roundrect(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat rw, VGfloat rh)
{
    VGPath path = newpath();
    vguRoundRect(path, x, y, w, h, rw, rh);
    vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Ellipse(VGfloat x, VGfloat y, VGfloat w, VGfloat h)
{
    VGPath path = newpath();
    vguEllipse(path, x, y, w, h);
    vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Circle(VGfloat x, VGfloat y, VGfloat d)
{
    // Ellipse takes a centre and full width and height, so d is a diameter.
    Ellipse(x, y, d, d);
}

void Arc(VGfloat x, VGfloat y, VGfloat w, VGfloat h, VGfloat sa, VGfloat aext)
{
    VGPath path = newpath();
    // Angles are in degrees, and the open arc adds no chord or radii to the stroke.
    vguArc(path, x, y, w, h, sa, aext, VGU_ARC_OPEN);
    vgDrawPath(path, VG_FILL_PATH | VG_STROKE_PATH);
    vgDestroyPath(path);
}

void Background(unsigned int r, unsigned int g, unsigned int b)
{
    BackgroundRGB(r, g, b, 1);
}

void BackgroundRGB(unsigned int r, unsigned int g, unsigned int b, VGfloat a)
{
    // The background colour stays the fill paint afterwards, so a different fill must be set again
    // before the next shape.
    Fill(r, g, b, a);
    Rect(0, 0, (VGfloat)_state.screenWidth, (VGfloat)_state.screenHeight);
}

// Balloons: coloured discs carrying the label, flying under gravity.
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "particles.h"
#include "shapes.h"

// Flies a pool of 100 balloon records, of which startParticles switches on the first np. For each
// active one drawParticles draws the disc and label, then moves it a frame; one that sinks below
// the canvas is relaunched from a bottom corner. directionRTL ties the parts together:
// alternateDirection flips it and launches read it, so a flip affects later launches, not balloons
// in flight.
Particle particles[100];
int np;
int directionRTL;
int alternate;
double gravity = 0.4;

void initParticles(int width, int height)
{
    (void)height;
    for (int i = 0; i < 100; i++) {
        Particle *p = &particles[i];
        p->active = 0;
        p->x = 0;
        p->y = 0;
        p->vx = rand() % 10 + 11;
        // The first launch barely rises: y gains 0.25, 0.17, 0.09 and 0.01, then falls until
        // drawParticle relaunches it below -50.
        p->vy = 1.0;
        p->red = rand() % 256;
        p->green = rand() % 256;
        p->blue = rand() % 256;
        p->diameter = rand() % 40 + 80;
        if (directionRTL) {
            p->vx = -p->vx;
            p->x = width;
        }
        p->launches = 1;
    }
}

void startParticles(void)
{
    memset(particles, 0, sizeof particles);
    // Set before initParticles, which takes the starting edge and the sign of vx from it.
    directionRTL = 1;
    alternate = 1;
    np = balloontext[0] != '\0' ? 7 : 0;
    srand(time(NULL));
    initParticles(w, h);
    for (int i = 0; i < np; i++)
        particles[i].active = 1;
}

double luminance(const Particle *p)
{
    return 0.299 * p->red + 0.587 * p->green + 0.114 * p->blue;
}

// New speeds, colour and size for a balloon that has dropped out of sight.
static void relaunch(Particle *p, int width)
{
    p->launches += 1;
    p->x = 0;
    p->y = 0;
    p->vx = rand() % 20 + 10;
    // A vy of 25 peaks about 247 pixels up, 39 about 599.
    p->vy = rand() % 15 + 25;
    if (directionRTL) {
        p->vx = -p->vx;
        p->x = width;
    }
    p->red = rand() % 256;
    p->green = rand() % 256;
    p->blue = rand() % 256;
    p->diameter = rand() % 35 + 35;
}

// The label centred on the disc, sized to (length + 7) * 2 * diameter / 25 pixels.
static void drawLabel(const Particle *p)
{
    if (luminance(p) >= 128)
        Fill(0, 0, 0, 1.0);
    else
        Fill(255, 255, 255, 1.0);
    VGfloat width = TextWidth(balloontext, SansTypeface, 25);
    if (width == 0)
        return;  // a label without glyphs has no size to draw at
    // For 5 characters, diameter 100 and a measured width of 60, this gives 24 * 100 / 60 = 40.
    double size = ((strlen(balloontext) + 7) * 2) * p->diameter / (double)width;
    TextMid((VGfloat)p->x, (VGfloat)(p->y - size / 2), balloontext, SansTypeface, (int)size);
}

void drawParticle(Particle *p, int width, int height)
{
    Fill(p->red, p->green, p->blue, 1.0);
    Circle((VGfloat)p->x, (VGfloat)p->y, (VGfloat)p->diameter);
    drawLabel(p);

    p->x += p->vx / 4;
    p->y += p->vy / 4;
    p->vy -= gravity / 1.25;

    // Wrapping sideways keeps speed and height; landing exactly on the limit does not trigger the
    // opposite test.
    if (p->x < -50)
        p->x = width + 50;
    if (p->x > width + 50)
        p->x = -50;
    if (p->y < -50)
        relaunch(p, width);
    if (p->y > height + 50)
        p->y = -50;
}

void drawParticles(int width, int height)
{
    for (int i = 0; i < 100; i++)
        if (particles[i].active)
            drawParticle(&particles[i], width, height);
}

void alternateDirection(int *counter)
{
    *counter += 1;
    if (alternate && *counter == 25) {
        directionRTL = !directionRTL;
        *counter = 0;
    }
}

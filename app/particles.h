// The slideshow: picture set, slides and frame loop, balloons and banner.
#ifndef PARTICLES_H
#define PARTICLES_H

#include <dirent.h>

#include <VG/openvg.h>

#define PROGRAM_NAME "vorbek1v15"
#define MAX_PICTURES 1000

// ---- Command line and picture set ----------------------------------------
extern char filename[1024];            // the picture pattern handed to the directory scan
extern int nameseconds;                // seconds a picture stays; 0 for a plain name
extern struct dirent **namelist;       // the matches, sorted; never released
extern int namecount;                  // pictures used, at most MAX_PICTURES
extern int xoffset, yoffset;           // bottom-left corner of the picture on the canvas
extern char balloontext[6];            // balloon label, at most 5 characters
extern char bannertext[65005];         // banner text, at most 65000 characters + 4 spaces

int filter(const struct dirent *entry); // yes when the entry's name matches filename
int scan(void);                         // matches in ".", sorted; -1 when the scan fails
int parseint(const char *text);         // atoi, saturating instead of overflowing
void parseargs(int argc, char **argv);  // checks the arguments; exits with 1 or 2 on failure

// ---- Slides and main loop ------------------------------------------------
extern int w, h;                       // the canvas: 720 x 576
extern VGImage save[MAX_PICTURES];     // one snapshot per picture
extern int nameindex;                  // the picture shown now
extern int namefields;                 // frames shown of the current picture

void makeImage(void);                  // decodes every picture into its snapshot
void draw(int width, int height);      // composes one frame
void nextPicture(void);                // end-of-frame picture bookkeeping

// ---- Balloons --------------------------------------------------------------
typedef struct {
    int active;                        // non-zero: drawn and moved
    double x, y;                       // centre of the disc
    double vx, vy;                     // velocity; the centre moves a quarter of it a frame
    int red, green, blue;              // colour, 0..255
    double diameter;                   // disc diameter in pixels
    int launches;                      // launches so far: 1 after the first
} Particle;

extern Particle particles[100];
extern int np;                         // balloons switched on: 7, or 0 for an empty label
extern int directionRTL;               // non-zero: launches start at the right and fly left
extern int alternate;                  // non-zero: directionRTL flips every 25 frames
extern double gravity;

void initParticles(int width, int height); // first launch values for all 100 records
void startParticles(void);             // balloon start-up: seeds rand() and launches np balloons
double luminance(const Particle *p);   // 0.299 R + 0.587 G + 0.114 B
void drawParticle(Particle *p, int width, int height); // draws, moves and relaunches one balloon
void drawParticles(int width, int height); // the balloon layer
void alternateDirection(int *counter); // end-of-frame direction alternation

// ---- Banner ----------------------------------------------------------------
extern int banneractive;               // 0 waiting, 1 running, 2 switched off
extern int frames;                     // frames drawn in the current pass
extern int bannertoggle;               // passes completed

void startBanner(void);                // after the start-up pause: arms or switches off
void activateBanner(void);             // end-of-frame activation check
void drawBanner(int width);            // the banner layer
void advanceBanner(int textwidth);     // one frame on; a new pass once the text has gone

#endif

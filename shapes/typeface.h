// The typeface step of bring-up and teardown: the three built-in faces.
#ifndef SHAPES_TYPEFACE_H
#define SHAPES_TYPEFACE_H

void loadtypefaces(void);                   // SansTypeface, SerifTypeface, MonoTypeface, 224 glyphs each;
                                            // needs a current OpenVG context
void unloadtypefaces(void);                 // destroys their paths, in the same order

#endif

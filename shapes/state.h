// The display state that bring-up fills; shared by the library's modules only.
#ifndef SHAPES_STATE_H
#define SHAPES_STATE_H

#include "oglinit.h"

extern DisplayState _state;

#endif

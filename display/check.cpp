// The fatal check of the bring-up and the frame end: one line on standard
// error naming the module, the function and the failed condition, then the
// process ends with status 1 without releasing anything.
#include "check.h"

#include <cstdio>
#include <unistd.h>

void check(int ok, const char *module, const char *function, const char *expression)
{
    if (ok)
        return;
    fprintf(stderr, "%s: %s: check failed: %s\n", module, function, expression);
    // Whatever the program printed so far is kept; nothing else is released.
    fflush(NULL);
    _exit(1);
}

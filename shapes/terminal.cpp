// Raw mode for the terminal on standard input, and the one place that puts the
// terminal back: restoreterm, called by the program or, at an end by signal, by
// the platform's quick_exit (the record is registered with at_quick_exit the
// first time one is taken).
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>

#include "shapes.h"

struct termios orig_term_attr;
struct termios new_term_attr;

// Set once a record has been taken: applying the zero-filled record would hang
// the line up (speed 0) and switch the receiver off.
static int term_saved = 0;

void saveterm(void)
{
    if (tcgetattr(fileno(stdin), &orig_term_attr) != 0)
        return;
    if (!term_saved)
        at_quick_exit(restoreterm);
    term_saved = 1;
}

void rawterm(void)
{
    if (!term_saved)
        return;
    new_term_attr = orig_term_attr;
    new_term_attr.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL | TOSTOP | ECHOPRT | ECHOKE);
    new_term_attr.c_cc[VMIN] = 0;
    new_term_attr.c_cc[VTIME] = 0;
    tcsetattr(fileno(stdin), TCSANOW, &new_term_attr);
}

void restoreterm(void)
{
    if (!term_saved)
        return;
    tcsetattr(fileno(stdin), TCSANOW, &orig_term_attr);
}

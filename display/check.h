// Fatal checks of the display bring-up and the frame end.
// Internal to the drawing library (linked into libshapes, hidden, not installed).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// When `ok` is zero: writes one line "<module>: <function>: check failed: <expression>"
// on standard error and ends the process with status 1, releasing nothing.
void check(int ok, const char *module, const char *function, const char *expression);

#ifdef __cplusplus
}
#endif

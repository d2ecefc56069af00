// ":set": the parser of its argument and the window size it may change. The options
// themselves, their table and values, are app/options.h, which this header includes.
#pragma once

#include "app/options.h"

// Processes the argument of ":set": 1, or 0 when it stopped at an unknown name (9226).
int SetOptions(char *text);

// Resizes the main window for ResizeColumns and ResizeLines; called at the end of SetOptions.
void ResizeToOptions();

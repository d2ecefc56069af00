// The message pump and the busy bracket around long operations (the state they use, the
// instance, the main window, the language base, the interrupt request, is app/app.h).
//
// Long operations (reading, writing, searching, substituting, printing, large pastes)
// call BeginBusy, then PumpMessages(false) between steps, test InterruptRequest and
// MainWindow, and end with EndBusy. While BusyLevel is not 0 the main window refuses
// menu and toolbar commands with a beep.
#pragma once

#include "app/app.h" // the state these use: MainWindow, BusyLevel, InterruptRequest ...
#include "platform/types.h"

// The main loop (wait true, returns the quit code) or one drain of every pending
// message (wait false, returns 0 when the queue is empty or the main window is gone).
int PumpMessages(bool wait);
// Long operations look at the queue this often at most: a step that takes microseconds
// (a match, a page) would otherwise spend most of its time asking the window system.
constexpr DWORD PUMP_INTERVAL_MS = 5;
// PumpMessages(false) when PUMP_INTERVAL_MS have passed since the queue was last looked at
// (at once after BeginBusy); returns whether it pumped.
bool PumpIfDue();

// Brackets a long operation; see the top of this file.
void BeginBusy(int level);
void EndBusy();

// Frees the memory reserve once and tells the user to save (string 313); returns
// true when it did, false when the reserve was already gone.
bool ReleaseMemoryReserve();

// The message pump and the busy bracket around long operations.
//
// Long operations (reading, writing, searching, substituting, printing, large pastes)
// call BeginBusy, then PumpMessages(false) between steps, test InterruptRequest and
// MainWindow, and end with EndBusy. While BusyLevel is not 0 the main window refuses
// menu and toolbar commands with a beep.
//
// The pump sits below the parts it serves: what it needs of them (their keys first, the
// caret, the idle work) they register in PumpClient, each from a static initializer of the
// file that holds the function, so it is in place whenever that file is linked.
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
// (at once after BeginBusy); returns whether it pumped. The clock is read at the callers'
// pace: every call while they take more than a tick of it, every few calls (at most
// MAX_CLOCK_STRIDE) while they are fast.
bool PumpIfDue();
constexpr int MAX_CLOCK_STRIDE = 16;
// The clock (GetTickCount) for a caller that asks at every small step: read at most every
// few calls of a caller that calls often (the pace of PumpIfDue), at every call of one that
// calls seldom. True with *now set when the clock was read, false between readings.
bool PacedClock(DWORD *now);

// Brackets a long operation; see the top of this file.
void BeginBusy(int level);
void EndBusy();

// The windows that take a message before it is translated and dispatched, in this order;
// each filter returns true when the message was its own (and handled).
enum PumpFilter : int {
  PUMP_FILTER_COMMAND_LINE, // the command-line window (excmd/cmdline.cpp)
  PUMP_FILTER_SEARCH,       // Ctrl+Tab to and from the search dialog, then its keys (search/dialog.cpp)
  PUMP_FILTER_SETTINGS,     // the settings dialog (settings/frame.cpp)
  PUMP_FILTER_PRINT,        // the print progress dialog (print/printjob.cpp)
  PUMP_FILTER_COUNT
};

// What the pump asks of the parts above it; a null entry is skipped.
struct PumpClients {
  bool (*filter[PUMP_FILTER_COUNT])(MSG *msg); // see PumpFilter
  void (*queueSettled)();          // the queue is empty before a wait: the PRIMARY selection is offered
  bool (*idleRefreshStep)();       // refreshes one marked row's background; false when none is left
  void (*removeCaret)();           // the caret goes while busy ...
  void (*showCaret)();             // ... and comes back
  void (*waitPointer)(bool begin); // the wait pointer at the start and the end of a long operation
  void (*repaintToolbar)();        // the toolbar strip, greyed while BusyLevel is 2
};
extern PumpClients PumpClient;

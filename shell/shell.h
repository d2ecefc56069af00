// Shell state and the message pump: the instance, the main window, the language base,
// the busy bracket around long operations and the interrupt request they poll.
//
// Long operations (reading, writing, searching, substituting, printing, large pastes)
// call BeginBusy, then PumpMessages(false) between steps, test InterruptRequest and
// MainWindow, and end with EndBusy. While BusyLevel is not 0 the main window refuses
// menu and toolbar commands with a beep.
#pragma once

#include "platform/types.h"

constexpr int LANG_ENGLISH_BASE = 9000;
constexpr int LANG_GERMAN_BASE = 7000;
constexpr int LANG_SPANISH_BASE = 10000;
constexpr int LANG_FRENCH_BASE = 12000;

constexpr WORD VERSION_NEW_LOOK = 0x035F; // version word from which the newer look is used

constexpr UINT WM_CLOSE_CMDLINE = 2258; // posted to the main window: wParam 0 execute, 1 cancel
constexpr UINT WM_RESERVED_2259 = 2259; // reserved, does nothing
constexpr UINT WM_RESERVED_2260 = 2260; // reserved, does nothing

extern HINSTANCE hInst;          // this instance
extern HWND MainWindow;          // the main window; 0 once it is destroyed
extern int LanguageBase;         // 9000 English, 7000 German, 10000 Spanish, 12000 French
extern WORD VersionWord;         // Windows version, major in the high byte (3.95 = 0x035F)
extern int BusyLevel;            // 0 idle, 1 busy without greying the toolbar, 2 greying it
extern int BusyNesting;          // count of BeginBusy calls not yet ended
extern bool InterruptRequest;    // set by Ctrl+C / Ctrl+Break or a quit met while draining
extern bool IdleRefreshPending;  // rows marked for a background refresh wait for idle time
extern bool QuoteNextChar;       // the command-line window quotes the next character
extern bool CompletionRunning;   // a file-name completion is pumping messages
extern bool CaretHiddenForErase; // the caret was removed for a background erase
extern bool PagingDisabled;      // the session is ending: no painting of text, no paging
extern bool PrintOnStart;        // "-p": print the first file and end
extern bool OpenReadOnly;        // "-R": files are opened read-only
extern HGLOBAL MemoryReserve;    // 1024 bytes, freed once when memory runs out

// The newer look (flat frames, the text-area frame, toolbar and status line sizes) is used
// from VERSION_NEW_LOOK on.
inline bool NewLook() { return VersionWord >= VERSION_NEW_LOOK; }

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

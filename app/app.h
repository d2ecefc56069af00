// The application's state that every part reads: this instance, the main window, the
// language base, the look, the busy state of long operations and the flags of the session.
// It sits above the store (it tells the store who owns its message boxes, store/clients.h)
// and below the folders that read it (files/ and up). The shell sets it at start-up and
// keeps it (shell/winmain.cpp, shell/mainproc.cpp); the message pump and the busy bracket
// that use it are app/pump.h.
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
extern HWND CommandLineWindow; // the command line's edit while the field is open, else 0 (excmd/cmdline.cpp)

// The newer look (flat frames, the text-area frame, toolbar and status line sizes) is used
// from VERSION_NEW_LOOK on.
inline bool NewLook() { return VersionWord >= VERSION_NEW_LOOK; }

// The height of the toolbar strip at the top of the window (the text area starts below it):
// 29, or 30 with the newer look.
inline int ToolbarHeight() { return NewLook() ? 30 : 29; }

// Cursor motions: Motion computes where one motion command leads from the cursor and
// either moves the cursor there or only measures the distance (for the operators).
// FitCursorToLine keeps a position off the line end in command mode; GoToDesiredX
// finds the byte under the remembered horizontal position on a screen row.
#pragma once

#include "platform/types.h"

#include "store/textpos.h"

// Flags of Motion.
constexpr WORD MF_EXCLUSIVE = 0x001;     // the place on a line end is allowed (insert mode, operators)
constexpr WORD MF_NO_CARET = 0x002;      // do not show the caret at the end
constexpr WORD MF_MEASURE = 0x004;       // only compute MotionDistance and MotionLinewise
constexpr WORD MF_TO_END = 0x008;        // G without count goes to the very end of the text
constexpr WORD MF_EXTEND = 0x010;        // extend the selection from the old to the new place
constexpr WORD MF_QUIET = 0x020;         // no beep for a character that is not a motion
constexpr WORD MF_CHANGE = 0x040;        // w, W: the last word ends at its end (cw)
constexpr WORD MF_ON_SCREEN = 0x080;     // %: search only the rows on the screen, no display
constexpr WORD MF_SCROLL_ONLY = 0x100;   // scrolling motions scroll or fail, the cursor keeps its line
constexpr WORD MF_WRAP = 0x200;          // h, l, Ctrl+H and blank cross line ends
constexpr WORD MF_NO_MATCH = 0x400;      // no bracket display afterwards
constexpr WORD MF_WITH_LINE_END = 0x800; // a measured line-wise motion forward takes the last line end

// Flags of FitCursorToLine.
constexpr int FIT_INSERT = 1;    // insert-mode rules: the place after the last character is allowed
constexpr int FIT_KEEP_END = 2;  // a position at the end of the text stays there
constexpr int FIT_NO_FOLLOW = 4; // no FollowCursor and no DesiredX refresh afterwards

// Flags of GoToDesiredX.
constexpr int GOX_INSERT = 1;    // insert-mode rules
constexpr int GOX_COLUMN_17 = 2; // hexadecimal mode: the place after the row's last byte is allowed

// DesiredX value set by "$": beyond every line end.
constexpr LONG DESIRED_X_LINE_END = 0x7FFFF1C0;

// The remembered horizontal position of the cursor.
struct DesiredXPos {
  LONG row; // row within a broken line (continuation count)
  LONG x;   // pixels from the left margin
};

extern LONG MotionDistance;  // absolute offset of the new place minus the old, set by every call
extern bool MotionLinewise;  // the last motion moved between lines
extern DesiredXPos DesiredX; // remembered horizontal position

// Performs or measures one motion; count 0 means 1 (for G: no count). 1 success, 0 failure.
int Motion(DWORD count, int type, WORD flags);

// Adjusts a position that stands on a line end (FIT_ flags).
void FitCursorToLine(TextPos *position, int flags);
// FitCursorToLine on the cursor itself (the cursor is set before it is followed).
void FitCursor(int flags);

// Moves a row-start position to the byte under DesiredX (GOX_ flags); returns its character.
int GoToDesiredX(TextPos *position, int flags);

// Refreshes DesiredX from the caret after the cursor moved.
void RefreshDesiredX();

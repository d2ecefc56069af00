// The caret (the editor's cursor) and the mouse pointer.
//
// The caret's shape tells the mode: a 2-pixel bar in insert mode, a flat bar at the bottom
// of the row in replace mode, a block as wide as the character in command mode, a low bar
// in the middle of the row at a line end. The painter computes CaretX/Y/Width/Height while
// it lays out the cursor's row; ShowEditCaret puts the system caret there.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int INSERT_CARET_WIDTH = 2; // width of the insert-mode caret

// SetPointer flags.
constexpr int PTR_ARROW = 0x01;        // the arrow is requested
constexpr int PTR_TEXT_AREA = 0x02;    // the text-area pointer is requested (I-beam in insert mode)
constexpr int PTR_MODE_CHANGED = 0x08; // refresh the text-area pointer after a mode change
constexpr int PTR_BEGIN_WAIT = 0x10;   // a long operation begins: the hourglass
constexpr int PTR_END_WAIT = 0x20;     // the long operation ended

extern std::int32_t CaretX; // x in text coordinates (HorizontalOffset is subtracted when placed)
extern int CaretY;          // the caret's top (the row top, or lower for the bars)
extern int CaretWidth;      // width in pixels; 0 means the caret is not to be shown
extern int CaretHeight;     // height in pixels
extern bool CaretShown;     // the system caret exists and is shown
extern int CaretMadeWidth;  // width the caret was created with (0: create anew)
extern int CaretMadeHeight; // height the caret was created with

extern HCURSOR ArrowCursor;      // IDC_ARROW
extern HCURSOR WaitCursor;       // IDC_WAIT
extern HCURSOR IBeamCursor;      // IDC_IBEAM
extern HCURSOR PointerLastSet;   // the shape last given to SetCursor
extern HCURSOR PointerRequested; // the shape last requested for the text area
extern bool PointerOverText;     // the pointer is over the text area
extern bool PointerWaiting;      // a long operation shows the hourglass

// Loads the three pointers (start-up).
void LoadPointers();

// Creates, places and shows the caret if the editor may show it now.
void ShowEditCaret();

// Destroys the caret if it is shown; returns whether it was.
bool RemoveCaret();

// Hides the caret without destroying it (horizontal scrolling).
void HideEditCaret();

// Sets the mouse pointer as the PTR_ flags ask.
void SetPointer(int flags);

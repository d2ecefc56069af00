// Keys without characters (cursor, page, function and editing keys, Caps and Num Lock),
// the vertical scroll bar, and the mouse in the text area and on the status line:
// clicking places the cursor, dragging selects, and dragging outside the text area
// scrolls on a 10 ms timer.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr UINT DRAG_TIMER_ID = 100; // the auto-scroll timer of the main window
constexpr UINT DRAG_TIMER_MS = 10;  // its period

extern bool Dragging;        // the left button is down over the text area (mouse captured)
extern bool SelectDrag;      // the drag extends a selection (it began in insert mode)
extern TextPos Anchor;       // the fixed end of a mouse selection
extern DWORD AnchorOffset;   // its absolute offset
extern TextPos LastDragPos;  // the cursor at the previous drag step
extern DWORD LastDragOffset; // its absolute offset
extern UINT DragTimer;       // DRAG_TIMER_ID while auto-scrolling, else 0
extern int DragDirection;    // 1 below the text area, 0 above
extern LONG DragX;           // x in text coordinates for the timer
extern HWND FieldTip;        // the status-line tooltip window, or 0
extern bool MouseActivated;  // the click that activated the window is not an edit

// Translates a WM_KEYDOWN virtual key into commands (also 144/20 to refresh Num and Caps,
// 116 for Refresh).
void TranslateVirtualKey(int vk);
// The Delete key; 1 if it acted.
int DeleteKey(int flags);
// A WM_VSCROLL request of the scroll bar (also the wheel: code 0 or 1 per line).
void ScrollBarCommand(int code, int position);
// Mouse messages of the main window; 1 when the text area used the message.
int MouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
// The text-area part of a mouse message; with cancel it only ends a drag.
int MouseButton(UINT message, int row, LONG x, bool cancel);
// Scrolls while dragging outside the text area (the drag timer calls it too).
void DragScroll(UINT message, LONG x, int below);
// Makes the selection run from Anchor to the cursor.
void DragSelect();
// Destroys FieldTip, if any, and releases the mouse capture.
void DestroyFieldTip();

// The main window procedure: keys, mouse, menu and toolbar commands, painting, resizing,
// the wheel, dropped files, and the main window's part of closing.
#pragma once

#include "platform/types.h"

extern RECT RestoredRect;    // the window rectangle while neither minimised nor maximised
extern bool PositionChanged; // RestoredRect changed since start
extern bool WindowNormal;    // the last WM_SIZE was not SIZE_MAXIMIZED
extern UINT WheelMessage;    // registered "MSWHEEL_ROLLMSG"
extern HWND WheelDriver;     // the wheel driver's window, or 0
extern UINT WheelLinesQuery; // registered "MSH_SCROLL_LINES_MSG" (0 without the driver)
extern int WheelLines;       // lines per notch (3)
extern UINT WheelKind;       // the wheel message in use, 0 until the first one
extern char EventText[80];   // the last notable input event, for diagnostics
extern DWORD EventTick;      // when it was recorded

// Registers the wheel messages and looks for the wheel driver's window.
void InitWheel();

// The window procedure of the main window.
LRESULT MAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The menu commands (WM_COMMAND), refused with a beep while busy except Exit.
void MenuCommand(HWND hwnd, int id, LPARAM lParam);

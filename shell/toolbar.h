// The toolbar: a strip of 13 bitmap buttons across the top of the main window, drawn by
// the main window itself. Its button table is also the editor's command state: the
// disabled, shown-down and checked flags decide the menus' enabling and check marks.
#pragma once

#include "app/app.h"          // ToolbarHeight
#include "app/commandstate.h" // the button indexes BTN_*
#include "platform/types.h"

constexpr int TOOLBAR_BUTTONS = 13;
constexpr int BUTTON_NONE = -1;

constexpr int BUTTON_WIDTH = 24;
constexpr int BUTTON_HEIGHT = 22;
constexpr int BUTTON_LEFT = 12; // buttons start at their table x + 12

// One button of the strip.
struct ToolbarButton {
  int command;             // WM_COMMAND id it posts (0 ends the table)
  int x;                   // x of its images in the bitmap sheet
  int width;               // 24
  int partner;             // BUTTON_NONE, the other button of a radio pair, or itself (toggle)
  bool shownDown;          // drawn pressed
  bool checked;            // a checked toggle or radio button
  bool disabled;           // the command is unavailable
  const char *tooltip;     // its name (from string 905), null until loaded
  const char *description; // its one-line description (strings 906-908), null until loaded
};

extern ToolbarButton ToolbarButtons[TOOLBAR_BUTTONS + 1]; // the table and an end record

int ButtonTop();                                  // 3, or 4 with the newer look
void RedrawButton(int index);                     // invalidates one button and updates the window
void SetButtonDisabled(int index, bool disabled); // changes the flag, redrawing on a change
void SetButtonChecked(int index, bool checked);   // a toggle's or radio button's check

// Painting, pressing and tooltips.
void PaintToolbar(HDC hdc, const RECT *rect);                  // draws the strip
bool ToolbarMouse(UINT message, WPARAM wParam, LPARAM lParam); // mouse in the strip; true when used
void TooltipTimer();                                           // timer 101 and every timer but 100
void HideTooltip(int button); // hides it; button (or BUTTON_NONE) becomes current
void RecolourToolbar();       // pens, brushes and bitmap from the system colours
void ReleaseToolbar();        // deletes them (WM_DESTROY)
LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam); // the tooltip window
bool ToolbarButtonHeld();  // a button holds the mouse (the main window keeps the focus)
void ForgetToolbarTexts(); // reload the texts at the next paint (language change)

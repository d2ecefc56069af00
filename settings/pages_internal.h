// What the settings pages share among themselves and with the frame's window classes.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

extern HPEN TabLightPen;           // the strip's light edge (also the sunken boxes' bottom and right)
extern HPEN TabShadowPen;          // the strip's shadow edge (the sunken boxes' top and left)
extern HBRUSH TabFaceBrush;        // the strip's face
extern COLORREF PendingTextColour; // the text colour the Fonts page chose, not yet applied
extern bool TextColourPending;     // PendingTextColour holds a choice

// The window procedures of the tab strip and the colour squares.
LRESULT TABCTRLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT COLORPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The Colors page shows slot 17's state again after the Fonts page chose a text colour.
void RefreshTextColourSlot();
// Forgets the Fonts page's pending colour (the dialog closes).
void ForgetPendingTextColour();

// Repaints the whole text with the margin recomputed, keeping the caret.
void RepaintWholeText();

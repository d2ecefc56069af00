// The selection: one span of the text, from SelectionStart for SelectionLength bytes
// (0: nothing is selected). This file owns it: every change goes through these functions,
// so the span, its offset and what the screen and the command state show stay in step.
// Invariant: while SelectionLength is not 0, SelectionOffset is PosOffset(&SelectionStart).
#pragma once

#include "platform/kernel.h"
#include "store/textpos.h"

extern TextPos SelectionStart; // first selected byte
extern DWORD SelectionOffset;  // its absolute offset
extern DWORD SelectionLength;  // selected byte count, 0 = no selection

// What ClearSelection does besides forgetting the span.
constexpr int SEL_QUIET = 0;         // nothing: the span's rows were redrawn already, or its text is gone
constexpr int SEL_ERASE = 1;         // the span's rows are invalidated (the highlight goes at the next paint)
constexpr int SEL_UPDATE_STATE = 2;  // the command state (toolbar, menus) follows
constexpr int SEL_UPDATE_WINDOW = 4; // the window is repainted at once (only when something was selected)

// Selects length bytes from start (at absolute offset); nothing is redrawn.
void SetSelection(TextPos start, DWORD offset, DWORD length);

// The first selected byte has moved to a new position (a page was split); the span stays.
void MoveSelectionStart(TextPos start);

// Removes the selection; the flags say what follows (SEL_).
void ClearSelection(int flags = SEL_ERASE | SEL_UPDATE_STATE);

// Selects the whole text.
void SelectAll();

// The two display switches: the character-set mode (CharSetMode of store/charclass.h) and
// hexadecimal mode (HexMode). A switch changes the mode, retranslates the search pattern,
// moves the top row and the cursor where the new mode needs them, repaints, and keeps the
// toolbar's buttons in step (through the toolbar's SetButtonChecked).
#pragma once

#include "platform/types.h"

// Flags of SetCharSetMode.
constexpr int CHARSET_REPAINT = 0x01; // repaint the text afterwards
constexpr int CHARSET_TOOLBAR = 0x02; // update the toolbar's character-set buttons

// Switches the character-set mode; flags CHARSET_REPAINT, CHARSET_TOOLBAR.
void SetCharSetMode(WORD mode, int flags);
// Enters or leaves hexadecimal mode (request from the toolbar button; equal = toggle).
void SwitchHexMode();
// Enters or leaves hexadecimal mode as asked (the hexmode option and tests).
void SetHexMode(bool on);

// Insert and replace mode: the key handling of MODE_INSERT and MODE_REPLACE, the
// placing of the cursor when insert mode begins, inserting and overwriting
// characters (translated into the file's character set), Backspace, new lines with
// the file's own line end and automatic indentation, hexadecimal input (two digits
// per byte), the case toggle of "~" and the timed matching-bracket display.
#pragma once

#include "platform/types.h"

constexpr std::int16_t HEX_NIBBLE_NONE = -1; // HexNibble: no hexadecimal digit pending

// Flags of InsertNewline.
constexpr int NL_INSERT_ROWS = 1;  // insert-mode cursor rules for the row update
constexpr int NL_ABOVE = 2;        // the new line is the one above (O)
constexpr int NL_CLEAR_BLANKS = 4; // remove the blanks of a previous line that holds nothing else
constexpr int NL_NO_INDENT = 8;    // no automatic indentation

// Results of InsertModeKey.
constexpr int IK_HANDLED = 1; // the key was handled: record it
constexpr int IK_END_NOW = 0; // the key ended at once: do not record it

// The pending hexadecimal digit is insert mode's: the others read it here and change it only
// through SetHexNibble.
extern const std::int16_t &HexNibble; // HEX_NIBBLE_NONE, or the first digit's value x 16
void SetHexNibble(std::int16_t nibble);
extern bool HexTextColumn;     // hexadecimal mode: the caret is in the character column
extern bool RawByte;           // InsertChar stores the byte untranslated
extern bool AutoindentPending; // the new line got automatic indentation, nothing typed yet
extern WORD AutoindentLength;  // bytes of that indentation (blanks typed after it add)
extern bool SelectionByDelete; // normally 1; 0 while the Delete key deletes through Backspace
extern bool MatchHighlight;    // the one-byte selection is the matched bracket being shown

// Handles one character in insert or replace mode; IK_HANDLED or IK_END_NOW.
int InsertModeKey(int ch, int quiet);

// Places the cursor when insert mode begins (a A o: forward; A I o O: wholeLine; o O: newLine).
void StartInsert(bool forward, bool wholeLine, bool newLine);

// Inserts (insert mode) or overwrites (replace mode) one character at the cursor.
void InsertChar(int ch);

// Deletes the character before the cursor within the line; 1 if something was done.
int Backspace();

// Inserts a line end of the given code (256 CR LF, 13, 10, 0, 30) and the indentation.
void InsertNewline(int flags, int code);

// The "~" command: swaps the case of up to count characters.
void ToggleCase(WORD count);

// Shows the bracket matching the one under (afterTyping: before) the cursor for a second.
void ShowMatch(bool afterTyping);

// Ends insert or replace mode (the Esc of these modes).
void EndInsert(int quiet);

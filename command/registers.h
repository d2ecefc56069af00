// Operators' region work: the 36 register slots, deleting the selection, yanking,
// putting a register back, inserting a block of bytes, shifting and joining lines.
//
// Slots: 0 the unnamed register (character-wise deletions, yanks without a name),
// 1-9 the numbered registers (line-wise deletions without a name, rotated), 10-35 the
// letters a-z (slot = letter - 'a' + 10; upper case names the same slot and appends).
// A slot holds raw bytes of the text, line ends included, in a movable global block
// (handle 0 = empty), or, when large, in paged chunks (RegisterSlot::paged). Whether a
// register is line-wise is decided when it is put: its last byte is a line end. RegisterAlias[n] (n 1-9)
// names the letter slot whose block numbered slot n shares, or 0: a block is only ever freed by the slot that
// owns it.
#pragma once

#include "platform/types.h"

#include "store/textpos.h"

constexpr int REGISTER_SLOTS = 36;         // slots 0 to 35
constexpr int REGISTER_FIRST_NUMBERED = 1; // register 1
constexpr int REGISTER_LAST_NUMBERED = 9;  // register 9
constexpr int REGISTER_FIRST_LETTER = 10;  // register a
constexpr int REGISTER_NO_ALIAS = 0;       // a numbered slot owns its block

// Flags of DeleteSelection.
constexpr int DS_DISPLAY = 1;    // update the display and fit the cursor
constexpr int DS_NO_YANK = 2;    // do not yank the deleted text
constexpr int DS_NO_MODIFY = 4;  // do not set the modified flag
constexpr int DS_NO_FIT = 8;     // do not fit the cursor to its line
constexpr int DS_UNDO_KIND = 16; // kind bit of the undo record (typing over a selection)

// Flags of ShiftLines.
constexpr int SL_INSERT_MOTION = 1; // passed to the final motion (insert mode)
constexpr int SL_BLANK_LINES = 2;   // also shift lines of blanks only
constexpr int SL_KEEP_CURSOR = 4;   // keep the cursor on its text
constexpr int SL_RIGHT = 8;         // shift right (otherwise left)
constexpr int SL_REMOVE_ALL = 16;   // remove the whole indentation

// Flags of InsertBlock.
constexpr int IB_FIT = 1; // fit the cursor to its line afterwards

class UndoStream;

// A register larger than this keeps its bytes in a paged stream (undo/undostream.h): its
// chunks go to the page file as the undo log's do, so ":%d" of a large text does not
// hold the text in memory twice.
constexpr DWORD REGISTER_PAGED_FROM = 1u << 20;

// One register slot: empty, a block, or paged bytes.
struct RegisterSlot {
  HGLOBAL handle;    // movable global block, 0 when empty or paged
  DWORD length;      // bytes in the block or the stream
  UndoStream *paged; // the bytes of a register larger than REGISTER_PAGED_FROM, or null
};

inline bool RegisterHolds(const RegisterSlot &slot) { return slot.handle || slot.paged != nullptr; }

extern RegisterSlot Registers[REGISTER_SLOTS];         // the slots
extern BYTE RegisterAlias[REGISTER_LAST_NUMBERED + 1]; // letter slot shared by numbered slot n, or 0
extern int LastRegisterSlot; // the slot the last yank or deletion wrote; puts without a name use it

// The slot a register name selects for a yank (0 for no name); -1 never: names are checked.
int RegisterSlotOf(char name, bool linewise);

// Deletes the selection (DS_ flags); yanks it first unless DS_NO_YANK.
void DeleteSelection(int flags);

// Copies length bytes from start into the register of RegisterName (linewise: numbered handling).
int YankRange(TextPos start, DWORD length, int linewise);

// Puts the register of RegisterName count times after (after = 1) or before the cursor.
int PutRegister(WORD count, int after);

// Inserts length bytes at the cursor, pumping messages every 8192 bytes (IB_ flags).
int InsertBlock(const BYTE *data, DWORD length, int flags);

// Shifts the lines from the cursor's line to distance bytes away by one shiftwidth (SL_ flags).
int ShiftLines(LONG distance, int flags);

// Joins the cursor's line with the next one.
void JoinLine();

// Deletes the line end at the cursor (both bytes of a CR LF pair) and closes its row.
void DeleteLineEnd(bool repaint);

// Replace mode: deletes count characters from the cursor, not beyond the line end.
void DeleteChars(WORD count);

// Copies a register's bytes out (for the ex commands and tests); empty when the slot is.
int RegisterBytes(int slot, BYTE *out, DWORD room);

// Frees every register block (tests and shutdown).
void ClearRegisters();

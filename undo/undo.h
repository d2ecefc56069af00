// The undo log: every change is recorded before it is made (where, how many bytes were
// inserted, the bytes deleted), grouped into steps, one per editing command.
//
// The log is a doubly linked list of UndoRecord, oldest (UndoHead) to newest (UndoTail).
// A record's saved bytes are kept with it (charged as if behind its header) while the
// first deletion saved in it was at most UNDO_INLINE_MAX bytes, otherwise in a separate
// movable global block (UNDO_BLOCK). Records after
// UndoPosition have been undone or were made by undoing; they are discarded by the next
// change that is not an undo's own. UndoMemory charges UNDO_HEADER_CHARGE per record plus
// the inline bytes plus GlobalSize of every block; UndoLimit drops whole old steps.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr LONG UNDO_NO_OFFSET = -1;      // UndoRecord::offset of a record still empty
constexpr LONG UNDO_UNLIMITED = -1;      // UndoLimit: no limit
constexpr DWORD UNDO_HEADER_CHARGE = 28; // memory charged per record header
constexpr DWORD UNDO_INLINE_MAX = 64000; // largest first deletion kept inline

// UndoRecord::flags (and UndoFlags).
constexpr BYTE UNDO_STEP = 0x01;     // first record of a step
constexpr BYTE UNDO_SAVED = 0x02;    // the text was as saved when this step began
constexpr BYTE UNDO_BYUNDO = 0x04;   // made while an undo carried out its changes
constexpr BYTE UNDO_BACKWARD = 0x08; // deletion recorded with the backward flag
constexpr BYTE UNDO_TOGGLED = 0x10;  // newest record when a toggling undo started
constexpr BYTE UNDO_BLOCK = 0x20;    // saved bytes live in the separate block

// Modes of Undo.
constexpr int UNDO_TOGGLE = 0;     // "u": toggling undo from the newest record
constexpr int UNDO_ONE_RECORD = 1; // Ctrl+Z, Edit menu: one record back from UndoPosition
constexpr int UNDO_ONE_STEP = 2;   // "." after "u": one step back from UndoPosition
constexpr int UNDO_LINE = 4;       // "U": as UNDO_TOGGLE

struct UndoRecord {
  UndoRecord *prev;   // older record, null for the oldest
  UndoRecord *next;   // newer record, null for the newest
  UndoRecord *resume; // where a toggling undo resumes (set on the newest record)
  LONG offset;        // absolute offset of the change, UNDO_NO_OFFSET while empty
  DWORD deleted;      // deleted bytes saved in this record
  DWORD inserted;     // bytes inserted at offset by this record's change
  HGLOBAL block;      // the separate block of saved bytes when UNDO_BLOCK
  BYTE flags;         // UNDO_STEP ... UNDO_BLOCK
  BYTE *data;         // the saved bytes when UNDO_BLOCK is clear (null while none)
  DWORD serial;       // creation number: the log holds increasing serials head to tail
  DWORD resumeSerial; // serial of resume, to tell a resume dropped by the limit
};

extern UndoRecord *UndoHead;     // oldest record
extern UndoRecord *UndoTail;     // newest record
extern UndoRecord *UndoPosition; // newest record still in effect; null when none
extern DWORD UndoMemory;         // memory charged to the log
extern LONG UndoLimit;           // maximum of UndoMemory, UNDO_UNLIMITED by default (profile "UndoLimit")
extern BYTE UndoFlags;           // flags for the next step (UNDO_SAVED, UNDO_BYUNDO)
extern bool RedoToggle;          // the last toggling undo undid an undo (a redo)
extern bool DiscardPending;      // undone records wait to be discarded at the next step
extern bool UndoAvailable;       // the toolbar's Undo button is enabled
extern char UndoDebugText[80];   // last debug text of Undo ("undoing non-undo, used mem %lu")
extern DWORD UndoDebugTick;      // tick count stored with it

// Starts a step before a command that may change the text (nothing when viewonly).
void StartUndoStep();
// Records count bytes about to be inserted at the position; 0 when not recorded.
bool RecordInsert(const TextPos *pos, DWORD count);
// Records count bytes about to be deleted from the position; 0 when not recorded.
bool RecordDelete(const TextPos *pos, DWORD count, int backward);
// The same with the position's absolute offset already known (the text store's own calls).
bool RecordInsertAt(DWORD offset, DWORD count);
bool RecordDeleteAt(const TextPos *pos, DWORD offset, DWORD count, int backward);
// Frees the undone records after UndoPosition (starting a step when newStep); true when
// there were any.
bool DiscardUndone(bool newStep);
// Undoes in one of the UNDO_ modes. Carried out by command/undoexec.cpp: an undo moves the
// cursor, repaints and follows the modified flag, which the log itself never does.
void Undo(int mode);
// Empties the log (a file read for editing, a new text).
void ResetUndo();
// The text is as saved from here on (afterWrite: it was just written).
void MarkSavePoint(bool afterWrite);
// The saved bytes of a record (locking its block), or null; UnlockUndoBytes after use.
BYTE *LockUndoBytes(UndoRecord *record);
void UnlockUndoBytes(UndoRecord *record);

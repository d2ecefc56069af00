// The undo log: every change is recorded before it is made (where, how many bytes were
// inserted, the bytes deleted), grouped into steps, one per editing command.
//
// The log is a sequence of UndoRecord numbered by UndoRef, oldest (UndoHead) to newest
// (UndoTail), consecutive numbers; the records and their saved bytes live in two streams
// (undo/undostream.h) whose chunks go to the page file like the text's pages when they
// outgrow the memory the page threshold allows, so the log may be far larger than memory.
// A record is read and written back as a copy (GetUndoRecord, PutUndoRecord). Records after
// UndoPosition have been undone or were made by undoing; they are discarded by the next
// change that is not an undo's own. UndoMemory charges UNDO_HEADER_CHARGE per record plus
// the saved bytes, wherever they are; UndoLimit drops whole old steps. UNDO_BLOCK marks a
// record whose first deletion was larger than UNDO_INLINE_MAX: only such a record takes
// further deletions that continue it.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

#include <cstdint>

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
constexpr BYTE UNDO_BLOCK = 0x20;    // the first deletion saved was larger than UNDO_INLINE_MAX

// Modes of Undo.
constexpr int UNDO_TOGGLE = 0;     // "u": toggling undo from the newest record
constexpr int UNDO_ONE_RECORD = 1; // Ctrl+Z, Edit menu: one record back from UndoPosition
constexpr int UNDO_ONE_STEP = 2;   // "." after "u": one step back from UndoPosition
constexpr int UNDO_LINE = 4;       // "U": as UNDO_TOGGLE

using UndoRef = std::uint64_t;           // a record's number
constexpr UndoRef UNDO_NONE = 0;         // no record
constexpr DWORD UNDO_COPY_PIECE = 64000; // saved bytes are copied in and out in pieces of this size

struct UndoRecord {
  LONG offset;         // absolute offset of the change, UNDO_NO_OFFSET while empty
  DWORD deleted;       // deleted bytes saved in this record
  DWORD inserted;      // bytes inserted at offset by this record's change
  BYTE flags;          // UNDO_STEP ... UNDO_BLOCK
  UndoRef resume;      // where a toggling undo resumes (set on the newest record), UNDO_NONE
  std::uint64_t saved; // where its saved bytes start in the log's byte stream
};

extern UndoRef UndoHead;       // oldest record, UNDO_NONE when the log is empty
extern UndoRef UndoTail;       // newest record
extern UndoRef UndoPosition;   // newest record still in effect; UNDO_NONE when none
extern DWORD UndoMemory;       // memory charged to the log
extern LONG UndoLimit;         // maximum of UndoMemory, UNDO_UNLIMITED by default (profile "UndoLimit")
extern BYTE UndoFlags;         // flags for the next step (UNDO_SAVED, UNDO_BYUNDO)
extern bool RedoToggle;        // the last toggling undo undid an undo (a redo)
extern bool DiscardPending;    // undone records wait to be discarded at the next step
extern bool UndoAvailable;     // the toolbar's Undo button is enabled
extern char UndoDebugText[80]; // last debug text of Undo ("undoing non-undo, used mem %lu")
extern DWORD UndoDebugTick;    // tick count stored with it

// Starts a step before a command that may change the text (nothing when viewonly).
void StartUndoStep();
// Records count bytes about to be inserted at the position; 0 when not recorded.
bool RecordInsert(const TextPos *pos, DWORD count);
// Records count bytes about to be deleted from the position; 0 when not recorded.
bool RecordDelete(const TextPos *pos, DWORD count, int backward);
// The same with the position's absolute offset already known (the text store's own calls).
bool RecordInsertAt(DWORD offset, DWORD count);
bool RecordDeleteAt(const TextPos *pos, DWORD offset, DWORD count, int backward);
// RecordDeleteAt(pos, offset, count, 0) followed by RecordInsertAt(offset, inserted), as one
// record when the log allows (a replacement of count bytes by inserted ones).
bool RecordReplaceAt(const TextPos *pos, DWORD offset, DWORD count, DWORD inserted);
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
// The record numbered ref (in the log: UndoInLog) as a copy / written back; false when its
// part of the log cannot be read back from the page file (reported once) or had.
bool GetUndoRecord(UndoRef ref, UndoRecord *record);
bool PutUndoRecord(UndoRef ref, const UndoRecord &record);
inline bool UndoInLog(UndoRef ref) { return UndoHead != UNDO_NONE && ref >= UndoHead && ref <= UndoTail; }
// The record before ref, UNDO_NONE for the oldest.
inline UndoRef UndoPrev(UndoRef ref) { return UndoInLog(ref) && ref > UndoHead ? ref - 1 : UNDO_NONE; }
// Copies n of the record's saved bytes from the from-th on; false when they cannot be read.
bool ReadUndoBytes(const UndoRecord &record, DWORD from, BYTE *dest, DWORD n);

// Carrying out an undo (Undo of undo/undo.h): choosing where to start, walking the records
// back, taking inserted text out and putting saved text back, and settling the log
// afterwards. It lives with the commands because it moves the cursor, repaints and follows
// the modified flag; the log (undo/undolog.cpp) stays beside the store.
//
// An undo is not interruptible: it never pumps messages or polls the interrupt request,
// so a record is either undone completely or (on a failure of the text store) the walk
// stops with UndoPosition still at that record, and no saved text can be lost.
#include "undo/undo.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "app/options.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/changetext.h"

namespace {

constexpr DWORD UNDO_NO_CHANGE = 0xFFFFFFFFu; // UndoWalk::lowest before any change

// What the walk found.
struct UndoWalk {
  UndoRef stop;      // the record the walk stopped at, UNDO_NONE when it ran past the oldest
  bool seen;         // a record with an offset was met
  DWORD firstOffset; // the offset of the first such record (the newest change undone)
  bool changed;      // the text was changed
  UndoRef failed;    // the record that could not be undone (it stays in effect), or UNDO_NONE
  DWORD lowest;      // the lowest offset changed: the text before it is as it was
};

// Sets the flags of the record (false when it cannot be had).
bool AddFlags(UndoRef ref, BYTE flags) {
  UndoRecord r;
  if (!GetUndoRecord(ref, &r)) return false;
  r.flags |= flags;
  return PutUndoRecord(ref, r);
}

void SetTailResume(UndoRef resume) {
  UndoRecord tail;
  if (!GetUndoRecord(UndoTail, &tail)) return;
  tail.resume = resume;
  PutUndoRecord(UndoTail, tail);
}

UndoRef ChooseStart(int mode, UndoRecord *record) {
  if (mode == UNDO_ONE_RECORD || mode == UNDO_ONE_STEP) {
    if (UndoPosition != UNDO_NONE && !GetUndoRecord(UndoPosition, record)) return UNDO_NONE;
    return UndoPosition;
  }
  UndoPosition = UndoTail;
  UndoRef start = UndoTail;
  if (start == UNDO_NONE) return UNDO_NONE;
  if (!AddFlags(start, UNDO_TOGGLED) || !GetUndoRecord(start, record)) return UNDO_NONE;
  if (record->flags & UNDO_BYUNDO) {
    if (RedoToggle && record->resume != UNDO_NONE && UndoInLog(record->resume)) {
      start = record->resume;
      if (!GetUndoRecord(start, record)) return UNDO_NONE;
    }
    RedoToggle = !RedoToggle;
  } else {
    RedoToggle = false;
  }
  return start;
}

void StoreDebugText(const UndoRecord &start) {
  wsnprintf(UndoDebugText, sizeof UndoDebugText, "%s %s, used mem %lu", RedoToggle ? "redoing" : "undoing",
            (start.flags & UNDO_BYUNDO) ? "undo" : "non-undo", static_cast<unsigned long>(UndoMemory));
  UndoDebugTick = GetTickCount();
}

void DropSelection() { ClearSelection(SEL_ERASE | SEL_UPDATE_WINDOW); }

// Puts the record's saved bytes back at pos (its offset), a piece at a time as they are read
// back from the log; pos is left at the first byte put back. On a failure nothing of the
// record's bytes stays in the text (what was put back is taken out again).
bool PutBackSaved(const UndoRecord &r, TextPos &pos, DWORD offset) {
  static BYTE piece[UNDO_COPY_PIECE];
  TextPos first = pos;
  TextPos at = pos;
  DWORD done = 0;
  while (done < r.deleted) {
    DWORD n = r.deleted - done < UNDO_COPY_PIECE ? r.deleted - done : UNDO_COPY_PIECE;
    bool ok = ReadUndoBytes(r, done, piece, n);
    if (ok) ok = InsertBytesAt(&at, piece, n, offset + done); // at: the first byte of the piece
    if (!ok) {
      if (done > 0) {
        TextPos back = PosAtOffset(offset);
        ChangeTextAt(&back, -static_cast<LONG>(done), 0, offset);
      }
      pos = PosAtOffset(offset);
      return false;
    }
    if (done == 0) first = at;
    done += n;
    if (done < r.deleted) MoveForward(&at, n);
  }
  pos = first;
  return true;
}

// Undoes one record at pos (its offset); false when the text store failed or the saved
// bytes could not be read back (the record stays in effect). pos is left at the record's
// offset.
bool UndoRecordChange(const UndoRecord &r, TextPos &pos, int mode, UndoWalk *walk) {
  DWORD offset = static_cast<DWORD>(r.offset);
  DropSelection();
  if (r.inserted != 0) {
    if (!ChangeTextAt(&pos, -static_cast<LONG>(r.inserted), 0, offset)) return false;
    walk->changed = true;
    AutoindentPending = false;
  }
  if (r.deleted != 0) {
    if (!PutBackSaved(r, pos, offset)) return false;
    walk->changed = true;
    if (mode == UNDO_ONE_RECORD && (r.flags & UNDO_BACKWARD)) {
      SetSelection(pos, offset, r.deleted);
      InvalidateSpan(pos, r.deleted, 0);
    }
  }
  return true;
}

// Walks from start towards older records; the result says where it stopped.
UndoWalk WalkBack(UndoRef start, int mode) {
  UndoWalk walk = {UNDO_NONE, false, 0, false, UNDO_NONE, UNDO_NO_CHANGE};
  // The place of the record undone last: the next record's place is found from there,
  // walking only the pages between them (the records of one step lie close together). The
  // first record's place comes from PosAtOffset, which starts near the cursor.
  TextPos anchor = {FirstPage, 0};
  DWORD anchorAbs = 0;
  bool anchored = false;
  for (UndoRef ref = start; ref != UNDO_NONE; ref = UndoPrev(ref)) {
    UndoRecord r;
    if (!GetUndoRecord(ref, &r)) {
      walk.failed = ref; // cannot be read back from the page file
      return walk;
    }
    if (r.offset != UNDO_NO_OFFSET) {
      DWORD target = static_cast<DWORD>(r.offset);
      TextPos pos = anchor;
      if (!anchored && target > 0) {
        pos = PosAtOffset(target);
        if (PosOffset(&pos) != target) {
          walk.failed = ref; // beyond the end of the text
          return walk;
        }
      } else if (target <= anchorAbs) {
        MoveBack(&pos, anchorAbs - target);
      } else if (MoveForward(&pos, target - anchorAbs) != target - anchorAbs) {
        walk.failed = ref; // beyond the end of the text
        return walk;
      }
      if (!walk.seen) walk.firstOffset = static_cast<DWORD>(r.offset);
      walk.seen = true;
      if (target < walk.lowest) walk.lowest = target;
      if (!UndoRecordChange(r, pos, mode, &walk)) {
        walk.failed = ref;
        return walk;
      }
      anchor = pos;
      anchorAbs = target;
      anchored = true;
      if (mode == UNDO_ONE_RECORD) {
        walk.stop = ref;
        return walk;
      }
    }
    if ((r.flags & UNDO_STEP) && walk.seen) {
      walk.stop = ref;
      return walk;
    }
  }
  return walk;
}

// Step 6: the log and the modified state after the walk.
void Settle(const UndoWalk &walk) {
  UndoFlags = 0;
  if (walk.failed != UNDO_NONE) {
    // Nothing of the failed record is given up: it stays in effect, and the records
    // undone before it stay undone, so the next undo starts at it again.
    if (walk.changed) SetModified();
    UndoPosition = walk.failed;
    SetTailResume(walk.failed);
    return;
  }
  if (walk.stop != UNDO_NONE) {
    UndoRecord stop;
    bool saved = GetUndoRecord(walk.stop, &stop) && (stop.flags & UNDO_SAVED);
    if (saved) {
      SetCommandDisabled(BTN_SAVE, true);
      ClearModified(false);
      UndoFlags = UNDO_SAVED;
    } else if (walk.changed) {
      SetModified();
    }
    UndoRef before = UndoPrev(walk.stop);
    UndoPosition = before;
    SetTailResume(before);
  } else {
    if (walk.changed) SetModified();
    UndoPosition = UNDO_NONE;
  }
}

// True when no record from ref back to the oldest holds a change: the steps opened so far
// recorded nothing (the insert the start opens, an insert left at once).
bool NothingRecordedUpTo(UndoRef ref) {
  for (; ref != UNDO_NONE; ref = UndoPrev(ref)) {
    UndoRecord record;
    if (!GetUndoRecord(ref, &record) || record.offset != UNDO_NO_OFFSET) return false;
  }
  return true;
}

} // namespace

void Undo(int mode) {
  UndoRecord first = {};
  UndoRef start = ChooseStart(mode, &first);
  if (start == UNDO_NONE || NothingRecordedUpTo(start) || (RedoToggle && !(first.flags & UNDO_BYUNDO))) {
    ShowMessage(IDS_NOTHING_TO_UNDO);
    return;
  }
  if (viewonly) {
    ShowMessage(IDS_CANNOT_CHANGE);
    return;
  }
  RemoveCaret();
  StoreDebugText(first);
  bool toggled = (first.flags & UNDO_TOGGLED) != 0;
  UndoFlags |= UNDO_BYUNDO;
  DiscardPending = toggled;
  StartUndoStep();
  DiscardPending = true;
  bool present = UndoInLog(start);
  UndoWalk walk = {UNDO_NONE, false, 0, false, UNDO_NONE, UNDO_NO_CHANGE};
  if (present) walk = WalkBack(start, mode);
  Settle(walk);
  if (RedoToggle && walk.failed == UNDO_NONE) DiscardUndone(false);
  if (!UndoInLog(UndoPosition)) UndoPosition = UNDO_NONE; // the log was given up on the way
  // The records were undone in the store alone: the screen is brought up to date once,
  // from the lowest change on, before the cursor is placed.
  if (walk.changed) {
    RepaintFromOffset(walk.lowest);
    UpdateScrollBar();
  }
  if (walk.seen) {
    SetCursor(PosAtOffset(walk.firstOffset));
    FitCursor((Mode == MODE_INSERT || Mode == MODE_REPLACE) ? FIT_INSERT : 0);
    RefreshDesiredX();
  }
  if (walk.failed == UNDO_NONE && (walk.stop == UNDO_NONE || UndoPosition == UNDO_NONE)) {
    UndoAvailable = UndoPosition != UNDO_NONE;
    if (UndoPosition == UNDO_NONE) SetCommandDisabled(BTN_UNDO, true);
  }
  ShowEditCaret();
}

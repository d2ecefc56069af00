// Carrying out an undo (Undo of undo/undo.h): choosing where to start, walking the records
// back, taking inserted text out and putting saved text back, and settling the log
// afterwards. It lives with the commands because it moves the cursor, repaints and follows
// the modified flag; the log (undo/undolog.cpp) stays beside the store.
//
// An undo is not interruptible: it never pumps messages or polls the interrupt request,
// so a record is either undone completely or (on a failure of the text store) the walk
// stops with UndoPosition still at that record, and no saved text can be lost.
#include "undo/undo.h"

#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "shell/shell.h"
#include "shell/toolbar.h"
#include "store/changetext.h"

#include <cstdlib>

namespace {

constexpr DWORD UNDO_NO_CHANGE = 0xFFFFFFFFu; // UndoWalk::lowest before any change

// What the walk found.
struct UndoWalk {
  UndoRecord *stop;   // the record the walk stopped at, null when it ran past the oldest
  bool seen;          // a record with an offset was met
  DWORD firstOffset;  // the offset of the first such record (the newest change undone)
  bool changed;       // the text was changed
  UndoRecord *failed; // the record that could not be undone (it stays in effect), or null
  DWORD lowest;       // the lowest offset changed: the text before it is as it was
};

UndoRecord *ChooseStart(int mode) {
  if (mode == UNDO_ONE_RECORD || mode == UNDO_ONE_STEP) return UndoPosition;
  UndoPosition = UndoTail;
  UndoRecord *start = UndoTail;
  if (start == nullptr) return nullptr;
  start->flags |= UNDO_TOGGLED;
  if (start->flags & UNDO_BYUNDO) {
    if (RedoToggle && start->resume != nullptr && UndoHead != nullptr &&
        start->resumeSerial >= UndoHead->serial)
      start = start->resume;
    RedoToggle = !RedoToggle;
  } else {
    RedoToggle = false;
  }
  return start;
}

void StoreDebugText(const UndoRecord *start) {
  wsnprintf(UndoDebugText, sizeof UndoDebugText, "%s %s, used mem %lu", RedoToggle ? "redoing" : "undoing",
            (start->flags & UNDO_BYUNDO) ? "undo" : "non-undo", static_cast<unsigned long>(UndoMemory));
  UndoDebugTick = GetTickCount();
}

void DropSelection() { ClearSelection(SEL_ERASE | SEL_UPDATE_WINDOW); }

// Undoes one record at pos (its offset); false when the text store failed (the record
// stays in effect). pos is left at the record's offset.
bool UndoRecordChange(UndoRecord *r, TextPos &pos, int mode, UndoWalk *walk) {
  DWORD offset = static_cast<DWORD>(r->offset);
  DropSelection();
  if (r->inserted != 0) {
    if (!ChangeTextAt(&pos, -static_cast<LONG>(r->inserted), 0, offset)) return false;
    walk->changed = true;
    AutoindentPending = false;
  }
  if (r->deleted != 0) {
    BYTE *bytes = LockUndoBytes(r);
    if (bytes == nullptr) {
      MessageBoxId(MB_ICONERROR, IDS_NOT_ENOUGH_MEMORY);
      return true;
    }
    bool ok = InsertBytesAt(&pos, bytes, r->deleted, offset); // pos: the first byte put back
    UnlockUndoBytes(r);
    if (!ok) return false;
    walk->changed = true;
    if (mode == UNDO_ONE_RECORD && (r->flags & UNDO_BACKWARD)) {
      SetSelection(pos, offset, r->deleted);
      InvalidateSpan(pos, r->deleted, 0);
    }
  }
  return true;
}

// Walks from start towards older records; the result says where it stopped.
UndoWalk WalkBack(UndoRecord *start, int mode) {
  UndoWalk walk = {nullptr, false, 0, false, nullptr, UNDO_NO_CHANGE};
  // The place of the record undone last: the next record's place is found from there,
  // walking only the pages between them (the records of one step lie close together).
  TextPos anchor = {FirstPage, 0};
  DWORD anchorAbs = 0;
  for (UndoRecord *r = start; r != nullptr; r = r->prev) {
    if (r->offset != UNDO_NO_OFFSET) {
      DWORD target = static_cast<DWORD>(r->offset);
      TextPos pos = anchor;
      if (target <= anchorAbs) {
        MoveBack(&pos, anchorAbs - target);
      } else if (MoveForward(&pos, target - anchorAbs) != target - anchorAbs) {
        walk.failed = r; // beyond the end of the text
        return walk;
      }
      if (!walk.seen) walk.firstOffset = static_cast<DWORD>(r->offset);
      walk.seen = true;
      if (target < walk.lowest) walk.lowest = target;
      if (!UndoRecordChange(r, pos, mode, &walk)) {
        walk.failed = r;
        return walk;
      }
      anchor = pos;
      anchorAbs = target;
      if (mode == UNDO_ONE_RECORD) {
        walk.stop = r;
        return walk;
      }
    }
    if ((r->flags & UNDO_STEP) && walk.seen) {
      walk.stop = r;
      return walk;
    }
  }
  return walk;
}

// Step 6: the log and the modified state after the walk.
void Settle(const UndoWalk &walk) {
  UndoFlags = 0;
  if (walk.failed != nullptr) {
    // Nothing of the failed record is given up: it stays in effect, and the records
    // undone before it stay undone, so the next undo starts at it again.
    if (walk.changed) SetModified();
    UndoPosition = walk.failed;
    if (UndoTail != nullptr) {
      UndoTail->resume = walk.failed;
      UndoTail->resumeSerial = walk.failed->serial;
    }
    return;
  }
  if (walk.stop != nullptr) {
    if (walk.stop->flags & UNDO_SAVED) {
      SetButtonDisabled(BTN_SAVE, true);
      ClearModified(false);
      UndoFlags = UNDO_SAVED;
    } else if (walk.changed) {
      SetModified();
    }
    UndoRecord *before = walk.stop->prev;
    UndoPosition = before;
    if (UndoTail != nullptr) {
      UndoTail->resume = before;
      UndoTail->resumeSerial = before != nullptr ? before->serial : 0;
    }
  } else {
    if (walk.changed) SetModified();
    UndoPosition = nullptr;
  }
}

} // namespace

void Undo(int mode) {
  UndoRecord *start = ChooseStart(mode);
  if (start == nullptr || (RedoToggle && !(start->flags & UNDO_BYUNDO))) {
    ShowMessage(IDS_NOTHING_TO_UNDO);
    return;
  }
  if (viewonly) {
    ShowMessage(IDS_CANNOT_CHANGE);
    return;
  }
  RemoveCaret();
  StoreDebugText(start);
  DWORD startSerial = start->serial;
  bool toggled = (start->flags & UNDO_TOGGLED) != 0;
  UndoFlags |= UNDO_BYUNDO;
  DiscardPending = toggled;
  StartUndoStep();
  DiscardPending = true;
  bool present = UndoHead != nullptr && startSerial >= UndoHead->serial;
  UndoWalk walk = {nullptr, false, 0, false, nullptr, UNDO_NO_CHANGE};
  if (present) walk = WalkBack(start, mode);
  Settle(walk);
  if (RedoToggle && walk.failed == nullptr) DiscardUndone(false);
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
  if (walk.failed == nullptr && (walk.stop == nullptr || UndoPosition == nullptr)) {
    UndoAvailable = UndoPosition != nullptr;
    if (UndoPosition == nullptr) SetButtonDisabled(BTN_UNDO, true);
  }
  ShowEditCaret();
}

// The undo log: records, step starts, recording insertions and deletions, the memory
// limit and the save point (the records and saved bytes in the streams of undostream.h).
#include "undo/undo.h"

#include "platform/kernel.h"
#include "store/clients.h"
#include "undo/undostream.h"

#include <cstring>
#include <vector>

UndoRef UndoHead = UNDO_NONE;
UndoRef UndoTail = UNDO_NONE;
UndoRef UndoPosition = UNDO_NONE;
DWORD UndoMemory = 0;
LONG UndoLimit = UNDO_UNLIMITED;
// The first step begins with the text as saved, so it carries the mark.
BYTE UndoFlags = UNDO_SAVED;
bool RedoToggle = false;
bool DiscardPending = false;
bool UndoAvailable = false;
char UndoDebugText[80] = "";
DWORD UndoDebugTick = 0;

namespace {

constexpr UndoPos RECORD_SIZE = sizeof(UndoRecord);

UndoStream Records; // record ref at (ref - 1) * RECORD_SIZE: the next ref follows the end
UndoStream Saved;   // the saved bytes of the records, in the records' order

// The records that may carry UNDO_SAVED (made while UndoFlags had it), so that a write
// clears the flag without reading the whole log.
std::vector<UndoRef> SavedMarks;

// A change could not be recorded (no room for the log, a write to the page file refused,
// a part of the log that cannot be read back): the log was given up, since an older record
// would now put its bytes back at the wrong place, and nothing more of this command is
// recorded. The next step starts a new log.
bool RecordingOff = false;

UndoPos RecordAt(UndoRef ref) { return (ref - 1) * RECORD_SIZE; }
UndoRef NextRef() { return Records.End() / RECORD_SIZE + 1; }

void NoteSavedMark(UndoRef ref, BYTE flags) {
  if ((flags & UNDO_SAVED) && (SavedMarks.empty() || SavedMarks.back() != ref)) SavedMarks.push_back(ref);
}

// The records after tail (or all, tail UNDO_NONE) leave the log; their saved bytes start
// at savedEnd, or are not known (failed read back: they stay in the stream until a reset).
void CutTail(UndoRef tail, bool known, UndoPos savedEnd) {
  UndoRef first = tail == UNDO_NONE ? UndoHead : tail + 1;
  UndoMemory -= static_cast<DWORD>(UndoTail - first + 1) * UNDO_HEADER_CHARGE;
  if (known) {
    UndoMemory -= static_cast<DWORD>(Saved.End() - savedEnd);
    Saved.CutBack(savedEnd);
  }
  Records.CutBack(RecordAt(first));
  while (!SavedMarks.empty() && SavedMarks.back() >= first) SavedMarks.pop_back();
  UndoTail = tail;
  if (tail == UNDO_NONE) UndoHead = UNDO_NONE;
}

// A record as a new tail starts, before it is appended.
UndoRecord FreshUndoRecord() { return UndoRecord{UNDO_NO_OFFSET, 0, 0, UndoFlags, UNDO_NONE, Saved.End()}; }

// Appends r as the new tail record.
bool AppendUndoRecord(const UndoRecord &r) {
  UndoRef ref = NextRef();
  if (!Records.Append(&r, sizeof r)) return false;
  UndoMemory += UNDO_HEADER_CHARGE;
  if (UndoHead == UNDO_NONE) UndoHead = ref;
  UndoTail = UndoPosition = ref;
  NoteSavedMark(ref, r.flags);
  return true;
}

bool NewUndoRecord() { return AppendUndoRecord(FreshUndoRecord()); }

// Removes the oldest record; false when it cannot be read (it stays).
bool DropHead() {
  UndoRecord r;
  if (!GetUndoRecord(UndoHead, &r)) return false;
  UndoMemory -= UNDO_HEADER_CHARGE + r.deleted;
  if (UndoPosition == UndoHead) UndoPosition = UNDO_NONE;
  if (UndoHead == UndoTail) {
    UndoHead = UndoTail = UndoPosition = UNDO_NONE;
    Records.Clear();
    Saved.Clear();
    SavedMarks.clear();
    return true;
  }
  ++UndoHead;
  Records.GiveUpBefore(RecordAt(UndoHead));
  Saved.GiveUpBefore(r.saved + r.deleted);
  while (!SavedMarks.empty() && SavedMarks.front() < UndoHead) SavedMarks.erase(SavedMarks.begin());
  return true;
}

bool HeadStartsStep() {
  UndoRecord r;
  return GetUndoRecord(UndoHead, &r) && (r.flags & UNDO_STEP);
}

// Drops whole old steps while the log is over the limit.
void EnforceLimit() {
  if (UndoLimit == UNDO_UNLIMITED || UndoMemory <= static_cast<DWORD>(UndoLimit) || UndoHead == UNDO_NONE)
    return;
  do {
    if (!DropHead()) return;
    while (UndoHead != UNDO_NONE && !HeadStartsStep())
      if (!DropHead()) return;
  } while (UndoHead != UNDO_NONE && UndoMemory > static_cast<DWORD>(UndoLimit));
}

void EnableUndoButton() {
  UndoAvailable = true;
  if (StoreClient.undoAvailable) StoreClient.undoAvailable(true);
}

// Appends count bytes of the text from pos to the saved bytes, a page's run at a time;
// the bytes copied (fewer at the end of the text), or -1 when room ran out (nothing kept).
long long SaveText(const TextPos *pos, DWORD count) {
  UndoPos start = Saved.End();
  TextPos p = *pos;
  DWORD done = 0;
  BYTE *room = nullptr;
  DWORD left = 0;
  while (done < count) {
    int code = PeekChar(&p);
    if (code == CODE_END || code == CODE_FAIL) break;
    DWORD run = static_cast<DWORD>(p.page->count - p.offset);
    if (run > count - done) run = count - done;
    while (run > 0) {
      if (left == 0) {
        room = Saved.AppendRoom(&left);
        if (room == nullptr) {
          Saved.CutBack(start);
          return -1;
        }
      }
      DWORD piece = run < left ? run : left;
      std::memcpy(room, p.page->bytes + p.offset, piece);
      Saved.Commit(piece);
      room += piece;
      left -= piece;
      done += piece;
      run -= piece;
      p.offset = static_cast<WORD>(p.offset + piece);
    }
  }
  return done;
}

void EmptyLog() {
  Records.Clear();
  Saved.Clear();
  SavedMarks.clear();
  UndoHead = UndoTail = UndoPosition = UNDO_NONE;
  UndoMemory = 0;
  RedoToggle = false;
  UndoAvailable = false;
  if (StoreClient.undoAvailable) StoreClient.undoAvailable(false);
}

bool GiveUpLog() {
  EmptyLog();
  UndoFlags &= UNDO_BYUNDO; // the text is no longer as saved at the next step
  RecordingOff = true;
  return false;
}

// Discarding leaves an older step's record at the tail, so a new step is started to keep the
// coming change out of it.
void BeforeRecording() {
  if (DiscardUndone(false)) StartUndoStep();
  EnableUndoButton();
}

} // namespace

bool GetUndoRecord(UndoRef ref, UndoRecord *record) {
  return UndoInLog(ref) && Records.Read(RecordAt(ref), record, sizeof *record);
}

bool PutUndoRecord(UndoRef ref, const UndoRecord &record) {
  return UndoInLog(ref) && Records.Write(RecordAt(ref), &record, sizeof record);
}

bool ReadUndoBytes(const UndoRecord &record, DWORD from, BYTE *dest, DWORD n) {
  return Saved.Read(record.saved + from, dest, n);
}

bool DiscardUndone(bool newStep) {
  if (UndoTail == UndoPosition) return false;
  if (UndoTail == UNDO_NONE) { // the log was given up
    UndoPosition = UNDO_NONE;
    return false;
  }
  UndoRecord first;
  bool known = GetUndoRecord(UndoPosition == UNDO_NONE ? UndoHead : UndoPosition + 1, &first);
  CutTail(UndoPosition, known, known ? first.saved : 0);
  if (newStep) StartUndoStep();
  return true;
}

void StartUndoStep() {
  if (StoreClient.viewOnly && StoreClient.viewOnly()) return;
  RecordingOff = false;
  UndoRecord tail;
  if (!(UndoFlags & UNDO_BYUNDO) && RedoToggle) {
    RedoToggle = false;
    if (GetUndoRecord(UndoTail, &tail) && tail.resume != UNDO_NONE && UndoInLog(tail.resume))
      UndoPosition = tail.resume;
  }
  if (DiscardPending) DiscardUndone(false);
  EnforceLimit();
  bool have = GetUndoRecord(UndoTail, &tail);
  if (!have || !(tail.flags & UNDO_STEP) || tail.offset != UNDO_NO_OFFSET) {
    if (!NewUndoRecord() || !GetUndoRecord(UndoTail, &tail)) {
      UndoPosition = UNDO_NONE;
      return;
    }
  }
  tail.flags |= static_cast<BYTE>(UndoFlags | UNDO_STEP);
  PutUndoRecord(UndoTail, tail);
  NoteSavedMark(UndoTail, tail.flags);
  UndoFlags &= UNDO_BYUNDO;
  UndoPosition = UndoTail;
}

bool RecordInsert(const TextPos *pos, DWORD count) { return RecordInsertAt(PosOffset(pos), count); }

bool RecordInsertAt(DWORD offset, DWORD count) {
  if (RecordingOff) return false;
  BeforeRecording();
  UndoRecord r;
  bool have = GetUndoRecord(UndoTail, &r);
  if (!have && UndoTail != UNDO_NONE) return GiveUpLog();
  bool continues =
      have && (r.offset == UNDO_NO_OFFSET || offset - static_cast<DWORD>(r.offset) == r.inserted);
  // A new tail record is appended once it is complete (one writing of the record).
  if (!continues) r = FreshUndoRecord();
  if (r.offset == UNDO_NO_OFFSET) r.offset = static_cast<LONG>(offset);
  r.inserted += count;
  return (continues ? PutUndoRecord(UndoTail, r) : AppendUndoRecord(r)) || GiveUpLog();
}

bool RecordDelete(const TextPos *pos, DWORD count, int backward) {
  return RecordDeleteAt(pos, PosOffset(pos), count, backward);
}

namespace {

// RecordDeleteAt, then RecordInsertAt(offset, inserted) when inserted is not 0: in the tail
// record the deletion went to, when the insertion continues it (one reading and writing of
// the record for both).
bool RecordDeletion(const TextPos *pos, DWORD offset, DWORD count, int backward, DWORD inserted) {
  if (RecordingOff) return false;
  BeforeRecording();
  UndoRecord r;
  bool back = (backward & 1) != 0;
  bool have = GetUndoRecord(UndoTail, &r);
  if (!have && UndoTail != UNDO_NONE) return GiveUpLog();
  bool continues = have && (r.offset == UNDO_NO_OFFSET ||
                            (offset - static_cast<DWORD>(r.offset) == r.inserted &&
                             back == ((r.flags & UNDO_BACKWARD) != 0) && (r.flags & UNDO_BLOCK) &&
                             r.deleted + count > UNDO_INLINE_MAX && r.saved + r.deleted == Saved.End()));
  if (!continues) r = FreshUndoRecord();
  if (r.offset == UNDO_NO_OFFSET) r.offset = static_cast<LONG>(offset);
  // The tail's saved bytes end the stream: the new ones go right behind them.
  if (r.deleted == 0) r.saved = Saved.End();
  long long copied = count == 0 ? 0 : SaveText(pos, count);
  if (copied < 0) return GiveUpLog();
  if (count != 0) {
    if (r.deleted == 0 && count > UNDO_INLINE_MAX) r.flags |= UNDO_BLOCK;
    if (back) r.flags |= UNDO_BACKWARD;
    r.deleted += static_cast<DWORD>(copied);
    UndoMemory += static_cast<DWORD>(copied);
  }
  bool together = inserted != 0 && offset - static_cast<DWORD>(r.offset) == r.inserted;
  if (together) r.inserted += inserted;
  if (!(continues ? PutUndoRecord(UndoTail, r) : AppendUndoRecord(r))) return GiveUpLog();
  return inserted == 0 || together || RecordInsertAt(offset, inserted);
}

} // namespace

bool RecordDeleteAt(const TextPos *pos, DWORD offset, DWORD count, int backward) {
  return RecordDeletion(pos, offset, count, backward, 0);
}

bool RecordReplaceAt(const TextPos *pos, DWORD offset, DWORD count, DWORD inserted) {
  return RecordDeletion(pos, offset, count, 0, inserted);
}

void ResetUndo() {
  EmptyLog();
  RecordingOff = false;
  DiscardPending = false;
  MarkSavePoint(false);
}

void MarkSavePoint(bool afterWrite) {
  UndoFlags = UNDO_SAVED;
  if (!afterWrite) return;
  for (UndoRef ref : SavedMarks) {
    UndoRecord r;
    if (!GetUndoRecord(ref, &r) || !(r.flags & UNDO_SAVED)) continue;
    r.flags &= static_cast<BYTE>(~UNDO_SAVED);
    PutUndoRecord(ref, r);
  }
  SavedMarks.clear();
}

// The undo log: records, step starts, recording insertions and deletions, the memory
// limit and the save point.
#include "undo/undo.h"

#include "platform/kernel.h"
#include "store/clients.h"

#include <cstdlib>
#include <cstring>

UndoRecord *UndoHead = nullptr;
UndoRecord *UndoTail = nullptr;
UndoRecord *UndoPosition = nullptr;
DWORD UndoMemory = 0;
LONG UndoLimit = UNDO_UNLIMITED;
BYTE UndoFlags = UNDO_SAVED;
bool RedoToggle = false;
bool DiscardPending = false;
bool UndoAvailable = false;
char UndoDebugText[80] = "";
DWORD UndoDebugTick = 0;

namespace {

DWORD NextSerial = 1;

// Frees a record and its saved bytes, taking its memory off UndoMemory.
void FreeRecord(UndoRecord *r) {
  UndoMemory -= UNDO_HEADER_CHARGE;
  if (r->flags & UNDO_BLOCK) {
    UndoMemory -= GlobalSize(r->block);
    GlobalFree(r->block);
  } else if (r->data != nullptr) {
    UndoMemory -= r->deleted;
    std::free(r->data);
  }
  std::free(r);
}

bool NewUndoRecord() {
  UndoRecord *r = static_cast<UndoRecord *>(std::calloc(1, sizeof(UndoRecord)));
  if (r == nullptr) return false;
  UndoMemory += UNDO_HEADER_CHARGE;
  r->prev = UndoTail;
  if (UndoTail != nullptr) UndoTail->next = r;
  else UndoHead = r;
  r->offset = UNDO_NO_OFFSET;
  r->flags = UndoFlags;
  r->serial = NextSerial++;
  UndoTail = UndoPosition = r;
  return true;
}

// Removes the oldest record.
void DropHead() {
  UndoRecord *r = UndoHead;
  UndoHead = r->next;
  if (UndoHead != nullptr) UndoHead->prev = nullptr;
  else UndoTail = nullptr;
  if (UndoPosition == r) UndoPosition = nullptr;
  FreeRecord(r);
}

// Drops whole old steps while the log is over the limit.
void EnforceLimit() {
  if (UndoLimit == UNDO_UNLIMITED || UndoMemory <= static_cast<DWORD>(UndoLimit) || UndoHead == nullptr)
    return;
  do {
    DropHead();
    while (UndoHead != nullptr && !(UndoHead->flags & UNDO_STEP)) DropHead();
  } while (UndoHead != nullptr && UndoMemory > static_cast<DWORD>(UndoLimit));
  if (UndoHead == nullptr) UndoPosition = UndoTail = nullptr;
}

void EnableUndoButton() {
  UndoAvailable = true;
  if (StoreClient.undoAvailable) StoreClient.undoAvailable(true);
}

// Makes room for count more saved bytes in r; false when memory is short.
bool GrowSaved(UndoRecord *r, DWORD count) {
  if (r->flags & UNDO_BLOCK) {
    DWORD need = r->deleted + count;
    DWORD size = GlobalSize(r->block);
    if (size >= need) return true;
    HGLOBAL grown = GlobalReAlloc(r->block, need, GMEM_MOVEABLE);
    if (!grown) return false;
    r->block = grown;
    UndoMemory += GlobalSize(grown) - size;
    return true;
  }
  if (r->deleted == 0 && count > UNDO_INLINE_MAX) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
    if (!block) return false;
    r->block = block;
    r->flags |= UNDO_BLOCK;
    UndoMemory += GlobalSize(block);
    return true;
  }
  BYTE *data = static_cast<BYTE *>(std::realloc(r->data, r->deleted + count));
  if (data == nullptr) return false;
  r->data = data;
  UndoMemory += count;
  return true;
}

// Copies count bytes of the text from pos to dest; returns the bytes copied.
DWORD CopyText(const TextPos *pos, BYTE *dest, DWORD count) {
  TextPos p = *pos;
  DWORD done = 0;
  while (done < count) {
    int code = PeekChar(&p);
    if (code == CODE_END || code == CODE_FAIL) break;
    DWORD run = static_cast<DWORD>(p.page->count - p.offset);
    if (run > count - done) run = count - done;
    std::memcpy(dest + done, p.page->bytes + p.offset, run);
    done += run;
    p.offset = static_cast<WORD>(p.offset + run);
  }
  return done;
}

void BeforeRecording() {
  if (DiscardUndone(false)) StartUndoStep();
  EnableUndoButton();
}

} // namespace

bool DiscardUndone(bool newStep) {
  if (UndoTail == UndoPosition) return false;
  while (UndoTail != UndoPosition) {
    UndoRecord *r = UndoTail;
    UndoTail = r->prev;
    FreeRecord(r);
  }
  if (UndoTail != nullptr) UndoTail->next = nullptr;
  else UndoHead = nullptr;
  if (newStep) StartUndoStep();
  return true;
}

BYTE *LockUndoBytes(UndoRecord *r) {
  if (r->flags & UNDO_BLOCK) return static_cast<BYTE *>(GlobalLock(r->block));
  return r->data;
}

void UnlockUndoBytes(UndoRecord *r) {
  if (r->flags & UNDO_BLOCK) GlobalUnlock(r->block);
}

void StartUndoStep() {
  if (StoreClient.viewOnly && StoreClient.viewOnly()) return;
  if (!(UndoFlags & UNDO_BYUNDO) && RedoToggle) {
    RedoToggle = false;
    if (UndoTail != nullptr && UndoTail->resume != nullptr && UndoHead != nullptr &&
        UndoTail->resumeSerial >= UndoHead->serial)
      UndoPosition = UndoTail->resume;
  }
  if (DiscardPending) DiscardUndone(false);
  EnforceLimit();
  if (UndoTail == nullptr || !(UndoTail->flags & UNDO_STEP) || UndoTail->offset != UNDO_NO_OFFSET) {
    if (!NewUndoRecord()) {
      UndoPosition = nullptr;
      return;
    }
  }
  UndoTail->flags |= static_cast<BYTE>(UndoFlags | UNDO_STEP);
  UndoFlags &= UNDO_BYUNDO;
  UndoPosition = UndoTail;
}

bool RecordInsert(const TextPos *pos, DWORD count) { return RecordInsertAt(PosOffset(pos), count); }

bool RecordInsertAt(DWORD offset, DWORD count) {
  BeforeRecording();
  UndoRecord *r = UndoTail;
  bool continues =
      r != nullptr && (r->offset == UNDO_NO_OFFSET || offset - static_cast<DWORD>(r->offset) == r->inserted);
  if (!continues) {
    if (!NewUndoRecord()) return false;
    r = UndoTail;
  }
  if (r->offset == UNDO_NO_OFFSET) r->offset = static_cast<LONG>(offset);
  r->inserted += count;
  return true;
}

bool RecordDelete(const TextPos *pos, DWORD count, int backward) {
  return RecordDeleteAt(pos, PosOffset(pos), count, backward);
}

bool RecordDeleteAt(const TextPos *pos, DWORD offset, DWORD count, int backward) {
  BeforeRecording();
  UndoRecord *r = UndoTail;
  bool back = (backward & 1) != 0;
  bool continues = r != nullptr && (r->offset == UNDO_NO_OFFSET ||
                                    (offset - static_cast<DWORD>(r->offset) == r->inserted &&
                                     back == ((r->flags & UNDO_BACKWARD) != 0) && (r->flags & UNDO_BLOCK) &&
                                     r->deleted + count > UNDO_INLINE_MAX));
  if (!continues) {
    if (!NewUndoRecord()) return false;
    r = UndoTail;
  }
  if (r->offset == UNDO_NO_OFFSET) r->offset = static_cast<LONG>(offset);
  if (count == 0) return true;
  if (!GrowSaved(r, count)) return false;
  BYTE *dest = LockUndoBytes(r);
  if (dest == nullptr) return false;
  if (back) r->flags |= UNDO_BACKWARD;
  DWORD copied = CopyText(pos, dest + r->deleted, count);
  r->deleted += copied;
  if (!(r->flags & UNDO_BLOCK)) UndoMemory -= count - copied;
  UnlockUndoBytes(r);
  return true;
}

void ResetUndo() {
  while (UndoHead != nullptr) DropHead();
  UndoHead = UndoTail = UndoPosition = nullptr;
  UndoMemory = 0;
  RedoToggle = false;
  DiscardPending = false;
  UndoAvailable = false;
  if (StoreClient.undoAvailable) StoreClient.undoAvailable(false);
  MarkSavePoint(false);
}

void MarkSavePoint(bool afterWrite) {
  UndoFlags = UNDO_SAVED;
  if (afterWrite)
    for (UndoRecord *r = UndoHead; r != nullptr; r = r->next) r->flags &= static_cast<BYTE>(~UNDO_SAVED);
}

// The register slots: yanking into them with the numbered-register rotation and the
// aliases of line-wise deletions into letter registers.
//
// Ownership: a block belongs to exactly one slot. A numbered slot whose alias names a
// letter slot shares that letter's block without owning it: it never frees it, and when
// the letter slot is about to change its block, the numbered slot takes the block over
// (the alias is dropped) and the letter slot works on a copy of its own.
#include "command/registers.h"

#include "command/interp.h"
#include "display/caret.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/pagefile.h"
#include "undo/undostream.h"

#include <new>

RegisterSlot Registers[REGISTER_SLOTS] = {};
BYTE RegisterAlias[REGISTER_LAST_NUMBERED + 1] = {};
int LastRegisterSlot = 0;

namespace {

constexpr int NO_SLOT_TO_CLEAR = -1; // the yank clears no numbered slot

bool IsNumbered(int slot) { return slot >= REGISTER_FIRST_NUMBERED && slot <= REGISTER_LAST_NUMBERED; }
bool IsLetterSlot(int slot) { return slot >= REGISTER_FIRST_LETTER; }
bool IsUpper(char name) { return name >= 'A' && name <= 'Z'; }

void FreeBytes(const RegisterSlot &slot) {
  if (slot.handle) GlobalFree(slot.handle);
  if (slot.paged != nullptr) slot.paged->Clear(); // its runs go back to the page file
  delete slot.paged;
}

// Empties a slot, freeing its block only when the slot owns it.
void EmptySlot(int slot) {
  bool shared = IsNumbered(slot) && RegisterAlias[slot] != REGISTER_NO_ALIAS;
  if (!shared) FreeBytes(Registers[slot]);
  Registers[slot] = RegisterSlot{};
  if (IsNumbered(slot)) RegisterAlias[slot] = REGISTER_NO_ALIAS;
}

// Moves the numbered registers up: 1-8 to 2-9, the old 9 to 1.
void RotateNumbered() {
  RegisterSlot oldest = Registers[REGISTER_LAST_NUMBERED];
  BYTE oldestAlias = RegisterAlias[REGISTER_LAST_NUMBERED];
  for (int n = REGISTER_LAST_NUMBERED; n > REGISTER_FIRST_NUMBERED; --n) {
    Registers[n] = Registers[n - 1];
    RegisterAlias[n] = RegisterAlias[n - 1];
  }
  Registers[REGISTER_FIRST_NUMBERED] = oldest;
  RegisterAlias[REGISTER_FIRST_NUMBERED] = oldestAlias;
}

// A new stream holding a copy of a paged slot's bytes; null when room ran out.
UndoStream *CopyPaged(UndoStream &from) {
  UndoStream *copy = new (std::nothrow) UndoStream(true);
  if (copy == nullptr) return nullptr;
  static BYTE piece[SLOT_RUN_BYTES];
  for (UndoPos at = from.Begin(); at < from.End();) {
    DWORD n = from.End() - at < SLOT_RUN_BYTES ? static_cast<DWORD>(from.End() - at) : SLOT_RUN_BYTES;
    if (!from.Read(at, piece, n) || !copy->Append(piece, n)) {
      copy->Clear();
      delete copy;
      return nullptr;
    }
    at += n;
  }
  return copy;
}

// A new block (or stream) holding a copy of a slot's bytes; an empty slot when memory ran out.
RegisterSlot CopyBlock(const RegisterSlot &from) {
  if (from.paged != nullptr) {
    UndoStream *copy = CopyPaged(*from.paged);
    return copy != nullptr ? RegisterSlot{HGLOBAL(), from.length, copy} : RegisterSlot{};
  }
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, from.length);
  if (!copy) return RegisterSlot{};
  BYTE *to = static_cast<BYTE *>(GlobalLock(copy));
  const BYTE *src = static_cast<const BYTE *>(GlobalLock(from.handle));
  if (to && src) hmemcpy(to, src, static_cast<long>(from.length));
  GlobalUnlock(from.handle);
  GlobalUnlock(copy);
  if (!to || !src) {
    GlobalFree(copy);
    return RegisterSlot{};
  }
  return RegisterSlot{copy, from.length, nullptr};
}

// A letter slot about to change: numbered slots sharing its block take it over.
bool DetachAliases(int letter, bool appending) {
  bool shared = false;
  for (int n = REGISTER_FIRST_NUMBERED; n <= REGISTER_LAST_NUMBERED; ++n) {
    if (RegisterAlias[n] != letter) continue;
    RegisterAlias[n] = REGISTER_NO_ALIAS;
    shared = true;
  }
  if (!shared || !RegisterHolds(Registers[letter])) return true;
  RegisterSlot own = appending ? CopyBlock(Registers[letter]) : RegisterSlot{};
  Registers[letter] = own;
  return !appending || RegisterHolds(own);
}

// Copies length bytes of the text from start to dest.
void CopyText(TextPos start, DWORD length, BYTE *dest) {
  for (DWORD done = 0; done < length;) {
    int c = PeekChar(&start);
    if (c == CODE_END || c == CODE_FAIL || !start.page->bytes) break;
    DWORD run = static_cast<DWORD>(start.page->count - start.offset);
    if (run > length - done) run = length - done;
    hmemcpy(dest + done, start.page->bytes + start.offset, static_cast<long>(run));
    done += run;
    MoveForward(&start, run);
  }
}

// Appends length bytes of the text from start to the stream, a piece at a time; false
// when room ran out.
bool CopyTextPaged(TextPos start, DWORD length, UndoStream *to) {
  static BYTE piece[SLOT_RUN_BYTES];
  for (DWORD done = 0; done < length;) {
    DWORD n = length - done < SLOT_RUN_BYTES ? length - done : SLOT_RUN_BYTES;
    CopyText(start, n, piece);
    if (!to->Append(piece, n)) return false;
    MoveForward(&start, n);
    done += n;
  }
  return true;
}

// Yanks into a paged slot (a block there before moves into the stream first).
bool YankPaged(RegisterSlot &target, TextPos start, DWORD length) {
  if (target.paged == nullptr) {
    UndoStream *stream = new (std::nothrow) UndoStream(true);
    if (stream == nullptr) return false;
    if (target.handle) {
      const BYTE *old = static_cast<const BYTE *>(GlobalLock(target.handle));
      bool moved = old != nullptr && stream->Append(old, target.length);
      GlobalUnlock(target.handle);
      if (!moved) {
        stream->Clear();
        delete stream;
        return false;
      }
      GlobalFree(target.handle);
      target.handle = HGLOBAL();
    }
    target.paged = stream;
  }
  if (!CopyTextPaged(start, length, target.paged)) return false;
  target.length += length;
  return true;
}

int YankFailed(int slot, bool fresh, HGLOBAL block) {
  if (fresh && block) GlobalFree(block);
  Registers[slot] = RegisterSlot{};
  MessageBoxId(MB_ICONERROR, IDS_YANK_NO_MEMORY);
  ShowEditCaret();
  return 0;
}

// Step 2 of a line-wise yank: the numbered slot that is cleared for it.
int ClearNumberedFor(char name) {
  int clear = REGISTER_FIRST_NUMBERED;
  if (name >= '1' && name <= '9') clear = name & 15;
  else RotateNumbered();
  EmptySlot(clear);
  return clear;
}

} // namespace

int RegisterSlotOf(char name, bool linewise) {
  if (name >= '1' && name <= '9') return name & 15;
  if ((name >= 'a' && name <= 'z') || (name >= 'A' && name <= 'Z')) return (name & 31) + 9;
  return linewise ? REGISTER_FIRST_NUMBERED : 0;
}

int YankRange(TextPos start, DWORD length, int linewise) {
  char name = IsRegisterName(RegisterName) ? RegisterName : 0;
  int slot = RegisterSlotOf(name, false);
  LastRegisterSlot = slot;
  int cleared = NO_SLOT_TO_CLEAR;
  if (linewise & 1) {
    cleared = ClearNumberedFor(name);
    if (!name) LastRegisterSlot = slot = cleared;
  }
  bool append = IsUpper(name);
  if (IsLetterSlot(slot) && !DetachAliases(slot, append)) return YankFailed(slot, false, 0);
  RegisterSlot &target = Registers[slot];
  if (RegisterHolds(target) && !append) EmptySlot(slot);
  if (length == 0) return 1;
  DWORD old = RegisterHolds(target) ? target.length : 0;
  if (target.paged != nullptr || old + length > REGISTER_PAGED_FROM) {
    if (!YankPaged(target, start, length)) {
      EmptySlot(slot);
      return YankFailed(slot, false, 0);
    }
    if (cleared != NO_SLOT_TO_CLEAR && cleared != slot) {
      Registers[cleared] = target;
      RegisterAlias[cleared] = static_cast<BYTE>(IsLetterSlot(slot) ? slot : REGISTER_NO_ALIAS);
    }
    return 1;
  }
  bool fresh = target.handle == 0;
  HGLOBAL block =
      fresh ? GlobalAlloc(GMEM_MOVEABLE, length) : GlobalReAlloc(target.handle, old + length, GMEM_MOVEABLE);
  if (!block) {
    EmptySlot(slot);
    return YankFailed(slot, false, 0);
  }
  BYTE *dest = static_cast<BYTE *>(GlobalLock(block));
  if (!dest) return YankFailed(slot, true, block);
  CopyText(start, length, dest + old);
  GlobalUnlock(block);
  target = RegisterSlot{block, old + length, nullptr};
  if (cleared != NO_SLOT_TO_CLEAR && cleared != slot) {
    Registers[cleared] = target;
    RegisterAlias[cleared] = static_cast<BYTE>(IsLetterSlot(slot) ? slot : REGISTER_NO_ALIAS);
  }
  return 1;
}

int RegisterBytes(int slot, BYTE *out, DWORD room) {
  if (slot < 0 || slot >= REGISTER_SLOTS || !RegisterHolds(Registers[slot])) return 0;
  if (UndoStream *paged = Registers[slot].paged) {
    DWORD n = Registers[slot].length < room ? Registers[slot].length : room;
    return paged->Read(paged->Begin(), out, n) ? static_cast<int>(n) : 0;
  }
  const BYTE *src = static_cast<const BYTE *>(GlobalLock(Registers[slot].handle));
  if (!src) return 0;
  DWORD n = Registers[slot].length < room ? Registers[slot].length : room;
  hmemcpy(out, src, static_cast<long>(n));
  GlobalUnlock(Registers[slot].handle);
  return static_cast<int>(n);
}

void ClearRegisters() {
  for (int n = REGISTER_FIRST_NUMBERED; n <= REGISTER_LAST_NUMBERED; ++n) {
    if (RegisterAlias[n] != REGISTER_NO_ALIAS) Registers[n] = RegisterSlot{};
    RegisterAlias[n] = REGISTER_NO_ALIAS;
  }
  for (int slot = 0; slot < REGISTER_SLOTS; ++slot) EmptySlot(slot);
  LastRegisterSlot = 0;
}

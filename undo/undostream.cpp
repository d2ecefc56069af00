// The undo log's streams: chunks in memory up to a budget, the rest in runs of page-file
// slots (format: undostream.h).
#include "undo/undostream.h"

#include "store/pagefile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct UndoStream::Chunk {
  BYTE *bytes = nullptr;       // the buffer, null while the chunk is in the page file only
  std::int64_t slot = NO_SLOT; // its run of slots, NO_SLOT before the first write
  DWORD serial = 0;            // PageFileSerial when the run was taken
  bool current = false;        // the run holds what the buffer holds
  Chunk *newer = nullptr;      // the list of chunks holding a buffer, most recently used first
  Chunk *older = nullptr;
};

namespace {

constexpr DWORD CHUNK = SLOT_RUN_BYTES;

using Chunk = UndoStream::Chunk;

Chunk *Newest = nullptr; // of every stream's chunks that hold a buffer
Chunk *Oldest = nullptr;
int Resident = 0;

void Unlink(Chunk *c) {
  if (c->newer != nullptr) c->newer->older = c->older;
  else Newest = c->older;
  if (c->older != nullptr) c->older->newer = c->newer;
  else Oldest = c->newer;
  c->newer = c->older = nullptr;
}

void LinkNewest(Chunk *c) {
  c->older = Newest;
  c->newer = nullptr;
  if (Newest != nullptr) Newest->newer = c;
  else Oldest = c;
  Newest = c;
}

void Touch(Chunk *c) {
  if (Newest == c) return;
  Unlink(c);
  LinkNewest(c);
}

bool SlotValid(const Chunk *c) { return c->slot != NO_SLOT && c->serial == PageFileSerial; }

void DropBuffer(Chunk *c) {
  Unlink(c);
  std::free(c->bytes);
  c->bytes = nullptr;
  --Resident;
}

enum class Out { DONE, KEPT, REFUSED };

// Writes the chunk to its run (taking one first) and frees its buffer. KEPT: it stays in
// memory (no page file can be had, or a write failed and the answer lets memory grow);
// REFUSED: a write failed and the answer was No.
Out PageOut(Chunk *c) {
  if (!(c->current && SlotValid(c))) {
    if (!SlotValid(c)) {
      c->slot = TakeSlotRun();
      c->serial = PageFileSerial;
      if (c->slot == NO_SLOT) return Out::KEPT;
    }
    if (!WriteSlotRun(c->slot, c->bytes)) return PageFileWriteFailed() ? Out::KEPT : Out::REFUSED;
    c->current = true;
  }
  DropBuffer(c);
  return Out::DONE;
}

// Pages chunks out until one more buffer fits the budget (never `except`); false when a
// write failed and the answer was No. A chunk that must stay in memory ends the search:
// memory then grows beyond the budget, as the text's buffers do.
bool MakeRoom(const Chunk *except) {
  while (Resident >= UndoBufferBudget()) {
    Chunk *victim = Oldest;
    while (victim != nullptr && victim == except) victim = victim->newer;
    if (victim == nullptr) return true;
    Out out = PageOut(victim);
    if (out == Out::REFUSED) return false;
    if (out == Out::KEPT) return true;
  }
  return true;
}

bool GiveBuffer(Chunk *c) {
  if (!MakeRoom(c)) return false;
  c->bytes = static_cast<BYTE *>(std::malloc(CHUNK));
  if (c->bytes == nullptr) return false;
  LinkNewest(c);
  ++Resident;
  return true;
}

} // namespace

namespace {

// Never destroyed: a kept stream may be deleted after static destruction began.
std::vector<UndoStream *> &KeptStreams() {
  static auto *kept = new std::vector<UndoStream *>;
  return *kept;
}

} // namespace

UndoStream::UndoStream(bool keep) : keep_(keep) {
  if (keep_) {
    KeptStreams().push_back(this);
    PageFileClosing = &UndoStream::KeepThroughClose;
  }
}

UndoStream::~UndoStream() {
  // Only the memory goes: the owner gives the runs back with Clear while the page file
  // lives (at the end of the program its slot lists may be gone already).
  for (Chunk *c : chunks_) {
    if (c->bytes != nullptr) DropBuffer(c);
    delete c;
  }
  if (keep_) {
    auto &kept = KeptStreams();
    kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
  }
}

void UndoStream::KeepThroughClose() {
  for (UndoStream *stream : KeptStreams())
    for (Chunk *c : stream->chunks_) {
      if (c->bytes == nullptr && SlotValid(c)) {
        c->bytes = static_cast<BYTE *>(std::malloc(CHUNK));
        if (c->bytes == nullptr) continue;
        LinkNewest(c);
        ++Resident;
        if (!ReadSlotRun(c->slot, c->bytes, CHUNK)) {
          DropBuffer(c);
          PageFileReadFailed();
          continue;
        }
      }
      if (c->bytes != nullptr) {
        c->slot = NO_SLOT;
        c->current = false;
      }
    }
}

int UndoBufferBudget() {
  long long chunks = static_cast<long long>(PageThreshold) * 1024 / CHUNK;
  if (chunks < 4) return 4;
  return chunks > 1 << 30 ? 1 << 30 : static_cast<int>(chunks);
}

int UndoBuffersInMemory() { return Resident; }

UndoStream::Chunk *UndoStream::ChunkAt(UndoPos at) {
  return chunks_[static_cast<size_t>(at / CHUNK - first_)];
}

bool UndoStream::Load(Chunk *c) {
  if (c->bytes != nullptr) {
    Touch(c);
    return true;
  }
  if (!SlotValid(c)) { // its run went with a page file closed since
    PageFileReadFailed();
    return false;
  }
  if (!GiveBuffer(c)) return false;
  if (ReadSlotRun(c->slot, c->bytes, CHUNK)) return true;
  DropBuffer(c);
  PageFileReadFailed();
  return false;
}

void UndoStream::FreeChunk(Chunk *c) {
  if (c->bytes != nullptr) DropBuffer(c);
  GiveUpSlotRun(c->slot, c->serial);
  delete c;
}

BYTE *UndoStream::AppendRoom(DWORD *room) {
  std::uint64_t index = end_ / CHUNK;
  if (chunks_.empty()) first_ = index;
  Chunk *c;
  if (index - first_ == chunks_.size()) {
    c = new (std::nothrow) Chunk;
    if (c == nullptr) return nullptr;
    if (!GiveBuffer(c)) {
      delete c;
      return nullptr;
    }
    chunks_.push_back(c);
  } else {
    c = chunks_.back();
    if (!Load(c)) return nullptr;
  }
  c->current = false;
  DWORD offset = static_cast<DWORD>(end_ % CHUNK);
  *room = CHUNK - offset;
  return c->bytes + offset;
}

bool UndoStream::Append(const void *bytes, DWORD n) {
  UndoPos start = end_;
  const BYTE *from = static_cast<const BYTE *>(bytes);
  while (n > 0) {
    DWORD room = 0;
    BYTE *to = AppendRoom(&room);
    if (to == nullptr) {
      CutBack(start);
      return false;
    }
    DWORD piece = n < room ? n : room;
    std::memcpy(to, from, piece);
    Commit(piece);
    from += piece;
    n -= piece;
  }
  return true;
}

bool UndoStream::Read(UndoPos at, void *dest, DWORD n) {
  BYTE *to = static_cast<BYTE *>(dest);
  while (n > 0) {
    Chunk *c = ChunkAt(at);
    if (!Load(c)) return false;
    DWORD offset = static_cast<DWORD>(at % CHUNK);
    DWORD piece = CHUNK - offset < n ? CHUNK - offset : n;
    std::memcpy(to, c->bytes + offset, piece);
    to += piece;
    at += piece;
    n -= piece;
  }
  return true;
}

bool UndoStream::Write(UndoPos at, const void *bytes, DWORD n) {
  const BYTE *from = static_cast<const BYTE *>(bytes);
  while (n > 0) {
    Chunk *c = ChunkAt(at);
    if (!Load(c)) return false;
    DWORD offset = static_cast<DWORD>(at % CHUNK);
    DWORD piece = CHUNK - offset < n ? CHUNK - offset : n;
    std::memcpy(c->bytes + offset, from, piece);
    c->current = false;
    from += piece;
    at += piece;
    n -= piece;
  }
  return true;
}

void UndoStream::CutBack(UndoPos end) {
  end_ = end;
  while (!chunks_.empty() && (first_ + chunks_.size() - 1) * CHUNK >= end) {
    FreeChunk(chunks_.back());
    chunks_.pop_back();
  }
  if (begin_ > end_) begin_ = end_;
}

void UndoStream::GiveUpBefore(UndoPos begin) {
  begin_ = begin;
  while (!chunks_.empty() && (first_ + 1) * CHUNK <= begin) {
    FreeChunk(chunks_.front());
    chunks_.pop_front();
    ++first_;
  }
}

void UndoStream::Clear() {
  for (Chunk *c : chunks_) FreeChunk(c);
  chunks_.clear();
  begin_ = end_;
  first_ = end_ / CHUNK;
}

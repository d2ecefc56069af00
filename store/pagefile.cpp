// Page buffers, the least-recently-used eviction and the page file (format: pagefile.h).
#include "store/pagefile.h"

#include "platform/kernel.h"
#include "platform/user.h"
#include "store/clients.h"

#include <cstring>
#include <vector>

LONG PagesInMemory = 0;
Page *ResidentPages = nullptr;
LONG PageThreshold = DEFAULT_PAGE_THRESHOLD;
bool UseSystemTempFolder = true;
HFILE PageFileHandle = HFILE_ERROR;
char PageFileName[PAGE_FILE_NAME_SIZE] = "";
std::int64_t PageFileNextOffset = 0;
bool WriteErrorAsked = false;
int WriteErrorAnswer = 0;
bool ReloadErrorShown = false;
DWORD PageFileSerial = 0;
void (*PageFileClosing)() = nullptr;

namespace {

Page *ResidentTail = nullptr; // the least recently used page holding a buffer

// Slots given up by pages that became empty, for new pages to take before the file grows.
std::vector<std::int64_t> FreeSlots;
std::vector<std::int64_t> FreeRuns; // runs of SLOT_RUN_SLOTS slots given back by the undo log
std::int64_t ReclaimMark = 0;       // the file's end at which the chain is next searched for empty pages

constexpr std::int64_t RECLAIM_STEP = std::int64_t{1}
                                      << 20; // at least this much growth between searches (and half the file)

// Gives up the slots of the pages that hold no text: their bytes never need reading back,
// so a text that is emptied and filled again reuses its page file instead of growing it.
void ReclaimEmptySlots() {
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    if (p->count != 0 || p->fileOffset == NO_SLOT) continue;
    FreeSlots.push_back(p->fileOffset);
    p->fileOffset = NO_SLOT;
    p->flags &= static_cast<BYTE>(~PAGE_SAVED);
  }
  std::int64_t half = PageFileNextOffset / 2;
  ReclaimMark = PageFileNextOffset + (half > RECLAIM_STEP ? half : RECLAIM_STEP);
}

// A slot for a page that has none: a given-up one, or a new one at the end of the file.
bool TakeSlot(Page *page) {
  if (FreeSlots.empty() &&
      (PageFileNextOffset >= ReclaimMark || PageFileNextOffset > PAGE_FILE_LIMIT - PAGE_SIZE))
    ReclaimEmptySlots();
  if (!FreeSlots.empty()) {
    page->fileOffset = FreeSlots.back();
    FreeSlots.pop_back();
    return true;
  }
  if (PageFileNextOffset > PAGE_FILE_LIMIT - PAGE_SIZE) return false;
  page->fileOffset = PageFileNextOffset;
  PageFileNextOffset += PAGE_SIZE;
  return true;
}

// The bytes of a run of slots read with one read for pages that follow one another both in
// the chain and in the file (the pages of a file read, read back in order by a search or a
// write): the next pages of the run are served from here. A write to the page file over any
// of these bytes drops them, so they never differ from the file's (a substitution writes the
// pages it changed behind the run it reads).
constexpr int READ_AHEAD = 16; // slots read at once
std::vector<BYTE> ReadAheadBytes;
std::int64_t ReadAheadStart = 0;
std::int64_t ReadAheadEnd = 0; // the bytes of [ReadAheadStart, ReadAheadEnd) of the file; empty: none

void DropReadAhead() { ReadAheadEnd = ReadAheadStart; }

// A write of n bytes at `at` is about to go to the page file.
void WritingAt(std::int64_t at, std::int64_t n) {
  if (at < ReadAheadEnd && at + n > ReadAheadStart) DropReadAhead();
}

void ForgetSlots() {
  DropReadAhead();
  FreeSlots.clear();
  FreeRuns.clear();
  ReclaimMark = 0;
}

// True when one more buffer would take the buffers above the threshold.
bool OverThreshold() {
  long long kilobytes = (static_cast<long long>(PagesInMemory) + 1) * PAGE_SIZE >> 10;
  return kilobytes > PageThreshold;
}

// The least recently used page that may go: the resident list is kept in the order of
// the pages' stamps (newest first), so the victim is the last one that is neither the
// page being served nor pinned, and an eviction costs a step or two however many buffers
// the threshold allows.
Page *ChooseVictim(const Page *except) {
  for (Page *p = ResidentTail; p != nullptr; p = p->residentPrev)
    if (p != except && p->pins == 0) return p;
  return nullptr;
}

void LinkResident(Page *page) {
  page->residentPrev = nullptr;
  page->residentNext = ResidentPages;
  if (ResidentPages != nullptr) ResidentPages->residentPrev = page;
  else ResidentTail = page;
  ResidentPages = page;
}

void UnlinkResident(Page *page) {
  if (page->residentPrev != nullptr) page->residentPrev->residentNext = page->residentNext;
  else ResidentPages = page->residentNext;
  if (page->residentNext != nullptr) page->residentNext->residentPrev = page->residentPrev;
  else ResidentTail = page->residentPrev;
  page->residentNext = page->residentPrev = nullptr;
}

// A page whose first write may go with the victim's.
bool Batchable(const Page *page, const Page *except) {
  return page != except && page->pins == 0 && page->bytes != nullptr && page->fileOffset == NO_SLOT;
}

// A text being read (or grown) evicts pages that were never written, oldest first: the
// victim and the next pages of that kind in the resident list take consecutive new slots
// and go out in one gathered write, straight from their buffers (large writes are what
// keep the system's work per byte low); the others stay in memory with their slot current,
// so their eviction writes nothing. The PAGE_BATCH_RESERVE most recently used pages are
// never among them (a caller may be filling or changing them). NONE when there is no such
// run; FAILED keeps every page as it was (with the slots taken).
enum class Batch { NONE, WRITTEN, FAILED };

Batch WriteBatch(Page *victim, const Page *except) {
  int most = PagesInMemory - PAGE_BATCH_RESERVE;
  if (most > PAGE_BATCH_MAX) most = PAGE_BATCH_MAX;
  if (most < 2 || !FreeSlots.empty() || !Batchable(victim, except)) return Batch::NONE;
  Page *run[PAGE_BATCH_MAX];
  int n = 0;
  for (Page *p = victim; p != nullptr && n < most && Batchable(p, except); p = p->residentPrev) run[n++] = p;
  if (n < 2 || !TakeSlot(run[0])) return Batch::NONE;
  std::int64_t start = run[0]->fileOffset;
  int taken = 1;
  // A slot that is not the next one (TakeSlot may hand out a given-up slot) ends the run;
  // its page keeps the slot and is written when it goes.
  while (taken < n && FreeSlots.empty() && PageFileNextOffset == start + std::int64_t{taken} * PAGE_SIZE &&
         TakeSlot(run[taken]) && run[taken]->fileOffset == start + std::int64_t{taken} * PAGE_SIZE)
    ++taken;
  FileSpan spans[PAGE_BATCH_MAX];
  for (int i = 0; i < taken; ++i) spans[i] = FileSpan{run[i]->bytes, PAGE_SIZE};
  long bytes = static_cast<long>(taken) * PAGE_SIZE;
  WritingAt(start, bytes);
  if (WriteSpans(PageFileHandle, spans, taken, start) != bytes) return Batch::FAILED;
  for (int i = 1; i < taken; ++i) run[i]->flags |= PAGE_SAVED;
  return Batch::WRITTEN;
}

// Writes the victim's buffer to its slot unless the slot is current.
bool WriteToSlot(Page *victim, const Page *except) {
  Batch batch = WriteBatch(victim, except);
  if (batch != Batch::NONE) return batch == Batch::WRITTEN;
  if (victim->fileOffset == NO_SLOT && !TakeSlot(victim)) return false;
  if (victim->flags & PAGE_SAVED) return true;
  WritingAt(victim->fileOffset, PAGE_SIZE);
  FileSpan span{victim->bytes, PAGE_SIZE};
  return WriteSpans(PageFileHandle, &span, 1, victim->fileOffset) == PAGE_SIZE;
}

void DropBuffer(Page *page) {
  UnlinkResident(page);
  GlobalUnlock(page->memory);
  GlobalFree(page->memory);
  page->memory = HGLOBAL();
  page->bytes = nullptr;
  --PagesInMemory;
}

// Swaps out one page; false when the allocation must fail (question answered No). With
// reuse, the victim's buffer (still locked) goes to *reuse instead of back to the heap, so
// that a page read back in a long scan costs no allocation and free.
bool SwapOutOne(const Page *except, HGLOBAL *reuse = nullptr) {
  Page *victim = ChooseVictim(except);
  if (victim == nullptr) return true;
  if (WriteToSlot(victim, except)) {
    if (reuse != nullptr) {
      UnlinkResident(victim);
      *reuse = victim->memory;
      victim->memory = HGLOBAL();
      victim->bytes = nullptr;
      --PagesInMemory;
    } else {
      DropBuffer(victim);
    }
    victim->flags |= PAGE_SAVED;
    return true;
  }
  return PageFileWriteFailed();
}

// The directory of the page file with a trailing separator (or "" for the current one).
void PageFileDirectory(char *dir, int size) {
  dir[0] = '\0';
  const char *folder = StoreClient.pageFileFolder ? StoreClient.pageFileFolder() : nullptr;
  if (!UseSystemTempFolder && folder != nullptr) lstrcpyn(dir, folder, size);
  else if (!GetUserTempDir(dir, size)) dir[0] = '\0';
  int n = lstrlen(dir);
  if (n > 0 && dir[n - 1] != '\\' && dir[n - 1] != '/' && n + 1 < size) {
    dir[n] = '/';
    dir[n + 1] = '\0';
  }
}

} // namespace

bool PageFileWriteFailed() {
  if (!WriteErrorAsked) {
    WriteErrorAnswer = MessageBox(StoreBoxOwner(), PageFileErrorText, "Olmar", MB_YESNO | MB_ICONQUESTION);
    WriteErrorAsked = true;
  }
  return WriteErrorAnswer == IDYES;
}

void PageFileReadFailed() {
  if (!ReloadErrorShown && !StorePagingDisabled()) {
    ReloadErrorShown = true;
    MessageBox(StoreBoxOwner(), FatalReloadText, FatalCaptionText, MB_OK | MB_ICONERROR);
  }
}

std::int64_t TakeSlotRun() {
  if (PageFileHandle == HFILE_ERROR && !OpenPageFile()) return NO_SLOT;
  if (!FreeRuns.empty()) {
    std::int64_t at = FreeRuns.back();
    FreeRuns.pop_back();
    return at;
  }
  if (PageFileNextOffset > PAGE_FILE_LIMIT - static_cast<std::int64_t>(SLOT_RUN_BYTES)) return NO_SLOT;
  std::int64_t at = PageFileNextOffset;
  PageFileNextOffset += SLOT_RUN_BYTES;
  return at;
}

bool WriteSlotRun(std::int64_t at, const BYTE *bytes) {
  WritingAt(at, SLOT_RUN_BYTES);
  FileSpan span{bytes, SLOT_RUN_BYTES};
  return PageFileHandle != HFILE_ERROR &&
         WriteSpans(PageFileHandle, &span, 1, at) == static_cast<long>(SLOT_RUN_BYTES);
}

bool ReadSlotRun(std::int64_t at, BYTE *bytes, DWORD n) {
  return PageFileHandle != HFILE_ERROR && n <= SLOT_RUN_BYTES &&
         ReadAt(PageFileHandle, bytes, static_cast<long>(n), at) == static_cast<long>(n);
}

void GiveUpSlotRun(std::int64_t at, DWORD serial) {
  if (at != NO_SLOT && serial == PageFileSerial && PageFileHandle != HFILE_ERROR) FreeRuns.push_back(at);
}

void PromoteResident(Page *page) {
  if (page->bytes == nullptr || ResidentPages == page) return;
  UnlinkResident(page);
  LinkResident(page);
}

namespace {

// A zeroed buffer for the page, except for its first filled bytes (which the caller fills
// at once): the buffer of the page swapped out to make room when there is one, else a new one.
bool TakePageBuffer(Page *page, WORD filled) {
  HGLOBAL memory = HGLOBAL();
  BYTE *bytes = nullptr;
  if (OverThreshold() && (PageFileHandle != HFILE_ERROR || OpenPageFile()))
    if (!SwapOutOne(page, &memory)) return false;
  if (memory) {
    // Locked once by the page it came from; that lock goes with it.
    bytes = static_cast<BYTE *>(GlobalLock(memory));
    GlobalUnlock(memory);
    if (bytes != nullptr) std::memset(bytes + filled, 0, PAGE_SIZE - filled);
    else GlobalFree(memory);
  }
  if (bytes == nullptr) {
    memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, PAGE_SIZE);
    if (!memory) return false;
    bytes = static_cast<BYTE *>(GlobalLock(memory));
    if (bytes == nullptr) {
      GlobalFree(memory);
      return false;
    }
  }
  page->memory = memory;
  page->bytes = bytes;
  LinkResident(page);
  ++AccessCounter;
  page->stamp = AccessCounter;
  ++PagesInMemory;
  return true;
}

} // namespace

bool AllocPageBuffer(Page *page) { return TakePageBuffer(page, 0); }

namespace {

// The pages from page on (at most READ_AHEAD) swapped out to consecutive slots.
int SequentialRun(const Page *page) {
  int n = 1;
  for (const Page *p = page->next; p != nullptr && n < READ_AHEAD && p->bytes == nullptr &&
                                   p->fileOffset == page->fileOffset + std::int64_t{n} * PAGE_SIZE;
       p = p->next)
    ++n;
  return n;
}

// The page's bytes from its slot (its buffer allocated): from the run read last, with the
// slots of the pages after it in one read, or alone. A short read is a failure.
bool ReadFromSlot(Page *page) {
  std::int64_t at = page->fileOffset;
  if (at >= ReadAheadStart && at + page->count <= ReadAheadEnd) {
    std::memcpy(page->bytes, ReadAheadBytes.data() + (at - ReadAheadStart), page->count);
    return true;
  }
  int run = SequentialRun(page);
  if (run == 1) return ReadAt(PageFileHandle, page->bytes, page->count, at) == static_cast<long>(page->count);
  DropReadAhead();
  ReadAheadBytes.resize(static_cast<size_t>(READ_AHEAD) * PAGE_SIZE);
  long n = static_cast<long>(run) * PAGE_SIZE;
  if (ReadAt(PageFileHandle, ReadAheadBytes.data(), n, at) != n) return false;
  ReadAheadStart = at;
  ReadAheadEnd = at + n;
  std::memcpy(page->bytes, ReadAheadBytes.data(), page->count);
  return true;
}

} // namespace

bool ReloadPage(Page *page) {
  if (page->bytes != nullptr) return true;
  if (page->count == 0 && page->fileOffset == NO_SLOT && PageFileHandle != HFILE_ERROR)
    return AllocPageBuffer(page); // an empty page whose slot went to another page

  if (page->fileOffset == NO_SLOT || PageFileHandle == HFILE_ERROR || !TakePageBuffer(page, page->count)) {
    PageFileReadFailed();
    return false;
  }
  if (ReadFromSlot(page)) return true;
  // A buffer that does not hold the page's bytes must not be read as text: drop it so
  // that every access gives CODE_FAIL (and a write reports it) instead of zeros.
  DropBuffer(page);
  PageFileReadFailed();
  return false;
}

PagePin::PagePin(Page *a, Page *b) : a_(a), b_(b) {
  if (a_ != nullptr) ++a_->pins;
  if (b_ != nullptr) ++b_->pins;
}

PagePin::~PagePin() {
  if (a_ != nullptr) --a_->pins;
  if (b_ != nullptr) --b_->pins;
}

void FreePageBuffer(Page *page) {
  if (page->bytes != nullptr) DropBuffer(page);
}

bool OpenPageFile() {
  if (StorePagingDisabled()) return false;
  char dir[PAGE_FILE_NAME_SIZE];
  PageFileDirectory(dir, sizeof dir);
  for (int attempt = 0; attempt < PAGE_FILE_ATTEMPTS; ++attempt) {
    char name[PAGE_FILE_NAME_SIZE + 16];
    wsnprintf(name, sizeof name, "%s%s%04x%s", dir, PAGE_FILE_PREFIX,
              static_cast<unsigned>(GetCurrentTask() + attempt), PAGE_FILE_SUFFIX);
    if (lstrlen(name) >= PAGE_FILE_NAME_SIZE) return false;
    OFSTRUCT of;
    HoldEndSignals(); // created and named for removal in one step
    HFILE file = OpenFile(name, &of, OF_CREATE | OF_CREATE_NEW | OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (file != HFILE_ERROR) {
      PageFileHandle = file;
      lstrcpyn(PageFileName, name, sizeof PageFileName);
      DeleteOnSignal(PageFileName);
    }
    ReleaseEndSignals();
    if (file != HFILE_ERROR) {
      PageFileNextOffset = 0;
      ++PageFileSerial;
      ForgetSlots();
      return true;
    }
  }
  return false;
}

int RemoveStalePageFiles() {
  char dir[PAGE_FILE_NAME_SIZE];
  PageFileDirectory(dir, sizeof dir);
  return RemoveUnlockedFiles(dir, PAGE_FILE_PREFIX, PAGE_FILE_SUFFIX);
}

void ClosePageFile() {
  if (PageFileHandle != HFILE_ERROR) {
    _lclose(PageFileHandle);
    OFSTRUCT of;
    OpenFile(PageFileName, &of, OF_DELETE);
    KeepOnSignal(PageFileName);
    PageFileHandle = HFILE_ERROR;
    PageFileName[0] = '\0';
  }
  PageFileNextOffset = 0;
  ++PageFileSerial;
  ForgetSlots();
}

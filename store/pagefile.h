// The page file: page buffers are limited to PageThreshold kilobytes; above it the least
// recently used page is written to a temporary page file and its buffer freed, and it is
// read back when touched again.
//
// Format: an array of slots of exactly PAGE_SIZE bytes, one page buffer each (all 4000
// bytes, also those beyond the page's count). A page gets its slot (Page::fileOffset) at
// its first eviction and keeps it while it holds text. Slots of pages that became empty
// are given up when the file has grown by half since the last search (at least 1 MB) and
// taken by the next pages written, so deleting and inserting again does not grow the file
// without end. Runs of SLOT_RUN_SLOTS consecutive slots hold the undo log's data when it
// outgrows its buffers (undo/undostream.h); a run given back is taken by the next run.
// No header or index: the descriptors in memory (and the log's chunks) are the only
// record of which slot holds what. The file is created exclusively, mode 0600, never through
// a link, in the per-user temporary directory or the `tmpdirectory` setting.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr LONG DEFAULT_PAGE_THRESHOLD = 500;                    // kilobytes
constexpr int PAGE_FILE_ATTEMPTS = 6;                           // names tried by OpenPageFile
constexpr std::int64_t PAGE_FILE_LIMIT = std::int64_t{1} << 40; // the page file never grows past 1 TiB
constexpr int PAGE_FILE_NAME_SIZE = 260;                        // PageFileName capacity
constexpr const char PAGE_FILE_PREFIX[] = "~olm"; // page file names: prefix, 4 hex digits, suffix
constexpr const char PAGE_FILE_SUFFIX[] = ".tmp";
// Pages never written go to new slots together, in one write of up to PAGE_BATCH_MAX pages
// (store/pagefile.cpp); the PAGE_BATCH_RESERVE most recently used pages never go with them.
constexpr int PAGE_BATCH_MAX = 256;
constexpr int PAGE_BATCH_RESERVE = 32;

extern LONG PagesInMemory;                     // pages that hold a buffer
extern Page *ResidentPages;                    // the pages that hold a buffer, most recently used first
extern LONG PageThreshold;                     // kilobytes of buffers before paging starts
extern bool UseSystemTempFolder;               // page file in the per-user temporary directory
extern HFILE PageFileHandle;                   // HFILE_ERROR while no page file is open
extern char PageFileName[PAGE_FILE_NAME_SIZE]; // full name while the file exists
extern std::int64_t PageFileNextOffset;        // offset of the next free slot
extern bool WriteErrorAsked;                   // question 120 asked in this run
extern int WriteErrorAnswer;                   // its answer (IDYES or IDNO)
extern bool ReloadErrorShown;                  // fatal reload message shown in this run

// Gives the page a zero-filled buffer, evicting the least recently used page first when
// the threshold requires it; stamps the page. 0 when no buffer can be had.
bool AllocPageBuffer(Page *page);
// Puts a page that holds a buffer at the head of the resident list, after its stamp
// became the newest (the list stays in stamp order, oldest last).
void PromoteResident(Page *page);
// Reads a swapped-out page back from its slot; 0 (buffer freed again) on failure.
bool ReloadPage(Page *page);
// Creates the page file; 0 when six names fail or paging is disabled.
bool OpenPageFile();
// Closes and deletes the page file; PageFileNextOffset becomes 0.
void ClosePageFile();

// Removes the page files in the page-file directory that no running editor holds (their
// lock is free: the process that made them ended without removing them); how many went.
int RemoveStalePageFiles();
// Runs of consecutive slots for data other than pages (the undo log's saved bytes and
// records): SLOT_RUN_BYTES each, taken from runs given back or at the end of the file, and
// written and read whole. A run belongs to the page file it was taken from: PageFileSerial
// changes whenever the file is opened, and a run of an earlier file is gone.
constexpr int SLOT_RUN_SLOTS = 16;
constexpr DWORD SLOT_RUN_BYTES = static_cast<DWORD>(SLOT_RUN_SLOTS) * PAGE_SIZE;
extern DWORD PageFileSerial; // changes at every OpenPageFile and ClosePageFile
// A run for SLOT_RUN_BYTES of data, opening the page file when none is open; NO_SLOT when
// none can be had (no page file can be made, or it is full).
std::int64_t TakeSlotRun();
// Writes SLOT_RUN_BYTES to the run (its whole length) / reads n of them back from its start.
bool WriteSlotRun(std::int64_t at, const BYTE *bytes);
bool ReadSlotRun(std::int64_t at, BYTE *bytes, DWORD n);
// The run holds nothing any more; the next TakeSlotRun may hand it out again.
void GiveUpSlotRun(std::int64_t at, DWORD serial);
// Called by ResetTextStore before it closes the page file for another text (set by the
// owner of data that outlives the text: the large registers bring their chunks back into
// memory). Not at the end of the program, where nothing needs them.
extern void (*PageFileClosing)();
// After a failed write to the page file: asks the write-error question once per run; true
// when the answer lets memory grow instead (Yes).
bool PageFileWriteFailed();
// After a failed read from the page file: the fatal message, once per run.
void PageFileReadFailed();

// Frees the page's buffer without writing it (the page is being freed or emptied).
void FreePageBuffer(Page *page);
// Keeps the buffers of the pages (null ones ignored) from being evicted while it lives, for
// operations that work on two pages and may allocate a third.
class PagePin {
public:
  PagePin(Page *a, Page *b = nullptr);
  ~PagePin();
  PagePin(const PagePin &) = delete;
  PagePin &operator=(const PagePin &) = delete;

private:
  Page *a_;
  Page *b_;
};

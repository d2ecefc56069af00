// Pages and text positions: the text as a doubly linked chain of pages, positions into
// it, and the operations that read characters across page ends, swapped-out pages and
// CR LF pairs.
//
// The page chain. Each Page owns a 4000-byte buffer of which the first `count` bytes are
// text, stored exactly as in the file. Invariants: the chain is never empty after a reset;
// pages are never unlinked while the text lives (an emptied page stays with count 0);
// `ordinal` increases strictly along the chain and stays below ORDINAL_LIMIT, with gaps
// between neighbours (LinkPageAfter/LinkPageBefore give a linked page a number between its
// neighbours' and renumber a few pages around it only when there is none left), so a split
// never renumbers the pages behind it; PageCount counts the chain. A page's `lineEnds` is the previous
// page's plus the line ends inside it (CR LF inside one page counting once), except for
// pages flagged PAGE_RECOUNT after edits in hexadecimal mode and the pages behind a pending
// carry of line-count changes (store/changetext.h: settle before reading them). A page whose buffer is null
// is swapped out to its slot of the page file (store/pagefile.h).
//
// A TextPos (page, offset) with offset 0..count denotes a place; the end of page k and the
// start of page k+1 are the same place. Reading normalises forward to the next non-empty
// page. Absolute offsets and line numbers are 32-bit and never exceed MAX_TEXT_SIZE.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <type_traits>

constexpr int PAGE_SIZE = 4000;             // bytes in one page buffer
constexpr DWORD MAX_TEXT_SIZE = 0x7FFFFFFF; // largest text in bytes (2 GiB - 1)
constexpr std::int64_t NO_SLOT = -1;        // Page::fileOffset before the first write
// Page ordinals: pages appended at the end of the chain (a file read) lie ORDINAL_STRIDE
// apart, so about 16 pages fit in one place before its neighbours are renumbered; every
// ordinal is below ORDINAL_LIMIT (the matcher keys places as ordinal << 16 | offset).
constexpr std::uint64_t ORDINAL_STRIDE = std::uint64_t{1} << 16;
constexpr std::uint64_t ORDINAL_LIMIT = std::uint64_t{1} << 48;
// Bytes with a meaning of their own in the text.
constexpr BYTE CR = 13; // carriage return: a line end alone or as the first of CR LF
constexpr BYTE LF = 10; // line feed: a line end alone or as the second of CR LF
constexpr BYTE RS = 30; // record separator: a line end of its own

constexpr int HEX_BYTES_PER_ROW = 16; // bytes per row in hexadecimal mode (PosLine counts these rows)

constexpr int MARK_COUNT = 27;  // entries of MarkTable
constexpr int MARK_CONTEXT = 0; // MarkTable index of the previous-context mark

// Character codes returned by the access operations.
constexpr int CODE_NEWLINE = 256; // a CR directly followed by an LF
constexpr int CODE_END = 257;     // end of the text (or its start when stepping back)
constexpr int CODE_FAIL = 258;    // no page, or a page that cannot be reloaded

// Page::flags.
constexpr BYTE PAGE_SAVED = 0x01;   // the page file holds a current copy of the page
constexpr BYTE PAGE_RECOUNT = 0x02; // line ends must be counted again (hexadecimal edits)

struct Page {
  BYTE *bytes;             // the PAGE_SIZE-byte buffer; null while swapped out
  Page *next;              // following page, null for the last
  Page *prev;              // preceding page, null for the first
  DWORD stamp;             // AccessCounter at the last use (least-recently-used choice)
  std::int64_t fileOffset; // offset of the page's slot in the page file (64 bits: past 2 GiB), NO_SLOT before
  WORD count;              // text bytes in the buffer, 0 to PAGE_SIZE
  std::uint64_t ordinal;   // orders the pages: increases strictly along the chain, below ORDINAL_LIMIT
  DWORD lineEnds;          // line ends from the start of the text to the end of this page
  BYTE flags;              // PAGE_SAVED, PAGE_RECOUNT
  HGLOBAL memory;          // the global block behind bytes, 0 while swapped out
  Page *residentNext;      // next page holding a buffer (ResidentPages, in stamp order, newest first)
  Page *residentPrev;      // previous page holding a buffer
  WORD pins;               // > 0 while an operation works on the buffer: never the eviction victim
};

struct TextPos {
  Page *page;  // the page; null makes every access give CODE_FAIL
  WORD offset; // 0 to page->count
};

// Counters of CountLineEnds, for deciding a file's line-end style.
struct LineEndStats {
  DWORD crlf; // CR LF pairs
  DWORD cr;   // lone CR
  DWORD lf;   // lone LF
  DWORD rs;   // RS bytes
  DWORD nul;  // NUL bytes
};

extern Page *FirstPage;         // head of the chain
extern Page *LastPage;          // tail of the chain
extern DWORD AccessCounter;     // use counter for page stamps
extern LONG TotalLineEnds;      // line ends in the whole text
extern std::uint64_t PageCount; // pages in the chain

// The positions the store holds for the others and moves with their bytes. The store owns
// them: every other part reads them here and changes them only through the setters (the
// store's own moves go through store/heldpos.h).
extern const TextPos &Cursor;                  // where commands act
extern const TextPos &ScreenTop;               // first byte of the top screen row
extern const TextPos (&MarkTable)[MARK_COUNT]; // 1-26 the marks a-z, 0 the previous-context mark
void SetCursor(TextPos pos);
void SetScreenTop(TextPos pos);
void SetMark(int index, TextPos pos); // index 0 to MARK_COUNT - 1
// Calls step(&position, args...) on a copy of the cursor (or of the top row's start), stores
// where it leaves the copy and returns its result: for the walks that move or normalise a
// position in place, e.g. StepCursor(MoveForward, 1), StepCursor(PeekChar).
template <class Step, class... Args> auto StepCursor(Step step, Args... args);
template <class Step, class... Args> auto StepScreenTop(Step step, Args... args);

// Texts loaded once by ResetTextStore for the page file and NewPage (strings 120, 121,
// 123, 124 at the language base).
extern char PageFileErrorText[171]; // 120: the write-error question
extern char NoMemoryText[51];       // 121: "No more virtual memory available"
extern char FatalCaptionText[31];   // 123: "Olmar - Fatal Error"
extern char FatalReloadText[61];    // 124: "Fatal Error!  Please save into a new file!"

// Changes whenever a page's count or the chain's links change, so that what was computed
// from the layout (PosOffset's cached page start) is known to be out of date. Every
// change of counts or links calls TextLayoutChanged.
extern DWORD TextLayoutStamp;
inline void TextLayoutChanged() { ++TextLayoutStamp; }

// The code at the position, without moving past it (normalises forward first).
int PeekChar(TextPos *pos);
// The code at the position, advancing past it (a CR LF pair as one CODE_NEWLINE).
int GetChar(TextPos *pos);
// GetChar, then the code after it (CODE_END/CODE_FAIL from GetChar are returned as is).
int StepAndPeek(TextPos *pos);
// Moves back one character and returns it; CODE_END at the start of the text.
int StepBack(TextPos *pos);
// Moves back n bytes across pages; returns the bytes actually moved.
DWORD MoveBack(TextPos *pos, DWORD n);
// Moves forward n bytes across pages; returns the bytes actually moved.
DWORD MoveForward(TextPos *pos, DWORD n);
// Absolute byte offset of the position.
DWORD PosOffset(const TextPos *pos);
// Line index of the position from 0 (16-byte rows in hexadecimal mode).
DWORD PosLine(TextPos *pos);
// Orders two positions: same page the offset difference, else -1 (a before b) or +1.
int ComparePos(const TextPos *a, const TextPos *b);
// Line ends in a byte range; adds to stats when it is not null.
WORD CountLineEnds(const BYTE *bytes, WORD length, LineEndStats *stats);
// Tests only: false makes CountLineEnds scan 16 bytes at a time where the processor could
// take 32 (so that both ways are tested on any machine).
extern bool WideLineEndScan;
// True when the text's last character is not a line end (false for an empty text).
bool TextEndsWithoutLineEnd();
// A new unlinked page with a buffer; null after showing string 121.
Page *NewPage();
// Links a page that is in no chain into the chain after `after` / before `before`, keeping
// FirstPage, LastPage and PageCount, and gives it an ordinal between its neighbours' (the
// pages nearby are renumbered when they leave no room); its line-end count is the caller's.
void LinkPageAfter(Page *page, Page *after);
void LinkPageBefore(Page *page, Page *before);
// Empties the store: one empty page, no page file, marks and rows cleared.
void ResetTextStore();

// Helpers beyond the access operations.
// The position of an absolute offset, walking from FirstPage (the end when beyond it).
TextPos PosAtOffset(DWORD offset);
// The position behind the first n line ends (the start of the text's line n + 1), or the end
// of the text when it has fewer; whole pages are skipped by their line counts, so the cost
// does not grow with n. A page that cannot be reloaded ends the walk there.
TextPos PosAtLine(DWORD n);
// The number of bytes in the whole text.
DWORD TextLength();
// Frees every page and leaves the store without pages (shutdown; tests).
void FreeTextStore();

// ---- implementation of the templates ----
template <class Step, class... Args> auto StepCursor(Step step, Args... args) {
  TextPos pos = Cursor;
  if constexpr (std::is_void_v<decltype(step(&pos, args...))>) {
    step(&pos, args...);
    SetCursor(pos);
  } else {
    auto result = step(&pos, args...);
    SetCursor(pos);
    return result;
  }
}

template <class Step, class... Args> auto StepScreenTop(Step step, Args... args) {
  TextPos pos = ScreenTop;
  if constexpr (std::is_void_v<decltype(step(&pos, args...))>) {
    step(&pos, args...);
    SetScreenTop(pos);
  } else {
    auto result = step(&pos, args...);
    SetScreenTop(pos);
    return result;
  }
}

// ChangeText: opening gaps and deleting bytes, with merging into the previous page,
// splitting full pages, line-end bookkeeping and the moving of held positions.
#include "store/changetext.h"

#include "resources/ids.h"
#include "store/charclass.h"
#include "store/clients.h"
#include "store/heldpos.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstdlib>
#include <cstring>

namespace {

// The page's buffer, reloading it; false when it cannot be had (reported by ReloadPage).
bool Load(Page *page) { return page->bytes != nullptr || ReloadPage(page); }

void AddLineEndsFrom(Page *page, LONG delta) {
  for (; page != nullptr; page = page->next) page->lineEnds = static_cast<DWORD>(page->lineEnds + delta);
}

// Rows (and ScreenTop) that start at offset 0 of `after` denote the place of a gap that
// was opened just before that page; they move to the gap so that the inserted bytes
// become their first characters.
void AttachRowsToGap(const Page *after, const TextPos &gap) {
  if (HeldScreenTop.page == after && HeldScreenTop.offset == 0) HeldScreenTop = gap;
  bool top = true;
  ForEachRowStart([&](TextPos &start, DWORD &) {
    if (start.page == after && start.offset == 0) start = gap;
    if (top) start = HeldScreenTop; // row 0 is ScreenTop
    top = false;
  });
}

// Marks at the end of a page denote the same place as the start of the next non-empty
// page; putting them there first lets an insertion at that place leave them behind it.
void NormaliseMarks() {
  for (TextPos &m : HeldMarks)
    if (m.page != nullptr && m.offset >= m.page->count && m.page->next != nullptr) PeekChar(&m);
}

// Refuses n more bytes when they would take the text past MAX_TEXT_SIZE. No page holds
// more than PAGE_SIZE bytes, so the walk over every page is needed only for texts near the
// limit.
bool GapFits(DWORD n) {
  unsigned long long bound = static_cast<unsigned long long>(PageCount) * PAGE_SIZE;
  if (bound + n <= MAX_TEXT_SIZE) return true;
  if (static_cast<unsigned long long>(TextLength()) + n <= MAX_TEXT_SIZE) return true;
  if (StoreClient.showMessage) StoreClient.showMessage(IDS_TEXT_TOO_LARGE);
  return false;
}

bool PageWasSplit = false; // SplitPage split a page (InsertBytes resets it)

// Case A: the gap is appended to the previous page.
bool MergeIntoPrevious(TextPos *pos, LONG count, int flags, DWORD abs) {
  PeekChar(&HeldScreenTop);
  Page *next = pos->page;
  Page *prev = next->prev;
  if (!Load(prev)) return false;
  WORD at = prev->count;
  pos->page = prev;
  pos->offset = at;
  prev->count = static_cast<WORD>(prev->count + count);
  PageCountChanged(prev, count);
  MarkPageModified(pos);
  if (flags & CHANGE_LINEEND) AddLineEndsFrom(prev, 1);
  AttachRowsToGap(next, *pos);
  AdjustMarks(prev, at, prev, static_cast<WORD>(at + count));
  AdjustScreenRows(nullptr, 0, nullptr, 0, abs, count);
  return true;
}

bool HasLineEndByte(const BYTE *bytes, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    if (CharClass[bytes[i]] & CC_LINEEND) return true;
  return false;
}

// The byte before and the byte at a place (-1 when there is none, -2 when it cannot be
// read).
int ByteBefore(TextPos p) {
  if (MoveBack(&p, 1) == 0) return -1;
  if (PeekChar(&p) == CODE_FAIL) return -2;
  return p.page->bytes[p.offset];
}

int ByteAt(TextPos p) {
  int code = PeekChar(&p);
  if (code == CODE_END) return -1;
  if (code == CODE_FAIL) return -2;
  return p.page->bytes[p.offset];
}

// An edit at p without line-end bytes of its own changes no line count unless p lies
// between the CR and the LF of a pair (or brings a CR and an LF together there).
bool BetweenCrAndLf(const TextPos &p) { return ByteBefore(p) == CR && ByteAt(p) == LF; }

// Case B: the page is split at the position; the gap ends up in one of the two halves. The
// new page takes an ordinal between its neighbours' and the bytes behind the position: no
// page starts elsewhere, so PosOffset's cache stays.
bool SplitPage(TextPos *pos, LONG count, int flags) {
  DWORD stamp = TextLayoutStamp;
  Page *page = pos->page;
  Page *fresh = NewPage();
  if (fresh == nullptr) return false;
  ++fresh->pins; // reloading the page must not evict the new one
  bool loaded = Load(page);
  --fresh->pins;
  if (!loaded) {
    FreePageBuffer(fresh);
    std::free(fresh);
    return false;
  }
  WORD offset = pos->offset;
  WORD moved = static_cast<WORD>(page->count - offset);
  std::memcpy(fresh->bytes, page->bytes + offset, moved);
  fresh->count = moved;
  LinkPageAfter(fresh, page);
  fresh->lineEnds = page->lineEnds;
  page->lineEnds -= CountLineEnds(fresh->bytes, moved, nullptr);
  page->count = offset;
  if (moved > 0) {
    TextPos f = {fresh, 0};
    MarkPageModified(&f);
  }
  AdjustMarks(page, offset, fresh, 0);
  if (offset + count <= PAGE_SIZE) {
    AdjustScreenRows(page, static_cast<WORD>(offset + 1), fresh, 1, 0, 0);
    if (flags & CHANGE_LINEEND) ++page->lineEnds;
  } else {
    AdjustScreenRows(page, offset, fresh, 0, 0, 0);
    pos->page = fresh;
    pos->offset = 0;
  }
  if (flags & CHANGE_LINEEND) AddLineEndsFrom(fresh, 1);
  LayoutChangedKeepingStarts(stamp);
  PageWasSplit = true;
  return true;
}

// Step D: the gap is opened inside the position's page.
bool OpenInPage(TextPos *pos, LONG count, DWORD abs) {
  Page *page = pos->page;
  if (!Load(page)) return false;
  MarkPageModified(pos);
  if (pos->offset < page->count) {
    std::memmove(page->bytes + pos->offset + count, page->bytes + pos->offset, page->count - pos->offset);
  } else if (page->next != nullptr) {
    AttachRowsToGap(page->next, *pos);
  }
  page->count = static_cast<WORD>(page->count + count);
  PageCountChanged(page, count);
  AdjustMarks(page, pos->offset, page, static_cast<WORD>(pos->offset + count));
  AdjustScreenRows(page, static_cast<WORD>(pos->offset + 1), page, static_cast<WORD>(pos->offset + count + 1),
                   abs, count);
  return true;
}

bool OpenGap(TextPos *pos, LONG count, int flags, DWORD abs) {
  if (!HexMode && (flags & CHANGE_LINEEND)) {
    // The line end goes to the page that takes the gap and, pending, to those behind it
    // (the counts are exact through the page after the position: see ChangeTextAt).
    if (!OpenGap(pos, count, flags & ~CHANGE_LINEEND, abs)) return false;
    pos->page->lineEnds += 1;
    CarryLineEnds(pos->page, 1);
    return true;
  }
  NormaliseMarks();
  if (pos->page->prev != nullptr && pos->offset == 0 && pos->page->prev->count + count < PAGE_SIZE)
    return MergeIntoPrevious(pos, count, flags, abs);
  if (pos->page->count + count > PAGE_SIZE) {
    if (!SplitPage(pos, count, flags)) return false;
  } else if (flags & CHANGE_LINEEND) {
    AddLineEndsFrom(pos->page, 1);
  }
  return OpenInPage(pos, count, abs);
}

// Deletes n bytes from the position, a page's run at a time.
bool DeleteBytes(TextPos *pos, DWORD n, DWORD abs) {
  Page *first = nullptr;
  Page *last = nullptr;
  bool ok = true;
  bool lineEnds = false; // line-end bytes were deleted
  while (n > 0) {
    int code = PeekChar(pos);
    if (code == CODE_END || pos->page->bytes == nullptr) {
      ok = false;
      break;
    }
    Page *page = pos->page;
    DWORD left = static_cast<DWORD>(page->count - pos->offset);
    WORD run = static_cast<WORD>(left < n ? left : n);
    lineEnds = lineEnds || HasLineEndByte(page->bytes + pos->offset, run);
    std::memmove(page->bytes + pos->offset, page->bytes + pos->offset + run, page->count - pos->offset - run);
    page->count = static_cast<WORD>(page->count - run);
    PageCountChanged(page, -static_cast<LONG>(run));
    MarkPageModified(pos);
    DeleteFromHeldPositions(page, pos->offset, run, abs);
    if (first == nullptr) first = page;
    last = page;
    n -= run;
  }
  // Deleting bytes that hold no line end keeps every count unless it brings a CR and an
  // LF together; only then (or after a failure) the pages are counted again.
  if (first != nullptr && !HexMode && (!ok || lineEnds || BetweenCrAndLf(*pos))) {
    // Joining a pair the deletion brought together may move the byte behind the deletion
    // to the page before: the caller's position moves with it.
    StoreHeldPosition = pos;
    RecountPages(first, last);
    StoreHeldPosition = nullptr;
  }
  return ok;
}

} // namespace

bool ChangeText(TextPos *pos, LONG count, int flags) {
  if (pos->page == nullptr || count == 0) return count == 0;
  return ChangeTextAt(pos, count, flags, PosOffset(pos));
}

bool ChangeTextAt(TextPos *pos, LONG count, int flags, DWORD abs) {
  if (pos->page == nullptr || count == 0) return count == 0;
  if (count > 0) {
    if (count > MAX_GAP) return false;
    if (!GapFits(static_cast<DWORD>(count))) return false;
    if (flags & CHANGE_LINEEND) ++TotalLineEnds;
    // A split of the page must not leave its second half behind the pending point.
    SettleLineEndsThrough(pos->page->next != nullptr ? pos->page->next : pos->page);
    RecordInsertAt(abs, static_cast<DWORD>(count));
    return OpenGap(pos, count, flags, abs);
  }
  DWORD n = static_cast<DWORD>(-static_cast<long long>(count));
  RecordDeleteAt(pos, abs, n, 0);
  if (HexMode && (flags & CHANGE_LINEEND)) { --TotalLineEnds; }
  bool ok = DeleteBytes(pos, n, abs);
  if (HexMode && (flags & CHANGE_LINEEND) && pos->page != nullptr) AddLineEndsFrom(pos->page, -1);
  return ok;
}

void MarkPageModified(TextPos *pos) {
  Page *page = pos->page;
  if (page == nullptr) return;
  page->flags &= static_cast<BYTE>(~PAGE_SAVED);
  if (!HexMode || page->count == 0) return;
  // Every hexadecimal edit may have made or unmade line ends anywhere in the page.
  page->flags |= PAGE_RECOUNT;
  if (!Load(page)) return;
  if (page->bytes[0] == LF && page->prev != nullptr) page->prev->flags |= PAGE_RECOUNT;
}

bool InsertBytes(TextPos *pos, const BYTE *bytes, DWORD n) {
  if (pos->page == nullptr) return false;
  return InsertBytesAt(pos, bytes, n, PosOffset(pos));
}

namespace {

// True when a CR LF pair straddles the start or the end of the non-empty page (empty pages
// do not separate the halves), or when a page needed to tell cannot be had.
bool PairAcrossPageEnd(Page *page) {
  if (!Load(page)) return true;
  bool lf = page->bytes[0] == LF;
  bool cr = page->bytes[page->count - 1] == CR;
  if (lf) {
    Page *prev = page->prev;
    while (prev != nullptr && prev->count == 0) prev = prev->prev;
    if (prev != nullptr && (!Load(prev) || prev->bytes[prev->count - 1] == CR)) return true;
  }
  if (cr) {
    Page *next = page->next;
    while (next != nullptr && next->count == 0) next = next->next;
    if (next != nullptr && (!Load(next) || next->bytes[0] == LF)) return true;
  }
  return false;
}

// The line counts after one gap of n <= MAX_GAP bytes, written at `at`, was opened without
// failing between the bytes before and after (-1: none) a place inside `origin` (the page
// the position addressed; inside: both bytes were in it, so a CR LF pair there counted
// once). The pages' counts moved with the bytes; what changes is the count of the page
// that holds the bytes: their line ends, less a pair the first byte completes with the CR
// before it or the last byte with the LF after it, plus the pair they separate. When the
// gap went into the second half of a split page, the first half no longer counts that
// pair as one. With a pair split between the page and its neighbours (the bytes complete
// one across a page end, or one was there before) nothing is changed and the result is
// false: the caller recounts, which joins it.
bool CountInsertedGap(const TextPos &at, const BYTE *bytes, DWORD n, int before, int after, Page *origin,
                      bool inside, bool split) {
  Page *page = at.page;
  if (before == -2 || after == -2) return false;
  bool atStart = at.offset == 0;
  bool atEnd = at.offset + n == page->count;
  if (atStart && before == CR && bytes[0] == LF) return false;
  if (atEnd && bytes[n - 1] == CR && after == LF) return false;
  if (PairAcrossPageEnd(page)) return false;
  LONG delta = static_cast<LONG>(CountLineEnds(bytes, static_cast<WORD>(n), nullptr));
  if (!atStart && before == CR && bytes[0] == LF) --delta;
  if (!atEnd && bytes[n - 1] == CR && after == LF) --delta;
  bool separated = inside && before == CR && after == LF;
  if (separated) ++delta;
  if (separated && split && page != origin) {
    if (page->prev != origin) return false;
    ++origin->lineEnds; // origin ends with the CR, page holds the bytes and then the LF
  }
  page->lineEnds = static_cast<DWORD>(page->lineEnds + delta);
  CarryLineEnds(page, delta);
  return true;
}

} // namespace

bool InsertBytesAt(TextPos *pos, const BYTE *bytes, DWORD n, DWORD abs) {
  if (pos->page == nullptr) return false;
  if (n == 0) return true;
  if (!GapFits(n)) return false;
  RecordInsertAt(abs, n);
  // Every page through the one after the position gets exact counts, so a split of the
  // position's page leaves no page behind the pending point with a count of its own.
  SettleLineEndsThrough(pos->page->next != nullptr ? pos->page->next : pos->page);
  TextPos start = *pos;
  Page *first = nullptr;
  Page *last = nullptr;
  bool ok = true;
  DWORD done = 0;
  Page *origin = pos->page;
  int before = ByteBefore(*pos);
  int after = ByteAt(*pos);
  bool inside = pos->offset > 0 && pos->offset < pos->page->count;
  bool recount = HasLineEndByte(bytes, n) || (before == CR && after == LF);
  PageWasSplit = false;
  while (done < n) {
    LONG piece = static_cast<LONG>(n - done < static_cast<DWORD>(MAX_GAP) ? n - done : MAX_GAP);
    if (!OpenGap(pos, piece, 0, abs + done)) {
      ok = false;
      break;
    }
    std::memcpy(pos->page->bytes + pos->offset, bytes + done, static_cast<size_t>(piece));
    if (first == nullptr) first = pos->page;
    if (done == 0) start = *pos;
    last = pos->page;
    done += static_cast<DWORD>(piece);
    MoveForward(pos, static_cast<DWORD>(piece));
  }
  bool split = PageWasSplit;
  // Bytes without line ends inserted elsewhere than inside a pair change no count (the
  // splits moved the counts with the bytes). One gap that completes no pair across a page
  // end changes its page's count by what it brought; anything else is counted again.
  if (first != nullptr && (recount || !ok) && !HexMode &&
      !(ok && n <= static_cast<DWORD>(MAX_GAP) &&
        CountInsertedGap(start, bytes, n, before, after, origin, inside, split))) {
    // A split may have moved bytes of the first page to a page after the last one.
    Page *end = last->next != nullptr ? last->next : last;
    // Joining a pair at the start moves the first inserted byte: start moves with it.
    StoreHeldPosition = &start;
    RecountPages(first->prev != nullptr ? first->prev : first, end);
    StoreHeldPosition = nullptr;
  }
  *pos = start;
  return ok;
}

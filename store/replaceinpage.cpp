// Replacing bytes inside one page in one move of the page's tail: what a substitution
// does at most of its matches, at the cost of one edit instead of a deletion and an
// insertion that move the tail twice and visit the held positions twice.
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/clients.h"
#include "store/heldpos.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

namespace {

bool HoldsLineEndByte(const BYTE *bytes, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    if (CharClass[bytes[i]] & CC_LINEEND) return true;
  return false;
}

// The held positions move as the deletion of n bytes at offset at of page and the
// insertion of m bytes there would move them in turn. Behind every row, with ScreenTop
// before the change, only the marks can move: a mark in the page at or after at ends up
// behind the new bytes, or as far behind them as it was behind the old ones.
void MoveHeldAcrossReplacement(Page *page, WORD at, DWORD n, DWORD m, DWORD abs) {
  bool topMoves = HeldScreenTop.page == page && HeldScreenTop.offset > at;
  if (topMoves || StoreHeldPosition != nullptr || !RowStartsBefore(abs)) {
    DeleteFromHeldPositions(page, at, static_cast<WORD>(n), abs);
    AdjustMarks(page, at, page, static_cast<WORD>(at + m));
    AdjustScreenRows(page, static_cast<WORD>(at + 1), page, static_cast<WORD>(at + m + 1), abs,
                     static_cast<LONG>(m));
    return;
  }
  for (TextPos &mark : HeldMarks)
    if (mark.page == page && mark.offset >= at)
      mark.offset = static_cast<WORD>((static_cast<DWORD>(mark.offset - at) > n ? mark.offset - n : at) + m);
}

} // namespace

bool ReplaceInPage(TextPos *pos, DWORD n, const BYTE *bytes, DWORD m, DWORD abs) {
  Page *page = pos->page;
  if (HexMode || page == nullptr || m == 0 || m > n) return false;
  if (page->bytes == nullptr) return false; // the long way reloads it (and reports a failure)
  WORD at = pos->offset;
  // Inside the page on both sides: a deletion and insertion at the page's start would put
  // the new bytes at the end of the page before, and at its end the rows starting in the
  // next page would take them.
  if (at == 0 || at + n >= page->count) return false;
  if (HoldsLineEndByte(page->bytes + at, n)) return false;
  // The line ends the new bytes bring, with the bytes on either side (both in this page): a
  // CR LF pair they complete counts once. Without line-end bytes nothing changes: the new
  // bytes keep apart a CR and an LF that the old ones kept apart.
  LONG lineEnds = 0;
  if (HoldsLineEndByte(bytes, m)) {
    if (m > MAX_GAP) return false;
    BYTE window[MAX_GAP + 2];
    window[0] = page->bytes[at - 1];
    std::memcpy(window + 1, bytes, m);
    window[m + 1] = page->bytes[at + n];
    // Before, the two bytes on either side were line ends each on its own or not at all.
    LONG before = CountLineEnds(window, 1, nullptr) + CountLineEnds(window + m + 1, 1, nullptr);
    lineEnds = static_cast<LONG>(CountLineEnds(window, static_cast<WORD>(m + 2), nullptr)) - before;
  }
  PagePin pin(page); // recording reads the old bytes; nothing may evict the page meanwhile
  RecordReplaceAt(pos, abs, n, m);
  BYTE *b = page->bytes;
  WORD count = page->count;
  if (m != n) std::memmove(b + at + m, b + at + n, count - at - n);
  std::memcpy(b + at, bytes, m);
  page->count = static_cast<WORD>(count - n + m);
  PageCountChanged(page, static_cast<LONG>(m) - static_cast<LONG>(n));
  MarkPageModified(pos);
  if (lineEnds != 0) {
    // The counts through this page exact first, then the change carried to the pages after.
    SettleLineEndsThrough(page);
    page->lineEnds = static_cast<DWORD>(page->lineEnds + lineEnds);
    CarryLineEnds(page, lineEnds);
  }
  MoveHeldAcrossReplacement(page, at, n, m, abs);
  return true;
}

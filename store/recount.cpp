// The recount pass after hexadecimal editing: lineEnds of flagged pages are counted again,
// the difference is carried to the pages after them, and CR LF pairs split across a page
// end are joined into one page (moving the held positions with the bytes).
#include "store/changetext.h"
#include "store/heldpos.h"
#include "store/pagefile.h"

namespace {

// Counts the pages from `from` up to (not including) `to` again after a join changed them.
DWORD RecountBetween(Page *from, Page *to) {
  DWORD running = from->prev != nullptr ? from->prev->lineEnds : 0;
  for (Page *p = from; p != to; p = p->next) {
    if (p->count > 0 && (p->bytes != nullptr || ReloadPage(p)))
      running += CountLineEnds(p->bytes, p->count, nullptr);
    p->lineEnds = running;
  }
  return running;
}

} // namespace

void RecountLineEnds() {
  SettleAllLineEnds(); // the unflagged pages keep their counts
  DWORD running = 0;
  LONG correction = 0;
  Page *pending = nullptr;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    bool flagged = (p->flags & PAGE_RECOUNT) != 0;
    p->flags &= static_cast<BYTE>(~PAGE_RECOUNT);
    if (p->count == 0) {
      p->lineEnds = running;
      continue;
    }
    if ((!flagged && pending == nullptr) || (p->bytes == nullptr && !ReloadPage(p))) {
      p->lineEnds = static_cast<DWORD>(p->lineEnds + correction);
      running = p->lineEnds;
      pending = nullptr;
      continue;
    }
    if (pending != nullptr && p->bytes[0] == LF && JoinSplitPair(pending, p) != nullptr) {
      running = RecountBetween(pending, p);
      if (p->bytes == nullptr && !ReloadPage(p)) {
        pending = nullptr;
        continue;
      }
    }
    if (p->count > 0) running += CountLineEnds(p->bytes, p->count, nullptr);
    correction = static_cast<LONG>(running - p->lineEnds);
    p->lineEnds = running;
    pending = p->count > 0 && p->bytes[p->count - 1] == CR ? p : nullptr;
  }
  TotalLineEnds = static_cast<LONG>(running);
}

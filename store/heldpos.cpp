// Moving held positions, exact recounts of page runs and joining split CR LF pairs.
#include "store/heldpos.h"

#include "store/changetext.h"
#include "store/pagefile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

TextPos *StoreHeldPosition = nullptr;

namespace {

Page *CarryAfter = nullptr; // the pages after it lack CarryDelta in lineEnds (null: none)
LONG CarryDelta = 0;        // the pending amount

} // namespace

void ForgetPendingCarry() {
  CarryAfter = nullptr;
  CarryDelta = 0;
}

Page *PendingCarry(LONG *delta) {
  *delta = CarryAfter != nullptr ? CarryDelta : 0;
  return CarryAfter;
}

void SettleLineEndsThrough(Page *page) {
  if (CarryAfter == nullptr || page == nullptr || page->ordinal <= CarryAfter->ordinal) return;
  for (Page *p = CarryAfter->next; p != nullptr; p = p->next) {
    p->lineEnds = static_cast<DWORD>(p->lineEnds + CarryDelta);
    if (p == page) {
      CarryAfter = page;
      if (page->next == nullptr) CarryAfter = nullptr;
      return;
    }
  }
  CarryAfter = nullptr;
}

void SettleAllLineEnds() {
  SettleLineEndsThrough(LastPage);
  ForgetPendingCarry();
  if (LastPage != nullptr) TotalLineEnds = static_cast<LONG>(LastPage->lineEnds);
}

void CarryLineEnds(Page *stop, LONG delta) {
  if (delta != 0 && stop->next != nullptr) {
    if (CarryAfter == nullptr) {
      CarryAfter = stop;
      CarryDelta = delta;
    } else if (CarryAfter == stop) {
      CarryDelta += delta;
    } else {
      // The pending point lies behind stop (an edit before an earlier one): it moves back to
      // stop, and the pages it passes, which were exact, give up the pending amount. So a walk
      // backwards through the text (an undo of many changes) pays for the distance between
      // its edits, not for the distance to the first one each time.
      for (Page *p = stop->next; p != nullptr && p != CarryAfter->next; p = p->next)
        p->lineEnds = static_cast<DWORD>(p->lineEnds - CarryDelta);
      CarryAfter = stop;
      CarryDelta += delta;
    }
    if (CarryDelta == 0) CarryAfter = nullptr; // a line end made and taken out again
  }
  TotalLineEnds = static_cast<LONG>(LastPage->lineEnds + (CarryAfter != nullptr ? CarryDelta : 0));
}

namespace {

// With OLMAR_VERIFY_OFFSETS (every test) a visit of the rows that was left out is made
// anyway, and stays(start, startIndex) must hold for every row: the rows' cached offsets
// led the edit to leave out no row it would have moved.
template <class F> void VerifyRowsStay(F stays) {
  static const bool verify = std::getenv("OLMAR_VERIFY_OFFSETS") != nullptr;
  if (!verify) return;
  ForEachRowStart([&](TextPos &row, DWORD &start) {
    if (stays(row, start)) return;
    std::fprintf(stderr, "row start at %lu left out of an edit\n", static_cast<unsigned long>(start));
    std::abort();
  });
}

Page *PrevNonEmpty(Page *p) {
  for (p = p->prev; p != nullptr && p->count == 0; p = p->prev) {}
  return p;
}

Page *NextNonEmpty(Page *p) {
  for (p = p->next; p != nullptr && p->count == 0; p = p->next) {}
  return p;
}

bool Load(Page *page) { return page->bytes != nullptr || ReloadPage(page); }

// page is one of the empty pages between prev and next: a position there lies between the
// CR that ends prev and the LF that starts next (a deletion emptied the page).
bool BetweenHalves(const Page *page, const Page *prev, const Page *next) {
  if (page == nullptr || page->count != 0) return false;
  for (const Page *e = prev->next; e != nullptr && e != next; e = e->next)
    if (e == page) return true;
  return false;
}

// The LF at next's start moves to prev's end.
void MoveLfBack(Page *prev, Page *next) {
  TextLayoutChanged();
  WORD at = prev->count;
  prev->bytes[prev->count++] = LF;
  std::memmove(next->bytes, next->bytes + 1, next->count - 1u);
  --next->count;
  ForEachHeldPosition(true, [&](TextPos &p) {
    if (BetweenHalves(p.page, prev, next)) p = TextPos{prev, at};
    else if (p.page == next) {
      if (p.offset == 0) p = TextPos{prev, at};
      else --p.offset;
    }
  });
}

// The CR at prev's end moves to next's start.
void MoveCrForward(Page *prev, Page *next) {
  TextLayoutChanged();
  WORD last = static_cast<WORD>(prev->count - 1);
  std::memmove(next->bytes + 1, next->bytes, next->count);
  next->bytes[0] = CR;
  ++next->count;
  --prev->count;
  ForEachHeldPosition(true, [&](TextPos &p) {
    if (BetweenHalves(p.page, prev, next)) p = TextPos{next, 1};
    else if (p.page == next) ++p.offset;
    else if (p.page == prev && p.offset >= last) p = TextPos{next, static_cast<WORD>(p.offset - last)};
  });
}

// Both pages are full: the pair goes to a new page linked before next.
Page *MoveToNewPage(Page *prev, Page *next) {
  TextLayoutChanged();
  Page *pair = NewPage();
  if (pair == nullptr) return nullptr;
  pair->bytes[0] = CR;
  pair->bytes[1] = LF;
  pair->count = 2;
  LinkPageBefore(pair, next);
  WORD last = static_cast<WORD>(prev->count - 1);
  --prev->count;
  std::memmove(next->bytes, next->bytes + 1, next->count - 1u);
  --next->count;
  ForEachHeldPosition(true, [&](TextPos &p) {
    if (BetweenHalves(p.page, prev, pair)) p = TextPos{pair, 1};
    else if (p.page == prev && p.offset >= last) p = TextPos{pair, static_cast<WORD>(p.offset - last)};
    else if (p.page == next)
      p = p.offset == 0 ? TextPos{pair, 1} : TextPos{next, static_cast<WORD>(p.offset - 1)};
  });
  return pair;
}

} // namespace

void DeleteFromHeldPositions(Page *page, WORD offset, WORD run, DWORD abs) {
  auto shift = [&](TextPos &p) {
    if (p.page == page && p.offset > offset)
      p.offset = static_cast<WORD>(p.offset - run < offset ? offset : p.offset - run);
  };
  // The held positions of ForEachHeldPosition (Cursor aside), with the rows visited once:
  // a row's start moves like the others, then row 0 takes ScreenTop and the cached offsets
  // above abs lose the bytes (one visit of the display's rows per deletion, not two).
  TextPos topBefore = HeldScreenTop;
  shift(HeldScreenTop);
  bool extra = StoreHeldPosition != nullptr && StoreHeldPosition != &HeldScreenTop;
  for (TextPos &m : HeldMarks) {
    shift(m);
    extra = extra && StoreHeldPosition != &m;
  }
  // Rows that all start before the deletion keep their starts (row 0 takes ScreenTop, which
  // did not move either).
  bool topStays = topBefore.page == HeldScreenTop.page && topBefore.offset == HeldScreenTop.offset;
  if (StoreHeldPosition == nullptr && topStays && RowStartsBefore(abs)) {
    VerifyRowsStay([&](TextPos &row, DWORD &start) {
      TextPos p = row;
      shift(p);
      return p.offset == row.offset && start <= abs;
    });
    return;
  }
  bool top = true;
  ForEachRowStart([&](TextPos &row, DWORD &start) {
    shift(row);
    extra = extra && StoreHeldPosition != &row;
    if (top) row = HeldScreenTop; // row 0 is ScreenTop
    top = false;
    if (start > abs) start = start - run < abs ? abs : start - run;
  });
  if (extra) shift(*StoreHeldPosition);
}

Page *JoinSplitPair(Page *prev, Page *next) {
  if (prev == nullptr || next == nullptr || prev->count == 0 || next->count == 0) return nullptr;
  PagePin pin(prev, next);
  if (!Load(prev) || !Load(next)) return nullptr;
  if (prev->bytes[prev->count - 1] != CR || next->bytes[0] != LF) return nullptr;
  TextPos a = {prev, 0};
  TextPos b = {next, 0};
  MarkPageModified(&a);
  MarkPageModified(&b);
  if (prev->count < PAGE_SIZE) {
    MoveLfBack(prev, next);
    return next;
  }
  if (next->count < PAGE_SIZE) {
    MoveCrForward(prev, next);
    return next;
  }
  return MoveToNewPage(prev, next);
}

void RecountPages(Page *first, Page *last) {
  // Join a pair split at either end of the run or inside it; the recount then sees whole
  // pairs. Empty pages between two halves do not separate them.
  Page *before = PrevNonEmpty(first);
  for (Page *p = first;; p = p->next) {
    if (p->count > 0) JoinSplitPair(PrevNonEmpty(p), p);
    if (p == last) break;
  }
  Page *after = NextNonEmpty(last);
  if (after != nullptr) JoinSplitPair(PrevNonEmpty(after), after);
  // Recount from the earliest page that may have changed to the latest one.
  Page *start = before != nullptr ? before : FirstPage;
  Page *stop = after != nullptr ? after : LastPage;
  SettleLineEndsThrough(stop); // exact up to stop, so delta is this edit's
  DWORD running = start->prev != nullptr ? start->prev->lineEnds : 0;
  LONG delta = 0;
  for (Page *p = start;; p = p->next) {
    if (p->count > 0 && Load(p)) running += CountLineEnds(p->bytes, p->count, nullptr);
    delta = static_cast<LONG>(running - p->lineEnds);
    p->lineEnds = running;
    if (p == stop) break;
  }
  CarryLineEnds(stop, delta);
}

void AdjustMarks(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset) {
  for (TextPos &m : HeldMarks)
    if (m.page == oldPage && m.offset >= oldOffset)
      m = TextPos{newPage, static_cast<WORD>(m.offset + newOffset - oldOffset)};
}

void AdjustScreenRows(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset, DWORD absOffset,
                      LONG delta) {
  // Rows that all start before the change keep their starts, and so does ScreenTop unless
  // it lies in the moved part of oldPage (then row 0 takes it as the rows are visited).
  bool topMoves = oldPage != nullptr && HeldScreenTop.page == oldPage && HeldScreenTop.offset >= oldOffset;
  if (!topMoves && RowStartsBefore(absOffset)) {
    VerifyRowsStay([&](TextPos &row, DWORD &start) {
      return !(oldPage != nullptr && row.page == oldPage && row.offset >= oldOffset) && start <= absOffset;
    });
    return;
  }
  bool rows = false;
  ForEachRowStart([&](TextPos &start, DWORD &startIndex) {
    bool top = !rows; // row 0 is ScreenTop
    rows = true;
    if (top) start = HeldScreenTop;
    if (oldPage != nullptr && start.page == oldPage && start.offset >= oldOffset) {
      start = TextPos{newPage, static_cast<WORD>(start.offset + newOffset - oldOffset)};
      if (top) HeldScreenTop = start;
    }
    if (startIndex > absOffset) startIndex = static_cast<DWORD>(startIndex + delta);
  });
  if (!rows && oldPage != nullptr && HeldScreenTop.page == oldPage && HeldScreenTop.offset >= oldOffset)
    HeldScreenTop = TextPos{newPage, static_cast<WORD>(HeldScreenTop.offset + newOffset - oldOffset)};
}

void MoveHeldPositions(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset) {
  ForEachHeldPosition(false, [&](TextPos &p) {
    if (p.page == oldPage && p.offset >= oldOffset)
      p = TextPos{newPage, static_cast<WORD>(p.offset + newOffset - oldOffset)};
  });
}

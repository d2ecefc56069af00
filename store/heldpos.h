// Inside the text store: moving the positions other parts hold (Cursor, ScreenTop, the
// marks and the row starts the display registers, store/clients.h) when bytes move between
// or within pages, and the exact recount of a run of pages.
#pragma once

#include "store/textpos.h"

// The store's own, writable names of Cursor, ScreenTop and MarkTable (store/textpos.h);
// only the store includes this header.
extern TextPos HeldCursor;
extern TextPos HeldScreenTop;
extern TextPos HeldMarks[MARK_COUNT];

// A position of the store's own that moves with the held ones while it is set (the
// result of InsertBytes across the recount that may join a CR LF pair at its start).
extern TextPos *StoreHeldPosition;

// The count of page changed by delta and nothing else of the layout did (no page linked
// or unlinked): like TextLayoutChanged, but PosOffset's cached page start stays valid.
void PageCountChanged(const Page *page, LONG delta);
// Pages were linked or bytes moved between pages since TextLayoutStamp was stamp, and every
// page that was in the chain then starts at the same offset now (a split: the second half
// linked right behind the first): PosOffset's cached page start, if current at stamp, stays.
void LayoutChangedKeepingStarts(DWORD stamp);

// Calls f(TextPos &) for every held position; withCursor includes Cursor.
template <class F> void ForEachHeldPosition(bool withCursor, F f);

// Positions in the page at offsets above offset lose up to run bytes (never below offset);
// cached absolute row starts above abs likewise (a deletion of run bytes at offset).
void DeleteFromHeldPositions(Page *page, WORD offset, WORD run, DWORD abs);
// Recomputes lineEnds of first..last from the page before first, joining CR LF pairs
// split across the pages' ends, and carries the difference to the pages after and to
// TotalLineEnds.
void RecountPages(Page *first, Page *last);
// Adds delta to lineEnds of every page after stop (deferred: see SettleLineEndsThrough) and
// sets TotalLineEnds; lineEnds must be exact through stop.
void CarryLineEnds(Page *stop, LONG delta);
// The page after which lineEnds lack the pending amount (*delta), null when none is pending.
Page *PendingCarry(LONG *delta);
// Drops the pending amount with the pages (the store is emptied).
void ForgetPendingCarry();
// When prev (non-empty) ends with CR and next (non-empty) starts with LF, puts the pair
// into one page (moving held positions). Returns the page that ends the pair's region
// (next, or a new page holding CR LF); null when nothing was joined.
Page *JoinSplitPair(Page *prev, Page *next);

// ---- implementation of the template ----
#include "store/clients.h"

template <class F> void ForEachHeldPosition(bool withCursor, F f) {
  bool extra = StoreHeldPosition != nullptr; // visited unless it is one of the others
  if (withCursor) {
    f(HeldCursor);
    extra = extra && StoreHeldPosition != &HeldCursor;
  }
  f(HeldScreenTop);
  extra = extra && StoreHeldPosition != &HeldScreenTop;
  for (TextPos &m : HeldMarks) {
    f(m);
    extra = extra && StoreHeldPosition != &m;
  }
  ForEachRowStart([&](TextPos &start, DWORD &) {
    f(start);
    extra = extra && StoreHeldPosition != &start;
  });
  if (extra) f(*StoreHeldPosition);
}

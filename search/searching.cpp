// Search: the position-by-position phase, the wrap-around, and the fast scan.
//
// A search first tries positions one by one from its start (the rest of the start line, or
// the whole text for patterns without an anchor run). Once a line end is passed and the
// pattern has an anchor run, it scans page buffers with a memory search for the two forms
// of the run's first character and calls the matcher only at candidates; a forward search
// for a pattern that begins with its anchor run scans so from its start on. The matcher may
// page other pages in and so evict the scanned one: after every matcher call the scan
// checks that its page still has its buffer and reloads it (scan state is kept as offsets,
// never as pointers into the buffer).
#include "search/searching.h"

#include "app/app.h"
#include "app/options.h"
#include "platform/kernel.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/search_impl.h"
#include "store/changetext.h"
#include "store/charclass.h"

#include <cstring>

TextPos MatchEnd = {nullptr, 0};
TextPos LastMatch = {nullptr, 0};
WORD SearchWrapped = 0;
DWORD SearchStartTime = 0;

namespace {

constexpr int NO_CANDIDATE = -1; // a scan offset meaning "none in this page"

// One search in progress.
struct SearchRun {
  TextPos *pos; // the caller's start position, receives the match
  TextPos home; // the start, normalised: the wrapped scans stop at this place
  TextPos L;    // the position being tried
  bool forward; // direction
  int last;     // the last character stepped over
};

int Step(SearchRun *r) { return r->forward ? NextMatchChar(&r->L) : PrevMatchChar(&r->L); }

// The whole pattern at r->L: forward over every node, and the start anchor.
bool TryHere(SearchRun *r) {
  MatchEnd = r->L;
  TextPos s = r->L;
  if (!MatchForward(&MatchEnd, PatternHead) || !MatchBackward(&s, PatternHead)) return false;
  *r->pos = r->L;
  return true;
}

// The page has its buffer (reloading it if it was swapped out); false when it cannot be
// reloaded. An empty page needs none.
bool EnsureBuffer(Page *page) {
  if (page->bytes || page->count == 0) return true;
  TextPos t{page, 0};
  return PeekChar(&t) != CODE_FAIL && page->bytes;
}

// The anchor run matched at cand, then the nodes before it backward; accepted by where the
// match lies relative to the start (before the wrap: beyond it, after the wrap: up to it).
int TryCandidate(SearchRun *r, TextPos cand) {
  MatchEnd = cand;
  if (!MatchForward(&MatchEnd, AnchorRun)) return 0;
  TextPos s = cand;
  if (!MatchBackward(&s, AnchorRun)) return 0;
  bool accept = r->forward ? (ComparePlace(&MatchEnd, &r->home) <= 0) == (SearchWrapped != 0)
                           : (ComparePlace(&s, &r->home) >= 0) == (SearchWrapped != 0);
  if (!accept) return 0;
  *r->pos = s;
  if (!StarBeforeAnchor) return 1;
  // Once more forward over the whole pattern so that MatchEnd and the group marks are
  // those of a forward match.
  MatchEnd = s;
  return MatchForward(&MatchEnd, PatternHead);
}

// The next offset at or after from holding a or b, or NO_CANDIDATE.
int NextCandidate(const Page *page, int from, BYTE a, BYTE b) {
  const BYTE *bytes = page->bytes;
  int n = page->count - from;
  if (n <= 0) return NO_CANDIDATE;
  const void *pa = std::memchr(bytes + from, a, static_cast<size_t>(n));
  if (a != b) {
    size_t limit = pa ? static_cast<size_t>(static_cast<const BYTE *>(pa) - (bytes + from)) : n;
    const void *pb = std::memchr(bytes + from, b, limit);
    if (pb) pa = pb;
  }
  return pa ? static_cast<int>(static_cast<const BYTE *>(pa) - bytes) : NO_CANDIDATE;
}

// The last offset below before holding a or b, or NO_CANDIDATE.
int PrevCandidate(const Page *page, int before, BYTE a, BYTE b) {
  const BYTE *bytes = page->bytes;
  for (int k = before - 1; k >= 0; k--)
    if (bytes[k] == a || bytes[k] == b) return k;
  return NO_CANDIDATE;
}

// The page after (or before) page in the scan direction, wrapping once with wrapscan; null
// when the scan ends.
Page *NextScanPage(SearchRun *r, Page *page) {
  Page *next = r->forward ? page->next : page->prev;
  if (next) return next;
  if (!wrapscan || SearchWrapped) return nullptr;
  SearchWrapped = 1;
  return r->forward ? FirstPage : LastPage;
}

int FastScanForward(SearchRun *r) {
  BYTE a = AnchorRun->firstA, b = AnchorRun->firstB;
  Page *page = r->L.page;
  int from = r->L.offset;
  for (;;) {
    if (!EnsureBuffer(page)) return 0;
    for (int k; (k = NextCandidate(page, from, a, b)) != NO_CANDIDATE; from = k + 1) {
      if (SearchWrapped && page == r->home.page && k >= r->home.offset) return 0;
      if (TryCandidate(r, TextPos{page, static_cast<WORD>(k)})) return 1;
      if (MatchStopped() || !EnsureBuffer(page)) return 0;
    }
    if (SearchWrapped && page == r->home.page) return 0;
    page = NextScanPage(r, page);
    if (!page || InterruptCheck()) return 0;
    from = 0;
  }
}

int FastScanBackward(SearchRun *r) {
  LazyBackStar = 1;
  BYTE a = AnchorRun->firstA, b = AnchorRun->firstB;
  Page *page = r->L.page;
  int before = r->L.offset;
  for (;;) {
    if (!EnsureBuffer(page)) return 0;
    for (int k; (k = PrevCandidate(page, before, a, b)) != NO_CANDIDATE; before = k) {
      if (SearchWrapped && page == r->home.page && k <= r->home.offset) return 0;
      if (TryCandidate(r, TextPos{page, static_cast<WORD>(k)})) return 1;
      if (MatchStopped() || !EnsureBuffer(page)) return 0;
    }
    if (SearchWrapped && page == r->home.page) return 0;
    page = NextScanPage(r, page);
    if (!page || InterruptCheck()) return 0;
    before = page->count;
  }
}

// The first step away from the start (without SEARCH_HERE); true when it sets fast.
bool FirstStep(SearchRun *r, int flags) {
  int c = r->last = Step(r);
  if (IsLineEndOrStop(c)) {
    bool fast = c > CODE_NEWLINE || AnchorRun;
    if (fast && !r->forward && c != CODE_END) MoveForward(&r->L, 1);
    if (c == CR) {
      TextPos t = r->L;
      if (PeekChar(&t) == LF) GetChar(&r->L);
    }
    return fast;
  }
  if (r->forward && !(flags & SEARCH_KEEPEOL)) {
    TextPos t = r->L;
    if (CharClass[PeekChar(&t)] & CC_LINEEND) GetChar(&r->L);
  }
  return false;
}

enum class SlowResult { FOUND, FAILED, GO_FAST };

// Positions one by one until a line end with an anchor run, or the end of the text.
SlowResult SlowScan(SearchRun *r) {
  bool lastTry = false;
  for (;;) {
    if (TryHere(r)) return SlowResult::FOUND;
    if (MatchStopped()) return SlowResult::FAILED;
    if (lastTry) return SlowResult::GO_FAST;
    int c = r->last = Step(r);
    if (!IsLineEndOrStop(c)) continue;
    if (InterruptCheck()) return SlowResult::FAILED;
    if (c > CODE_NEWLINE || AnchorRun) lastTry = true;
  }
}

// After the wrap, without an anchor run: positions one by one up to the start.
int WrappedSlowScan(SearchRun *r) {
  for (;;) {
    if (SamePlace(&r->L, &r->home)) return 0;
    if (TryHere(r)) return 1;
    if (MatchStopped()) return 0;
    int c = Step(r);
    if (!IsLineEndOrStop(c)) continue;
    if (c > CODE_NEWLINE || InterruptCheck()) return 0;
  }
}

} // namespace

int ComparePlace(const TextPos *a, const TextPos *b) {
  TextPos na = ForwardNormalisedPos(*a), nb = ForwardNormalisedPos(*b);
  return ComparePos(&na, &nb);
}

bool SamePlace(const TextPos *a, const TextPos *b) { return ComparePlace(a, b) == 0; }

TextPos ForwardNormalisedPos(TextPos p) {
  while (p.page && p.offset >= p.page->count && p.page->next) {
    p.page = p.page->next;
    p.offset = 0;
  }
  return p;
}

int Search(TextPos *pos, int flags) {
  SearchWrapped = 0;
  if (InterruptCheck()) return 0;
  MatchSearchScope scope;
  SearchRun r{pos, ForwardNormalisedPos(*pos), *pos, (flags & SEARCH_FORWARD) != 0, CODE_END};
  LazyBackStar = 0;
  bool fast = !(flags & SEARCH_HERE) && FirstStep(&r, flags);
  // A pattern that begins with its anchor run can match only where the run's first character
  // is, and starts there: a forward search scans for it from the start on, the start line
  // included (a substitution searches again right behind each replacement).
  if (!fast && r.forward && AnchorRun != nullptr && AnchorRun == PatternHead) return FastScanForward(&r);
  if (!fast) {
    SlowResult s = SlowScan(&r);
    if (s == SlowResult::FOUND) return 1;
    if (s == SlowResult::FAILED) return 0;
  }
  if (r.last != CODE_END && r.last != CODE_FAIL)
    return r.forward ? FastScanForward(&r) : FastScanBackward(&r);
  if (r.last == CODE_FAIL || !wrapscan) return 0;
  SearchWrapped = 1;
  r.L = r.forward ? TextPos{FirstPage, 0} : TextPos{LastPage, LastPage ? LastPage->count : WORD{0}};
  if (!AnchorRun) return WrappedSlowScan(&r);
  return r.forward ? FastScanForward(&r) : FastScanBackward(&r);
}

LONG ByteDistance(const TextPos *a, const TextPos *b) {
  if (a->page == b->page) return static_cast<LONG>(b->offset) - static_cast<LONG>(a->offset);
  if (!a->page || !b->page) return 0;
  if (a->page->ordinal > b->page->ordinal) return -ByteDistance(b, a);
  LONG n = static_cast<LONG>(a->page->count) - a->offset;
  for (const Page *p = a->page->next; p && p != b->page; p = p->next) n += p->count;
  return n + b->offset;
}

DWORD TextLineAt(const TextPos *pos) {
  TextPos p = ForwardNormalisedPos(*pos);
  if (!p.page) return 0;
  SettleLineEndsThrough(p.page->prev);
  DWORD before = p.page->prev ? p.page->prev->lineEnds : 0;
  if (p.offset == 0) return before;
  TextPos t{p.page, 0};
  if (!p.page->bytes && PeekChar(&t) == CODE_FAIL) return before;
  return before + CountLineEnds(p.page->bytes, p.offset, nullptr);
}

TextPos TextLineStart(DWORD n) { return PosAtLine(n); }

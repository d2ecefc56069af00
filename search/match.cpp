// The matcher: walks the node list over the text store, forward from a node to the end of
// the list, or backward from a node's predecessor to the head.
//
// Memo. Within one search the text and the pattern do not change, so whether the nodes from
// a node match at a place is the same every time it is asked. Two records keep the time
// polynomial in the line length however the stars divide a line:
//   - failed (node, place) pairs of nested calls: a place is never tried twice for a node;
//   - per starred class, the last span of places it was tried over and failed: the places
//     [lo, hi] of one run of the class's characters (hi where the run ends, forward; lo
//     where it begins, backward), every one of which failed as the star's end. A later try
//     from inside the span fails at once, one from before it only tries the new places.
// Neither changes which match is found: only tries known to fail are skipped. Places are
// keyed by page ordinal and offset (a place at the end of a page counts as the start of the
// next). The memo is emptied when a search begins, and when it holds MEMO_LIMIT pairs.
//
// Groups with alternatives: entering a group ("(" forward, ")" backward) tries each
// alternative in order with a nested MatchForward/MatchBackward that returns as soon as it
// reaches the end of its alternative (AltDepth is then non-zero and the node reached has a
// link). The first alternative that matches is final for this start position.
#include "search/match.h"

#include "app/options.h"
#include "platform/kernel.h"
#include "search/searching.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

WORD AltDepth = 0;
WORD LazyBackStar = 0;
bool MatchMemoOff = false;

namespace {

constexpr std::size_t MEMO_LIMIT = std::size_t{1} << 20; // failed pairs kept before the memo is emptied
constexpr unsigned INTERRUPT_EVERY = 1u << 14;           // matcher steps between interrupt checks

struct MemoKey {
  const PatternNode *node;
  std::uint64_t place;
  bool operator==(const MemoKey &o) const { return node == o.node && place == o.place; }
};

struct MemoHash {
  std::size_t operator()(const MemoKey &k) const {
    return std::hash<const void *>()(k.node) ^ (std::hash<std::uint64_t>()(k.place) * 0x9E3779B97F4A7C15ull);
  }
};

// Places [lo, hi] where a starred class was tried as its end and failed (see the top);
// inner is the place at the end the star started from (lo forward, hi backward).
struct StarSpan {
  std::uint64_t lo;
  std::uint64_t hi;
  TextPos inner;
};

// A run of a starred class's characters between the places lo and hi, found by walking
// from one end to the other: forward, hi is where the run ends (edge the place there);
// backward, lo is where it begins (edge the place there).
struct StarRun {
  std::uint64_t lo;
  std::uint64_t hi;
  TextPos edge;
};

struct MatchMemo {
  std::unordered_set<MemoKey, MemoHash> failedForward;
  std::unordered_set<MemoKey, MemoHash> failedBackward;
  std::unordered_map<const PatternNode *, StarSpan> forwardSpans;
  std::unordered_map<const PatternNode *, StarSpan> backwardSpans;
  std::unordered_map<const PatternNode *, StarRun> forwardRuns;
  std::unordered_map<const PatternNode *, StarRun> backwardRuns;
  WORD lazy = 0;        // LazyBackStar the backward records were made with
  int level = 0;        // MatchForward/MatchBackward calls in progress
  int searches = 0;     // MatchSearchScope nesting
  unsigned steps = 0;   // steps since the last interrupt check
  bool stopped = false; // the user interrupted: every try fails

  void Clear() {
    failedForward.clear();
    failedBackward.clear();
    forwardSpans.clear();
    backwardSpans.clear();
    forwardRuns.clear();
    backwardRuns.clear();
  }
};

MatchMemo Memo;

std::uint64_t PlaceKey(TextPos p) {
  while (p.page && p.offset >= p.page->count && p.page->next) {
    p.page = p.page->next;
    p.offset = 0;
  }
  if (!p.page) return 0;
  return (static_cast<std::uint64_t>(p.page->ordinal) << 16) | p.offset;
}

// One step of matching; within a search, checks the interrupt now and then so that a long
// line cannot keep the user waiting.
void Step() {
  if (++Memo.steps < INTERRUPT_EVERY) return;
  Memo.steps = 0;
  if (Memo.searches && InterruptCheck()) Memo.stopped = true;
}

bool Known(const std::unordered_set<MemoKey, MemoHash> &set, const PatternNode *node, std::uint64_t place) {
  return !MatchMemoOff && !set.empty() && set.count(MemoKey{node, place}) != 0;
}

void Remember(std::unordered_set<MemoKey, MemoHash> &set, const PatternNode *node, std::uint64_t place) {
  if (Memo.stopped || MatchMemoOff) return;
  if (set.size() >= MEMO_LIMIT) Memo.Clear();
  set.insert(MemoKey{node, place});
}

const StarSpan *SpanOf(const std::unordered_map<const PatternNode *, StarSpan> &spans,
                       const PatternNode *node) {
  if (MatchMemoOff) return nullptr;
  auto it = spans.find(node);
  return it == spans.end() ? nullptr : &it->second;
}

void SetSpan(std::unordered_map<const PatternNode *, StarSpan> &spans, const PatternNode *node,
             StarSpan span) {
  if (!Memo.stopped && !MatchMemoOff) spans[node] = span;
}

// Counts the calls in progress; the outermost call outside a search starts with an empty
// memo (the text may have changed since the last one).
struct MatchLevel {
  MatchLevel() {
    if (Memo.level++ == 0 && Memo.searches == 0) {
      Memo.Clear();
      Memo.stopped = false;
    }
  }
  ~MatchLevel() { --Memo.level; }
};

constexpr int FORWARD = 1;
constexpr int BACKWARD = 0;

// PeekChar with a CR LF pair seen as its CR.
int PeekMatchChar(TextPos *pos) {
  int c = PeekChar(pos);
  return c == CODE_NEWLINE ? 13 : c;
}

// The byte before pos (13 for a CR whatever follows it), CODE_END at the start.
int ByteBefore(const TextPos *pos) {
  TextPos t = *pos;
  if (MoveBack(&t, 1) == 0) return CODE_END;
  return PeekMatchChar(&t);
}

// pos is on the LF of a CR LF pair (also when the pair is split over two pages).
bool InsideLineEndPair(const TextPos *pos) {
  TextPos t = *pos;
  return PeekChar(&t) == LF && ByteBefore(pos) == CR;
}

// "$" at pos: before a line end (but not inside a CR LF pair), or at the end of a text
// whose last line has no line end.
bool EndAnchorHolds(TextPos *pos) {
  TextPos t = *pos;
  int c = PeekChar(&t);
  if (!IsLineEndOrStop(c)) return false;
  if (c == CODE_END || c == CODE_FAIL) {
    int before = ByteBefore(pos);
    return before == CODE_END || !(CharClass[before] & CC_LINEEND);
  }
  return !InsideLineEndPair(pos);
}

// "^" at pos: the start of the text, or behind a line end (not inside a CR LF pair and not
// on the empty place behind a final line end).
bool StartAnchorHolds(TextPos *pos) {
  int before = ByteBefore(pos);
  if (before == CODE_END) return true;
  if (InsideLineEndPair(pos)) return false;
  TextPos t = *pos;
  if (PeekChar(&t) == CODE_END) return false;
  return CharClass[before] & CC_LINEEND;
}

// Word characters for "\<" and "\>": in UTF-8 mode a letter of any script (the whole
// character at or before the place), otherwise the class table's.
bool IsWordAt(TextPos *pos) {
  TextPos t = *pos;
  int c = PeekChar(&t);
  if (Utf8Text() && c >= 0x80 && c < 256) return IsWordPoint(PeekTextChar(&t).point);
  return CharClass[c] & CC_WORD;
}

bool IsWordBefore(const TextPos *pos) {
  TextPos t = *pos;
  int c = Utf8Text() ? StepBackTextChar(&t) : StepBack(&t);
  if (Utf8Text() && c >= 0x80 && c < 256) return IsWordPoint(PeekTextChar(&t).point);
  return c != CODE_END && (CharClass[c] & CC_WORD);
}

int MatchRunChar(const PatternNode *run, unsigned i, int c) {
  if (c > 255) return 0;
  if (CharSetMode != CHARSET_ANSI && TestSetBit(run->convertBits, i)) c = FileToAnsi(static_cast<BYTE>(c));
  int want = static_cast<BYTE>(run->chars[i]);
  if (c == want) return 1;
  // A byte of a UTF-8 character folds only as a whole (MatchFoldingRunForward).
  return TestSetBit(run->foldBits, i) && ignorecase && !(run->utf8Fold && want >= 0x80) &&
         AnsiLowerChar(c) == AnsiLowerChar(want);
}

// A run of a UTF-8 text with ignorecase: its folding characters beyond ASCII match the
// whole character of the text in either case (both cases have the same length).
int MatchFoldingRunForward(TextPos *pos, const PatternNode *run) {
  const auto *chars = reinterpret_cast<const BYTE *>(run->chars);
  for (unsigned i = 0; i < run->length;) {
    if (chars[i] >= 0xC0 && TestSetBit(run->foldBits, i)) {
      std::uint32_t wanted, found;
      int n = DecodeUtf8(chars + i, static_cast<int>(run->length - i), &wanted);
      if (n > 0) {
        if (SequenceAtPos(pos, &found) != n || FoldCasePoint(found) != FoldCasePoint(wanted)) return 0;
        MoveForward(pos, static_cast<DWORD>(n));
        i += static_cast<unsigned>(n);
        continue;
      }
    }
    if (!MatchRunChar(run, i, NextMatchChar(pos))) return 0;
    ++i;
  }
  return 1;
}

bool FoldingRun(const PatternNode *run) { return run->utf8Fold && ignorecase && CharSetMode == CHARSET_UTF8; }

int MatchRunForward(TextPos *pos, const PatternNode *run) {
  if (FoldingRun(run)) return MatchFoldingRunForward(pos, run);
  for (unsigned i = 0; i < run->length; i++)
    if (!MatchRunChar(run, i, NextMatchChar(pos))) return 0;
  return 1;
}

int MatchRunBackward(TextPos *pos, const PatternNode *run) {
  if (FoldingRun(run)) {
    // Every character of the run takes its own length in bytes: match it forward from there.
    if (MoveBack(pos, run->length) != run->length) return 0;
    TextPos t = *pos;
    return MatchFoldingRunForward(&t, run);
  }
  for (unsigned i = run->length; i-- > 0;)
    if (!MatchRunChar(run, i, PrevMatchChar(pos))) return 0;
  return 1;
}

// Whether a code point beyond ASCII is listed in a class, folded by ignorecase where the
// member allows it.
bool PointListed(const PatternNode *node, std::uint32_t point) {
  std::uint32_t lower = 0, other = 0;
  bool folded = false;
  for (WORD i = 0; i < node->pointCount; ++i) {
    const PointSpan &span = node->points[i];
    if (point >= span.first && point <= span.last) return true;
    if (!span.fold || !ignorecase) continue;
    if (!folded) {
      lower = FoldCasePoint(point);
      other = SwapCasePoint(point);
      folded = true;
    }
    if ((lower >= span.first && lower <= span.last) || (other >= span.first && other <= span.last))
      return true;
    if (span.first == span.last && FoldCasePoint(span.first) == lower) return true;
  }
  return false;
}

// UTF-8 mode: a class against a character beyond ASCII (point), or against a byte that is
// no part of a character (point NOT_A_CHARACTER).
bool Utf8ClassHolds(const PatternNode *node, std::uint32_t point, int byte) {
  if (node->anyPoint) return true;
  bool listed = point == NOT_A_CHARACTER ? TestSetBit(node->rawSet, static_cast<unsigned>(byte))
                                         : PointListed(node, point);
  return listed != (node->negated != 0);
}

// The bytes a class takes at pos, 0 when it does not match there. In UTF-8 mode a
// character beyond ASCII is taken whole, and never from inside.
int ClassLengthAt(const PatternNode *node, const TextPos *pos) {
  TextPos t = *pos;
  int c = PeekMatchChar(&t);
  if (c < 0x80 || c > 255 || !Utf8Text()) return ClassTest(node, c) ? 1 : 0;
  std::uint32_t point;
  int n = SequenceAtPos(pos, &point);
  if (n > 0) return Utf8ClassHolds(node, point, c) ? n : 0;
  if (InsideSequence(pos)) return 0;
  return Utf8ClassHolds(node, NOT_A_CHARACTER, c) ? 1 : 0;
}

// The bytes a class takes ending at pos, 0 when it does not match there.
int ClassLengthBefore(const PatternNode *node, const TextPos *pos) {
  int c = ByteBefore(pos);
  if (c < 0x80 || c > 255 || !Utf8Text()) return ClassTest(node, c) ? 1 : 0;
  if (InsideSequence(pos)) return 0;
  std::uint32_t point;
  int n = SequenceBefore(pos, &point);
  if (n > 0) return Utf8ClassHolds(node, point, c) ? n : 0;
  return Utf8ClassHolds(node, NOT_A_CHARACTER, c) ? 1 : 0;
}

// One character forward or back inside a run of a starred class (one byte outside UTF-8
// mode; the places of such a run lie between characters).
void StepForwardChar(TextPos *pos) {
  TextPos t = *pos;
  int c = PeekMatchChar(&t);
  std::uint32_t point;
  int n = c >= 0x80 && c < 256 && Utf8Text() ? SequenceAtPos(pos, &point) : 0;
  MoveForward(pos, n > 0 ? static_cast<DWORD>(n) : 1);
}

void StepBackChar(TextPos *pos) {
  int c = ByteBefore(pos);
  std::uint32_t point;
  int n = c >= 0x80 && c < 256 && Utf8Text() ? SequenceBefore(pos, &point) : 0;
  MoveBack(pos, n > 0 ? static_cast<DWORD>(n) : 1);
}

// A star at a place inside a UTF-8 character takes nothing (it never splits a character).
bool InsideCharacter(const TextPos *pos) { return CharSetMode == CHARSET_UTF8 && InsideSequence(pos); }

// The ")" of the group that holds an alternative separator.
PatternNode *GroupClose(PatternNode *node) {
  while (node && node->op != ')') node = node->link;
  return node;
}

// Tries the alternatives of the group entered at *node; on success *node becomes the
// group's other end.
int TryAlternatives(PatternNode **node, TextPos *pos, int direction) {
  PatternNode *open = direction == FORWARD ? *node : (*node)->link;
  PatternNode *close = direction == FORWARD ? GroupClose(open->link) : *node;
  AltDepth++;
  TextPos start = *pos;
  int found = 0;
  for (PatternNode *alt = open; alt; alt = alt == close ? nullptr : alt->link) {
    if (direction == FORWARD && alt == close) break;
    *pos = start;
    if (direction == FORWARD ? MatchForward(pos, alt->next) : MatchBackward(pos, alt->link)) {
      found = 1;
      break;
    }
    if (direction == BACKWARD && alt->link == close) break;
  }
  AltDepth--;
  if (found) *node = direction == FORWARD ? close : open;
  return found;
}

// One NODE_SPECIAL step; may replace *node by the group's other end.
int GroupStep(PatternNode **node, TextPos *pos, int direction) {
  PatternNode *n = *node;
  switch (n->op) {
  case '<': return IsWordAt(pos) && !IsWordBefore(pos);
  case '>': return !IsWordAt(pos) && IsWordBefore(pos);
  case '|': {
    PatternNode *close = GroupClose(n);
    if (!close) return 0;
    *node = n = direction == FORWARD ? close : close->link;
    break;
  }
  default: break;
  }
  n->mark = *pos;
  if (!n->link) return 1;
  if (direction == FORWARD ? n->op == ')' : n->op == '(') return 1;
  return TryAlternatives(node, pos, direction);
}

// Forward: the end of the run of node's characters that starts at pos (pos goes there);
// remembered, so that later tries from inside the run need not walk it again.
std::uint64_t RunEndForward(TextPos *pos, const PatternNode *node, std::uint64_t from) {
  auto it = Memo.forwardRuns.find(node);
  const StarRun *run = it == Memo.forwardRuns.end() || MatchMemoOff ? nullptr : &it->second;
  if (run && from >= run->lo && from <= run->hi) {
    *pos = run->edge;
    return run->hi;
  }
  bool before = run && from < run->lo;
  for (;;) {
    if (before && PlaceKey(*pos) == run->lo) {
      *pos = run->edge;
      break;
    }
    int n = ClassLengthAt(node, pos);
    if (!n) break;
    MoveForward(pos, static_cast<DWORD>(n));
    Step();
  }
  std::uint64_t end = PlaceKey(*pos);
  if (!Memo.stopped) Memo.forwardRuns[node] = StarRun{from, end, *pos};
  return end;
}

// Backward: the start of the run of node's characters that ends at pos (pos goes there).
std::uint64_t RunStartBackward(TextPos *pos, const PatternNode *node, std::uint64_t from) {
  auto it = Memo.backwardRuns.find(node);
  const StarRun *run = it == Memo.backwardRuns.end() || MatchMemoOff ? nullptr : &it->second;
  if (run && from >= run->lo && from <= run->hi) {
    *pos = run->edge;
    return run->lo;
  }
  bool after = run && from > run->hi;
  for (;;) {
    if (after && PlaceKey(*pos) == run->hi) {
      *pos = run->edge;
      break;
    }
    int n = ClassLengthBefore(node, pos);
    Step();
    if (!n) break;
    MoveBack(pos, static_cast<DWORD>(n));
  }
  std::uint64_t start = PlaceKey(*pos);
  if (!Memo.stopped) Memo.backwardRuns[node] = StarRun{start, from, *pos};
  return start;
}

// Greedy: the longest run first, then one character fewer at a time.
int StarForward(TextPos *pos, PatternNode *node) {
  if (InsideCharacter(pos))
    return node->next ? MatchForward(pos, node->next) : !AnchorEnd || EndAnchorHolds(pos);
  TextPos start = *pos;
  std::uint64_t from = PlaceKey(start);
  const StarSpan *span = SpanOf(Memo.forwardSpans, node);
  if (span && from >= span->lo && from <= span->hi) return 0;
  std::uint64_t end = RunEndForward(pos, node, from);
  std::uint64_t failedTo = end;
  if (span && span->lo > from && span->lo <= end) {
    // The places from the span's start to the run's end failed already: start below it.
    failedTo = span->hi;
    *pos = span->inner;
    StepBackChar(pos);
  }
  for (;;) {
    if (Memo.stopped) return 0;
    TextPos save = *pos;
    if (!node->next) {
      if (!AnchorEnd || EndAnchorHolds(pos)) return 1;
    } else if (MatchForward(pos, node->next)) {
      return 1;
    }
    *pos = save;
    if (PlaceKey(*pos) <= from) break;
    StepBackChar(pos);
    Step();
  }
  SetSpan(Memo.forwardSpans, node, StarSpan{from, failedTo, start});
  return 0;
}

// Backward, lazy: the shortest run first (pos itself), then one character more at a time.
int StarBackwardLazy(TextPos *pos, PatternNode *node) {
  if (InsideCharacter(pos)) return MatchBackward(pos, node);
  TextPos start = *pos;
  std::uint64_t from = PlaceKey(start);
  const StarSpan *span = SpanOf(Memo.backwardSpans, node);
  if (span && from >= span->lo && from <= span->hi) return 0;
  bool above = span && from > span->hi;
  std::uint64_t failedFrom;
  for (;;) {
    if (Memo.stopped) return 0;
    if (above && PlaceKey(*pos) == span->hi) {
      failedFrom = span->lo;
      break;
    }
    TextPos save = *pos;
    if (MatchBackward(pos, node)) return 1;
    *pos = save;
    Step();
    int n = ClassLengthBefore(node, pos);
    if (!n) {
      failedFrom = PlaceKey(save);
      break;
    }
    MoveBack(pos, static_cast<DWORD>(n));
  }
  SetSpan(Memo.backwardSpans, node, StarSpan{failedFrom, from, start});
  return 0;
}

// Backward, greedy: the longest run first, then one character fewer at a time.
int StarBackwardGreedy(TextPos *pos, PatternNode *node) {
  if (InsideCharacter(pos)) return MatchBackward(pos, node);
  TextPos start = *pos;
  std::uint64_t from = PlaceKey(start);
  const StarSpan *span = SpanOf(Memo.backwardSpans, node);
  if (span && from >= span->lo && from <= span->hi) return 0;
  std::uint64_t runStart = RunStartBackward(pos, node, from);
  std::uint64_t failedFrom = runStart;
  if (span && span->hi < from && span->hi >= runStart) {
    // The places from the run's start to the span's end failed already: start above it.
    failedFrom = span->lo;
    *pos = span->inner;
    StepForwardChar(pos);
  }
  for (;;) {
    if (Memo.stopped) return 0;
    TextPos save = *pos;
    if (MatchBackward(pos, node)) return 1;
    *pos = save;
    if (PlaceKey(*pos) >= from) break;
    StepForwardChar(pos);
    Step();
  }
  SetSpan(Memo.backwardSpans, node, StarSpan{failedFrom, from, start});
  return 0;
}

} // namespace

int NextMatchChar(TextPos *pos) {
  int c = GetChar(pos);
  if (c != CODE_NEWLINE) return c;
  MoveBack(pos, 1);
  return 13;
}

int PrevMatchChar(TextPos *pos) {
  if (MoveBack(pos, 1) == 0) return CODE_END;
  return PeekMatchChar(pos);
}

int ClassTest(const PatternNode *node, int code) {
  if (code > 255) return 0;
  const BYTE *set = CharSetMode == CHARSET_DOS      ? node->oemSet
                    : CharSetMode == CHARSET_EBCDIC ? node->ebcdicSet
                                                    : node->ansiSet;
  int bit = TestSetBit(set, static_cast<unsigned>(code));
  if (bit != node->negated || !ignorecase) return bit;
  int ansi = FileToAnsi(static_cast<BYTE>(code));
  int other = IsCharLower(static_cast<char>(ansi)) ? AnsiUpperChar(ansi) : AnsiLowerChar(ansi);
  if (TestSetBit(node->exactSet, static_cast<unsigned>(other))) return bit;
  return TestSetBit(node->ansiSet, static_cast<unsigned>(other));
}

namespace {

int ForwardNodes(TextPos *pos, PatternNode *node) {
  for (PatternNode *n = node; n; n = n->next) {
    if (n->kind == NODE_CLASS) {
      if (n->starred) return StarForward(pos, n);
      if (!Utf8Text()) {
        if (!ClassTest(n, NextMatchChar(pos))) return 0;
        continue;
      }
      int length = ClassLengthAt(n, pos);
      if (!length) return 0;
      MoveForward(pos, static_cast<DWORD>(length));
    } else if (n->kind == NODE_RUN) {
      if (!MatchRunForward(pos, n)) return 0;
    } else {
      BYTE op = n->op;
      if (!GroupStep(&n, pos, FORWARD)) return 0;
      if (AltDepth && op != '(' && n->link) return 1;
    }
  }
  return !AnchorEnd || EndAnchorHolds(pos);
}

int BackwardNodes(TextPos *pos, PatternNode *node) {
  for (PatternNode *n = node ? node->prev : nullptr; n; n = n->prev) {
    if (n->kind == NODE_CLASS) {
      if (n->starred) return LazyBackStar ? StarBackwardLazy(pos, n) : StarBackwardGreedy(pos, n);
      if (!Utf8Text()) {
        if (!ClassTest(n, PrevMatchChar(pos))) return 0;
        continue;
      }
      int length = ClassLengthBefore(n, pos);
      if (!length) return 0;
      MoveBack(pos, static_cast<DWORD>(length));
    } else if (n->kind == NODE_RUN) {
      if (!MatchRunBackward(pos, n)) return 0;
    } else {
      BYTE op = n->op;
      if (!GroupStep(&n, pos, BACKWARD)) return 0;
      if (AltDepth && op != ')' && n->link) return 1;
    }
  }
  return !AnchorStart || StartAnchorHolds(pos);
}

} // namespace

// The outermost call of a search tries each place once, so only nested calls (the ends of
// stars and alternatives) are remembered.
int MatchForward(TextPos *pos, PatternNode *node) {
  MatchLevel level;
  if (Memo.stopped) return 0;
  if (!node) return ForwardNodes(pos, node);
  // In UTF-8 mode a match begins inside a character only where a byte value is its start
  // (a run needs no test: its first byte is a continuation byte only when it is one).
  if (CharSetMode == CHARSET_UTF8 && Memo.level == 1 && node == PatternHead && node->kind != NODE_RUN &&
      InsideCharacter(pos))
    return 0;
  bool nested = Memo.level > 1;
  std::uint64_t place = nested ? PlaceKey(*pos) : 0;
  if (nested && Known(Memo.failedForward, node, place)) return 0;
  Step();
  int matched = ForwardNodes(pos, node);
  if (!matched && nested) Remember(Memo.failedForward, node, place);
  return matched;
}

int MatchBackward(TextPos *pos, PatternNode *node) {
  MatchLevel level;
  if (Memo.stopped) return 0;
  if (Memo.lazy != LazyBackStar) {
    Memo.failedBackward.clear();
    Memo.backwardSpans.clear();
    Memo.backwardRuns.clear();
    Memo.lazy = LazyBackStar;
  }
  if (!node) return BackwardNodes(pos, node);
  bool nested = Memo.level > 1;
  std::uint64_t place = nested ? PlaceKey(*pos) : 0;
  if (nested && Known(Memo.failedBackward, node, place)) return 0;
  Step();
  int matched = BackwardNodes(pos, node);
  if (!matched && nested) Remember(Memo.failedBackward, node, place);
  return matched;
}

MatchSearchScope::MatchSearchScope() {
  if (Memo.searches++ == 0 && Memo.level == 0) {
    Memo.Clear();
    Memo.stopped = false;
    Memo.steps = 0;
  }
}

MatchSearchScope::~MatchSearchScope() { --Memo.searches; }

bool MatchStopped() { return Memo.stopped; }

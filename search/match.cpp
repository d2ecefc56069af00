// The matcher: walks the node list over the text store, forward from a node to the end of
// the list, or backward from a node's predecessor to the head.
//
// Groups with alternatives: entering a group ("(" forward, ")" backward) tries each
// alternative in order with a nested MatchForward/MatchBackward that returns as soon as it
// reaches the end of its alternative (AltDepth is then non-zero and the node reached has a
// link). The first alternative that matches is final for this start position.
#include "search/match.h"

#include "excmd/options.h"
#include "platform/kernel.h"
#include "store/charclass.h"

WORD AltDepth = 0;
WORD LazyBackStar = 0;

namespace {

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

bool IsWordAt(TextPos *pos) {
  TextPos t = *pos;
  return CharClass[PeekChar(&t)] & CC_WORD;
}

bool IsWordBefore(const TextPos *pos) {
  TextPos t = *pos;
  int c = StepBack(&t);
  return c != CODE_END && (CharClass[c] & CC_WORD);
}

int MatchRunChar(const PatternNode *run, unsigned i, int c) {
  if (c > 255) return 0;
  if (CharSetMode != CHARSET_ANSI && TestSetBit(run->convertBits, i)) c = FileToAnsi(static_cast<BYTE>(c));
  int want = static_cast<BYTE>(run->chars[i]);
  if (c == want) return 1;
  return TestSetBit(run->foldBits, i) && ignorecase && AnsiLowerChar(c) == AnsiLowerChar(want);
}

int MatchRunForward(TextPos *pos, const PatternNode *run) {
  for (unsigned i = 0; i < run->length; i++)
    if (!MatchRunChar(run, i, NextMatchChar(pos))) return 0;
  return 1;
}

int MatchRunBackward(TextPos *pos, const PatternNode *run) {
  for (unsigned i = run->length; i-- > 0;)
    if (!MatchRunChar(run, i, PrevMatchChar(pos))) return 0;
  return 1;
}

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

int StarForward(TextPos *pos, PatternNode *node) {
  DWORD count = 0;
  while (ClassTest(node, PeekMatchChar(pos))) {
    count++;
    MoveForward(pos, 1);
  }
  for (;;) {
    TextPos save = *pos;
    if (!node->next) {
      if (!AnchorEnd || EndAnchorHolds(pos)) return 1;
    } else if (MatchForward(pos, node->next)) {
      return 1;
    }
    *pos = save;
    if (count == 0) return 0;
    MoveBack(pos, 1);
    count--;
  }
}

int StarBackwardLazy(TextPos *pos, PatternNode *node) {
  for (;;) {
    TextPos save = *pos;
    if (MatchBackward(pos, node)) return 1;
    *pos = save;
    if (!ClassTest(node, PrevMatchChar(pos))) return 0;
  }
}

int StarBackwardGreedy(TextPos *pos, PatternNode *node) {
  DWORD count = 0;
  for (;;) {
    int c = PrevMatchChar(pos);
    if (ClassTest(node, c)) {
      count++;
      continue;
    }
    if (c != CODE_END) MoveForward(pos, 1);
    break;
  }
  for (;;) {
    TextPos save = *pos;
    if (MatchBackward(pos, node)) return 1;
    *pos = save;
    if (count == 0) return 0;
    MoveForward(pos, 1);
    count--;
  }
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

int MatchForward(TextPos *pos, PatternNode *node) {
  for (PatternNode *n = node; n; n = n->next) {
    if (n->kind == NODE_CLASS) {
      if (n->starred) return StarForward(pos, n);
      if (!ClassTest(n, NextMatchChar(pos))) return 0;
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

int MatchBackward(TextPos *pos, PatternNode *node) {
  for (PatternNode *n = node ? node->prev : nullptr; n; n = n->prev) {
    if (n->kind == NODE_CLASS) {
      if (n->starred) return LazyBackStar ? StarBackwardLazy(pos, n) : StarBackwardGreedy(pos, n);
      if (!ClassTest(n, PrevMatchChar(pos))) return 0;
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

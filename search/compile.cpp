// CompilePattern: reads a pattern element by element into the node list.
//
// Stages: the empty-pattern case (reuse the previous pattern), the start anchor, then one
// element at a time (CompileElement), each followed by the star test (TakeStar), then
// the end checks. Literal characters go through one rule (EmitLiteral) whose flags say
// whether the character is converted between character sets and whether it folds.
#include "search/regex.h"

#include "app/options.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/compile_impl.h"
#include "search/searching.h"
#include "store/utf8.h"

#include <cstring>

namespace {

// A star behind an element: "*" with magic, "\*" without. Consumed when present.
bool TakeStar(CompileState *cs) {
  if (cs->magic && cs->p[0] == '*') {
    Take(cs);
    return true;
  }
  if (!cs->magic && cs->p[0] == '\\' && cs->p[1] == '*') {
    Take(cs);
    Take(cs);
    return true;
  }
  return false;
}

// A starred literal is a one-member class of its own.
void MakeStarredLiteral(CompileState *cs, int value, int flags) {
  PatternNode *node = AppendNode(NODE_CLASS);
  if (!node) {
    cs->ended = true;
    return;
  }
  std::memset(node->exactSet, 0xFF, sizeof node->exactSet);
  bool convert = flags & LIT_CONVERT;
  SetSetBit(node->ansiSet, static_cast<unsigned>(value));
  SetSetBit(node->oemSet, convert ? OemCodeOf(value) : static_cast<unsigned>(value));
  SetSetBit(node->ebcdicSet, convert ? EbcdicCodeOf(value) : static_cast<unsigned>(value));
  if (flags & LIT_FOLD) node->exactSet[value >> 3] = 0;
  node->starred = 1;
  if (value < 0x80) return;
  if (convert)
    AddPointSpan(cs, node, AnsiCharToPoint(static_cast<BYTE>(value)),
                 AnsiCharToPoint(static_cast<BYTE>(value)), (flags & LIT_FOLD) != 0);
  else SetSetBit(node->rawSet, static_cast<unsigned>(value));
}

// A starred character of a UTF-8 text: one member by code point (and its ANSI code when
// 1252 has it, for the other modes).
void MakeStarredPoint(CompileState *cs, std::uint32_t point, bool fold) {
  PatternNode *node = AppendNode(NODE_CLASS);
  if (!node) {
    cs->ended = true;
    return;
  }
  std::memset(node->exactSet, 0xFF, sizeof node->exactSet);
  node->starred = 1;
  AddPointSpan(cs, node, point, point, fold);
}

// A new run; the first run outside every group becomes the anchor run.
PatternNode *NewRun() {
  PatternNode *run = AppendNode(NODE_RUN);
  if (!run || AnchorRun || GroupDepth != 0) return run;
  AnchorRun = run;
  for (PatternNode *n = run->prev; n; n = n->prev) {
    if (n->kind == NODE_CLASS && n->starred) StarBeforeAnchor = 1;
    else FixedBeforeAnchor++;
  }
  return run;
}

void AppendToRun(CompileState *cs, int value, int flags) {
  PatternNode *run = PatternTail;
  if (!run || run->kind != NODE_RUN || run->length >= RUN_MAX) run = NewRun();
  if (!run) {
    cs->ended = true;
    return;
  }
  unsigned i = run->length;
  if (flags & LIT_CONVERT) SetSetBit(run->convertBits, i);
  if (flags & LIT_FOLD) SetSetBit(run->foldBits, i);
  run->chars[i] = static_cast<char>(value);
  run->chars[i + 1] = 0;
  run->length = static_cast<BYTE>(i + 1);
  if (i == 0) ComputeRunFirst(run);
}

// True when point has another case that ignorecase may match.
bool HasOtherCase(std::uint32_t point) {
  return SwapCasePoint(point) != point || FoldCasePoint(point) != point;
}

// UTF-8 mode: a character beyond ASCII is its UTF-8 bytes, kept together in one run; a
// letter with another case may fold as a whole (utf8Fold). Starred, it is a class.
void EmitUtf8Literal(CompileState *cs, std::uint32_t point, bool escaped) {
  bool fold = !escaped && HasOtherCase(point);
  if (TakeStar(cs)) return MakeStarredPoint(cs, point, fold);
  char bytes[4];
  int n = EncodeUtf8(point, bytes);
  PatternNode *run = PatternTail;
  if (run && run->kind == NODE_RUN && run->length + n > RUN_MAX) {
    if (!NewRun()) {
      cs->ended = true;
      return;
    }
  }
  for (int i = 0; i < n && !cs->ended; ++i) AppendToRun(cs, static_cast<BYTE>(bytes[i]), 0);
  if (cs->ended || !fold) return;
  run = PatternTail;
  unsigned lead = run->length - static_cast<unsigned>(n);
  SetSetBit(run->foldBits, lead);
  run->utf8Fold = 1;
  if (lead == 0) ComputeRunFirst(run);
}

void EmitLiteral(CompileState *cs, int value, int flags) {
  if (TakeStar(cs)) MakeStarredLiteral(cs, value, flags);
  else AppendToRun(cs, value, flags);
}

// ".": every character but the line-end bytes.
void EmitAnyChar(CompileState *cs) {
  PatternNode *node = AppendNode(NODE_CLASS);
  if (!node) {
    cs->ended = true;
    return;
  }
  FillAnyCharSet(node->ansiSet);
  FillAnyCharSet(node->oemSet);
  FillAnyCharSet(node->ebcdicSet);
  std::memset(node->exactSet, 0xFF, sizeof node->exactSet);
  node->anyPoint = 1;
  if (TakeStar(cs)) node->starred = 1;
}

void EmitBracket(CompileState *cs) {
  PatternNode *node = CompileBracket(cs);
  if (node && !cs->ended && TakeStar(cs)) node->starred = 1;
}

PatternNode *SpecialNode(CompileState *cs, char op) {
  PatternNode *node = AppendNode(NODE_SPECIAL);
  if (!node) {
    cs->ended = true;
    return nullptr;
  }
  node->op = static_cast<BYTE>(op);
  return node;
}

void OpenGroup(CompileState *cs) {
  if (GroupDepth >= MAX_GROUP_DEPTH) return FailCompile(cs, IDS_TOO_DEEP);
  PatternNode *node = SpecialNode(cs, '(');
  if (!node) return;
  GroupDepth++;
  cs->groupOpen[GroupDepth] = cs->chainEnd[GroupDepth] = node;
}

void Alternative(CompileState *cs) {
  if (GroupDepth == 0) return FailCompile(cs, IDS_ALT_OUTSIDE);
  PatternNode *node = SpecialNode(cs, '|');
  if (!node) return;
  cs->chainEnd[GroupDepth]->link = node;
  cs->chainEnd[GroupDepth] = node;
}

void CloseGroup(CompileState *cs) {
  if (GroupDepth == 0) return FailCompile(cs, IDS_TOO_MANY_CLOSE);
  PatternNode *node = SpecialNode(cs, ')');
  if (!node) return;
  if (cs->chainEnd[GroupDepth] != cs->groupOpen[GroupDepth]) {
    cs->chainEnd[GroupDepth]->link = node;
    node->link = cs->groupOpen[GroupDepth];
  }
  GroupDepth--;
}

// The group and boundary escapes: "\(" "\)" "\|" "\<" "\>"; a star behind them is eaten.
void EmitGroupEscape(CompileState *cs, char op) {
  if (op == '(') OpenGroup(cs);
  else if (op == ')') CloseGroup(cs);
  else if (op == '|') Alternative(cs);
  else SpecialNode(cs, op);
  if (!cs->ended) TakeStar(cs);
}

// An element starting with a backslash (cs->p on it).
void CompileEscape(CompileState *cs) {
  Take(cs);
  char c = *cs->p;
  if (c == 0) {
    AppendToRun(cs, '\\', LIT_CONVERT);
    cs->ended = true;
    return;
  }
  if (c == '(' || c == ')' || c == '|' || c == '<' || c == '>') {
    Take(cs);
    return EmitGroupEscape(cs, c);
  }
  if ((c == '.' || c == '[') && !cs->magic) {
    Take(cs);
    return c == '.' ? EmitAnyChar(cs) : EmitBracket(cs);
  }
  int value;
  if (ReadByteEscape(cs, &value)) return EmitLiteral(cs, value, 0);
  if (Utf8Text() && StrayUtf8Byte(cs->p)) return EmitLiteral(cs, static_cast<BYTE>(Take(cs)), 0);
  if (Utf8Text() && static_cast<BYTE>(c) >= 0x80) return EmitUtf8Literal(cs, TakePoint(cs), true);
  Take(cs);
  EmitLiteral(cs, static_cast<BYTE>(c), LIT_CONVERT);
}

bool AtPatternEnd(const CompileState *cs, const char *q) {
  return *q == 0 || static_cast<BYTE>(*q) == cs->delimiter;
}

void CompileElement(CompileState *cs) {
  char c = *cs->p;
  if (c == '\\') return CompileEscape(cs);
  if (c == '$' && AtPatternEnd(cs, cs->p + 1)) {
    Take(cs);
    AnchorEnd = 1;
    return;
  }
  if (c == '.' && cs->magic) {
    Take(cs);
    return EmitAnyChar(cs);
  }
  if (c == '[' && cs->magic) {
    Take(cs);
    return EmitBracket(cs);
  }
  if (c == '/' || c == '?') {
    cs->p++;
    // Kept escaped in PatternText so that it reads as one pattern after its introducer.
    if (c == PatternText[0]) AppendPatternText('\\');
    AppendPatternText(c);
    return EmitLiteral(cs, c, LIT_CONVERT);
  }
  if (Utf8Text() && StrayUtf8Byte(cs->p)) return EmitLiteral(cs, static_cast<BYTE>(Take(cs)), 0);
  if (Utf8Text() && static_cast<BYTE>(c) >= 0x80) return EmitUtf8Literal(cs, TakePoint(cs), false);
  Take(cs);
  int flags = (c == '$' || c == '.' || c == '[') ? LIT_CONVERT : LIT_CONVERT | LIT_FOLD;
  EmitLiteral(cs, static_cast<BYTE>(c), flags);
}

// Behind the closing delimiter, also after a failure stopped the compilation early.
const char *SkipToPatternEnd(const CompileState *cs) {
  const char *q = cs->p;
  while (!AtPatternEnd(cs, q)) q += (q[0] == '\\' && q[1]) ? 2 : 1;
  return *q ? q + 1 : q;
}

// "//" and "??": the previous pattern with the new direction.
const char *ReuseLastPattern(const char *p, char introducer, int delimiter) {
  if (PatternText[0] == 0) StartPatternText(introducer);
  else PatternText[0] = introducer;
  if (*p && static_cast<BYTE>(*p) == delimiter) p++;
  if (!PatternValid) HavePattern();
  return p;
}

} // namespace

char Take(CompileState *cs) {
  char c = *cs->p++;
  AppendPatternText(c);
  return c;
}

bool StrayUtf8Byte(const char *p) {
  std::uint32_t point;
  return CommandTextUtf8 && static_cast<BYTE>(*p) >= 0x80 &&
         DecodeUtf8(reinterpret_cast<const BYTE *>(p), static_cast<int>(strnlen(p, 4)), &point) == 0;
}

std::uint32_t TakePoint(CompileState *cs) {
  std::uint32_t point;
  if (CommandTextUtf8 && static_cast<BYTE>(*cs->p) >= 0x80) {
    int n = DecodeUtf8(reinterpret_cast<const BYTE *>(cs->p), static_cast<int>(strnlen(cs->p, 4)), &point);
    if (n > 1) {
      for (int i = 0; i < n; ++i) Take(cs);
      return point;
    }
  }
  return AnsiCharToPoint(static_cast<BYTE>(Take(cs)));
}

bool AddPointSpan(CompileState *cs, PatternNode *node, std::uint32_t first, std::uint32_t last, bool fold) {
  if (node->pointCount == node->pointRoom) {
    if (node->pointRoom >= 0x4000) return FailCompile(cs, IDS_NO_VIRTUAL_MEMORY), false;
    WORD room = node->pointRoom ? static_cast<WORD>(node->pointRoom * 2) : WORD{4};
    HLOCAL h = LocalAlloc(LPTR, room * sizeof(PointSpan));
    auto *grown = h ? static_cast<PointSpan *>(LocalLock(h)) : nullptr;
    if (!grown) {
      if (h) LocalFree(h);
      PatternValid = 0;
      cs->ended = true;
      return false;
    }
    if (node->points) {
      std::memcpy(grown, node->points, node->pointCount * sizeof(PointSpan));
      LocalFree(LocalHandle(node->points));
    }
    node->points = grown;
    node->pointRoom = room;
  }
  node->points[node->pointCount++] = PointSpan{first, last, fold};
  return true;
}

bool ReadByteEscape(CompileState *cs, int *value) {
  int n = ParseByteEscape(cs->p, value);
  for (int i = 0; i < n; ++i) Take(cs);
  return n > 0;
}

void FillAnyCharSet(BYTE *set) {
  std::memset(set, 0, SET_BYTES);
  std::memset(set, 0xFF, 32);
  ClearSetBit(set, 0);
  ClearSetBit(set, 10);
  ClearSetBit(set, 13);
  ClearSetBit(set, 30);
}

const char *CompilePattern(const char *text, int delimiter, int *errorOut) {
  GroupDepth = 0;
  char introducer = text[0];
  PatternForward = introducer == '/';
  const char *p = text + 1;
  if (*p == 0 || static_cast<BYTE>(*p) == delimiter) return ReuseLastPattern(p, introducer, delimiter);

  FreePatternNodes();
  AnchorRun = nullptr;
  FixedBeforeAnchor = StarBeforeAnchor = AnchorStart = AnchorEnd = 0;
  StartPatternText(introducer);
  PatternTextUtf8 = CommandTextUtf8;
  CompileState cs{};
  cs.p = p;
  cs.delimiter = delimiter;
  cs.magic = magic != 0;
  cs.errorOut = errorOut;
  if (*cs.p == '^') {
    AnchorStart = 1;
    Take(&cs);
  }
  PatternValid = 1;
  while (!cs.ended && !AtPatternEnd(&cs, cs.p)) CompileElement(&cs);
  if (PatternValid && GroupDepth != 0) FailCompile(&cs, IDS_TOO_MANY_OPEN);
  if (!PatternValid) MessageBeep(MB_ICONEXCLAMATION);
  return SkipToPatternEnd(&cs);
}

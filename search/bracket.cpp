// Bracket expressions: "[abc]", "[^a-z]", with escaped members and byte values.
//
// A member is entered in each of the three sets in that set's coding (ANSI as typed, the
// OEM code, the EBCDIC code); byte values ("\101", "\%41") are the same code in all three.
// In a negated expression members are removed from the any-character set instead. Plain
// members clear their exactSet bit so that ignorecase may fold them; escaped ones do not.
#include "search/compile_impl.h"

#include <cstring>

namespace {

enum class MemberRead { CLOSE, MEMBER };

// The three codes of a member: ANSI, OEM, EBCDIC.
void MemberCodes(const PatternChar &m, unsigned codes[3]) {
  codes[0] = static_cast<unsigned>(m.value);
  codes[1] = m.raw ? codes[0] : OemCodeOf(m.value);
  codes[2] = m.raw ? codes[0] : EbcdicCodeOf(m.value);
}

BYTE *SetOf(PatternNode *node, int k) {
  BYTE *sets[3] = {node->ansiSet, node->oemSet, node->ebcdicSet};
  return sets[k];
}

void Mark(PatternNode *node, BYTE *set, unsigned code) {
  if (node->negated) ClearSetBit(set, code);
  else SetSetBit(set, code);
}

void AddMember(PatternNode *node, const PatternChar &m) {
  unsigned codes[3];
  MemberCodes(m, codes);
  for (int k = 0; k < 3; k++) Mark(node, SetOf(node, k), codes[k]);
  if (!m.escaped) ClearSetBit(node->exactSet, static_cast<unsigned>(m.value));
}

// Adds (or removes) every code from the start's to the end's in each set's own coding; a
// start above the end gives only the two endpoints.
void AddRange(PatternNode *node, const PatternChar &from, const PatternChar &to) {
  unsigned a[3], b[3];
  MemberCodes(from, a);
  MemberCodes(to, b);
  for (int k = 0; k < 3; k++) {
    BYTE *set = SetOf(node, k);
    if (a[k] <= b[k]) {
      for (unsigned c = a[k]; c <= b[k]; c++) Mark(node, set, c);
    } else {
      Mark(node, set, a[k]);
      Mark(node, set, b[k]);
    }
  }
  if (!to.escaped) ClearSetBit(node->exactSet, static_cast<unsigned>(to.value));
  if (from.escaped || to.escaped || from.value > to.value) return;
  for (int c = from.value; c <= to.value; c++) ClearSetBit(node->exactSet, static_cast<unsigned>(c));
}

// Reads one member or the closing bracket; cs->p is not at the end of the text.
MemberRead ReadMember(CompileState *cs, PatternChar *m) {
  char c = Take(cs);
  if (c != '\\') {
    *m = PatternChar{static_cast<BYTE>(c), false, false};
    return (cs->magic && c == ']') ? MemberRead::CLOSE : MemberRead::MEMBER;
  }
  if (*cs->p == 0) {
    *m = PatternChar{'\\', false, true};
    return MemberRead::MEMBER;
  }
  int value;
  if (ReadByteEscape(cs, &value)) {
    *m = PatternChar{value, true, true};
    return (cs->magic && value == ']') ? MemberRead::CLOSE : MemberRead::MEMBER;
  }
  c = Take(cs);
  *m = PatternChar{static_cast<BYTE>(c), false, true};
  return c == ']' ? MemberRead::CLOSE : MemberRead::MEMBER;
}

// The closing bracket as the range test sees it: "]" with magic, "\]" without.
bool ClosingAt(const CompileState *cs, const char *q) {
  return cs->magic ? q[0] == ']' : (q[0] == '\\' && q[1] == ']');
}

} // namespace

PatternNode *CompileBracket(CompileState *cs) {
  PatternNode *node = AppendNode(NODE_CLASS);
  if (!node) {
    cs->ended = true;
    return nullptr;
  }
  std::memset(node->exactSet, 0xFF, sizeof node->exactSet);
  if (*cs->p == '^') {
    Take(cs);
    node->negated = 1;
    FillAnyCharSet(node->ansiSet);
    FillAnyCharSet(node->oemSet);
    FillAnyCharSet(node->ebcdicSet);
  }
  bool rangeOpen = false;
  PatternChar start{};
  for (;;) {
    if (*cs->p == 0) {
      cs->ended = true;
      return node;
    }
    PatternChar m;
    if (ReadMember(cs, &m) == MemberRead::CLOSE) return node;
    if (rangeOpen) {
      AddRange(node, start, m);
      rangeOpen = false;
      continue;
    }
    AddMember(node, m);
    if (cs->p[0] == '-' && cs->p[1] != 0 && !ClosingAt(cs, cs->p + 1)) {
      Take(cs);
      rangeOpen = true;
      start = m;
    }
  }
}

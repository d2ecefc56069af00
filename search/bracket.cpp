// Bracket expressions: "[abc]", "[^a-z]", with escaped members and byte values.
//
// A member is entered in each of the three sets in that set's coding (ANSI as typed, the
// OEM code, the EBCDIC code); byte values ("\101", "\%41") are the same code in all three.
// In a negated expression members are removed from the any-character set instead. Plain
// members clear their exactSet bit so that ignorecase may fold them; escaped ones do not.
// For a UTF-8 text the members beyond ASCII are also kept by code point (a range runs by
// code point), byte values beyond ASCII in rawSet; negation is applied when matching.
#include "search/compile_impl.h"

#include "store/utf8.h"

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

void AddMember(CompileState *cs, PatternNode *node, const PatternChar &m) {
  if (m.raw && m.value >= 0x80) SetSetBit(node->rawSet, static_cast<unsigned>(m.value));
  if (!m.raw && m.point >= 0x80) AddPointSpan(cs, node, m.point, m.point, !m.escaped);
  if (m.value < 0) return;
  unsigned codes[3];
  MemberCodes(m, codes);
  for (int k = 0; k < 3; k++) Mark(node, SetOf(node, k), codes[k]);
  if (!m.escaped) ClearSetBit(node->exactSet, static_cast<unsigned>(m.value));
}

// The UTF-8 side of a range: by code point, or by byte when an end is a byte value.
void AddUtf8Range(CompileState *cs, PatternNode *node, const PatternChar &from, const PatternChar &to) {
  if (from.raw || to.raw) {
    int a = from.raw ? from.value : static_cast<int>(from.point & 0xFF);
    int b = to.raw ? to.value : static_cast<int>(to.point & 0xFF);
    if (a > b) {
      if (a >= 0x80) SetSetBit(node->rawSet, static_cast<unsigned>(a));
      if (b >= 0x80) SetSetBit(node->rawSet, static_cast<unsigned>(b));
      return;
    }
    for (int c = a < 0x80 ? 0x80 : a; c <= b; c++) SetSetBit(node->rawSet, static_cast<unsigned>(c));
    return;
  }
  if (from.point > to.point) {
    if (from.point >= 0x80) AddPointSpan(cs, node, from.point, from.point, !from.escaped);
    if (to.point >= 0x80 && !cs->ended) AddPointSpan(cs, node, to.point, to.point, !to.escaped);
    return;
  }
  if (to.point < 0x80) return;
  AddPointSpan(cs, node, from.point < 0x80 ? 0x80 : from.point, to.point, !from.escaped && !to.escaped);
}

// Adds (or removes) every code from the start's to the end's in each set's own coding; a
// start above the end gives only the two endpoints.
void AddRange(CompileState *cs, PatternNode *node, const PatternChar &from, const PatternChar &to) {
  AddUtf8Range(cs, node, from, to);
  if (from.value < 0 || to.value < 0) {
    // A character code page 1252 lacks: the other end alone in the byte sets.
    if (from.value >= 0) AddMember(cs, node, PatternChar{from.value, 0, from.raw, from.escaped});
    if (to.value >= 0) AddMember(cs, node, PatternChar{to.value, 0, to.raw, to.escaped});
    return;
  }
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
// A character of the pattern as a member (cs->p on it).
PatternChar TakeMemberChar(CompileState *cs, bool escaped) {
  if (StrayUtf8Byte(cs->p)) {
    auto value = static_cast<BYTE>(Take(cs));
    return PatternChar{value, value, true, true};
  }
  std::uint32_t point = TakePoint(cs);
  return PatternChar{PointToAnsiChar(point), point, false, escaped};
}

MemberRead ReadMember(CompileState *cs, PatternChar *m) {
  if (*cs->p != '\\') {
    *m = TakeMemberChar(cs, false);
    return (cs->magic && m->point == ']') ? MemberRead::CLOSE : MemberRead::MEMBER;
  }
  Take(cs);
  if (*cs->p == 0) {
    *m = PatternChar{'\\', '\\', false, true};
    return MemberRead::MEMBER;
  }
  int value;
  if (ReadByteEscape(cs, &value)) {
    *m = PatternChar{value, static_cast<std::uint32_t>(value), true, true};
    return (cs->magic && value == ']') ? MemberRead::CLOSE : MemberRead::MEMBER;
  }
  *m = TakeMemberChar(cs, true);
  return m->point == ']' ? MemberRead::CLOSE : MemberRead::MEMBER;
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
      AddRange(cs, node, start, m);
      rangeOpen = false;
      if (cs->ended) return node;
      continue;
    }
    AddMember(cs, node, m);
    if (cs->ended) return node;
    if (cs->p[0] == '-' && cs->p[1] != 0 && !ClosingAt(cs, cs->p + 1)) {
      Take(cs);
      rangeOpen = true;
      start = m;
    }
  }
}

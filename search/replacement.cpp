// BuildReplacement: the replacement text expanded for one match into the chunk chain
// ("&", "\1".."\9", byte escapes, hexadecimal input), and the group count it relies on.
//
// The chain starts with the static chunk ReplacementHead; further chunks are allocated
// zero-filled as the output grows. ReplacementLength bytes are valid, in chunk order.
#include "search/substitute.h"

#include "app/options.h"
#include "display/status.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/search_impl.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstring>
#include <new>

WORD GroupCount = 0;
ReplChunk ReplacementHead = {nullptr, {}};
LONG ReplacementLength = 0;

namespace {

ReplChunk *OutChunk = &ReplacementHead; // the chunk being filled
int OutFill = 0;                        // bytes in it
bool OutOverflow = false;               // a chunk could not be allocated: the rest dropped

void ResetOutput() {
  FreeReplacement();
  OutChunk = &ReplacementHead;
  OutFill = 0;
  OutOverflow = false;
  ReplacementLength = 0;
}

void Out(int byte) {
  if (OutOverflow) return;
  if (OutFill == REPL_CHUNK_BYTES) {
    auto *next = new (std::nothrow) ReplChunk{};
    if (!next) {
      OutOverflow = true;
      return;
    }
    OutChunk->next = next;
    OutChunk = next;
    OutFill = 0;
  }
  OutChunk->data[OutFill++] = static_cast<BYTE>(byte);
  ReplacementLength++;
}

// length bytes of the text from start, a CR LF pair as its two bytes.
void OutText(TextPos start, DWORD length) {
  TextPos p = start;
  while (length > 0) {
    int c = GetChar(&p);
    if (c == CODE_NEWLINE) {
      Out(13);
      if (--length == 0) break;
      Out(10);
      --length;
      continue;
    }
    if (c > 255) break;
    Out(c);
    --length;
  }
}

// The text of group n (1-based): from the mark of the n-th "(" to the mark of its ")".
void OutGroup(int n) {
  PatternNode *open = PatternHead;
  for (int seen = 0; open; open = open->next)
    if (open->kind == NODE_SPECIAL && open->op == '(' && ++seen == n) break;
  if (!open) return;
  int depth = 0;
  PatternNode *close = open;
  for (; close; close = close->next) {
    if (close->kind != NODE_SPECIAL) continue;
    if (close->op == '(') depth++;
    if (close->op == ')' && --depth == 0) break;
  }
  if (!close || !open->mark.page || !close->mark.page) return;
  LONG length = ByteDistance(&open->mark, &close->mark);
  if (length > 0) OutText(open->mark, static_cast<DWORD>(length));
}

// UTF-8 mode: a replacement character of the command line (1252) beyond ASCII goes out
// as its UTF-8 bytes (a UTF-8 replacement text's bytes go out as they are); true when it did.
bool ReplacementUtf8 = false; // the text being expanded is UTF-8

bool OutUtf8(BYTE c) {
  if (!Utf8Text() || c < 0x80) return false;
  if (ReplacementUtf8) return Out(c), true;
  char bytes[4];
  int n = EncodeUtf8(AnsiCharToPoint(c), bytes);
  for (int i = 0; i < n; ++i) Out(static_cast<BYTE>(bytes[i]));
  return true;
}

// A plain replacement character in the file's character set.
int ToFileCharSet(BYTE c) {
  if (CharSetMode == CHARSET_DOS) return ReverseLookup(OemToAnsiTable, c);
  if (CharSetMode == CHARSET_EBCDIC) return ReverseLookup(EbcdicToAnsiTable, c);
  return c;
}

// Shows a replacement error (in the status line, and a message box for the dialog).
int Fail(int id, int flags) {
  ShowMessage(id);
  if (flags & REPL_MSGBOX) MessageBoxId(MB_ICONEXCLAMATION, id);
  ResetOutput();
  return 0;
}

// The escape behind a backslash at *s (s is behind the backslash); advances s. 0 after
// an error (already shown).
int ReplaceEscape(const char *&s, TextPos matchStart, DWORD matchLength, int flags) {
  char c = *s;
  if (c == 0) {
    Out('\\');
    return 1;
  }
  bool group = c >= '1' && c <= '9' && c - '0' <= GroupCount;
  int v = 0;
  if (!group) {
    if (int n = ParseByteEscape(s, &v)) {
      s += n;
      return Out(v), 1;
    }
  }
  s++;
  if (c == '%') return Out('%'), 1; // no hexadecimal digit follows
  if (c == '&') {
    if (magic) Out('&');
    else OutText(matchStart, matchLength);
    return 1;
  }
  if (group) return OutGroup(c - '0'), 1;
  if (c == '8' || c == '9') return Fail(IDS_BAD_ESCAPED_DIGIT, flags);
  if (!OutUtf8(static_cast<BYTE>(c))) Out(static_cast<BYTE>(c));
  return 1;
}

// Hexadecimal input: pairs of digits, a lone digit before a non-digit, blanks skipped.
int ReplaceHexChar(const char *&s, int flags) {
  char c = *s++;
  if (c == ' ' || c == '\t') return 1;
  int v = HexValue(c);
  if (v < 0) return Fail(IDS_BAD_HEX_INPUT, flags);
  if (HexValue(*s) >= 0) v = v * 16 + HexValue(*s++);
  Out(v);
  return 1;
}

} // namespace

int BuildReplacement(const char *text, LONG *lengthOut, TextPos matchStart, LONG matchLength, int flags) {
  ResetOutput();
  ReplacementUtf8 = (flags & REPL_UTF8) != 0;
  DWORD length = matchLength > 0 ? static_cast<DWORD>(matchLength) : 0;
  bool literal = flags & REPL_LITERAL;
  for (const char *s = text; *s;) {
    char c = *s;
    if (c == '&' && magic && !literal) {
      s++;
      OutText(matchStart, length);
    } else if (c == '\\' && literal) {
      s++;
      Out('\\');
    } else if (c == '\\') {
      s++;
      if (!ReplaceEscape(s, matchStart, length, flags)) return 0;
    } else if (flags & REPL_HEX) {
      if (!ReplaceHexChar(s, flags)) return 0;
    } else {
      s++;
      if (!OutUtf8(static_cast<BYTE>(c))) Out(ToFileCharSet(static_cast<BYTE>(c)));
    }
  }
  if (OutOverflow) return Fail(IDS_NO_VIRTUAL_MEMORY, flags);
  *lengthOut = ReplacementLength;
  return 1;
}

void CopyReplacement(BYTE *out) {
  LONG left = ReplacementLength;
  for (const ReplChunk *c = &ReplacementHead; c && left > 0; c = c->next) {
    LONG n = left < REPL_CHUNK_BYTES ? left : REPL_CHUNK_BYTES;
    std::memcpy(out, c->data, static_cast<size_t>(n));
    out += n;
    left -= n;
  }
}

int CountGroups() {
  int opens = 0, depth = 0;
  for (const PatternNode *n = PatternHead; n; n = n->next) {
    if (n->kind != NODE_SPECIAL) continue;
    if (n->op == '(') {
      opens++;
      depth++;
    } else if (n->op == ')' && --depth < 0) {
      break;
    }
  }
  if (depth != 0) {
    ShowMessage(IDS_BAD_GROUPING);
    return 0;
  }
  GroupCount = static_cast<WORD>(opens);
  return 1;
}

void FreeReplacement() {
  ReplChunk *c = ReplacementHead.next;
  while (c) {
    ReplChunk *next = c->next;
    delete c;
    c = next;
  }
  ReplacementHead.next = nullptr;
  OutChunk = &ReplacementHead;
  OutFill = 0;
}

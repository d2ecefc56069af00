// Internal interface of the pattern compiler (regex.cpp, compile.cpp, bracket.cpp).
//
// The compiler reads the pattern text through a CompileState: a cursor into the text,
// the delimiter that ends it, the magic setting of this compilation, and the open groups
// (the "(" node and the last node of its alternative chain, per nesting level 1..9).
#pragma once

#include "search/regex.h"

// Flags of a literal character.
constexpr int LIT_CONVERT = 0x01; // compared after converting the text byte to ANSI
constexpr int LIT_FOLD = 0x02;    // may match in the other case with ignorecase

struct CompileState {
  const char *p;                               // next character of the pattern
  int delimiter;                               // the character that ends the pattern (DELIM_TO_END: none)
  bool magic;                                  // the option magic at the start of the compilation
  bool ended;                                  // the pattern ended (delimiter, end of text or a failure)
  int *errorOut;                               // receives the error id, may be null
  PatternNode *groupOpen[MAX_GROUP_DEPTH + 1]; // "(" node per level
  PatternNode *chainEnd[MAX_GROUP_DEPTH + 1];  // last node of the level's alternative chain
};

// A member or literal read from the pattern: its ANSI value, its code point and how it
// was written.
struct PatternChar {
  int value;           // 0..255; -1 for a character code page 1252 lacks
  std::uint32_t point; // the code point (a byte value: the byte)
  bool raw;            // an octal or "\%" hexadecimal byte: no conversion, no folding
  bool escaped;        // written with a backslash
};

// Appends one character to PatternText (96 kept, then "..." once, then nothing).
void AppendPatternText(char c);
// Consumes one character of the pattern, keeping it in PatternText.
char Take(CompileState *cs);
// Consumes one character of the pattern (kept in PatternText) and returns its code point;
// first is the byte at cs->p.
std::uint32_t TakePoint(CompileState *cs);
// True when UTF-8 command text (CommandTextUtf8) holds a byte at p that begins no valid
// sequence: such a byte stands for itself, as a byte value does.
bool StrayUtf8Byte(const char *p);
// Empties PatternText; StartPatternText empties it and appends the introducer.
void ClearPatternText();
void StartPatternText(char introducer);
// Replaces the last character of PatternText (the "/" display rule).
void ReplaceLastPatternText(char c);
// The last character appended to PatternText, 0 when it is empty.
char LastPatternText();

// A new zero-filled node appended to the list; null (PatternValid 0) when memory ran out.
PatternNode *AppendNode(WORD kind);
// Records a failure: PatternError, errorOut, PatternValid 0, the compilation ends.
void FailCompile(CompileState *cs, int id);

// Reads the character behind a backslash that starts a byte value ("\%hh" or octal);
// returns false (nothing consumed) when cs->p does not start one. cs->p is behind the
// backslash on entry.
bool ReadByteEscape(CompileState *cs, int *value);

// Compiles a bracket expression; cs->p is behind the "[". Returns the node or null.
PatternNode *CompileBracket(CompileState *cs);

// Adds the code points first..last (fold: ignorecase may match them in the other case) to
// a class node; false when memory ran out (the compilation has ended).
bool AddPointSpan(CompileState *cs, PatternNode *node, std::uint32_t first, std::uint32_t last, bool fold);

// The any-character set: every code but NUL, LF, CR and RS.
void FillAnyCharSet(BYTE *set);
// The OEM and EBCDIC codes of an ANSI character.
BYTE OemCodeOf(int ansi);
BYTE EbcdicCodeOf(int ansi);

// The regular-expression compiler: one global compiled pattern, a doubly linked list of
// nodes that the matcher (search/match.h) walks forwards and backwards.
//
// Node layout. Every node has next/prev/kind; the remaining fields belong to one kind:
//   NODE_CLASS   one character out of a set (also a single starred literal): three
//                264-bit member sets, one per character-set mode, so the special codes
//                256..263 are members of none; exactSet says which members may not be
//                case-folded; negated/starred. For a text in UTF-8 mode the characters
//                beyond ASCII are members by code point (points, anyPoint) and bytes
//                that are no part of a character by rawSet; ASCII is read from ansiSet.
//   NODE_RUN     up to RUN_MAX literal characters as typed (ANSI), with per-character
//                convert (compare after FileToAnsi) and fold (ignorecase may apply) bits,
//                and the two forms of the first character in the current character set
//                (firstA upper, firstB lower) that the fast scan of searching.h looks for.
//   NODE_SPECIAL "(" ")" "<" ">" "|": mark is where the matcher last passed the node
//                (group submatches are read from the marks of "(" and ")"); link chains a
//                group's alternatives: "(" -> first "|" -> ... -> last "|" -> ")" -> "(".
//
// Errors are remembered (PatternError) and shown when the pattern is next used
// (HavePattern, searching.h); compiling itself only beeps.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

#include <cstdint>

constexpr WORD NODE_CLASS = 0;   // one character out of a set
constexpr WORD NODE_RUN = 1;     // a run of literal characters
constexpr WORD NODE_SPECIAL = 2; // group, word boundary or alternative separator

constexpr int RUN_MAX = 95;            // a run is full when it holds this many characters
constexpr int SET_BYTES = 33;          // 264 bits: codes 0..263, bits 256..263 always 0
constexpr int EXACT_BYTES = 32;        // 256 bits
constexpr int RUN_BIT_BYTES = 12;      // 96 bits
constexpr int PATTERN_TEXT_SIZE = 100; // PatternText buffer
constexpr int PATTERN_TEXT_KEEP = 96;  // characters kept before "..." is appended
constexpr int MAX_GROUP_DEPTH = 9;     // nesting limit of "\("

constexpr int DELIM_TO_END = 1; // delimiter value: the pattern runs to the end of the text

// String ids of the compiler's failures (relative to the language base).

// Code points first..last of a class; fold: ignorecase may match them in the other case.
struct PointSpan {
  std::uint32_t first;
  std::uint32_t last;
  bool fold;
};

struct PatternNode {
  PatternNode *next; // following node, null at the end
  PatternNode *prev; // preceding node, null at the head
  WORD kind;         // NODE_CLASS, NODE_RUN or NODE_SPECIAL
  // NODE_CLASS
  BYTE ansiSet[SET_BYTES];    // members as ANSI codes
  BYTE oemSet[SET_BYTES];     // the same members as DOS (OEM) codes
  BYTE ebcdicSet[SET_BYTES];  // the same members as EBCDIC codes
  BYTE exactSet[EXACT_BYTES]; // set bit: must match exactly; clear: may fold with ignorecase
  BYTE negated;               // 1 for a bracket expression beginning with "^"
  BYTE starred;               // 1 when followed by "*" (zero or more)
  BYTE anyPoint;              // "." : in UTF-8 mode every character and every stray byte
  BYTE rawSet[EXACT_BYTES];   // UTF-8 mode: bytes written as byte values (stray bytes only)
  WORD pointCount;            // spans in points
  WORD pointRoom;             // spans the block of points holds
  PointSpan *points;          // UTF-8 mode: the characters beyond ASCII listed (own block)
  // NODE_RUN
  BYTE convertBits[RUN_BIT_BYTES]; // bit i: compare character i after FileToAnsi
  BYTE foldBits[RUN_BIT_BYTES];    // bit i: character i may match in the other case
  BYTE firstA;                     // first character, upper-case form, in the current character set
  BYTE firstB;                     // the same, lower-case form (equal to firstA without a case variant)
  BYTE length;                     // number of characters, 1..RUN_MAX
  BYTE utf8Fold;                   // 1 when a UTF-8 character in chars may fold (see above)
  char chars[RUN_MAX + 1];         // the characters as typed (ANSI), NUL-terminated
  // NODE_SPECIAL
  BYTE op;           // '(' ')' '<' '>' '|'
  TextPos mark;      // where the matcher last passed this node
  PatternNode *link; // alternative chain, see the top of this file
};

// The moved-away pattern of SavePattern.
struct SavedPatternRecord {
  WORD valid;                   // PatternValid
  WORD forward;                 // PatternForward
  WORD starBeforeAnchor;        // StarBeforeAnchor
  WORD fixedBeforeAnchor;       // FixedBeforeAnchor
  WORD anchorStart;             // AnchorStart
  WORD anchorEnd;               // AnchorEnd
  WORD error;                   // PatternError
  PatternNode *head;            // PatternHead
  PatternNode *anchorRun;       // AnchorRun
  PatternNode *tail;            // PatternTail
  char text[PATTERN_TEXT_SIZE]; // PatternText
  bool textUtf8;                // PatternTextUtf8
};

extern PatternNode *PatternHead;            // first node of the compiled pattern, null if none
extern PatternNode *PatternTail;            // last node
extern WORD PatternValid;                   // 1 after a successful compilation
extern WORD PatternError;                   // string id of the last failure (initially 216)
extern WORD PatternForward;                 // 1 when the introducer was "/" (direction of "n")
extern WORD AnchorStart;                    // the pattern began with "^"
extern WORD AnchorEnd;                      // the pattern ended with "$"
extern PatternNode *AnchorRun;              // first NODE_RUN outside every group, null if none
extern WORD FixedBeforeAnchor;              // unstarred nodes before AnchorRun
extern WORD StarBeforeAnchor;               // 1 when a starred node precedes AnchorRun
extern char PatternText[PATTERN_TEXT_SIZE]; // the pattern as typed, introducer first
extern bool PatternTextUtf8;                // PatternText is UTF-8 (else code page 1252)
extern WORD GroupDepth;                     // nesting of "\(" while compiling
extern SavedPatternRecord *SavedPattern;    // see SavePattern, null when nothing is saved

// Compiles the pattern behind the introducer text[0] up to the first unescaped delimiter
// (or the end; DELIM_TO_END runs to the end). Returns the place behind the closing
// delimiter or the terminating NUL. errorOut (may be null) gets the error id on failure.
// Success is asked with HavePattern (searching.h).
const char *CompilePattern(const char *text, int delimiter, int *errorOut);

// Moves the current pattern into SavedPattern and leaves an empty one; 0 when the record
// cannot be allocated (nothing moved).
int SavePattern();

// Frees the current pattern and brings the saved one back; 0 when nothing was saved.
int RestorePattern();

// Frees every node of the current pattern (head and tail become null, PatternValid 0).
void FreePatternNodes();

// Recomputes firstA/firstB of a run from chars[0] and bit 0 of its convert/fold bits for
// the current CharSetMode (RetranslatePattern calls this per run).
void ComputeRunFirst(PatternNode *run);

// Recomputes the literal bytes of the compiled pattern for the current CharSetMode (after
// the mode changed).
void RetranslatePattern();

// The value of a hexadecimal digit, -1 for any other character.
int HexValue(char c);
// True for '0' to '7'.
bool IsOctal(char c);
// Reads a byte escape at p (what follows the backslash): "%h" or "%hh" in hexadecimal, or
// one to three octal digits (the third only while the value is below 32). Returns how many
// characters it takes, 0 when p holds no byte escape; the byte goes to *value.
int ParseByteEscape(const char *p, int *value);

// Forgets the positions held in the group marks (they point into the old text); called
// when the text store is reset.
void ClearPatternMarks();

// Resets the whole compiler state to "no pattern" (PatternError 216); for start-up and tests.
void ResetPatternState();

// Bit helpers over the sets of a node (bit i of a byte array, LSB first).
inline bool TestSetBit(const BYTE *set, unsigned i) { return (set[i >> 3] >> (i & 7)) & 1; }
inline void SetSetBit(BYTE *set, unsigned i) { set[i >> 3] |= static_cast<BYTE>(1u << (i & 7)); }
inline void ClearSetBit(BYTE *set, unsigned i) { set[i >> 3] &= static_cast<BYTE>(~(1u << (i & 7))); }

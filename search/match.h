// The pattern matcher: decides whether the compiled pattern (regex.h) matches the text at
// a text position, reading the paged store directly (never copying text), forward over the
// nodes from a given node and backward over the nodes before one. A CR LF pair is seen as
// the two bytes CR and LF. Matching backtracks recursively: a starred class tries its
// lengths one by one; recursion depth grows with the pattern, not with the text. Tries
// known to fail are remembered for the length of a search (MatchSearchScope), so the time
// grows as a polynomial of the line length, never exponentially.
#pragma once

#include "platform/types.h"
#include "search/regex.h"
#include "store/textpos.h"

extern WORD AltDepth;     // alternative trials in progress; 0 outside matching
extern WORD LazyBackStar; // starred classes matched backward try the fewest characters first
extern bool MatchMemoOff; // tests: match without the memo (every try made), to compare results

// 1 when the nodes from node to the end match the text from pos on; pos is then the end of
// the match (undefined on failure). A null node matches the empty rest (end anchor only).
int MatchForward(TextPos *pos, PatternNode *node);

// 1 when the nodes before node (back to the head) match the text ending at pos; pos is then
// the start of the match. A null node tests only the start anchor.
int MatchBackward(TextPos *pos, PatternNode *node);

// Held for the length of one search: the text and the pattern do not change meanwhile, so
// what the matcher learns about failing places stays true. Within a scope the matcher also
// checks the interrupt (InterruptCheck) every few thousand steps; once it is set, every
// try fails at once (MatchStopped). Outside a scope every outermost call starts afresh.
struct MatchSearchScope {
  MatchSearchScope();
  ~MatchSearchScope();
  MatchSearchScope(const MatchSearchScope &) = delete;
  MatchSearchScope &operator=(const MatchSearchScope &) = delete;
};

// True once the user interrupted the matching of the current search scope.
bool MatchStopped();

// Membership of a character code (0..258) in a class node, with ignorecase folding.
int ClassTest(const PatternNode *node, int code);

// Reads the character at pos and steps over it; a CR LF pair reads as 13 then 10.
int NextMatchChar(TextPos *pos);

// Steps back one byte and returns the character there (CR LF seen as 13); CODE_END at
// the start of the text.
int PrevMatchChar(TextPos *pos);

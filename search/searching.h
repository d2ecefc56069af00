// Searching: the next or previous match of the compiled pattern in the text store, with
// wrap-around, the fast per-page byte scan for the pattern's anchor run, the interruption
// of long searches, "n"/"N" (SearchAgain), F3 (FindAndSelect) and the word under the
// cursor ("*", "#", tags).
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr int SEARCH_FORWARD = 0x01; // else backward
constexpr int SEARCH_HERE = 0x02;    // the given position is the first candidate
constexpr int SEARCH_KEEPEOL = 0x04; // forward only: do not step over a following line end

constexpr int AGAIN_REVERSE = 0x01; // SearchAgain/FindAndSelect: opposite direction
constexpr int AGAIN_HERE = 0x02;    // SearchAgain: a match at pos counts
constexpr int FIND_DIALOG = 0x02;   // FindAndSelect: open the search dialog without a pattern

constexpr int WORD_BUFFER_SIZE = 264; // WordAtCursor: 263 characters and a terminator
constexpr DWORD BUSY_AFTER_MS = 200;  // a search running longer shows the busy state

// String ids of the search messages (relative to the language base).

extern TextPos MatchEnd;                  // end of the last match found (the start goes to the caller)
extern TextPos LastMatch;                 // start of the last match found by SearchAgain
extern WORD SearchWrapped;                // the last Search went past one end and went on at the other
extern DWORD SearchStartTime;             // clock value taken by StartTimer (ms)
extern char WordBuffer[WORD_BUFFER_SIZE]; // result of WordAtCursor

// Clears the interrupt request and notes the start time of a search.
void StartTimer();

// Lets the interface breathe during a long search and returns the interrupt request:
// pumps messages once busy, or begins the busy state once BUSY_AFTER_MS have passed.
int InterruptCheck();

// 1 (and StartTimer) when a valid pattern exists; otherwise shows PatternError, 0.
int HavePattern();

// Finds the next (SEARCH_FORWARD) or previous match from pos; 1 with pos at its start and
// MatchEnd at its end, else 0. Shows no messages.
int Search(TextPos *pos, int flags);

// "n" (flags 0) and "N" (AGAIN_REVERSE); AGAIN_HERE lets a match at pos count. 1 with pos
// moved to the match, else 0 after a message.
int SearchAgain(TextPos *pos, int flags);

// F3 and the search dialog: search from the cursor and select the match. AGAIN_REVERSE
// reverses; FIND_DIALOG opens the search dialog instead when there is no valid pattern.
int FindAndSelect(int flags);

// The word at the cursor in WordBuffer, or null; startOut (may be null) gets its start.
char *WordAtCursor(TextPos *startOut);

// Opens the search and replace dialog (search/dialog.h); FindAndSelect calls it.
int OpenSearchDialog();

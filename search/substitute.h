// Substitution: the ex command substitute (":s/pat/rep/gc"), its repetition (":s", "&"),
// the replacement builder shared with the search-and-replace dialog, and the confirmation.
//
// The built replacement is a chain of chunks: the first chunk is static, further ones are
// allocated zero-filled and freed by FreeReplacement; each holds REPL_CHUNK_BYTES bytes
// and a link. ReplacementLength bytes are valid, filled chunk by chunk in order.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr int REPL_HEX = 0x01;     // the text is hexadecimal digits (dialog)
constexpr int REPL_MSGBOX = 0x02;  // errors also in a message box (dialog)
constexpr int REPL_LITERAL = 0x04; // "&" and backslash are ordinary (dialog without regex)
constexpr int REPL_UTF8 = 0x08;    // the text is UTF-8 (typed on the command line of a UTF-8 text)

constexpr int REPL_CHUNK_BYTES = 80;

// Answers of ConfirmReplace.
constexpr int CONFIRM_REPLACE = 0; // "&Y: Replace"
constexpr int CONFIRM_SKIP = 1;    // "&N: Search again"
constexpr int CONFIRM_STOP = 3;    // "Cancel"

// String ids (relative to the language base).

struct ReplChunk {
  ReplChunk *next;             // following chunk, null at the end
  BYTE data[REPL_CHUNK_BYTES]; // replacement bytes
};

extern char *LastReplacement;     // replacement text of the last substitution, null before one
extern bool LastReplacementUtf8;  // LastReplacement is UTF-8 (else code page 1252)
extern WORD GroupCount;           // number of "(" nodes in the pattern, set by CountGroups
extern ReplChunk ReplacementHead; // the static first chunk of the built replacement
extern LONG ReplacementLength;    // bytes in the built replacement

// The ex command substitute over the 1-based lines first..last (last may be LINE_END);
// arg is "/pat/rep/flags" or only flags. 1 when the command ran (also without a match).
int Substitute(LONG first, LONG last, const char *arg);

// Builds the replacement for the match of matchLength bytes at matchStart; 1 with the
// length in lengthOut, or 0 after showing an error (the chunks are then freed).
int BuildReplacement(const char *text, LONG *lengthOut, TextPos matchStart, LONG matchLength, int flags);

// Copies the built replacement bytes to out (ReplacementLength bytes).
void CopyReplacement(BYTE *out);

// Sets GroupCount and returns 1, or shows 231 and returns 0 for unbalanced groups.
int CountGroups();

// Frees the allocated chunks and resets the chain to the static chunk.
void FreeReplacement();

// The modal confirmation dialog: CONFIRM_REPLACE, CONFIRM_SKIP or CONFIRM_STOP.
int ConfirmReplace();

// Seam for scripted confirmation: when set, ConfirmReplace returns its answer instead of
// showing the dialog. Null by default (the real dialog). Used by tests and by callers that
// answer on the user's behalf.
extern int (*ConfirmReplaceHook)();

// Forgets LastReplacement and the built chunks; for start-up and tests.
void ResetSubstituteState();

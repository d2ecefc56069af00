// The command interpreter: every character typed into the edit window goes through
// InterpretKey, one at a time. It keeps the mode machine (command mode, operator
// pending, the one-character prefixes, insert and replace mode), the count and
// register state, the pending operator, the command echo shown in the status line,
// the selection, and the record of typed text from which "." and counted insertions
// repeat themselves.
//
// Key record format: the first KEY_RECORD_BLOCK characters live in KeyRecord itself;
// each further KEY_RECORD_BLOCK characters live in a KeyRecordBlock chained from
// KeyRecordChain (null link at the end). Blocks are allocated when a record first
// grows into them and are kept for later records; when one cannot be allocated the
// character is simply not recorded.
#pragma once

#include "platform/types.h"

#include "command/selection.h" // the selection, written through its functions only
#include "store/textpos.h"

// Values of Mode.
constexpr WORD MODE_COMMAND = 0;   // command mode
constexpr WORD MODE_OPERATOR = 1;  // an operator waits for its motion
constexpr WORD MODE_REGISTER = 2;  // a double quote was typed; the register name is awaited
constexpr WORD MODE_FIND_CHAR = 3; // f, t, F or T was typed; the target is awaited
constexpr WORD MODE_MARK_CHAR = 4; // m, ' or ` was typed; the mark name is awaited
constexpr WORD MODE_BRACKET = 5;   // [ or ] was typed; the same character is awaited
constexpr WORD MODE_INSERT = 6;    // insert mode
constexpr WORD MODE_REPLACE = 7;   // replace mode (R or r)

constexpr WORD COUNT_MAX = 65535;       // counts saturate here, with a beep
constexpr int ECHO_TEXT_SIZE = 64;      // room of EchoText, NUL included
constexpr int REPEAT_COMMAND_SIZE = 5;  // four characters and the NUL
constexpr DWORD KEY_RECORD_BLOCK = 128; // characters per key-record block
constexpr UINT BEEP_KEY = 48;           // MB_ICONEXCLAMATION: a key that cannot be used

// The control character of a letter or of @ [ \ ] ^ _ : CTRL('B') is 2, CTRL('[') is Esc.
constexpr char CTRL(char c) { return static_cast<char>(c & 0x1F); }

// Bits of InterpretKey's quiet argument.
constexpr int QUIET_NO_MATCH = 1; // no timed bracket display after ) ] } and Esc

// One further block of the key record.
struct KeyRecordBlock {
  KeyRecordBlock *next;        // the following block, null at the end of the chain
  char keys[KEY_RECORD_BLOCK]; // the recorded characters
};

// Mode machine, counts and registers. The mode is the interpreter's: the others read it
// here and change it only through SetMode.
extern const WORD &Mode;       // MODE_COMMAND ... MODE_REPLACE
void SetMode(WORD mode);       // one of MODE_COMMAND ... MODE_REPLACE
extern WORD Count;             // the count being typed or in effect, 0 = none
extern bool CountTyping;       // a count digit was the last key: "0" is a digit
extern WORD SavedCount;        // the count in effect when " or an operator was typed
extern char RegisterName;      // register given with ", 0 = none
extern char Operator;          // c d y < > ! z Z (also set by D x X C s S Y)
extern char OperatorPrefix;    // ; ' ` [ ] awaiting one more character under an operator, 0 = none
extern WORD SavedMode;         // the mode to return to after modes 3 to 5
extern char FindCommand;       // the last of f t F T, 0 = none yet
extern int FindChar;           // its target character (a code point in UTF-8 mode)
extern char MarkCommand;       // m ' or `
extern char MarkName;          // the mark character typed after it
extern char BracketChar;       // [ or ]
extern bool SearchForOperator; // a / or ? line was opened while an operator was pending

// The selection, shared with the operators, the mouse, the painter and the clipboard.

// Command echo shown in the command field of the status line.
extern char EchoText[ECHO_TEXT_SIZE]; // NUL-terminated text of the incomplete command

// Repeat state for "." and for counted insertions.
extern char RepeatCommand[REPEAT_COMMAND_SIZE]; // what "." feeds back; "" nothing, "u" an undo
extern WORD RepeatCount;                        // the count belonging to RepeatCommand
extern char KeyRecord[KEY_RECORD_BLOCK];        // the first block of the key record
extern KeyRecordBlock *KeyRecordChain;          // further blocks, kept for reuse
extern DWORD KeyRecordLength;                   // characters recorded for the current change
extern char InsertRepeatCommand;                // o, i, R or r: re-enters the mode per repetition
extern bool Replaying;                          // a counted insertion is being repeated
extern bool SingleReplace;                      // replace mode was entered with r
extern int LastInsertKey;                       // the last character handled in insert/replace mode
extern TextPos LastInsertPos;                   // the cursor after it

// The one entry of every typed character (1 to 255; 0 and Ctrl codes as typed);
// quiet bit QUIET_NO_MATCH suppresses the timed bracket display.
void InterpretKey(int ch, int quiet);

// Applies Operator over the region of Motion(Count x factor, motion, flags | 0x27);
// echoChar is echoed when bit 0 of flags is set. 1 if it ran, 0 refused or failed.
int ApplyOperator(WORD factor, int motion, int echoChar, WORD flags);

// Ends a command: counts, register, mode and search flag cleared, echo finished.
void ResetCommandState();

// Adds one decimal digit to Count (saturating at COUNT_MAX with a beep); echo rebuilds E1.
void AddCountDigit(int digit, bool echo);

// Appends ch to EchoText (Esc nothing; control characters as "^X"), a blank first if asked.
void EchoAppend(int ch, bool blank);

// Shows EchoText in the command field, pending (true) or finished (false).
void ShowEcho(bool pending);

// Feeds the first n recorded characters back to InterpretKey.
void ReplayRecordedKeys(DWORD n);

// Appends one character to the key record (unless the block cannot be had).
void RecordKey(int ch);

// Called by the command-line window after an entered "/" or "?" line ran.
void SearchEntered(bool cancelled, const char *text);

// True when ch names a register: '1'-'9', 'a'-'z', 'A'-'Z' only, whatever the locale.
bool IsRegisterName(int ch);

// True when ch names a mark: 'a'-'z', 'A'-'Z' only.
bool IsMarkLetter(int ch);

// The viewonly check of every change: shows "File cannot be changed" and returns
// true when the text may not be changed.
bool ChangeRefused();

// Puts the whole command state back to its start values (start-up, tests).
void ResetInterpreter();

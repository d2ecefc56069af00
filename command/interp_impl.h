// The inside of the interpreter: the results of a key's handling, the echo builders
// and the per-mode handlers, shared by the interpreter's files.
#pragma once

#include "command/interp.h"

// What a command did with its key.
constexpr int KR_DONE = 0;    // the command finished: the end step resets the state
constexpr int KR_PENDING = 1; // the command waits for more keys
constexpr int KR_NOW = 2;     // the key ended at once (no end step)

// What a command-mode row asks of the echo at the end of its key.
constexpr BYTE ECHO_NONE = 0;     // the character alone, finished
constexpr BYTE ECHO_PENDING = 1;  // format E4 without the register
constexpr BYTE ECHO_REGISTER = 2; // format E4 with the register
constexpr BYTE ECHO_SILENT = 3;   // nothing ("." )
constexpr BYTE ECHO_BLANK = 4;    // a blank (Esc)

// Handles one key in command mode; returns KR_ and sets *echo to the row's ECHO_ value.
int CommandModeKey(int ch, BYTE *echo);
// Handles one key in operator-pending mode.
int OperatorModeKey(int ch);
// Handles the character after ", f t F T, m ' `, [ ].
int RegisterModeKey(int ch);
int FindCharModeKey(int ch);
int MarkCharModeKey(int ch);
int BracketModeKey(int ch);

// The "." command.
void RepeatLastChange();
// Repeats a counted insertion when Esc ends it (Count copies in all).
void RepeatInsertion();

// Count helpers: Count x SavedCount into SavedCount (saturating), Count and CountTyping 0.
void CombineCounts();
// a x b saturated at COUNT_MAX, with the beep of an overlong count when it overflows.
WORD SaturatedProduct(WORD a, WORD b);

// Echo builders of the formats in the comments of interp.cpp.
void EchoCount();                            // E1
void EchoOperatorCount();                    // E3
void EchoCommand(int ch, bool withRegister); // E4
void EchoSet(const char *text);              // a fixed text
void EchoCharAlone(int ch);                  // the character ("^X" for control)

// Opens the command-line window with its first character; 0 when it cannot be opened.
int OpenCommandWindow(int first);

// The beep of a key that cannot be used.
void KeyBeep();

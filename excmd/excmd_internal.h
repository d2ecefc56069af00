// Helpers shared by the files of excmd/ only: character tests of the parser, the
// string ids of its messages, and the few calls into the window that the commands make.
#pragma once

#include "excmd/excmd.h"

// String ids of the ex commands' messages (relative to the language base).
constexpr int MSG_NOT_COMMAND = 102;       // "%s: not an editor command"
constexpr int MSG_BAD_INTRODUCER = 103;    // "Invalid command introducer"
constexpr int MSG_NO_LINE = 104;           // "Line (range) not allowed"
constexpr int MSG_ONE_LINE = 105;          // "Specify one line only"
constexpr int MSG_RUBBISH_AFTER = 106;     // "Rubbish after command"
constexpr int MSG_NO_ALTERNATE = 113;      // "No alternate filename"
constexpr int MSG_EXEC_FAILED = 114;       // "%s: %s"
constexpr int MSG_EXEC_UNEXPECTED = 115;   // "%s: unexpected error %d"
constexpr int MSG_NO_EXECUTION = 125;      // "Command execution not supported!"
constexpr int MSG_NO_REWIND = 221;         // "No files to rewind"
constexpr int MSG_WQ_PARTIAL = 224;        // "Use «wq!» for writing partial contents"
constexpr int MSG_X_RANGE = 225;           // "eXit with line range not allowed! Use «wq!» instead"
constexpr int MSG_CD_FAILED = 227;         // "Cannot change working dir to «%s»"
constexpr int MSG_CD_FAILED_TERSE = 228;   // "Cd failed  «%s»"
constexpr int MSG_NO_CWD = 229;            // "Cannot locate working dir"
constexpr int MSG_MORE_FILES = 232;        // "More files"
constexpr int MSG_NOTHING_TO_REPEAT = 235; // "Nothing to repeat"
constexpr int MSG_WORKING_DIR = 237;       // "wd is «%s»"
constexpr int MSG_NO_LOCAL_MEMORY = 300;   // "FATAL ERROR\nNot enough local memory! ..."
constexpr int MSG_MORE_FILES_BOX = 315;    // "More files to edit!\n\nClose again to quit anyway."
constexpr int MSG_VALUE_TOO_LARGE = 311;   // "Value is too large": a line number beyond 32 bits
constexpr int MSG_NEED_LETTER = 331;       // "' requires following letter"
constexpr int MSG_UNDEFINED_MARK = 332;    // "Undefined mark referenced"
constexpr int MSG_EXEC_TEXT_BASE = 700;    // 700 + WinExec result: the failure's text

constexpr int CMD_SETTINGS = 133; // menu command "&Settings..."

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline char *SkipBlanks(char *p) {
  while (IsBlankChar(*p)) ++p;
  return p;
}

// Posts the menu command "&Settings..." to the main window (":set", ":set all").
void OpenSettingsDialog();

// Updates the menus and the toolbar after viewonly changed.
void RefreshCommandState();

// Shows text in the message field in the normal style (kept in a buffer of this module).
void ShowStatusText(const char *text);

// Sets first and second to the defaults of a one-line command (current line, one line).
void ApplyLineDefaults(LineNumber32 &first, LineNumber32 &second);

// The entry of every key, the mode dispatch, the end step of a key, and the echo.
//
// Echo formats (EchoText):
//   E1 a count digit in command mode: ["%u " SavedCount] ["\"%c " register] "%u" Count
//   E2 the first non-digit after a count: E1, then the character with a blank before it
//   E3 a count digit under an operator: ["\"%c " register] ["%u " SavedCount] "%c %u"
//   E4 the end of a command-mode key that asked for an echo: ["%u " SavedCount]
//      ["\"%c " register, for rows that echo it] the command character
//   E5 ApplyOperator's motion character; E7 " p" / " P"; fixed texts "^O", "^S", ...
#include "command/interp_impl.h"

#include "app/options.h"
#include "command/exclient.h"
#include "command/insert.h"
#include "command/motion.h"
#include "display/status.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstring>

ExClients ExClient;

namespace {
WORD CurrentMode = MODE_COMMAND; // written only by SetMode
} // namespace
const WORD &Mode = CurrentMode;
void SetMode(WORD mode) { CurrentMode = mode; }
WORD Count = 0;
bool CountTyping = false;
WORD SavedCount = 0;
char RegisterName = 0;
char Operator = 0;
char OperatorPrefix = 0;
WORD SavedMode = MODE_COMMAND;
char FindCommand = 0;
int FindChar = 0;
char MarkCommand = 0;
char MarkName = 0;
char BracketChar = 0;
bool SearchForOperator = false;
char EchoText[ECHO_TEXT_SIZE] = "";

namespace {

// The command field shows this copy, so that emptying EchoText leaves the text shown.
char FieldText[ECHO_TEXT_SIZE] = "";

constexpr int CTRL_O = 15, CTRL_S = 19, ESC = 27;

void AppendFormat(const char *format, unsigned value) {
  size_t used = std::strlen(EchoText);
  std::snprintf(EchoText + used, sizeof EchoText - used, format, value);
}

void AppendRegister() {
  if (RegisterName) AppendFormat("\"%c ", static_cast<unsigned char>(RegisterName));
}

// Ctrl+O: the Open command from any mode, keeping a pending echo.
void OpenFromAnyMode() {
  char saved[40] = "";
  bool hadPending = StatusFieldStyle(FIELD_COMMAND) != STYLE_FINISHED && EchoText[0];
  if (hadPending) std::snprintf(saved, sizeof saved, "%.39s", EchoText);
  EchoSet("^O");
  ShowEcho(true);
  AskFileToOpen(FILEDLG_OPEN);
  if (Mode != MODE_COMMAND) {
    std::snprintf(EchoText, sizeof EchoText, "%s", saved);
    ShowEcho(saved[0] != 0);
    return;
  }
  CountTyping = false;
  ResetCommandState();
}

// Ctrl+S: leave insert mode (unless it is the normal state) and write if modified.
void SaveFromAnyMode() {
  if (Mode != MODE_COMMAND && !DefaultInsert) InterpretKey(ESC, QUIET_NO_MATCH);
  EchoSet("^S");
  ShowEcho(true);
  if (Modified) WriteCurrent(""); // the current file, as it was read: no overwrite question
  CountTyping = false;
  ResetCommandState();
}

// The end step of a command-mode key.
void EndCommandKey(int ch, int result, BYTE echo) {
  bool countStill = CountTyping;
  CountTyping = false;
  bool pending = result == KR_PENDING;
  if (!countStill && !Replaying) {
    if (echo == ECHO_PENDING || echo == ECHO_REGISTER) {
      EchoCommand(ch, echo == ECHO_REGISTER);
      ShowEcho(pending);
    } else if (echo == ECHO_BLANK) {
      EchoSet(" ");
      ShowEcho(false);
    } else if (echo == ECHO_NONE) {
      EchoCharAlone(ch);
      ShowEcho(false);
    }
  }
  if (!pending) ResetCommandState();
}

void InsertOrReplaceKey(int ch, int quiet) {
  if (InsertModeKey(ch, quiet) == IK_END_NOW) return;
  LastInsertKey = ch;
  LastInsertPos = Cursor;
  if (!Replaying) RecordKey(ch);
  if (Mode == MODE_REPLACE && SingleReplace && HexNibble == HEX_NIBBLE_NONE) {
    InterpretKey(ESC, 0);
    if (!Replaying && KeyRecordLength > 0) --KeyRecordLength;
  }
}

using PrefixHandler = int (*)(int ch);
constexpr PrefixHandler PrefixHandlers[4] = {RegisterModeKey, FindCharModeKey, MarkCharModeKey,
                                             BracketModeKey};
static_assert(sizeof PrefixHandlers / sizeof PrefixHandlers[0] == MODE_BRACKET - MODE_REGISTER + 1,
              "one handler per prefix mode");

} // namespace

void KeyBeep() { MessageBeep(BEEP_KEY); }

void InterpretKey(int ch, int quiet) {
  if (ch == CTRL_O) return OpenFromAnyMode();
  if (ch == CTRL_S) return SaveFromAnyMode();
  WORD mode = Mode;
  if (mode == MODE_COMMAND) {
    if (CountTyping && !(ch >= '0' && ch <= '9') && !Replaying) {
      EchoCount();
      EchoAppend(ch, true);
      ShowEcho(true);
    }
    BYTE echo = ECHO_NONE;
    int result = CommandModeKey(ch, &echo);
    if (result != KR_NOW) EndCommandKey(ch, result, echo);
    return;
  }
  if (mode == MODE_INSERT || mode == MODE_REPLACE) {
    InsertOrReplaceKey(ch, quiet);
    CountTyping = false;
    if (Mode == MODE_COMMAND) ResetCommandState(); // Esc ended the command
    return;
  }
  int result = KR_DONE;
  if (mode == MODE_OPERATOR) result = OperatorModeKey(ch);
  else if (mode >= MODE_REGISTER && mode <= MODE_BRACKET) result = PrefixHandlers[mode - MODE_REGISTER](ch);
  if (result == KR_NOW) return;
  CountTyping = false;
  if (result != KR_PENDING) ResetCommandState();
}

void ResetCommandState() {
  Count = 0;
  SavedCount = 0;
  RegisterName = 0;
  SetMode(MODE_COMMAND);
  SearchForOperator = false;
  if (EchoText[0]) {
    EchoText[0] = 0;
    SetCommandField(FieldText, false);
  }
}

WORD SaturatedProduct(WORD a, WORD b) {
  DWORD product = static_cast<DWORD>(a) * b;
  if (product <= COUNT_MAX) return static_cast<WORD>(product);
  KeyBeep();
  return COUNT_MAX;
}

void AddCountDigit(int digit, bool echo) {
  DWORD value = static_cast<DWORD>(Count) * 10 + static_cast<DWORD>(digit - '0');
  if (Count > 6553 || value > COUNT_MAX) {
    if (Count != COUNT_MAX) KeyBeep();
    Count = COUNT_MAX;
  } else {
    Count = static_cast<WORD>(value);
  }
  if (echo) {
    EchoCount();
    ShowEcho(true);
  }
}

void CombineCounts() {
  if (Count) SavedCount = SavedCount ? SaturatedProduct(Count, SavedCount) : Count;
  Count = 0;
  CountTyping = false;
}

void EchoAppend(int ch, bool blank) {
  if (ch == ESC) return;
  size_t used = std::strlen(EchoText);
  char *out = EchoText + used;
  size_t room = sizeof EchoText - used;
  if (ch >= 0 && ch < 32) std::snprintf(out, room, " ^%c", ch + 64);          // one blank either way
  else std::snprintf(out, room, blank ? " %c" : "%c", ch < 0x100 ? ch : '?'); // 1252 text: Latin-1 shows
}

void EchoCount() {
  EchoText[0] = 0;
  if (SavedCount) AppendFormat("%u ", SavedCount);
  AppendRegister();
  AppendFormat("%u", Count);
}

void EchoOperatorCount() {
  EchoText[0] = 0;
  AppendRegister();
  if (SavedCount) AppendFormat("%u ", SavedCount);
  size_t used = std::strlen(EchoText);
  std::snprintf(EchoText + used, sizeof EchoText - used, "%c %u", Operator, Count);
}

void EchoCommand(int ch, bool withRegister) {
  EchoText[0] = 0;
  if (SavedCount) AppendFormat("%u ", SavedCount);
  if (withRegister) AppendRegister();
  size_t used = std::strlen(EchoText);
  if (ch >= 0 && ch < 32) std::snprintf(EchoText + used, sizeof EchoText - used, "^%c", ch + 64);
  else std::snprintf(EchoText + used, sizeof EchoText - used, "%c", ch);
}

void EchoSet(const char *text) { std::snprintf(EchoText, sizeof EchoText, "%s", text); }

void EchoCharAlone(int ch) {
  if (ch >= 0 && ch < 32) std::snprintf(EchoText, sizeof EchoText, "^%c", ch + 64);
  else std::snprintf(EchoText, sizeof EchoText, "%c", ch);
}

void ShowEcho(bool pending) {
  std::snprintf(FieldText, sizeof FieldText, "%s", EchoText);
  SetCommandField(FieldText, pending);
}

bool IsRegisterName(int ch) {
  return (ch >= '1' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsMarkLetter(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool ChangeRefused() {
  if (!viewonly) return false;
  ShowMessage(IDS_CANNOT_CHANGE);
  return true;
}

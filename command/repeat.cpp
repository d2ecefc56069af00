// The key record, the "." repeat and the repetition of counted insertions; the
// selection helpers; the entry from the command-line window.
#include "command/interp_impl.h"

#include "command/exclient.h"
#include "command/insert.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "store/textpos.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <cstdio>
#include <cstring>

// Holds the keys that "." feeds back to InterpretKey; an empty string means there is nothing to
// repeat, and "u" is handled apart in RepeatLastChange.
char RepeatCommand[REPEAT_COMMAND_SIZE] = "";
WORD RepeatCount = 0;
char KeyRecord[KEY_RECORD_BLOCK] = {};
KeyRecordBlock *KeyRecordChain = nullptr;
// Number of valid characters in the record. Setting it to 0 starts a new record, while the blocks
// of the chain stay allocated.
DWORD KeyRecordLength = 0;
char InsertRepeatCommand = 'i';
bool Replaying = false;
bool SingleReplace = false;
int LastInsertKey = 0;
TextPos LastInsertPos = {nullptr, 0};

namespace {

// Appends one byte to the key record.
void RecordByte(BYTE ch);

// The block that holds character index i (beyond the first block), allocating it
// when the record first grows into it; null when it cannot be had.
KeyRecordBlock *BlockFor(DWORD index, bool grow) {
  KeyRecordBlock **link = &KeyRecordChain;
  // The quotient counts blocks, with 0 standing for KeyRecord itself. Index 2 * KEY_RECORD_BLOCK +
  // 5 gives 2, so the loop passes the first chained block and returns the second.
  for (DWORD block = index / KEY_RECORD_BLOCK; block > 0; --block) {
    if (!*link) {
      if (!grow) return nullptr;
      // Zeroed global memory, locked for good: blocks stay for later records.
      HGLOBAL handle = GlobalAlloc(GPTR, sizeof(KeyRecordBlock));
      if (!handle) return nullptr;
      auto *fresh = static_cast<KeyRecordBlock *>(GlobalLock(handle));
      if (!fresh) {
        GlobalFree(handle);
        return nullptr;
      }
      *link = fresh;
    }
    if (block == 1) return *link;
    link = &(*link)->next;
  }
  // Reached only for an index inside the first block, where the loop body never runs.
  return nullptr;
}

} // namespace

void RecordKey(int ch) {
  // UTF-8 mode: a character beyond ASCII is kept as its UTF-8 bytes.
  if (Utf8Text() && ch >= 0x80) {
    char bytes[4];
    int n = EncodeUtf8(static_cast<std::uint32_t>(ch), bytes);
    for (int i = 0; i < n; ++i) RecordByte(static_cast<BYTE>(bytes[i]));
    return;
  }
  RecordByte(static_cast<BYTE>(ch));
}

namespace {
void RecordByte(BYTE ch) {
  DWORD i = KeyRecordLength;
  if (i < KEY_RECORD_BLOCK) {
    KeyRecord[i] = static_cast<char>(ch);
  } else {
    KeyRecordBlock *block = BlockFor(i, true);
    if (!block) return;
    block->keys[i % KEY_RECORD_BLOCK] = static_cast<char>(ch);
  }
  KeyRecordLength = i + 1;
}
} // namespace

void ReplayRecordedKeys(DWORD n) {
  auto KeyAt = [](DWORD i) -> int {
    if (i < KEY_RECORD_BLOCK) return static_cast<unsigned char>(KeyRecord[i]);
    KeyRecordBlock *block = BlockFor(i, false);
    return block ? static_cast<unsigned char>(block->keys[i % KEY_RECORD_BLOCK]) : -1;
  };
  for (DWORD i = 0; i < n; ++i) {
    int ch = KeyAt(i);
    if (ch < 0) return;
    if (Utf8Text() && ch >= 0x80) {
      // The UTF-8 bytes of one typed character give it back whole.
      BYTE bytes[4] = {static_cast<BYTE>(ch), 0, 0, 0};
      DWORD have = 1;
      while (have < 4 && i + have < n && KeyAt(i + have) >= 0) {
        bytes[have] = static_cast<BYTE>(KeyAt(i + have));
        ++have;
      }
      std::uint32_t point;
      int length = DecodeUtf8(bytes, static_cast<int>(have), &point);
      if (length > 1) {
        InterpretKey(static_cast<int>(point), 0);
        i += static_cast<DWORD>(length - 1);
        continue;
      }
    }
    InterpretKey(ch, 0);
  }
}

void RepeatLastChange() {
  if (std::strcmp(RepeatCommand, "u") == 0) {
    EchoSet("u");
    ShowEcho(true);
    Undo(UNDO_ONE_STEP);
    ShowEcho(false);
    return;
  }
  if (!RepeatCommand[0]) {
    if (!CountTyping) {
      EchoSet(".");
      ShowEcho(false);
    }
    ShowMessage(IDS_NOTHING_TO_REPEAT);
    return;
  }
  DWORD saved = KeyRecordLength;
  char command[REPEAT_COMMAND_SIZE];
  std::memcpy(command, RepeatCommand, sizeof command);
  WORD count = Count;
  Count = 0;
  CountTyping = false;
  char digits[8] = "";
  if (count) std::snprintf(digits, sizeof digits, "%u", count);
  else if (RepeatCount) std::snprintf(digits, sizeof digits, "%u", RepeatCount);
  for (const char *d = digits; *d; ++d) InterpretKey(*d, 0);
  for (const char *c = command; *c; ++c) InterpretKey(static_cast<unsigned char>(*c), 0);
  if (Mode != MODE_COMMAND) ReplayRecordedKeys(saved);
}

void RepeatInsertion() {
  WORD n = Count;
  Count = 0;
  Replaying = true;
  for (WORD i = 1; i < n; ++i) {
    DWORD saved = KeyRecordLength;
    InterpretKey(InsertRepeatCommand, 0);
    ReplayRecordedKeys(saved);
    SetMode(MODE_COMMAND);
  }
  Replaying = false;
}

void SearchEntered(bool cancelled, const char *text) {
  if (!cancelled && text && (text[0] == '/' || text[0] == '?')) {
    if (Mode == MODE_OPERATOR && SearchForOperator) {
      int ok = ApplyOperator(SavedCount, 'n', 'n', 0);
      if (ok && Operator == '!') return;
    } else {
      Motion(Count, 'n', Mode == MODE_INSERT ? MF_EXCLUSIVE : 0);
    }
  }
  // Cancelling resets the state in every mode; otherwise the reset depends on the mode in force at
  // this point.
  if (cancelled || Mode == MODE_COMMAND) ResetCommandState();
}

int OpenCommandWindow(int first) {
  OpenExCommandLine(first);
  return 1;
}

void ResetInterpreter() {
  SetMode(MODE_COMMAND);
  Count = SavedCount = RepeatCount = 0;
  CountTyping = SearchForOperator = Replaying = SingleReplace = false;
  RegisterName = Operator = OperatorPrefix = 0;
  FindCommand = FindChar = MarkCommand = MarkName = BracketChar = 0;
  SavedMode = MODE_COMMAND;
  SetSelection(TextPos{nullptr, 0}, 0, 0);
  EchoText[0] = 0;
  RepeatCommand[0] = 0;
  KeyRecordLength = 0;
  InsertRepeatCommand = 'i';
  LastInsertKey = 0;
  LastInsertPos = TextPos{nullptr, 0};
}

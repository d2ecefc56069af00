// A fixture for the command-mode tests: a real main window with the screen row table,
// the text read from a real file into real pages, and helpers that type keys through
// InterpretKey and read the text back.
#pragma once

#include "command/selection.h"
#include "platform/user.h"
#include "store/textpos.h"

#include <gtest/gtest.h>

#include <string>

class CommandTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

// Writes bytes to a file and reads it into the store as the editor does for editing.
void LoadFile(const std::string &bytes);
// Types each character of keys through InterpretKey (quiet 0).
void Type(const std::string &keys);
// The whole text of the store, byte for byte.
std::string Text();
// The absolute offset of the cursor.
DWORD CursorAt();
// Puts the cursor at an absolute offset.
void PutCursor(DWORD offset);
// The bytes of a register slot.
std::string RegisterText(int slot);

// The test window's procedure takes part in what a pumping operation dispatches:
// a WM_KEYUP records what the window shows at that moment, TEST_INTERRUPT sets the
// interrupt request as Ctrl+Break does, TEST_WAKE does nothing (it only is a message).
struct KeyUpSeen {
  int count;      // WM_KEYUP messages seen
  bool highlight; // MatchHighlight at the last one
  DWORD offset;   // absolute offset of SelectionStart then
};
extern KeyUpSeen SeenAtKeyUp;
constexpr UINT TEST_INTERRUPT = WM_USER + 50;
constexpr UINT TEST_WAKE = WM_USER + 51;

// Dispatches every message waiting in the queue.
void DrainMessages();

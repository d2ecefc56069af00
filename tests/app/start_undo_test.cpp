// Undo right after the start through the real window: with the "Initial insert mode"
// setting on, the start's insert opens a step that holds no change, and "u" says there is
// nothing to undo as it does with the setting off; a change made after the start is undone.
#include "tests/app/apptest.h"

#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <ostream>
#include <string>

namespace {

const std::string OnDisk = "alpha\nbeta\n";

struct StartUndoCase {
  const char *name;
  bool initialInsert;  // the "Initial insert mode" setting
  const char *keys;    // typed after the start
  std::string text;    // the text afterwards
  const char *message; // the status message afterwards; null: the undo ran and did not say "Nothing to undo"
};

const StartUndoCase StartUndoCases[] = {
    {"insert at start, nothing typed", true, "\x1bu", OnDisk, "Nothing to undo"},
    {"insert at start, Escape twice", true, "\x1b\x1bu", OnDisk, "Nothing to undo"},
    {"command mode at start", false, "u", OnDisk, "Nothing to undo"},
    {"insert at start, a typed change", true, "xy\x1bu", OnDisk, nullptr},
    {"insert at start, an empty insert before a change", true, "\x1bix\x1bu", OnDisk, nullptr},
    {"insert at start, the undo undone", true, "x\x1buu", "x" + OnDisk, nullptr},
};

void PrintTo(const StartUndoCase &c, std::ostream *out) { *out << c.name; }

class StartUndo : public AppTest, public ::testing::WithParamInterface<StartUndoCase> {};

TEST_P(StartUndo, SaysWhenThereIsNothingToUndo) {
  const StartUndoCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile("u.txt", OnDisk));
  Modified = false;
  ClearArgs();
  WriteProfileString(ProfileSection, "DefaultInsert", c.initialInsert ? "Yes" : "No");
  Start("u.txt");
  ASSERT_EQ(Text(), OnDisk);
  Type(c.keys);
  EXPECT_EQ(Text(), c.text) << c.name;
  if (c.message) EXPECT_EQ(Message(), c.message) << c.name;
  else EXPECT_NE(Message(), "Nothing to undo") << c.name;
  WriteProfileString(ProfileSection, "DefaultInsert", nullptr); // the next tests start as usual
  ClearArgs();
}

INSTANTIATE_TEST_SUITE_P(Starts, StartUndo, ::testing::ValuesIn(StartUndoCases));

} // namespace

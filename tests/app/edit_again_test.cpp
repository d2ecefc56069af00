// ":e!" and ":e" without a name read the current file again through the real window: the
// text is as on disk, the undo log starts afresh, no Open dialog appears, and the editor
// goes on taking keys.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"
#include "undo/undo.h"

#include <ostream>
#include <string>

namespace {

const std::string OnDisk = "alpha\nbeta\n";

struct EditAgainCase {
  const char *name;
  const char *keys;    // typed in command mode on the file as read
  const char *command; // the ex command
  int answer;          // the answer to the save question; 0: no question expected
  const char *after;   // the file's bytes on disk before the command (null: as read)
  std::string text;    // the text afterwards
};

const EditAgainCase EditAgainCases[] = {
    {"e! discards a change", "x", ":e!\r", 0, nullptr, OnDisk},
    {"e! discards several steps", "xjdd", ":e!\r", 0, nullptr, OnDisk},
    {"e on a changed text asks, No discards", "x", ":e\r", IDNO, nullptr, OnDisk},
    {"e on a changed text asks, Cancel keeps it", "x", ":e\r", IDCANCEL, nullptr, "lpha\nbeta\n"},
    {"e without a change reads what is on disk now", "", ":e\r", 0, "gamma\n", "gamma\n"},
    {"edit! in full", "x", ":edit!\r", 0, nullptr, OnDisk},
};

void PrintTo(const EditAgainCase &c, std::ostream *out) { *out << c.name; }

class EditAgain : public AppTest, public ::testing::WithParamInterface<EditAgainCase> {};

TEST_P(EditAgain, ReadsTheCurrentFile) {
  const EditAgainCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile("e.txt", OnDisk));
  Modified = false;
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  Start("e.txt");
  ASSERT_EQ(Text(), OnDisk);
  Type(c.keys);
  if (c.after) { ASSERT_TRUE(WriteWholeFile("e.txt", c.after)); }
  MessageBoxClearScript();
  MessageBoxResetLog();
  FileDialogClearScript();
  FileDialogResetLog();
  if (c.answer) MessageBoxScriptAnswer(c.answer);
  Type(c.command);
  EXPECT_TRUE(FileDialogLog().empty()) << c.name << ": the Open dialog was shown";
  EXPECT_EQ(MessageBoxLog().size(), c.answer ? 1u : 0u) << c.name;
  EXPECT_EQ(Text(), c.text) << c.name;
  EXPECT_STREQ(CurrentName, "e.txt") << c.name;
  EXPECT_EQ(BusyLevel, 0) << c.name;
  bool reread = c.answer != IDCANCEL;
  if (reread) {
    EXPECT_FALSE(Modified) << c.name;
    // The undo log starts afresh: nothing of the edits before is undone.
    Type("u");
    EXPECT_EQ(Text(), c.text) << c.name;
  }
  // Keys are taken afterwards.
  Type("0iZ\x1b");
  EXPECT_EQ(Text(), "Z" + c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditAgain, ::testing::ValuesIn(EditAgainCases));

// An untitled text has no current file: ":e!" asks for one in the Open dialog.
TEST_F(AppTest, EditAgainOnAnUntitledTextAsksForAName) {
  ASSERT_TRUE(WriteWholeFile("u.txt", "from the dialog\n"));
  Modified = false;
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  Start("");
  FileDialogClearScript();
  FileDialogResetLog();
  FileDialogAnswer answer;
  answer.name = "u.txt";
  FileDialogScriptAnswer(answer);
  Type(":e!\r");
  EXPECT_EQ(FileDialogLog().size(), 1u);
  EXPECT_EQ(Text(), "from the dialog\n");
  ClearArgs(); // the name the dialog added must not be the next start's current file
  WriteProfileString(ProfileSection, "DefaultInsert", nullptr);
}

} // namespace

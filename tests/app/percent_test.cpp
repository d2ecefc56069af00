// The per-cent field through the real window: an empty text shows 0, a text the cursor's
// line share of its lines.
#include "tests/app/apptest.h"

#include "display/status.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <ostream>
#include <string>

namespace {

struct PercentCase {
  const char *name;
  const char *file;  // the text read ("" with no file: an untitled text)
  const char *keys;  // typed in command mode
  const char *shown; // the per-cent field
};

const PercentCase PercentCases[] = {
    {"an empty untitled text", nullptr, "", "--0%--"},
    {"an empty file", "", "", "--0%--"},
    {"the first of four lines", "a\nb\nc\nd\n", "", "--25%--"},
    {"the last of four lines", "a\nb\nc\nd\n", "G", "--100%--"},
    {"an untitled text typed into", nullptr, "ix\x1b", "--100%--"},
    {"a text emptied again", "a\n", "dd", "--0%--"},
};

void PrintTo(const PercentCase &c, std::ostream *out) { *out << c.name; }

class Percent : public AppTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(Percent, FollowsTheCursorLine) {
  const PercentCase &c = GetParam();
  Modified = false;
  ClearArgs(); // the names of the cases before are no current file
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  if (c.file) {
    ASSERT_TRUE(WriteWholeFile("p.txt", c.file));
    Start("p.txt");
  } else {
    Start("");
  }
  Type(c.keys);
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, Percent, ::testing::ValuesIn(PercentCases));

// File > New (F2) after the last line of a file: the fields are the new text's.
TEST_F(AppTest, NewTextShowsItsOwnPosition) {
  Modified = false;
  ClearArgs();
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  ASSERT_TRUE(WriteWholeFile("n.txt", "a\nb\nc\nd\n"));
  Start("n.txt");
  Type("G");
  ASSERT_EQ(StatusFieldText(FIELD_PERCENT), "--100%--");
  Key(VK_F2);
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--0%--");
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00001");
  WriteProfileString(ProfileSection, "DefaultInsert", nullptr); // the next tests start as usual
  ClearArgs();
}

} // namespace

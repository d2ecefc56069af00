// ":set": every option kind, the limits, "no", "=", quoted strings, the errors and the
// side effects; the limits helper the settings loader uses.
#include "tests/excmd/fixture.h"

#include "display/modes.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "store/charclass.h"
#include "store/pagefile.h"

#include <cstring>

namespace {

// Starts each test from a text of five numbered lines. A case goes through Run as a typed command
// line would, and the test then reads the option globals and the last message. Those globals
// outlive a command, so the loops over tables call ResetOptions or set the starting state
// themselves before each row.
class OptionsTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    LoadText(NumberedLines(5));
  }
};

// The result and the message are separate findings: a value outside the limits reports a message
// and still gives 1, while an unknown name gives 0.
struct SetCase {
  const char *line;      // the command
  int result;            // its result
  const char *message;   // the last message ("" none)
  // Not always the option named first: ":set ts=4 sw=2" checks ShiftWidth to show that the second
  // word was reached.
  OptionValue *variable; // the option checked
  OptionValue expected;  // its value afterwards
};

// Words are applied from left to right. A bad value or a missing "=" is reported and the rest
// still runs, so "ts sw=3" sets sw; an unknown name ends the command, so "xyz ai" leaves ai at 0
// but "ai xyz" has set it. In "ts=4x" the number ends at x, which is then taken for the next name.
// 65540 is 65536 + 4 and would pass as 4 if it were cut to 16 bits before the check. The 21-letter
// name is shown by its first 15 letters.
const SetCase SetCases[] = {
    {":set ai", 1, "", &autoindent, 1},
    {":se autoindent", 1, "", &autoindent, 1},
    {":set IC", 1, "", &ignorecase, 1},
    {":set Ignorecase", 1, "", &ignorecase, 1},
    {":set noic", 1, "", &ignorecase, 0},
    {":set NOmagic", 1, "", &magic, 0},
    {":set ws", 1, "", &wrapscan, 1},
    {":set terse", 1, "", &terse, 1},
    {":set sm", 1, "", &showmatch, 1},
    {":set aw", 1, "", &autowrite, 1},
    {":set ts=4", 1, "", &TabStop, 4},
    {":set tabstop=128", 1, "", &TabStop, 128},
    {":set ts=0", 1, "Value must be between 1 and 128", &TabStop, 8},
    {":set ts=129", 1, "Value must be between 1 and 128", &TabStop, 8},
    {":set ts=-4", 1, "Value must be between 1 and 128", &TabStop, 8},
    {":set ts=65540", 1, "Value must be between 1 and 128", &TabStop, 8},
    {":set ts=99999999999", 1, "Value must be between 1 and 128", &TabStop, 8},
    {":set ts= 6", 1, "", &TabStop, 6},
    {":set ts=+6", 1, "", &TabStop, 6},
    {":set ts", 1, "Flag is not Boolean", &TabStop, 8},
    {":set nots", 1, "Flag is not Boolean", &TabStop, 8},
    {":set ts=4x", 0, "x: no such option", &TabStop, 4},
    {":set ts=4 sw=2", 1, "", &ShiftWidth, 2},
    {":set sw=0", 1, "Value must be between 1 and 128", &ShiftWidth, 4},
    {":set sc=80", 1, "", &MaxScroll, 80},
    {":set scroll=81", 1, "Value must be between 0 and 80", &MaxScroll, 0},
    {":set oemcp=850", 1, "", &OemCodePage, 850},
    {":set ansicodepage=2001", 1, "Value must be between 0 and 2000", &AnsiCodePage, 0},
    {":set ai=1", 0, ": no such option", &autoindent, 1},
    {":set xyz ai", 0, "xyz: no such option", &autoindent, 0},
    {":set ai xyz", 0, "xyz: no such option", &autoindent, 1},
    {":set ts sw=3", 1, "Flag is not Boolean", &ShiftWidth, 3},
    {":set nots=3 sw=3", 0, ": no such option", &TabStop, 8},
    {":set noall", 0, "all: no such option", &autoindent, 0},
    {":set all=1", 0, "all: no such option", &autoindent, 0},
    {":set list", 1, "", &ListMode, 1},
    {":set nu", 1, "", &LineNumber, 1},
    {":set   ai    sm  ", 1, "", &showmatch, 1},
    {":set abcdefghijklmnopqrstu", 0, "abcdefghijklmno: no such option", &autoindent, 0},
};

TEST_F(OptionsTest, SetChangesOptionsByName) {
  for (const SetCase &c : SetCases) {
    SCOPED_TRACE(c.line);
    // Rows rely on defaults: ":set xyz ai" expects autoindent 0 although earlier rows turned it
    // on.
    ResetOptions();
    ClearMessage();
    EXPECT_EQ(Run(c.line), c.result);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(*c.variable, c.expected);
  }
}

// An unquoted value runs to the end of the line, blanks included; a quoted one ends at the closing
// quote, or at the line's end if there is none.
TEST_F(OptionsTest, StringOptions) {
  struct StringCase {
    const char *line;
    // Null and "" differ: ":set tags=" stores an empty string, while a refused command leaves the
    // pointer null.
    const char *tags; // Tags afterwards (null: unset)
    const char *message;
  };
  const StringCase cases[] = {
      {":set tags=a b c", "a b c", ""},
      {":set tags=\"a b\" ts=4", "a b", ""},
      {":set tags=\"open", "open", ""},
      {":set tags=", "", ""},
      {":set notags", nullptr, "Flag is not Boolean"},
      {":set tags", nullptr, "Flag is not Boolean"},
      {":set tags x", nullptr, "x: no such option"},
  };
  for (const StringCase &c : cases) {
    SCOPED_TRACE(c.line);
    ResetOptions();
    ClearMessage();
    Run(c.line);
    if (c.tags) {
      ASSERT_NE(Tags, nullptr);
      EXPECT_STREQ(Tags, c.tags);
    } else {
      EXPECT_EQ(Tags, nullptr);
    }
    EXPECT_EQ(Message(), c.message);
  }
  // The table looks only at Tags, so this run shows that the text behind the closing quote is
  // still read as options.
  ResetOptions();
  EXPECT_EQ(Run(":set tags=\"a b\" ts=4"), 1);
  EXPECT_EQ(TabStop, 4);
}

TEST_F(OptionsTest, TmpDirectoryDecidesTheSystemTempFolder) {
  // Set to true first, so that the false below must come from the command.
  UseSystemTempFolder = true;
  EXPECT_EQ(Run(":set tmp=/var/tmp"), 1);
  EXPECT_STREQ(TmpDirectory, "/var/tmp");
  EXPECT_FALSE(UseSystemTempFolder);
  // An empty directory counts as none given and turns the system folder on again.
  EXPECT_EQ(Run(":set tmpdirectory="), 1);
  EXPECT_TRUE(UseSystemTempFolder);
  EXPECT_EQ(Run(":set tmp=x"), 1);
  EXPECT_EQ(Run(":set tags=t"), 1) << "any string option recomputes the flag";
  EXPECT_FALSE(UseSystemTempFolder);
}

// The options act as switches on the single CharSetMode. Turning one on selects its set; "no"
// selects ANSI, except "noam", which selects DOS. "noem" gives ANSI even when the mode before was
// DOS, not EBCDIC.
TEST_F(OptionsTest, CharacterSetOptions) {
  struct CharSetCase {
    // Differs from the mode afterwards in every row, so a command that did nothing would fail.
    WORD before;
    const char *line;
    WORD after;
  };
  const CharSetCase cases[] = {
      {CHARSET_ANSI, ":set dm", CHARSET_DOS},          {CHARSET_ANSI, ":set noam", CHARSET_DOS},
      {CHARSET_DOS, ":set noem", CHARSET_ANSI},        {CHARSET_EBCDIC, ":set nodosmode", CHARSET_ANSI},
      {CHARSET_DOS, ":set am", CHARSET_ANSI},          {CHARSET_ANSI, ":set em", CHARSET_EBCDIC},
      {CHARSET_EBCDIC, ":set ansimode", CHARSET_ANSI}, {CHARSET_ANSI, ":set utf8mode", CHARSET_UTF8},
      {CHARSET_DOS, ":set u8", CHARSET_UTF8},          {CHARSET_UTF8, ":set nou8", CHARSET_ANSI},
      {CHARSET_UTF8, ":set dm", CHARSET_DOS},          {CHARSET_EBCDIC, ":set utf8mode", CHARSET_UTF8},
      {CHARSET_UTF8, ":set em", CHARSET_EBCDIC},
  };
  for (const CharSetCase &c : cases) {
    SCOPED_TRACE(c.line);
    SetCharSetMode(c.before, 0);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(CharSetMode, c.after);
  }
  // The mode is global and would carry over into later tests.
  SetCharSetMode(CHARSET_ANSI, 0);
}

TEST_F(OptionsTest, HexModeSwitchesOnlyOnAChange) {
  EXPECT_EQ(Run(":set hm"), 1);
  EXPECT_EQ(HexMode, 1);
  EXPECT_EQ(Run(":set hm"), 1) << "a second :set hm finds it on already";
  EXPECT_EQ(HexMode, 1);
  EXPECT_EQ(Run(":set nohexmode"), 1);
  EXPECT_EQ(HexMode, 0);
}

TEST_F(OptionsTest, ReadonlyIsTheFilesReadOnlyFlag) {
  ReadOnlyFile = false;
  EXPECT_EQ(Run(":set ro"), 1);
  EXPECT_TRUE(ReadOnlyFile);
  EXPECT_EQ(Run(":set noreadonly"), 1);
  EXPECT_FALSE(ReadOnlyFile);
  // The option's own variable ends at 0; the state that ":set ro" changes is ReadOnlyFile.
  EXPECT_EQ(readonly, 0);
}

// The requested size lasts for one command: the unrelated ":set ai" puts ResizeColumns back to 0.
// A refused value, such as 300 lines against a limit of 200, leaves its variable at 0.
TEST_F(OptionsTest, ColumnsAndLinesAreUsedOnceAndReset) {
  EXPECT_EQ(Run(":set co=80"), 1);
  EXPECT_EQ(ResizeColumns, 80) << "kept until the next :set";
  EXPECT_EQ(Run(":set ai"), 1);
  EXPECT_EQ(ResizeColumns, 0);
  EXPECT_EQ(Run(":set li=300"), 1);
  EXPECT_EQ(Message(), "Value must be between 1 and 200");
  EXPECT_EQ(ResizeLines, 0);
  EXPECT_EQ(Run(":set co=7"), 1);
  EXPECT_EQ(Message(), "Value must be between 8 and 500");
}

TEST_F(OptionsTest, TableHasEveryOptionOnce) {
  int count = 0;
  // The table ends at an entry with a null name. FindOption must return this very entry for both
  // its name and its abbreviation, so a duplicate found earlier in the table would fail here.
  for (const OptionEntry *e = OptionTable; e->name; ++e, ++count) {
    SCOPED_TRACE(e->name);
    EXPECT_EQ(FindOption(e->name), e);
    EXPECT_EQ(FindOption(e->abbrev), e);
    if (e->type == OPT_NUMBER) {
      ASSERT_NE(e->number, nullptr);
      EXPECT_LE(e->minimum, e->maximum);
    }
  }
  // Keeps the table as long as the OptionId list; the ids are used as indexes into the table, as
  // the next line does.
  EXPECT_EQ(count, OPTION_COUNT);
  EXPECT_EQ(FindOption("TS"), &OptionTable[OPTION_TABSTOP]);
  // A first letter alone is not enough: names are not completed from a prefix.
  EXPECT_EQ(FindOption("t"), nullptr);
  EXPECT_EQ(FindOption(""), nullptr);
}

// Values from the profile outside an option's limits fall back to the default, so a
// TabStop of 0 can never reach a division.
TEST_F(OptionsTest, LimitsFallBackToTheDefault) {
  struct LimitCase {
    OptionId id;
    // Wide enough to carry 65537 to the check uncut; in 16 bits it would become 1, a valid tab
    // stop.
    long value;
    OptionValue stored;
  };
  const LimitCase cases[] = {
      {OPTION_TABSTOP, 0, 8},         {OPTION_TABSTOP, 4, 4},     {OPTION_TABSTOP, 129, 8},
      {OPTION_TABSTOP, -1, 8},        {OPTION_TABSTOP, 65537, 8}, {OPTION_SHIFTWIDTH, -3, 4},
      {OPTION_SHIFTWIDTH, 128, 128},  {OPTION_SCROLL, 81, 0},     {OPTION_SCROLL, 80, 80},
      {OPTION_OEMCODEPAGE, 437, 437}, {OPTION_MAGIC, 5, 1},       {OPTION_AUTOINDENT, 0, 0},
  };
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(OptionTable[c.id].name);
    ResetOptions();
    EXPECT_EQ(StoreOption(c.id, c.value), c.stored);
    EXPECT_EQ(*OptionTable[c.id].number, c.stored);
  }
  // The last argument is the fallback: 4 lies outside the page limits and gives 500, while 1024
  // lies inside and comes back unchanged.
  EXPECT_EQ(LimitedValue(4, PAGE_THRESHOLD_MIN, PAGE_THRESHOLD_MAX, 500), 500);
  EXPECT_EQ(LimitedValue(1024, PAGE_THRESHOLD_MIN, PAGE_THRESHOLD_MAX, 500), 1024);
}

TEST_F(OptionsTest, InitialValues) {
  ResetOptions();
  EXPECT_EQ(TabStop, 8);
  EXPECT_EQ(ShiftWidth, 4);
  EXPECT_EQ(magic, 1);
  EXPECT_EQ(wrapscan, 0);
  EXPECT_EQ(viewonly, 0);
  // Unset string options are null pointers, not empty strings, so code that reads them has to test
  // for null.
  EXPECT_EQ(Tags, nullptr);
  EXPECT_EQ(TmpDirectory, nullptr);
}

} // namespace

// Line addresses: where ":N" alone goes, what ":=" reports, and the address errors.
#include "tests/excmd/fixture.h"

#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "search/regex.h"
#include "store/charclass.h"
#include "store/textpos.h"

namespace {

struct GotoCase {
  const char *line; // command line
  long expected;    // cursor line afterwards (the cursor starts on line 4 of 10)
};

constexpr GotoCase GotoCases[] = {
    {":", 4},    {":   ", 4}, {"::", 4},    {": : 6", 6}, {":5", 5},   {":0", 1},  {":1", 1},  {":$", 10},
    {":'a", 7},  {":'A", 7},  {":.", 4},    {":.+3", 7},  {":+", 5},   {":-", 3},  {":--", 2}, {":$-1", 9},
    {":+ 2", 6}, {":.-2", 2}, {":'a-2", 5}, {":.-9", 1},  {":2,6", 2}, {":,6", 4}, {":%", 1},
};

class AddressTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    LoadText(NumberedLines(10));
    SetMark('a', 7);
    GoToLine(4);
  }
};

TEST_F(AddressTest, AddressAloneGoesToItsLine) {
  for (const GotoCase &c : GotoCases) {
    SCOPED_TRACE(c.line);
    GoToLine(4);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(CursorLine(), c.expected);
  }
}

struct ShowCase {
  const char *line;  // command line
  const char *shown; // message field afterwards
};

// Unlike a move, "=" reports the address without clamping it: ":0=" shows 0 and ":12=" shows 12 in
// a text of 10 lines.
constexpr ShowCase ShowCases[] = {
    {":=", "4"},     {":'a=", "7"},  {":$=", "10"}, {":.+3=", "7"}, {":0=", "0"},
    {":  3 =", "3"}, {":$-1=", "9"}, {":-=", "3"},  {":12=", "12"},
};

TEST_F(AddressTest, EqualsShowsTheAddressedLine) {
  for (const ShowCase &c : ShowCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(Message(), c.shown);
    EXPECT_EQ(CursorLine(), 4); // ":=" does not move
  }
}

struct ErrorCase {
  const char *line;    // command line
  const char *message; // the error shown
};

// A plain number or "." ends where no further address part can follow, and the rest is taken as a
// command name: ":5+2" fails on "+2". The large values guard against 32-bit wrapping: 4294967297
// would become 1 and ":.+4294967296d" would become the cursor's line, so either would delete a
// real line.
constexpr ErrorCase ErrorCases[] = {
    {":5+2", "+2: not an editor command"},     {":.5", "5: not an editor command"},
    {":1,2,3d", ",3d: not an editor command"}, {":'1", "' requires following letter"},
    {":'", "' requires following letter"},     {":'b", "Undefined mark referenced"},
    {":'\xE4", "' requires following letter"}, {":1,2=", "Specify one line only"},
    {":4294967297d", "Value is too large"},    {":2147483648", "Value is too large"},
    {":.+4294967296d", "Value is too large"},  {":99999999999999999999999=", "Value is too large"},
};

TEST_F(AddressTest, BadAddressesFailWithTheirMessage) {
  // Several cases end in "d", so the text is compared too: a bad address must stop the command
  // before it acts.
  std::string before = Text();
  for (const ErrorCase &c : ErrorCases) {
    SCOPED_TRACE(c.line);
    ClearMessage();
    EXPECT_EQ(Run(c.line), 0);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(CursorLine(), 4);
    EXPECT_EQ(Text(), before);
  }
}

TEST_F(AddressTest, LargestLineNumberIsAccepted) {
  EXPECT_EQ(Run(":2147483647"), 1);
  EXPECT_EQ(CursorLine(), 10);
  EXPECT_EQ(Run(":2147483647="), 1);
  EXPECT_EQ(Message(), "2147483647");
}

TEST_F(AddressTest, RangeParsingSetsFlagsAndClampsToTheEnd) {
  char line[CMDLINE_SIZE];
  struct RangeCase {
    const char *text;
    LineNumber32 first, second;
    std::uint8_t flags;
  };
  // A second address equal to the last line is stored as LINE_END, so ":2,10" gives LINE_END but
  // ":2,9" keeps 9. A missing side of a comma is the cursor's line, and "%" starts at 0, not 1. A
  // lone address leaves the second at NO_LINE without ADDR_RANGE. An address that falls before the
  // text (4 - 9) is kept as LINE_BEFORE_START.
  const RangeCase cases[] = {
      {":3,5", 3, 5, ADDR_GIVEN | ADDR_RANGE},
      {":,5", 4, 5, ADDR_GIVEN | ADDR_RANGE},
      {":3,", 3, 4, ADDR_GIVEN | ADDR_RANGE},
      {":1,$", 1, LINE_END, ADDR_GIVEN | ADDR_RANGE},
      {":%", 0, LINE_END, ADDR_GIVEN | ADDR_RANGE},
      {":2,10", 2, LINE_END, ADDR_GIVEN | ADDR_RANGE},
      {":2,9", 2, 9, ADDR_GIVEN | ADDR_RANGE},
      {":7", 7, NO_LINE, ADDR_GIVEN},
      {":.-9,.", LINE_BEFORE_START, 4, ADDR_GIVEN | ADDR_RANGE},
  };
  for (const RangeCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::snprintf(line, sizeof line, "%s", c.text);
    GoToLine(4);
    EXPECT_EQ(ExecuteCommandLine(line), 1);
    // The addresses and flags are globals that still hold the parsed values after the command has
    // run.
    EXPECT_EQ(FirstAddress, c.first);
    EXPECT_EQ(SecondAddress, c.second);
    EXPECT_EQ(AddressFlags, c.flags);
  }
}

// In hexadecimal mode PosLine counts 16-byte rows; "." and marks must still be text lines,
// as "$" and patterns are.
TEST_F(AddressTest, HexadecimalModeAddressesAreTextLines) {
  GoToLine(8); // offset 49: row 3 in hexadecimal mode
  HexMode = 1;
  EXPECT_EQ(Run(":="), 1);
  EXPECT_EQ(Message(), "8");
  EXPECT_EQ(Run(":'a="), 1);
  EXPECT_EQ(Message(), "7");
  EXPECT_EQ(Run(":.-1="), 1);
  EXPECT_EQ(Message(), "7");
  HexMode = 0;
}

// A last line without a newline counts, a CR LF pair ends one line rather than two, and an empty
// text has no lines at all.
TEST_F(AddressTest, LineCountCountsAnUnterminatedLastLine) {
  LoadText("a\nb\nc");
  EXPECT_EQ(LineCount(), 3);
  EXPECT_EQ(Run(":$="), 1);
  EXPECT_EQ(Message(), "3");
  LoadText("a\r\nb\r\n");
  EXPECT_EQ(LineCount(), 2);
  LoadText("");
  EXPECT_EQ(LineCount(), 0);
}

} // namespace

namespace {

class PatternAddressTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    // The last pattern outlives a command, so it is cleared here; otherwise "://" could reuse one
    // from an earlier test. With wrapscan off, searches stop at the ends of the text.
    ResetPatternState();
    wrapscan = 0;
    LoadText(NumberedLines(10));
    GoToLine(4);
  }
};

TEST_F(PatternAddressTest, PatternsSearchFromTheNextOrPreviousLine) {
  const GotoCase cases[] = {
      {":/line 7/", 7}, {"://", 7},    {":/ine 1/", 10}, {":?line 2?", 2}, {":?ine?", 3},
      {":/line 5", 5},  {":/5/+2", 7}, {":?2?-1", 1},    {":/e 6/ ", 6},   {":/[89]/", 8},
  };
  for (const GotoCase &c : cases) {
    SCOPED_TRACE(c.line);
    GoToLine(4);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(CursorLine(), c.expected);
  }
}

TEST_F(PatternAddressTest, PatternRangesDelete) {
  EXPECT_EQ(Run(":/line 6/,/line 8/d"), 1);
  EXPECT_EQ(Text(), "line 1\nline 2\nline 3\nline 4\nline 5\nline 9\nline 10\n");
  GoToLine(5);
  EXPECT_EQ(Run(":?line 2?,.d"), 1);
  EXPECT_EQ(Text(), "line 1\nline 9\nline 10\n");
}

TEST_F(PatternAddressTest, FailedPatternsReportAndChangeNothing) {
  ClearMessage();
  // This has to run before any other search here, while no pattern is remembered yet.
  EXPECT_EQ(Run("://d"), 0);
  EXPECT_EQ(Message(), "No previous regular expression");
  const ErrorCase cases[] = {
      {":/nomatch/d", "No match to bottom"},
      {":?nomatch?d", "No match to top"},
      {":/line 4/", "No match to bottom"}, // the cursor's own line is not searched
      {":/line 2/", "No match to bottom"}, // above the cursor, without wrapscan
  };
  for (const ErrorCase &c : cases) {
    SCOPED_TRACE(c.line);
    GoToLine(4);
    ClearMessage();
    EXPECT_EQ(Run(c.line), 0);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(CursorLine(), 4);
    EXPECT_EQ(Text(), NumberedLines(10));
  }
  wrapscan = 1;
  EXPECT_EQ(Run(":/line 2/"), 1) << "wrapscan lets the address search go round";
  EXPECT_EQ(CursorLine(), 2);
}

// The line of a pattern match is a text line in hexadecimal mode, as "." is.
TEST_F(PatternAddressTest, HexadecimalModePatternLines) {
  HexMode = 1;
  EXPECT_EQ(Run(":/line 9/="), 1);
  HexMode = 0;
  EXPECT_EQ(Message(), "9");
}

} // namespace

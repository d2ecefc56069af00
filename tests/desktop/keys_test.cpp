// Every row of the special-key table through the real window procedure: cursor and page
// keys with and without Ctrl and Shift, counts, Insert, Delete in its three forms, and
// keys refused in the middle of a command.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <vector>

namespace {

// "  one two" 0-8, CR LF; "three four" 11-20; "  five" 23-28; "six" 31-33; end 36.
const std::string Lines = "  one two\r\nthree four\r\n  five\r\nsix\r\n";

// One input: a virtual key with modifiers, or a typed character (vk 0).
struct Step {
  // Decides the kind of step: nonzero sends a key with mods, 0 types ch.
  int vk;
  unsigned mods;
  char ch;
};
Step K(int vk, unsigned mods = 0) { return Step{vk, mods, 0}; }
Step T(char ch) { return Step{0, 0, ch}; }

struct KeyCase {
  // Also names the generated test, and "beeps" in it makes the test expect a beep, so rewording a
  // row can change what is checked.
  const char *name;
  // An absolute byte offset into Lines, like cursor below. CR and LF count as one byte each.
  DWORD from;              // the cursor before the keys
  bool insert;             // start in insert mode
  std::vector<Step> steps; // the keys
  DWORD cursor;            // where the cursor ends
  WORD mode;               // the mode afterwards
  DWORD selected;          // SelectionLength afterwards
  const char *text;        // the text afterwards; null: unchanged
};

constexpr unsigned C = TEST_MOD_CTRL, S = TEST_MOD_SHIFT;

// The offsets follow from the layout of Lines. Down from 13 is column 2 of the second line, so it
// lands on 23 + 2 = 25. Shift+Down from 2 ends on 13 and selects 13 - 2 = 11 bytes, the CR LF
// included. Ctrl+Delete at 4 leaves "  on"; the cursor steps back to 3 in command mode, which
// keeps it on a character, but stays at 4 in insert mode. Leaving insert mode moves it back one as
// well, hence 2 to 1 in the Shift+F12 row.
const KeyCase KeyCases[] = {
    {"Right", 2, false, {K(VK_RIGHT)}, 3, MODE_COMMAND, 0, nullptr},
    {"Left", 5, false, {K(VK_LEFT)}, 4, MODE_COMMAND, 0, nullptr},
    {"Down keeps the column", 13, false, {K(VK_DOWN)}, 25, MODE_COMMAND, 0, nullptr},
    {"Up keeps the column", 13, false, {K(VK_UP)}, 2, MODE_COMMAND, 0, nullptr},
    {"Home goes to the first non-blank", 6, false, {K(VK_HOME)}, 2, MODE_COMMAND, 0, nullptr},
    {"Home twice goes to column 0", 6, false, {K(VK_HOME), K(VK_HOME)}, 0, MODE_COMMAND, 0, nullptr},
    {"Home three times is back on the first non-blank",
     6,
     false,
     {K(VK_HOME), K(VK_HOME), K(VK_HOME)},
     2,
     MODE_COMMAND,
     0,
     nullptr},
    {"End goes to the last character", 0, false, {K(VK_END)}, 8, MODE_COMMAND, 0, nullptr},
    {"End in insert mode goes past it", 0, true, {K(VK_END)}, 9, MODE_INSERT, 0, nullptr},
    {"Ctrl+Home is 1G", 25, false, {K(VK_HOME, C)}, 2, MODE_COMMAND, 0, nullptr},
    {"Ctrl+End is G", 2, false, {K(VK_END, C)}, 31, MODE_COMMAND, 0, nullptr},
    {"Ctrl+Right is W", 2, false, {K(VK_RIGHT, C)}, 6, MODE_COMMAND, 0, nullptr},
    {"Ctrl+Left is B", 6, false, {K(VK_LEFT, C)}, 2, MODE_COMMAND, 0, nullptr},
    {"a count before Down", 0, false, {T('3'), K(VK_DOWN)}, 31, MODE_COMMAND, 0, nullptr},
    {"Shift+Right selects and enters insert mode", 2, false, {K(VK_RIGHT, S)}, 3, MODE_INSERT, 1, nullptr},
    {"Shift+Right twice selects two", 2, false, {K(VK_RIGHT, S), K(VK_RIGHT, S)}, 4, MODE_INSERT, 2, nullptr},
    {"Shift+Left then Shift+Right leaves nothing",
     4,
     true,
     {K(VK_LEFT, S), K(VK_RIGHT, S)},
     4,
     MODE_INSERT,
     0,
     nullptr},
    {"Shift+Down selects to the next line", 2, true, {K(VK_DOWN, S)}, 13, MODE_INSERT, 11, nullptr},
    {"Insert enters insert mode", 2, false, {K(VK_INSERT)}, 2, MODE_INSERT, 0, nullptr},
    {"Insert in insert mode enters replace mode",
     2,
     false,
     {K(VK_INSERT), K(VK_INSERT)},
     2,
     MODE_REPLACE,
     0,
     nullptr},
    {"Delete is x",
     2,
     false,
     {K(VK_DELETE)},
     2,
     MODE_COMMAND,
     0,
     "  ne two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"a count before Delete",
     2,
     false,
     {T('2'), K(VK_DELETE)},
     2,
     MODE_COMMAND,
     0,
     "  e two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Ctrl+Delete is D",
     4,
     false,
     {K(VK_DELETE, C)},
     3,
     MODE_COMMAND,
     0,
     "  on\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Shift+Delete is X",
     4,
     false,
     {K(VK_DELETE, S)},
     3,
     MODE_COMMAND,
     0,
     "  oe two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Delete in insert mode",
     2,
     true,
     {K(VK_DELETE)},
     2,
     MODE_INSERT,
     0,
     "  ne two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Shift+Delete in insert mode deletes back",
     4,
     true,
     {K(VK_DELETE, S)},
     3,
     MODE_INSERT,
     0,
     "  oe two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Shift+Delete at a line start does nothing", 11, true, {K(VK_DELETE, S)}, 11, MODE_INSERT, 0, nullptr},
    {"Ctrl+Delete in insert mode deletes to the line end",
     4,
     true,
     {K(VK_DELETE, C)},
     4,
     MODE_INSERT,
     0,
     "  on\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Delete at a line end in insert mode does not join",
     9,
     true,
     {K(VK_DELETE)},
     9,
     MODE_INSERT,
     0,
     nullptr},
    {"Delete with a selection deletes it",
     2,
     true,
     {K(VK_RIGHT, S), K(VK_RIGHT, S), K(VK_DELETE)},
     2,
     MODE_INSERT,
     0,
     "  e two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"d and Ctrl+End delete to the end line-wise",
     13,
     false,
     {T('d'), K(VK_END, C)},
     2,
     MODE_COMMAND,
     0,
     "  one two\r\n"},
    {"d and Ctrl+Home delete to the start line-wise",
     13,
     false,
     {T('d'), K(VK_HOME, C)},
     2,
     MODE_COMMAND,
     0,
     "  five\r\nsix\r\n"},
    {"d and Right is dl",
     2,
     false,
     {T('d'), K(VK_RIGHT)},
     2,
     MODE_COMMAND,
     0,
     "  ne two\r\nthree four\r\n  five\r\nsix\r\n"},
    {"Shift+F12 with nothing to save ends insert mode",
     2,
     false,
     {T('i'), K(VK_F12, S)},
     1,
     MODE_COMMAND,
     0,
     nullptr},
    {"Ctrl+Shift+Insert does nothing",
     2,
     true,
     {K(VK_RIGHT, S), K(VK_INSERT, C | S)},
     3,
     MODE_INSERT,
     1,
     nullptr},
    {"Ctrl+Shift+Delete does nothing", 2, false, {K(VK_DELETE, C | S)}, 2, MODE_COMMAND, 0, nullptr},
    {"a cursor key after a register name beeps and cancels",
     2,
     false,
     {T('"'), K(VK_DOWN)},
     2,
     MODE_COMMAND,
     0,
     nullptr},
    {"a cursor key in a counted insertion beeps and stays",
     2,
     false,
     {T('3'), T('i'), K(VK_RIGHT)},
     2,
     MODE_INSERT,
     0,
     nullptr},
};

// GoogleTest finds this through the namespace of KeyCase, so a failure shows the row's name and
// not the raw bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class KeysTest : public DesktopTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysTest, KeyDoesWhatItsRowSays) {
  const KeyCase &c = GetParam();
  // The text and mode are set up anew for each row, so no row depends on the one before it.
  Start(Lines, c.insert);
  FollowCursor(PosAtOffset(c.from));
  // The cursor was placed directly and not by a key, so the column that Up and Down aim for is
  // renewed from its new place first.
  RefreshDesiredX();
  // The beep count keeps running across tests, so only its growth during the steps means anything.
  int beeps = MessageBeepCount;
  for (const Step &s : c.steps) {
    if (s.vk) Key(s.vk, s.mods);
    else Type(std::string(1, s.ch));
  }
  EXPECT_EQ(CursorAt(), c.cursor);
  EXPECT_EQ(Mode, c.mode);
  EXPECT_EQ(SelectionLength, c.selected);
  // A row without a text expects Lines unchanged, so the rows for plain motions also prove that
  // the key edited nothing.
  EXPECT_EQ(Text(), c.text ? std::string(c.text) : Lines);
  // Only the rows named this way are checked for a beep. A beep in another row does not fail it.
  bool refused = std::string(c.name).find("beeps") != std::string::npos;
  if (refused) { EXPECT_GT(MessageBeepCount, beeps); }
}

INSTANTIATE_TEST_SUITE_P(Table, KeysTest, ::testing::ValuesIn(KeyCases), [](const auto &info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so "Ctrl+Home is 1G" becomes
  // "Ctrl_Home_is_1G". Two rows that differ only in punctuation would get the same name, which
  // GoogleTest rejects.
  for (const char *p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST_F(DesktopTest, CountEchoStaysFinishedAfterTheMotion) {
  Start(Lines);
  Type("3");
  Key(VK_DOWN);
  // Down is echoed as the command it stands for, j. The field keeps the finished command although
  // Count is already back to 0, and the next key without a count empties it.
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "3 j");
  EXPECT_EQ(StatusFieldStyle(FIELD_COMMAND), STYLE_FINISHED);
  EXPECT_EQ(Count, 0);
  Key(VK_UP);
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "") << "a key without a count clears the field";
}

TEST_F(DesktopTest, DeleteAtALineEndJoinsWithLineWrapping) {
  Start(Lines, true);
  // With this setting on, Delete at offset 9 removes the CR LF and joins the lines. The table row
  // for the same place has it off and expects no change. It is a global, so it is turned off again
  // for the tests that follow.
  WrapPos = true;
  FollowCursor(PosAtOffset(9));
  Key(VK_DELETE);
  WrapPos = false;
  EXPECT_EQ(Text(), "  one twothree four\r\n  five\r\nsix\r\n");
  EXPECT_EQ(CursorAt(), 9u);
}

TEST_F(DesktopTest, ShiftRightThenTypingReplacesTheSelection) {
  Start(Lines);
  FollowCursor(PosAtOffset(2));
  // The first of these leaves command mode, so the letters typed below are text and not commands.
  // The O replaces the three selected bytes, and N and E are then inserted after it.
  Key(VK_RIGHT, S);
  Key(VK_RIGHT, S);
  Key(VK_RIGHT, S);
  EXPECT_EQ(Selected(), "one");
  Type("ONE");
  EXPECT_EQ(Text(), "  ONE two\r\nthree four\r\n  five\r\nsix\r\n");
}

TEST_F(DesktopTest, PageAndScrollKeysMoveTheWindow) {
  Start(NumberedLines(300));
  // Gives the line number of the window's first row, counted from 0. PosLine takes a pointer, so
  // it gets a copy and ScreenTop itself stays out of its reach.
  auto topLine = [] {
    TextPos top = ScreenTop;
    return PosLine(&top);
  };
  Key(VK_NEXT);
  DWORD paged = topLine();
  // Up to two rows of the old window may remain in view. With 30 full rows the top line must be 28
  // or later, whatever the window's real height is.
  EXPECT_GE(paged, static_cast<DWORD>(FullRowCount - 2)) << "Page Down shows the next window";
  EXPECT_GE(CursorAt(), TopAt());
  Key(VK_PRIOR);
  EXPECT_EQ(topLine(), 0u) << "Page Up goes back";
  Key(VK_DOWN, C);
  EXPECT_EQ(topLine(), 1u) << "Ctrl+Down scrolls one line";
  Key(VK_UP, C);
  EXPECT_EQ(topLine(), 0u) << "Ctrl+Up scrolls back";
}

} // namespace

namespace {

TEST_F(DesktopTest, ShiftF12WritesTheFile) {
  Start(Lines, true);
  Type("new ");
  Key(VK_F12, TEST_MOD_SHIFT);
  std::string disk;
  ASSERT_TRUE(ReadWholeFile("d.txt", disk));
  // The text went in at offset 2, so the file holds the two blanks, "new " and then Lines from
  // offset 2 on.
  EXPECT_EQ(disk, "  new " + Lines.substr(2)) << "insert mode began on the first non-blank";
  EXPECT_FALSE(Modified);
  Key(VK_F12);
  EXPECT_FALSE(Modified) << "F12 without Shift does nothing";
}

TEST_F(DesktopTest, F2StartsANewTextAndF3SearchesAgain) {
  Start(Lines);
  Type("/o\r");
  // The expected offsets are taken from where the search stopped and from Lines itself. If it
  // stops on the o at 8, the next one is the o of "four" at 18.
  DWORD first = CursorAt();
  ASSERT_EQ(Lines[first], 'o');
  DWORD next = static_cast<DWORD>(Lines.find('o', first + 1));
  Key(VK_F3);
  // The search left the cursor on a match with nothing selected. The first F3 therefore selects
  // that match without moving on, and only the second one advances.
  EXPECT_EQ(SelectionLength, 1u) << "F3 selects the match at the cursor";
  EXPECT_EQ(SelectionOffset, first);
  Key(VK_F3);
  EXPECT_EQ(SelectionOffset, next) << "and then the next one";
  Key(VK_F3, TEST_MOD_SHIFT);
  EXPECT_EQ(SelectionOffset, first) << "Shift+F3 searches backwards";
  Key(VK_F2);
  EXPECT_LE(Text().size(), 2u) << "F2 is New: an empty text (at most its one line end)";
}

TEST_F(DesktopTest, CapsLockAndNumLockShowTheirState) {
  Start(Lines);
  // Two rounds show each key both on and off, whichever state it began in, and leave it as it was
  // found.
  for (int i = 0; i < 2; ++i) {
    Key(VK_CAPITAL);
    // The low bit of GetKeyState is the toggle state. The high bit would only tell whether the key
    // is held down.
    bool on = (GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_EQ(StatusFieldText(FIELD_CAPS), on ? "Caps" : "");
    Key(VK_NUMLOCK);
    on = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    EXPECT_EQ(StatusFieldText(FIELD_NUM), on ? "Num" : "");
  }
}

TEST_F(DesktopTest, CtrlTabSwitchesTheHexadecimalColumn) {
  Start(Lines, true);
  // This command turns on the hexadecimal view, which the test needs before Ctrl+Tab has two
  // columns to switch between.
  SendMessage(MainWindow, WM_COMMAND, 153, 0);
  Drain();
  ASSERT_TRUE(HexMode);
  // Only the change is checked, so the test does not depend on which column is active at first.
  bool column = HexTextColumn;
  Key(VK_TAB, TEST_MOD_CTRL);
  EXPECT_NE(HexTextColumn, column);
  Key(VK_TAB, TEST_MOD_CTRL);
  EXPECT_EQ(HexTextColumn, column);
}

} // namespace

namespace {

TEST_F(DesktopTest, F5PaintsTheWindowAgain) {
  Start(Lines);
  // Row 1 is "three four", ten characters long, so cell 20 lies well past its text and should show
  // plain background.
  POINT p = Cell(1, 20);
  HDC hdc = GetDC(MainWindow);
  // Covers 8 by 8 pixels around the point. Reading the pixel back as black proves there is
  // something for F5 to remove; otherwise the last check could pass without any painting.
  RECT smudge{p.x - 4, p.y - 4, p.x + 4, p.y + 4};
  FillRect(hdc, &smudge, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ASSERT_EQ(GetPixel(hdc, p.x, p.y), RGB(0, 0, 0));
  // Given back before the key, because F5 makes the window paint itself. The result is read
  // through a newly fetched one.
  ReleaseDC(MainWindow, hdc);
  Key(VK_F5);
  hdc = GetDC(MainWindow);
  EXPECT_EQ(GetPixel(hdc, p.x, p.y), BackgroundColor) << "the row past its text is background again";
  ReleaseDC(MainWindow, hdc);
}

TEST_F(DesktopTest, Ctrl6GoesToTheAlternateFile) {
  Start(Lines);
  // The second file must exist before ":e" opens it. Once it is open, d.txt is the alternate file,
  // and each Ctrl+6 swaps the two.
  ASSERT_TRUE(WriteWholeFile("other.txt", "other\r\n"));
  Type(":e other.txt\r");
  ASSERT_STREQ(CurrentName, "other.txt");
  Key('6', TEST_MOD_CTRL);
  EXPECT_STREQ(CurrentName, "d.txt");
  EXPECT_EQ(Text(), Lines);
  Key('6', TEST_MOD_CTRL);
  EXPECT_STREQ(CurrentName, "other.txt") << "and back";
}

} // namespace

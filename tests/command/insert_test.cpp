// Insert and replace mode: typing, new lines with the file's line end, Backspace,
// Ctrl+W, automatic indentation, hexadecimal input and the character sets.
#include "tests/command/cmdtest.h"

#include "app/pump.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/modes.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/pagefile.h"

#include <string>

namespace {

struct InsertCase {
  std::string text;     // the file
  DWORD start;          // cursor offset before the keys
  std::string keys;     // typed from command mode
  std::string expected; // the text afterwards
  DWORD cursor;         // cursor offset afterwards
};

void PrintTo(const InsertCase &c, std::ostream *os) {
  *os << testing::PrintToString(c.text) << " at " << c.start << " keys " << testing::PrintToString(c.keys);
}

class InsertTest : public CommandTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, TypesTheText) {
  const InsertCase &c = GetParam();
  LoadFile(c.text);
  PutCursor(c.start);
  Type(c.keys);
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(CursorAt(), c.cursor);
  EXPECT_EQ(Mode, MODE_COMMAND);
  EXPECT_EQ(TotalLineEnds, [&] {
    long n = 0;
    const std::string t = Text();
    for (size_t i = 0; i < t.size(); ++i) {
      char b = t[i];
      if (b == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
      if (b == '\n' || b == '\r' || b == 0 || b == 0x1e) ++n;
    }
    return n;
  }());
}

const InsertCase TypingCases[] = {
    {"x\n", 0, "iab\x1b", "abx\n", 1},
    {"x\n", 0, "aab\x1b", "xab\n", 2},
    {"  x\n", 3, "Iab\x1b", "  abx\n", 3},
    {"x y\n", 0, "Aab\x1b", "x yab\n", 4},
    {"x\ny\n", 0, "oab\x1b", "x\nab\ny\n", 3},
    {"x\ny\n", 2, "Oab\x1b", "x\nab\ny\n", 3},
    {"x\r\ny\r\n", 0, "oab\x1b", "x\r\nab\r\ny\r\n", 4},
    {"x\ry\r", 0, "oab\x1b", "x\rab\ry\r", 3},
    {"ab\r\n", 1, "i\r\x1b", "a\r\nb\r\n", 3},
    {"ab\n", 1, "i\rc\x1b", "a\ncb\n", 2},
    {"ab\n", 1, "i\n\x1b", "a\nb\n", 2},
    {"a\rb\n", 2, "i\n\x1b", "a\r\nb\n", 3},
    {"a\r\nb\n", 3, "i\n\x1b", "a\r\n\nb\n", 4},
    {"abc\n", 3, "i\b\b\x1b", "a\n", 0},
    {"ab\ncd\n", 3, "i\b\x1b", "ab\ncd\n", 3},
    {"foo bar  \n", 9, "a\x17\x1b", "foo \n", 3},
    {"foo bar  \n", 9, "a\x17\x17\x1b", "\n", 0},
    {"abc\n", 0, "Rx\ry\x1b", "x\ny\n", 2},
    {"ab\n", 2, "R\rz\x1b", "ab\nz\n", 3},
    {"abc\n", 1, "3ix\x1b", "axxxbc\n", 3},
    {"abc\n", 0, "cwX\b\bY\x1b", "Y\n", 0},
    {"ab\n", 1, std::string("i\0\x1b", 3), std::string("a\0b\n", 4), 2}, // NUL is its own line end
    {"ab\n", 1, "i\x1e\x1b",
     "a\x1e"
     "b\n",
     2},                                         // so is Ctrl+^ (RS)
    {"ab\r\n", 1, "i\n\x1b", "a\nb\r\n", 2},     // Ctrl+J is an LF whatever the file uses
    {"a\r\nb\n", 1, "i\n\x1b", "a\n\r\nb\n", 2}, // an LF before a CR LF pair stays apart
    {"foo bar\n", 6, "a\x7f\x1b", "foo \n", 3},  // DEL deletes the word like Ctrl+W
    {"ab\n", 1, "i\x15\x1b",
     "a\x15"
     "b\n",
     1},                                     // Ctrl+U is typed as it is
    {"a\tb\n", 2, "a\x17\x17\x1b", "\n", 0}, // the blank run, then the word
};
INSTANTIATE_TEST_SUITE_P(Typing, InsertTest, ::testing::ValuesIn(TypingCases));

using InsertModeTest = CommandTest;

TEST_F(InsertModeTest, AutoindentCopiesTheIndentationAndEscRemovesIt) {
  autoindent = 1;
  LoadFile("\t  foo\nbar\n");
  Type("A\rx\x1b");
  EXPECT_EQ(Text(), "\t  foo\n\t  x\nbar\n");
  Type("o\x1b");
  EXPECT_EQ(Text(), "\t  foo\n\t  x\n\nbar\n");
  Type("1GA\r\r\x1b");
  EXPECT_EQ(Text(), "\t  foo\n\n\n\t  x\n\nbar\n");
}

TEST_F(InsertModeTest, EnterTwiceLeavesTheMiddleLineEmpty) {
  autoindent = 1;
  LoadFile("    foo\n");
  Type("A\r\rx\x1b");
  EXPECT_EQ(Text(), "    foo\n\n    x\n");
}

// Ctrl+D after the indentation of a new line removes it; Esc must then delete nothing,
// and never the end of the line above.
TEST_F(InsertModeTest, EscAfterCtrlDKeepsThePreviousLine) {
  autoindent = 1;
  ShiftWidth = 4;
  LoadFile("    foo\r\nbar\r\n");
  Type("A\r\x04\x1b");
  EXPECT_EQ(Text(), "    foo\r\n\r\nbar\r\n");
  Type("u");
  LoadFile("    foo\nbar\n");
  Type("A\r\x14\x1b"); // Ctrl+T: eight blanks, the indentation is removed in full
  EXPECT_EQ(Text(), "    foo\n\nbar\n");
}

TEST_F(InsertModeTest, ZeroCtrlDRemovesAllIndentation) {
  autoindent = 1;
  LoadFile("        foo\n");
  Type("A\r0\x04x\x1b");
  EXPECT_EQ(Text(), "        foo\nx\n");
}

TEST_F(InsertModeTest, EbcdicAndDosTypingStoreTheFileCharacterSet) {
  LoadFile("x\n");
  SetCharSetMode(CHARSET_EBCDIC, 0);
  Type("iA\x1b");
  EXPECT_EQ(static_cast<unsigned char>(Text()[0]), 0xC1);
  SetCharSetMode(CHARSET_DOS, 0);
  Type("i\xe4\x1b");
  EXPECT_EQ(static_cast<unsigned char>(Text()[0]), 0x84);
  SetCharSetMode(CHARSET_ANSI, 0);
}

TEST_F(InsertModeTest, HexInputStoresTheTypedBytes) {
  LoadFile("abcd\n");
  SetHexMode(true);
  HexTextColumn = false;
  PutCursor(1);
  Type("i410a\x1b");
  EXPECT_EQ(Text(), std::string("aA\nbcd\n"));
  Type("i4\x1b");
  EXPECT_EQ(Text().substr(0, 4), std::string("aA@\n"));
  PutCursor(0);
  Type("R0a\x1b");
  EXPECT_EQ(Text().substr(0, 2), std::string("\nA"));
  MessageBeepCount = 0;
  Type("ig\x1b");
  EXPECT_EQ(MessageBeepCount, 1);
  SetHexMode(false);
  EXPECT_EQ(TotalLineEnds, 3);
}

// Overwriting in the hexadecimal column on a page that was paged out and read back must
// mark the page changed, or the page file's old copy comes back.
TEST_F(InsertModeTest, HexReplaceOnAReloadedPageIsKept) {
  PageThreshold = 8; // two buffers: the other pages live in the page file
  std::string text(40000, 'a');
  LoadFile(text);
  ASSERT_EQ(Text(), text); // every page has been out and back
  SetHexMode(true);
  PutCursor(100);
  Type("R42\x1b");
  PutCursor(39000);
  Type("i4\x1b");
  ASSERT_EQ(Text().size(), 40001u); // the first page goes out again
  std::string after = Text();       // and comes back from the page file
  EXPECT_EQ(static_cast<unsigned char>(after[100]), 0x42);
  EXPECT_EQ(static_cast<unsigned char>(after[39000]), 0x40);
  SetHexMode(false);
}

// The page under a half-typed byte may go out to the page file before the second digit:
// the second digit must bring it back and land in it, in replace and in insert mode.
TEST_F(InsertModeTest, SecondHexDigitAfterAPageOutLands) {
  PageThreshold = 8;
  std::string text(40000, 'a');
  LoadFile(text);
  SetHexMode(true);
  PutCursor(100);
  Type("R4");
  ASSERT_EQ(Text().size(), 40000u); // walks every page: the cursor's page goes out
  ASSERT_EQ(Cursor.page->bytes, nullptr);
  Type("2\x1b");
  PutCursor(200);
  Type("i7");
  ASSERT_EQ(Text().size(), 40001u);
  Type("e\x1b");
  std::string after = Text();
  EXPECT_EQ(static_cast<unsigned char>(after[100]), 0x42);
  EXPECT_EQ(static_cast<unsigned char>(after[200]), 0x7e);
  EXPECT_EQ(static_cast<unsigned char>(after[201]), 'a');
  SetHexMode(false);
}

TEST_F(InsertModeTest, BackspaceCrossesLinesOnlyWithWrapping) {
  LoadFile("ab\ncd\n");
  PutCursor(3);
  Type("i\b\x1b");
  EXPECT_EQ(Text(), "ab\ncd\n");
  WrapPos = true;
  PutCursor(3);
  Type("i\b\x1b");
  EXPECT_EQ(Text(), "abcd\n");
  WrapPos = false;
}

TEST_F(InsertModeTest, TypingIsOneUndoStep) {
  LoadFile("x\n");
  Type("ione\rtwo\x1b");
  EXPECT_EQ(Text(), "one\ntwox\n");
  Type("u");
  EXPECT_EQ(Text(), "x\n");
}

TEST_F(InsertModeTest, CtrlZUndoesInInsertMode) {
  LoadFile("x\n");
  Type("iab");
  Type("\x1a");
  EXPECT_EQ(Mode, MODE_INSERT);
  Type("\x1b");
  EXPECT_NE(Text(), "abx\n");
}

// A typed closing bracket shows its partner as a one-byte highlight while the display
// waits; key releases are let through, any other message ends the wait. Esc onto a
// bracket shows the partner too.
TEST_F(InsertModeTest, ClosingBracketShowsItsPartnerUntilTheNextMessage) {
  showmatch = 1;
  LoadFile("x\n");
  Type("i(ab");
  DrainMessages(); // what showing the window queued (a mouse move would end the wait)
  PostMessage(MainWindow, WM_KEYUP, '0', 0);
  PostMessage(MainWindow, TEST_WAKE, 0, 0);
  Type(")");
  EXPECT_EQ(SeenAtKeyUp.count, 1);
  EXPECT_TRUE(SeenAtKeyUp.highlight);
  EXPECT_EQ(SeenAtKeyUp.offset, 0u);
  EXPECT_FALSE(MatchHighlight);
  EXPECT_EQ(SelectionLength, 0u);
  EXPECT_EQ(CursorAt(), 4u);
  DrainMessages();
  PostMessage(MainWindow, WM_KEYUP, '0', 0);
  PostMessage(MainWindow, TEST_WAKE, 0, 0);
  Type("\x1b");
  EXPECT_EQ(SeenAtKeyUp.count, 2);
  EXPECT_TRUE(SeenAtKeyUp.highlight);
  EXPECT_EQ(SeenAtKeyUp.offset, 0u);
  EXPECT_EQ(CursorAt(), 3u);
  EXPECT_EQ(Text(), "(ab)x\n");
  DrainMessages();
  showmatch = 0;
  PostMessage(MainWindow, WM_KEYUP, '0', 0);
  Type("a]\x1b"); // without the option nothing waits, nothing is shown
  EXPECT_EQ(SeenAtKeyUp.count, 2);
}

// The clipboard keys of insert mode: Ctrl+A selects, Ctrl+C copies and leaves the
// selection, Ctrl+X cuts it, Ctrl+V pastes at the cursor; typing replaces a selection.
TEST_F(InsertModeTest, ClipboardKeysAndTypingOverTheSelection) {
  LoadFile("abc\n");
  Type("i\x01\x03");
  EXPECT_EQ(SelectionLength, 4u);
  EXPECT_EQ(Mode, MODE_INSERT);
  Type("\x1b");
  EXPECT_EQ(SelectionLength, 0u);
  Type("$a\x16\x1b");
  EXPECT_EQ(Text(), "abcabc\n\n");
  Type("u");
  EXPECT_EQ(Text(), "abc\n");
  Type("0i\x01\x18\x1b"); // cut everything
  EXPECT_EQ(Text(), "");
  Type("i\x16\x16\x1b"); // after the first paste the insert place is its final line end
  EXPECT_EQ(Text(), "abcabc\n\n");
  SetSelection(PosAtOffset(1), 1, 2);
  Type("aZ\x1b"); // the typed character replaces the selection
  EXPECT_EQ(Text(), "aZabc\n\n");
}

// Holds or releases Ctrl as the keyboard does: the key goes through Qt and the queue,
// so GetKeyState sees it.
void HoldCtrl(bool down) {
  if (down) SimulateKey(MainWindow, VK_CONTROL, "", TEST_MOD_CTRL, true);
  else SimulateKeyRelease(MainWindow, VK_CONTROL, 0);
  DrainMessages();
}

// Ctrl+Tab moves the hexadecimal caret between the hexadecimal and the character column,
// in command and in insert mode; the character column takes typed characters, the
// hexadecimal column digits. Tab without Ctrl beeps.
TEST_F(InsertModeTest, CtrlTabTogglesTheHexColumn) {
  LoadFile("abcd\n");
  SetHexMode(true);
  HexTextColumn = false;
  HoldCtrl(true);
  ASSERT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  Type("\t");
  EXPECT_TRUE(HexTextColumn);
  HoldCtrl(false);
  Type("iZ");
  HoldCtrl(true);
  Type("\t");
  EXPECT_FALSE(HexTextColumn);
  HoldCtrl(false);
  Type("41\x1b");
  EXPECT_EQ(Text(), "ZAabcd\n");
  MessageBeepCount = 0;
  Type("\t");
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_FALSE(HexTextColumn);
  SetHexMode(false);
}

// Enter inserts the file's own line end; a typed Ctrl+M (Ctrl and M held) a lone CR.
TEST_F(InsertModeTest, CtrlMInsertsACarriageReturn) {
  LoadFile("ab\n");
  PutCursor(1);
  HoldCtrl(true);
  SimulateKey(MainWindow, 'M', "", TEST_MOD_CTRL, true);
  DrainMessages();
  Type("i\r");
  SimulateKeyRelease(MainWindow, 'M', TEST_MOD_CTRL);
  HoldCtrl(false);
  Type("\r\x1b");
  EXPECT_EQ(Text(), "a\r\nb\n"); // the CR, then the file's LF: they make one pair
  EXPECT_EQ(TotalLineEnds, 2);
}

// ~ swaps the case of what the bytes mean in the file's character set and stores the
// result in that set: OEM 0x84 (a umlaut) becomes 0x8E, EBCDIC 0x81 (a) becomes 0xC1.
TEST_F(InsertModeTest, ToggleCaseWorksInTheFileCharacterSet) {
  struct {
    int mode;
    const char *text;
    unsigned char first, second;
  } cases[] = {{CHARSET_DOS, "\x84\x8e\n", 0x8e, 0x84},
               {CHARSET_EBCDIC, "\x81\xc1\n", 0xc1, 0x81},
               {CHARSET_ANSI, "\xe4\xc4\n", 0xc4, 0xe4}};
  for (const auto &c : cases) {
    LoadFile(c.text);
    SetCharSetMode(c.mode, 0);
    Type("2~");
    EXPECT_EQ(static_cast<unsigned char>(Text()[0]), c.first) << c.mode;
    EXPECT_EQ(static_cast<unsigned char>(Text()[1]), c.second) << c.mode;
    SetCharSetMode(CHARSET_ANSI, 0);
  }
}

// In hexadecimal mode ~ counts bytes (a CR LF pair is two) and, in a UTF-8 text, changes
// only ASCII letters: the bytes of a longer sequence stay as they are (they once came out
// as EBCDIC letters: 'a' became 0xC1, and the lead byte 0xC3 became 0xE3).
TEST_F(InsertModeTest, ToggleCaseInHexModeKeepsTheOtherBytes) {
  struct {
    int mode;
    const char *text, *after;
  } cases[] = {{CHARSET_UTF8, "ab\r\ncd\n", "AB\r\nCd\n"},
               {CHARSET_UTF8,
                "\xc3\xb6"
                "b\n",
                "\xc3\xb6"
                "B\n"},
               {CHARSET_ANSI, "ab\r\ncd\xff\n", "AB\r\nCd\xff\n"},
               {CHARSET_EBCDIC, "\x81\r\n\x82\n", "\xc1\r\n\xc2\n"}};
  for (const auto &c : cases) {
    LoadFile(c.text);
    SetCharSetMode(c.mode, 0);
    SetHexMode(true);
    PutCursor(0);
    Type("5~");
    EXPECT_EQ(Text(), std::string(c.after)) << c.mode << " " << c.text;
    SetHexMode(false);
    SetCharSetMode(CHARSET_ANSI, 0);
  }
}

} // namespace

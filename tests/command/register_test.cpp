// Registers: numbered rotation, letter registers with append, aliases of line-wise
// deletions into letter registers, name validation and counts.
#include "tests/command/cmdtest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user_test.h"
#include "store/pagefile.h"
#include "undo/undostream.h"

#include <cstdint>
#include <string>

namespace {

using RegisterTest = CommandTest;

TEST_F(RegisterTest, LineDeletionsShiftTheNumberedRegisters) {
  LoadFile("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\n");
  Type("dd");
  EXPECT_EQ(RegisterText(1), "l1\n");
  Type("dd");
  EXPECT_EQ(RegisterText(1), "l2\n");
  EXPECT_EQ(RegisterText(2), "l1\n");
  Type("dddddddddddddddd"); // eight more: ten in all
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(RegisterText(n), "l" + std::to_string(11 - n) + "\n") << n;
  EXPECT_EQ(Text(), "l11\n");
  Type("\"3p");
  EXPECT_EQ(Text(), "l11\nl8\n");
  EXPECT_EQ(RegisterText(0), "");
}

TEST_F(RegisterTest, CharacterDeletionsAndYanksUseTheUnnamedRegister) {
  LoadFile("abc def\n");
  Type("yw");
  EXPECT_EQ(RegisterText(0), "abc ");
  Type("x");
  EXPECT_EQ(RegisterText(0), "a");
  EXPECT_EQ(Registers[1].handle, 0);
  Type("yy");
  EXPECT_EQ(RegisterText(0), "bc def\n");
  EXPECT_EQ(Registers[1].handle, 0);
}

TEST_F(RegisterTest, UpperCaseAppendsToTheLetter) {
  LoadFile("one\ntwo\n");
  Type("\"ayyj\"Ayy");
  EXPECT_EQ(RegisterText(10), "one\ntwo\n");
  Type("\"Ayw");
  EXPECT_EQ(RegisterText(10), "one\ntwo\ntwo");
  Type("G\"ap");
  EXPECT_EQ(Text(), "one\ntone\ntwo\ntwowo\n"); // character-wise: after the character
}

TEST_F(RegisterTest, ALargeDeletionKeepsItsRegisterInThePageFileAndPutsItBackExactly) {
  // 3 MB of lines with buffers for 40 KB: "dG" fills register 1 with the whole text, which
  // goes to the page file beside the text and the undo log's copy; "P" puts it back. The
  // register outlives the page file: reading another file closes it, and the register's
  // bytes come back into memory first.
  PageThreshold = 40;
  std::string text;
  for (int i = 0; text.size() < 3000000; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
  LoadFile(text);
  std::int64_t before = PageFileNextOffset;
  Type("dG");
  ASSERT_EQ(Text(), "");
  ASSERT_EQ(Registers[1].length, text.size());
  EXPECT_TRUE(RegisterText(1) == text);
  EXPECT_GT(PageFileNextOffset, before + static_cast<std::int64_t>(text.size()) * 3 / 2)
      << "the register and the log went to the page file";
  EXPECT_NE(Registers[1].paged, nullptr);
  EXPECT_LE(UndoBuffersInMemory(), UndoBufferBudget());
  Type("P");
  EXPECT_TRUE(Text() == text);
  Type("\"ayy");
  EXPECT_EQ(Registers[10].paged, nullptr) << "a small register keeps its block";
  LoadFile("other\n");
  EXPECT_TRUE(RegisterText(1) == text);
  Type("\"1p");
  EXPECT_TRUE(Text() == "other\n" + text);
  // Appending to a small letter register across the size where registers page.
  Type("1G\"byyj\"ByG");
  EXPECT_NE(Registers[11].paged, nullptr);
  EXPECT_TRUE(RegisterText(11) == "other\n" + text);
}

TEST_F(RegisterTest, CountsAndRegisterMultiply) {
  LoadFile("a b c d e f g h\n");
  Type("\"a2d3w");
  EXPECT_EQ(Text(), "g h\n");
  EXPECT_EQ(RegisterText(10), "a b c d e f ");
  EXPECT_EQ(RegisterName, 0);
}

// A line-wise deletion into a letter register is visible as register 1 too; whatever
// happens to either afterwards, each keeps a sound block of its own.
TEST_F(RegisterTest, AliasedBlocksAreNeverFreedUnderTheLetter) {
  LoadFile("first\nsecond\nthird\n");
  Type("\"add");
  EXPECT_EQ(RegisterText(10), "first\n");
  EXPECT_EQ(RegisterText(1), "first\n");
  EXPECT_EQ(Registers[1].handle, Registers[10].handle);
  Type("\"1yw"); // overwrites register 1: register a must keep its text
  EXPECT_EQ(RegisterText(1), "second");
  EXPECT_EQ(RegisterText(10), "first\n");
  EXPECT_NE(GlobalSize(Registers[10].handle), 0u);
  Type("\"ap");
  EXPECT_EQ(Text(), "second\nfirst\nthird\n");
  Type("\"ayy"); // a new text for a: nothing freed twice
  EXPECT_EQ(RegisterText(10), "first\n");
}

TEST_F(RegisterTest, AppendToAnAliasedLetterKeepsBothTexts) {
  LoadFile("first\nsecond\nthird\n");
  Type("\"add\"Ayy");
  EXPECT_EQ(RegisterText(10), "first\nsecond\n");
  EXPECT_EQ(RegisterText(1), "first\n"); // a yank does not rotate: 1 keeps the old text
  EXPECT_NE(Registers[1].handle, Registers[10].handle);
  Type("\"ayy");
  EXPECT_EQ(RegisterText(10), "second\n");
  EXPECT_EQ(RegisterText(1), "first\n");
}

TEST_F(RegisterTest, OnlyAsciiLettersAndDigitsNameRegisters) {
  LoadFile("abc\n");
  struct {
    const char *keys;
    int beeps;
  } cases[] = {{"\"0", 1},    {"\"%", 1}, {"\"\xdf", 1}, {"\"\xe4", 1}, {"\"\xc0", 1},
               {"\"\x1b", 0}, {"\"a", 0}, {"\"Z", 0},    {"\"9", 0}};
  for (const auto &c : cases) {
    MessageBeepCount = 0;
    Type(c.keys);
    EXPECT_EQ(MessageBeepCount, c.beeps) << testing::PrintToString(std::string(c.keys));
    Type("\x1b");
  }
  Type("\"\xdfyw");
  EXPECT_EQ(RegisterText(0), "abc"); // the name was refused: the yank went to the unnamed register
  for (int slot = 10; slot < REGISTER_SLOTS; ++slot) EXPECT_EQ(Registers[slot].handle, 0) << slot;
}

TEST_F(RegisterTest, CountProductsSaturate) {
  std::string text;
  for (int i = 0; i < 70000; ++i) text += "w ";
  text += "\n";
  LoadFile(text);
  Type("256d256w"); // 65536 words would wrap to no count at all and delete one word
  EXPECT_EQ(Text().size(), text.size() - 2 * 65535);
  EXPECT_EQ(MessageBeepCount, 1);
  LoadFile(text);
  Type("300\"a300yw");
  EXPECT_EQ(RegisterText(10).size(), 2u * 65535);
  EXPECT_EQ(MessageBeepCount, 1);
}

TEST_F(RegisterTest, YankWithoutMemoryReportsAndStillDeletes) {
  LoadFile("abc def\n");
  FailNext(FAULT_GLOBAL_ALLOC, 1, 12);
  Type("dw");
  EXPECT_EQ(Text(), "def\n");
  EXPECT_EQ(Registers[0].handle, 0);
  ResetFaults();
  Type("p");
  EXPECT_EQ(Text(), "def\n");
}

TEST_F(RegisterTest, EmptyRegisterPutBeeps) {
  LoadFile("abc\n");
  Type("\"qp");
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(RegisterTest, RegistersKeepEveryByte) {
  std::string text("a\0b\rc\r\nd\x1e", 9);
  text += std::string(70000, 'x');
  text += "\n";
  LoadFile(text);
  Type("yG");
  EXPECT_EQ(RegisterText(0), text);
  Type("P");
  EXPECT_EQ(Text(), text + text);
}

TEST_F(RegisterTest, ViewonlyRefusesChangesButNotZZ) {
  LoadFile("abc\n");
  viewonly = 1;
  Type("dw");
  Type("x");
  Type("ofoo\x1b");
  Type("yw");
  EXPECT_EQ(Text(), "abc\n");
  EXPECT_EQ(Registers[0].handle, 0);
  EXPECT_EQ(Mode, MODE_COMMAND);
  viewonly = 0;
}

// A put of more than 8192 bytes lets the message loop run between pieces; an interrupt
// request stops it there, keeps what was put and says so.
TEST_F(RegisterTest, LongPutsCanBeInterrupted) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
  LoadFile(text);
  Type("yG");
  ASSERT_EQ(RegisterText(0), text);
  PostMessage(MainWindow, TEST_INTERRUPT, 0, 0);
  Type("P");
  std::string after = Text();
  EXPECT_EQ(after.size(), text.size() + 8192);
  EXPECT_EQ(after.substr(0, 8192), text.substr(0, 8192));
  EXPECT_EQ(after.substr(8192), text);
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("Interrupt"), std::string::npos);
  EXPECT_EQ(BusyNesting, 0);
  EXPECT_TRUE(Modified);
  Type("u");
  EXPECT_EQ(Text(), text);
}

// DeleteSelection's flags, as the operators, typing, undo and the clipboard use them.
TEST_F(RegisterTest, DeleteSelectionFlags) {
  struct {
    int flags;
    bool yanked;   // the bytes went to the unnamed register
    bool modified; // the text counts as modified afterwards
    DWORD cursor;  // where the cursor ends up
  } cases[] = {
      {DS_DISPLAY, true, true, 3},               // fitted off the line end
      {DS_DISPLAY | DS_NO_FIT, true, true, 4},   // left on the line end
      {DS_DISPLAY | DS_NO_YANK, false, true, 3}, // undo deletes without yanking
      {DS_DISPLAY | DS_NO_MODIFY, true, false, 3},
      {0, true, true, 4}, // no display work: the cursor is the start
  };
  for (const auto &c : cases) {
    LoadFile("abc def\n");
    ClearRegisters();
    SetSelection(PosAtOffset(4), 4, 3);
    DeleteSelection(c.flags);
    EXPECT_EQ(Text(), "abc \n") << c.flags;
    EXPECT_EQ(SelectionLength, 0u);
    EXPECT_EQ(RegisterText(0), c.yanked ? "def" : "") << c.flags;
    EXPECT_EQ(Modified, c.modified) << c.flags;
    EXPECT_EQ(CursorAt(), c.cursor) << c.flags;
  }
  LoadFile("one\ntwo\n");
  ClearRegisters();
  SetSelection(PosAtOffset(0), 0, 4); // ends with a line end: a line-wise deletion
  DeleteSelection(DS_DISPLAY);
  EXPECT_EQ(RegisterText(1), "one\n");
  EXPECT_EQ(RegisterText(0), "");
  viewonly = 1;
  SetSelection(PosAtOffset(0), 0, 4);
  DeleteSelection(DS_DISPLAY);
  EXPECT_EQ(Text(), "two\n");
  viewonly = 0;
}

} // namespace

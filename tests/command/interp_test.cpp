// The interpreter: the echo of incomplete commands, the mode machine, the beeps of keys
// without an action, and the refusals under viewonly.
#include "tests/command/cmdtest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"
#include "undo/undo.h"

#include <string>

namespace {

struct EchoCase {
  const char *keys; // typed from command mode
  const char *echo; // EchoText afterwards
  WORD mode;        // Mode afterwards
};

void PrintTo(const EchoCase &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.keys)); }

class EchoTest : public CommandTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(EchoTest, ShowsThePendingCommand) {
  LoadFile("one two three\nfour five\n");
  Type(GetParam().keys);
  EXPECT_EQ(std::string(EchoText), GetParam().echo);
  EXPECT_EQ(Mode, GetParam().mode);
  if (EchoText[0]) { EXPECT_EQ(StatusFieldText(FIELD_COMMAND), GetParam().echo); }
}

const EchoCase EchoCases[] = {
    {"3", "3", MODE_COMMAND},        {"12", "12", MODE_COMMAND},       {"d", "d", MODE_OPERATOR},
    {"3d", "3 d", MODE_OPERATOR},    {"d3", "d 3", MODE_OPERATOR},     {"2d3", "2 d 3", MODE_OPERATOR},
    {"\"", "\"", MODE_REGISTER},     {"\"a", "\"a", MODE_COMMAND},     {"2\"a", "2 \"a", MODE_COMMAND},
    {"\"a3", "\"a 3", MODE_COMMAND}, {"\"ad", "\"a d", MODE_OPERATOR}, {"\"a2d3", "\"a 2 d 3", MODE_OPERATOR},
    {"df", "d f", MODE_OPERATOR},    {"f", "f", MODE_FIND_CHAR},       {"m", "m", MODE_MARK_CHAR},
    {"[", "[", MODE_BRACKET},        {"Z", "Z", MODE_OPERATOR},        {"dw", "", MODE_COMMAND},
    {"i", "i", MODE_INSERT},         {"3i", "3 i", MODE_INSERT},       {"cw", "cw", MODE_INSERT},
};
INSTANTIATE_TEST_SUITE_P(Echo, EchoTest, ::testing::ValuesIn(EchoCases));

using InterpTest = CommandTest;

TEST_F(InterpTest, FinishedCommandsLeaveTheirTextShown) {
  LoadFile("one two\n");
  Type("3l");
  EXPECT_EQ(std::string(EchoText), "");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "3 l");
  EXPECT_EQ(StatusFieldStyle(FIELD_COMMAND), STYLE_FINISHED);
  Type("w");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "w");
  Type("\x04");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "^D");
  Type("\x1b");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), " ");
  Type("y2w"); // a count after the operator: the motion follows a blank
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "y 2 w");
  Type("y\x04");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "y ^D");
  Type("\"ap");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "\"a p");
  Type("2\"bp");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "2 \"b p");
  Type("u");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "u");
}

TEST_F(InterpTest, KeysWithoutActionBeep) {
  LoadFile("abc\n");
  const char keys[] = {'=', '@', 'K', 'Q', 'V', '\\', '_', 'g', 'v', 11,
                       17,  18,  23,  28,  31,  '(',  ')', '{', '}', 'q'};
  for (char k : keys) {
    MessageBeepCount = 0;
    InterpretKey(static_cast<unsigned char>(k), 0);
    EXPECT_EQ(MessageBeepCount, 1) << static_cast<int>(k);
    EXPECT_EQ(Mode, MODE_COMMAND);
  }
  MessageBeepCount = 0;
  InterpretKey(127, 0);
  InterpretKey(200, 0);
  EXPECT_EQ(MessageBeepCount, 2);
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(InterpTest, PrefixModesReturnAndBeepOnBadCharacters) {
  LoadFile("abc\n");
  struct {
    const char *keys;
    int beeps;
  } cases[] = {{"[x", 1},     {"Zx", 1},    {"zx", 1}, {"d\x1b", 0},
               {"\"\x1b", 0}, {"m\x1b", 0}, {"dq", 1}, {"dh", 0}};
  for (const auto &c : cases) {
    MessageBeepCount = 0;
    Type(c.keys);
    EXPECT_EQ(MessageBeepCount, c.beeps) << c.keys;
    EXPECT_EQ(Mode, MODE_COMMAND) << c.keys;
    EXPECT_EQ(Count, 0);
  }
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(InterpTest, NothingToRepeatIsReported) {
  LoadFile("abc\n");
  Type(".");
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("Nothing to repeat"), std::string::npos);
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(InterpTest, ViewonlyRefusesChangesWithAMessage) {
  LoadFile("abc\nxyz\n");
  viewonly = 1;
  for (const char *keys : {"dd", "x", "ohi\x1b", "J", "~", "rx", "p", ">>", "ZQ"}) {
    Type(keys);
    EXPECT_EQ(Mode, MODE_COMMAND) << keys;
    EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("File cannot be changed"), std::string::npos) << keys;
  }
  Type("ihi\x1b"); // i still enters insert mode, where typing is refused
  EXPECT_EQ(Text(), "abc\nxyz\n");
  viewonly = 0;
}

TEST_F(InterpTest, SelectAllAndClearSelection) {
  LoadFile("abc\ndef\n");
  Type("\x01");
  EXPECT_EQ(SelectionLength, 8u);
  Type("\x1b");
  EXPECT_EQ(SelectionLength, 0u);
  Type("\x01\b");
  EXPECT_EQ(Text(), "");
}

// A key-record block that cannot be had costs only the recording: the typing itself
// goes on, and "." later repeats what was recorded.
TEST_F(InterpTest, KeyRecordWithoutMemoryRecordsLess) {
  LoadFile("x\n");
  std::string first(KEY_RECORD_BLOCK, 'a');
  Type("i" + first);
  ASSERT_EQ(KeyRecordLength, KEY_RECORD_BLOCK);
  KeyRecordBlock *kept = KeyRecordChain;
  FailNext(KeyRecordChain ? FAULT_GLOBAL_LOCK : FAULT_GLOBAL_ALLOC, 1, 8);
  Type("b");
  ResetFaults();
  if (!kept) {
    EXPECT_EQ(KeyRecordLength, KEY_RECORD_BLOCK); // not recorded
    EXPECT_EQ(KeyRecordChain, nullptr);
  }
  Type("c\x1b");
  EXPECT_EQ(Text(), first + "bcx\n");
  PutCursor(0);
  Type(".");
  EXPECT_EQ(Text().substr(0, KEY_RECORD_BLOCK), first);
  EXPECT_EQ(Text().size(), first.size() * 2 + (kept ? 4 : 3) + 2);
}

TEST_F(InterpTest, KeyRecordGrowsBeyondItsFirstBlock) {
  LoadFile("x\n");
  std::string typed(300, 'k');
  typed[150] = 'm';
  Type("i" + typed + "\x1b");
  EXPECT_EQ(KeyRecordLength, 301u);
  Type("0.");
  EXPECT_EQ(Text(), typed + typed + "x\n");
}

// What the command-line window does when a search line is entered: the line runs as an
// ex command (which sets the pattern), then SearchEntered moves the cursor or applies
// the pending operator.
void EnterSearchLine(const char *line, bool cancelled = false) {
  std::string text = line;
  if (!cancelled) ExecuteCommandLine(text.data());
  SearchEntered(cancelled, line);
}

TEST_F(InterpTest, SearchLinesMoveTheCursorAndFeedOperators) {
  LoadFile("one two three two\n");
  Type("/");
  EnterSearchLine("/two");
  EXPECT_EQ(CursorAt(), 4u);
  EXPECT_EQ(PosOffset(&MarkTable[0]), 0u); // the previous context
  EXPECT_EQ(Mode, MODE_COMMAND);
  PutCursor(0);
  Type("2/");
  EnterSearchLine("/two");
  EXPECT_EQ(CursorAt(), 14u);
  FullRowExtend = false; // character-wise, as in vi
  PutCursor(0);
  Type("d/");
  EXPECT_EQ(Mode, MODE_OPERATOR);
  EnterSearchLine("/two");
  EXPECT_EQ(Text(), "two three two\n");
  EXPECT_EQ(RegisterText(0), "one ");
  EXPECT_EQ(Mode, MODE_COMMAND);
  Type("w."); // stored as "dn": to the next match
  EXPECT_EQ(Text(), "two two\n");
  Type("d?");
  EnterSearchLine("?two", true); // cancelled: nothing happens
  EXPECT_EQ(Text(), "two two\n");
  EXPECT_EQ(Mode, MODE_COMMAND);
  EXPECT_EQ(Count, 0);
  FullRowExtend = true; // a search is a line motion: the operator takes whole rows
  LoadFile("one two\nthree two\nfour\n");
  PutCursor(4);
  Type("d/");
  EnterSearchLine("/two");
  EXPECT_EQ(Text(), "four\n");
  EXPECT_EQ(RegisterText(1), "one two\nthree two\n");
}

// Ctrl+S writes the text when it is modified, from any mode; insert mode is left first.
TEST_F(InterpTest, CtrlSWritesFromAnyMode) {
  LoadFile("abc\n");
  const std::string name = TestDir() + "/work/text.txt";
  std::string disk;
  Type("x\x13");
  ASSERT_TRUE(ReadWholeFile(name, disk));
  EXPECT_EQ(disk, "bc\n");
  EXPECT_FALSE(Modified);
  Type("iyz\x13");
  EXPECT_EQ(Mode, MODE_COMMAND);
  ASSERT_TRUE(ReadWholeFile(name, disk));
  EXPECT_EQ(disk, "yzbc\n");
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "^S");
}

// ZZ leaves through ":x", which needs no change while the text is unmodified, so viewonly
// lets it through; ZQ (":q!") and ZZ on a modified text are refused under viewonly.
TEST_F(InterpTest, ZZQuitsUnderViewonlyOnlyWhenUnmodified) {
  LoadFile("abc\n");
  const HWND window = MainWindow;
  viewonly = 1;
  Type("ZQ");
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("File cannot be changed"), std::string::npos);
  EXPECT_TRUE(IsWindow(window));
  Modified = true;
  Type("ZZ");
  EXPECT_TRUE(IsWindow(window));
  Modified = false;
  Type("ZZ");
  EXPECT_FALSE(IsWindow(window)); // the editor ended
  EXPECT_EQ(Mode, MODE_COMMAND);
  viewonly = 0;
  QuitInProgress = false;
  MainWindow = HWND(); // the next test gets a new window
}

// q shows the last diagnostic text while it is fresh and the "Debug" setting is on;
// otherwise it beeps.
TEST_F(InterpTest, QShowsAFreshDiagnosticOnlyWithDebugOn) {
  LoadFile("abc\n");
  Type("xu"); // the undo records its diagnostic text
  ASSERT_NE(UndoDebugText[0], 0);
  MessageBoxResetLog();
  Type("q");
  EXPECT_EQ(MessageBeepCount, 1); // Debug is off
  EXPECT_TRUE(MessageBoxLog().empty());
  WriteProfileFlag("Debug", true);
  Type("q");
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].title, "Olmar - Query");
  EXPECT_EQ(MessageBoxLog()[0].text, UndoDebugText);
  UndoDebugTick = GetTickCount() - 6000; // too old
  Type("q");
  EXPECT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBeepCount, 2);
  WriteProfileFlag("Debug", false);
}

} // namespace

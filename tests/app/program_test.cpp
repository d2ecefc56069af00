// The whole program in this process: start-up with and without files, typing, saving,
// closing with unsaved changes, settings kept between runs, a damaged profile, the mouse.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/screenrows.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string FileBytes(const std::string &name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(name, bytes)) << name;
  return bytes;
}

TEST_F(AppTest, WithoutFileShowsAnUntitledTextInInsertMode) {
  Start("");
  EXPECT_EQ(CurrentName[0], '\0');
  EXPECT_EQ(Text(), "\n");      // an untitled text shows one empty line, with this system's line end
  EXPECT_EQ(Mode, MODE_INSERT); // DefaultInsert is on by default
  Type("hello");
  EXPECT_EQ(Text(), "hello\n");
  EXPECT_TRUE(Modified);
}

TEST_F(AppTest, OpensTheNamedFileAndKeepsItsBytes) {
  ASSERT_TRUE(WriteWholeFile("f.txt", "one\r\ntwo\r\n"));
  Start("f.txt");
  EXPECT_STREQ(CurrentName, "f.txt");
  EXPECT_EQ(Text(), "one\r\ntwo\r\n");
  EXPECT_NE(Caption().find("f.txt"), std::string::npos) << Caption();
  EXPECT_FALSE(Modified);
}

TEST_F(AppTest, AMissingFileIsANewFile) {
  Start("absent.txt");
  EXPECT_STREQ(CurrentName, "absent.txt");
  EXPECT_NE(Message().find("[New file]"), std::string::npos) << Message();
  EXPECT_EQ(Text(), "\n");
}

TEST_F(AppTest, TypedTextIsWrittenByTheWriteCommand) {
  ASSERT_TRUE(WriteWholeFile("f.txt", "abc\n"));
  Start("f.txt");
  Type("X\x1b:w\r");
  EXPECT_EQ(FileBytes("f.txt"), "Xabc\n");
  EXPECT_FALSE(Modified);
}

TEST_F(AppTest, CommandModeEditsThroughTheRealWindow) {
  ASSERT_TRUE(WriteWholeFile("f.txt", "alpha beta\ngamma\n"));
  Start("f.txt");
  Type("\x1b"
       "dwjx");
  EXPECT_EQ(Text(), "beta\namma\n");
  Type("u");
  EXPECT_EQ(Text(), "beta\ngamma\n");
}

// Closing with unsaved changes asks; Cancel keeps everything, No quits without writing,
// Yes writes and quits.
TEST_F(AppTest, ClosingWithChangesAsks) {
  struct Case {
    int answer;
    bool closes;
    const char *onDisk;
  };
  const Case cases[] = {{IDCANCEL, false, "abc\n"}, {IDNO, true, "abc\n"}, {IDYES, true, "Zabc\n"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(WriteWholeFile("f.txt", "abc\n"));
    if (!MainWindow) Start("f.txt");
    else Type("\x1b:e! f.txt\r");
    Type("\x1biZ\x1b");
    ASSERT_TRUE(Modified);
    MessageBoxResetLog();
    MessageBoxScriptAnswer(c.answer);
    PostMessage(MainWindow, WM_CLOSE, 0, 0);
    Drain();
    EXPECT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(static_cast<bool>(MainWindow), !c.closes);
    EXPECT_EQ(FileBytes("f.txt"), c.onDisk);
    if (!c.closes) { EXPECT_EQ(Text(), "Zabc\n"); }
    if (c.closes) break; // one process runs one editor
  }
}

// A new text takes the line end the profile gives new texts (LF unless "NewFileLineEnd"
// says CRLF): its one empty line, what Enter inserts and what is written; a text with
// nothing typed closes without a question in either setting.
struct NewTextCase {
  const char *setting; // the profile's value, null for none
  const char *lineEnd; // the line end expected
};

class NewTextLineEnd : public AppTest, public ::testing::WithParamInterface<NewTextCase> {};

TEST_P(NewTextLineEnd, IsUsedForTheEmptyLineEnterAndTheWrite) {
  const NewTextCase &c = GetParam();
  if (c.setting) WriteProfileString(ProfileSection, "NewFileLineEnd", c.setting);
  Start("");
  std::string end = c.lineEnd;
  EXPECT_EQ(Text(), end);
  EXPECT_FALSE(Modified);
  Type("ab\rcd\x1b:w out.txt\r");
  EXPECT_EQ(FileBytes("out.txt"), "ab" + end + "cd" + end);
  Type("\x1b:e new.txt\r");
  EXPECT_EQ(Text(), end);
  MessageBoxResetLog();
  PostMessage(MainWindow, WM_CLOSE, 0, 0);
  Drain();
  EXPECT_TRUE(MessageBoxLog().empty()) << "nothing to save in a new text's one empty line";
  EXPECT_FALSE(MainWindow);
}

INSTANTIATE_TEST_SUITE_P(Settings, NewTextLineEnd,
                         ::testing::Values(NewTextCase{nullptr, "\n"}, NewTextCase{"LF", "\n"},
                                           NewTextCase{"CRLF", "\r\n"}, NewTextCase{"crlf", "\r\n"},
                                           NewTextCase{"bogus", "\n"}));

// Without a stored rectangle the window takes the default one scaled to the screen.
TEST_F(AppTest, TheFirstWindowIsScaledToTheScreen) {
  Start("");
  RECT scaled = ScaledDefaultWindow(GetSystemMetrics(SM_CXFULLSCREEN),
                                    GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  RECT r;
  GetWindowRect(MainWindow, &r);
  EXPECT_EQ(r.right - r.left, scaled.right - scaled.left);
  EXPECT_EQ(r.bottom - r.top, scaled.bottom - scaled.top);
  EXPECT_GT(r.right - r.left, 400) << "the offscreen screen is larger than 640 x 480";
}

TEST_F(AppTest, SettingsFromTheProfileAreUsed) {
  WriteProfileString(ProfileSection, "TabStop", "4");
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  WriteProfileString(ProfileSection, "PageThreshold", "0x400");
  Start("");
  EXPECT_EQ(TabStop, 4);
  EXPECT_EQ(Mode, MODE_COMMAND);
  EXPECT_EQ(PageThreshold, 1024);
}

TEST_F(AppTest, ADamagedProfileGivesTheDefaults) {
  const char *profile = std::getenv("OLMAR_PROFILE");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(WriteWholeFile(profile, std::string("\0\xff[Dorv's Olmar\nTabStop=\nx=y=z\n[[]]\n\x01", 31) +
                                          "\n[Dorv's Olmar]\nTabStop=0\nShiftWidth=-7\n"));
  Start("");
  EXPECT_EQ(TabStop, 8);
  EXPECT_EQ(ShiftWidth, 4);
  Type("ok");
  EXPECT_EQ(Text(), "ok\n");
}

TEST_F(AppTest, AClickPlacesTheCursor) {
  ASSERT_TRUE(WriteWholeFile("f.txt", "first\nsecond\nthird\n"));
  Start("f.txt");
  Type("\x1b");
  int y = RowTop(2, false) + RowHeight / 2;
  Click(LeftMargin + 1, y);
  EXPECT_EQ(StepCursor(PosLine), 2u);
}

// A long read keeps the window responsive: Ctrl+C typed during it stops the read, and what
// was read so far stays, marked as not the whole file.
TEST_F(AppTest, CtrlCStopsALongRead) {
  std::string big;
  big.reserve(40u << 20);
  while (big.size() < (40u << 20)) big += "a line of a large file that takes a while to read\n";
  ASSERT_TRUE(WriteWholeFile("big.txt", big));
  Start("");
  AddRecentFile("big.txt");
  PostMessage(MainWindow, WM_COMMAND, 3000, 0); // opens the recent file
  SimulateKey(MainWindow, 'C', "\x03", TEST_MOD_CTRL);
  Drain();
  std::string got = Text();
  EXPECT_LT(got.size(), big.size());
  EXPECT_EQ(got, big.substr(0, got.size()));
  EXPECT_TRUE(NotEdited);
  EXPECT_STREQ(CurrentName, "big.txt");
}

// Ctrl+C typed while a long substitution runs stops it: the substitutions made up to then
// stay, the message says so, and one undo gives the whole text back.
TEST_F(AppTest, CtrlCStopsALongSubstitution) {
  std::string big;
  while (big.size() < (6u << 20)) big += "xx\n"; // four million matches
  ASSERT_TRUE(WriteWholeFile("big.txt", big));
  Start("big.txt");
  Type("\x1b:%s/x/y/g");
  // Enter on the command line asks the main window to run the command; the Ctrl+C comes
  // behind that request (typed on the main window once the command line is gone).
  SimulateKey(GetFocus(), VK_RETURN, "\r", 0, true);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  ASSERT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  auto filter = PumpClient.filter[PUMP_FILTER_COMMAND_LINE];
  if (!filter || !filter(&msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  PostMessage(MainWindow, WM_CHAR, 3, 0);
  Drain();
  std::string got = Text();
  ASSERT_EQ(got.size(), big.size());
  std::size_t made = static_cast<std::size_t>(std::count(got.begin(), got.end(), 'y'));
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, big.size() / 3) << "stopped after the busy state began, long before the end";
  std::string front = big; // the first matches replaced, the rest as it was
  for (std::size_t i = 0, left = made; i < front.size() && left > 0; ++i)
    if (front[i] == 'x') {
      front[i] = 'y';
      --left;
    }
  EXPECT_TRUE(got == front) << "the matches before the interrupt replaced, no others";
  EXPECT_EQ(Message(), "Interrupt");
  Type("u");
  EXPECT_TRUE(Text() == big) << "one undo gives the text back";
}

// A long operation looks at the queue in time at any pace: after steps far shorter than a
// tick of the clock it reads the clock every few calls only, and sees a Ctrl+C within a
// stride of calls once the interval has passed; after slowing down it is late by at most
// one stride once, then sees the queue at every call that is due.
TEST_F(AppTest, LongOperationsSeeCtrlCInTimeAtAnyPace) {
  Start("");
  Type("\x1b");
  int nesting = BusyNesting;
  BeginBusy(1);
  InterruptRequest = false;
  auto fastFor = [](std::chrono::milliseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) PumpIfDue();
  };
  auto callsUntilInterrupt = [](std::chrono::milliseconds pause) {
    int calls = 0;
    while (!InterruptRequest && calls < 1000) {
      std::this_thread::sleep_for(pause);
      PumpIfDue();
      ++calls;
    }
    return calls;
  };
  fastFor(std::chrono::milliseconds(30));
  SimulateKey(MainWindow, 'C', "\x03", TEST_MOD_CTRL);
  std::this_thread::sleep_for(std::chrono::milliseconds(PUMP_INTERVAL_MS + 2));
  int calls = 0;
  while (!InterruptRequest && calls < 1000) {
    PumpIfDue();
    ++calls;
  }
  EXPECT_TRUE(InterruptRequest);
  EXPECT_LE(calls, MAX_CLOCK_STRIDE) << "fast steps";
  // Fast, then slow: one stride late at most.
  InterruptRequest = false;
  fastFor(std::chrono::milliseconds(30));
  SimulateKey(MainWindow, 'C', "\x03", TEST_MOD_CTRL);
  EXPECT_LE(callsUntilInterrupt(std::chrono::milliseconds(PUMP_INTERVAL_MS + 1)), MAX_CLOCK_STRIDE)
      << "the first slow steps";
  // Slow from then on: the next call sees it.
  InterruptRequest = false;
  SimulateKey(MainWindow, 'C', "\x03", TEST_MOD_CTRL);
  EXPECT_EQ(callsUntilInterrupt(std::chrono::milliseconds(PUMP_INTERVAL_MS + 1)), 1) << "slow steps";
  InterruptRequest = false;
  while (BusyNesting > nesting) EndBusy();
}

} // namespace

// What the window shows after an edit is what a full repaint of the same state shows. A
// table of edits runs in a 200-line text, at the top, after Ctrl+F and after G, in text and
// in hexadecimal mode; after each edit (and after undoing it and redoing it) the pixels the
// window system shows are grabbed with the queue idle and the caret hidden, the whole window
// is invalidated and repainted, and the pixels are grabbed again. Both grabs must agree
// exactly: they are the same program drawing the same state with the same fonts.
//
// The table runs in this process under the offscreen platform, and in a copy of this test
// program on the xcb platform of an Xvfb server of its own, without a window manager and
// with openbox. On X the thumb of the scroll bar is also checked after a drag (xdotool on
// the real thumb), a wheel scroll, G and a search.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// "line number 1\n" ... "line number n\n"
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line number " + std::to_string(i) + "\n";
  return s;
}

// Lines(n) with every fifth line long enough to be broken into two or three rows.
std::string LongLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    s += "line number " + std::to_string(i);
    if (i % 5 == 0)
      for (int k = 0; k < 6; ++k) s += " and some more words";
    s += "\n";
  }
  return s;
}

// Where an edit is made: the keys typed (in command mode) before it.
struct Place {
  const char *name;
  const char *keys;
};
constexpr Place Places[] = {
    {"near the top", "gg3j"},
    {"after Ctrl+F", "gg\x06"},
    {"after G", "G"},
};

// True in the copy of this program that runs on an X server (RepaintOnX).
bool RoleWanted() { return std::getenv("OLMAR_REPAINT_ROLE") != nullptr; }

// How the text is shown: the mode, and ex commands typed once the text is read.
struct Look {
  const char *name;
  bool hex;
  const char *setup;
  bool numbers;        // the setup turns line numbers on
  bool broken = false; // long lines are broken at the right edge (every fifth line is long)
};
constexpr Look TextLook{"text mode", false, "", false};
constexpr Look HexLook{"hexadecimal mode", true, "", false};
constexpr Look NumberedLook{"text mode with line numbers", false, ":set number\r", true};
constexpr Look BrokenLook{"text mode with long lines broken", false, "", false, true};

// The window the table runs in: the size the first tables were written for, and the one a
// first start gets on a 1280 x 1024 screen (the default window is scaled to the screen), in
// which the hexadecimal rows are shown whole and the last row is cut by the status line.
struct WindowSize {
  const char *name;
  int width;
  int height;
};
void PrintTo(const WindowSize &size, std::ostream *os) { *os << size.name; }
constexpr WindowSize SmallWindow{"400x300", 400, 300};
constexpr WindowSize WindowSizes[] = {SmallWindow, {"800x640", 800, 640}};

// One edit. Keys as typed; "{...}" names an action that is not a plain key:
// {drag} selects with the mouse (in insert mode) from the cursor's row over two rows down,
// {del} Delete, {down} Down, {altbs} Alt+Backspace, {copy} Ctrl+Insert, {paste} Shift+Insert.
// "." after "u" undoes one step further back. An edit that undoes
// itself (changes false) may leave the text as it was.
struct Edit {
  const char *name;
  const char *keys;
  bool changes = true;
};
constexpr Edit Edits[] = {
    {"dd", "dd"},
    {"3dd", "3dd"},
    {"dd on the last line", "Gdd"},
    {"dd on the first line", "ggdd"},
    {"x", "x"},
    {"5x", "5x"},
    {"D", "D"},
    {"C", "Cchanged\x1b"},
    {"J", "kJ"}, // from the line above: J on the last line has nothing to join
    {"p of characters", "ylp"},
    {"P of a line", "yyP"},
    {"p of several lines", "4yyjp"},
    {"o", "onew line\x1b"},
    {"O", "Onew line\x1b"},
    {">>", ">>"},
    {"<<", ">>>><<"},
    {":d", ":d\r"},
    {":s", ":s/number/N/\r"},
    {":s joining lines", ":.,.+2s/\\012/ /\r"},
    {":%s with fewer lines", ":%s/1\\012/1+/\r"},
    {":%s with more lines", ":%s/number 1/number\\%0a1/\r"},
    {"mouse selection deleted", "i{drag}{del}\x1b"},
    {"clipboard paste of several lines", "i{drag}{copy}{down}{paste}\x1b"},
    {"Ctrl+Z in insert mode", "Atyped\x1a\x1b", false},
    {"Alt+Backspace in insert mode", "Atyped{altbs}\x1b", false},
    {"Backspace joining lines in insert mode", "j0i\b\x1b"},
    {"Enter splitting a line in insert mode", "0wi\r\x1b"},
    {". after u", "xxxu."},
    {"dd u .", "dddddddu."},
};

// The rows of the window whose pixels differ between two grabs of the same rectangle.
std::string DifferingRows(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b, const RECT &area) {
  if (a.size() != b.size()) return "grabs of different sizes";
  int width = area.right - area.left;
  std::string rows;
  int last = -2;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    int y = area.top + static_cast<int>(i) / width;
    int row = y < TextTop + 2 ? -1 : (y - TextTop - 2) / RowHeight; // -1: above the rows
    if (row == last) continue;
    last = row;
    char where[96];
    std::snprintf(where, sizeof where, "row %d at (%d,%d) %06lx/%06lx; ", row, area.left + int(i) % width, y,
                  static_cast<unsigned long>(a[i]), static_cast<unsigned long>(b[i]));
    rows += where;
  }
  return rows;
}

class RepaintFixture : public DesktopTest {
protected:
  void TearDown() override {
    // The modes are the program's globals: the next test in this process starts afresh.
    if (MainWindow && HexMode) SetHexMode(false);
    if (MainWindow) Type("\x1b:set nonumber\r");
    WrapPos = false;
    BreakLine = false;
    DesktopTest::TearDown();
  }

  // The text area and the status line below it, left of the scroll bar.
  RECT ComparedArea() const {
    RECT text = ClientRect;
    TextAreaRect(&text, false);
    return RECT{0, TextTop, text.right, ClientRect.bottom};
  }

  std::vector<COLORREF> Grab(const RECT &area) { return GrabShownPixels(MainWindow, area); }

  // Grabs, repaints everything, grabs again; "" when both agree, else the rows that differ.
  std::string CompareWithFullRepaint() {
    Drain();
    HideCaret(MainWindow); // its blinking is no part of the comparison
    Drain();
    RECT area = ComparedArea();
    std::vector<COLORREF> shown = Grab(area);
    InvalidateRect(MainWindow, nullptr, TRUE);
    UpdateWindow(MainWindow);
    Drain();
    std::vector<COLORREF> repainted = Grab(area);
    ShowCaret(MainWindow);
    if (shown.empty() || repainted.empty()) return "the window could not be grabbed";
    return DifferingRows(shown, repainted, area);
  }

  void Act(const std::string &keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        Type(std::string(1, keys[i]));
        continue;
      }
      std::size_t close = keys.find('}', i);
      std::string action = keys.substr(i + 1, close - i - 1);
      i = close;
      if (action == "del") {
        Key(VK_DELETE);
      } else if (action == "down") {
        Key(VK_DOWN);
      } else if (action == "copy") {
        Key(VK_INSERT, TEST_MOD_CTRL);
      } else if (action == "paste") {
        Key(VK_INSERT, TEST_MOD_SHIFT);
      } else if (action == "altbs") {
        Key(VK_BACK, TEST_MOD_ALT);
      } else if (action == "drag") {
        int from = CursorRow;
        int to = std::min(from + 2, FullRowCount - 1);
        Down(Cell(from, 3));
        Move(Cell(from + 1, 1));
        Move(Cell(to, 5));
        Up(Cell(to, 5));
      }
    }
  }

  // The window the editor starts in (read from the profile at the start).
  static void UseWindowSize(const WindowSize &size) {
    WriteProfileString(ProfileSection, "Width", std::to_string(size.width).c_str());
    WriteProfileString(ProfileSection, "Height", std::to_string(size.height).c_str());
  }

  // Starts the editor on the 200 lines (or, once it runs, edits them afresh with ":e!"), in
  // hexadecimal mode if asked. (The file is the one every desktop test uses: an editor
  // started again in the same test process keeps the file name of the first.)
  void Begin(const Look &look) {
    bool hex = look.hex;
    std::string name = "d.txt";
    std::string text = look.broken ? LongLines(200) : Lines(200);
    ASSERT_TRUE(WriteWholeFile(name, text));
    BreakLine = look.broken;
    if (!MainWindow) {
      UseWindowSize(windowSize);
      StartWith(name);
      SetFocus(MainWindow);
      // On X the window manager may still place the window for a moment after it is shown.
      if (RoleWanted()) RunFor(500);
    } else {
      Type("\x1b:e! " + name + "\r");
    }
    ASSERT_EQ(Text(), text);
    WrapPos = true; // Backspace at a line start joins the lines
    if (HexMode != hex) {
      SetHexMode(hex);
      Drain();
    }
    Type("\x1b");
    Type(look.setup);
    ASSERT_EQ(LeftMargin > BASE_LEFT_MARGIN, look.numbers) << look.name;
  }

  // Every edit at every place: after the edit, after u and after a second u (the redo).
  void RunTable(const Look &look) {
    bool hex = look.hex;
    std::string modeAndSize = std::string(look.name) + " in " + windowSize.name;
    const char *mode = modeAndSize.c_str();
    for (const Place &place : Places) {
      for (const Edit &edit : Edits) {
        Begin(look);
        if (HasFatalFailure()) return;
        Act(place.keys);
        std::string before = CompareWithFullRepaint();
        EXPECT_EQ(before, "") << mode << ", " << place.name << ", before " << edit.name;
        std::string unchanged = Text();
        Act(edit.keys);
        std::string edited = Text();
        // (In hexadecimal mode some keys do nothing: Enter among the digits, D at the end.)
        if (edit.changes && !hex) {
          EXPECT_NE(edited, unchanged)
              << mode << ", " << place.name << ": " << edit.name << " changed nothing";
        }
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name;
        Type("u");
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name << ", u";
        Type("u");
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name << ", u u";
        if (edit.changes) {
          EXPECT_EQ(Text(), edited) << mode << ", " << place.name << ": " << edit.name
                                    << ", u u is the edit again";
        }
      }
    }
  }

  WindowSize windowSize = SmallWindow;
};

// The table in each window size (each test starts its editor in the size it is given).
class RepaintAtSize : public RepaintFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
  void SetUp() override {
    RepaintFixture::SetUp();
    windowSize = GetParam();
  }
};

TEST_P(RepaintAtSize, EveryEditInTextModeShowsWhatAFullRepaintShows) { RunTable(TextLook); }

TEST_P(RepaintAtSize, EveryEditInHexadecimalModeShowsWhatAFullRepaintShows) { RunTable(HexLook); }

TEST_P(RepaintAtSize, EveryEditWithLineNumbersShowsWhatAFullRepaintShows) { RunTable(NumberedLook); }

TEST_P(RepaintAtSize, EveryEditOnBrokenLinesShowsWhatAFullRepaintShows) { RunTable(BrokenLook); }

INSTANTIATE_TEST_SUITE_P(Windows, RepaintAtSize, ::testing::ValuesIn(WindowSizes),
                         [](const ::testing::TestParamInfo<WindowSize> &info) {
                           return std::string("W") + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// The thumb for the view: the first line shifted right by k, where k halves the maximum
// (lines - wholly visible rows, or the first line when that is larger) until it is at
// most 32000. The line numbers are counted in the bytes, not asked of the display.
class ThumbFixture : public RepaintFixture {
protected:
  static constexpr int LINES = 100000; // a scaled range: k is 2

  void StartLong() {
    text = Lines(LINES);
    lineStarts.assign(1, 0);
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '\n') lineStarts.push_back(static_cast<DWORD>(i + 1));
    ASSERT_TRUE(WriteWholeFile("d.txt", text));
    UseWindowSize(SmallWindow);
    StartWith("d.txt");
    ASSERT_EQ(Text().size(), text.size());
    SetFocus(MainWindow);
    Type("\x1b");
  }

  DWORD TopLine() const {
    DWORD top = PosOffset(&ScreenTop);
    return static_cast<DWORD>(std::upper_bound(lineStarts.begin(), lineStarts.end(), top) -
                              lineStarts.begin() - 1);
  }

  void ExpectThumbShowsView(const char *what) {
    Drain();
    std::int64_t maximum = std::max<std::int64_t>(0, LINES - FullRowCount);
    DWORD first = TopLine();
    if (first > maximum) maximum = first;
    int k = 0;
    while (maximum > 32000) {
      ++k;
      maximum /= 2;
    }
    int position = static_cast<int>(first >> k);
    int low = -1, high = -1;
    GetScrollRange(ScrollBarWindow, SB_CTL, &low, &high);
    EXPECT_EQ(high, maximum) << what;
    EXPECT_EQ(GetScrollPos(ScrollBarWindow, SB_CTL), position) << what << " (first line " << first << ")";
    EXPECT_EQ(ShownThumbPosition(ScrollBarWindow), position) << what << ": the thumb on the screen";
  }

  std::string text;
  std::vector<DWORD> lineStarts;
};

TEST_F(ThumbFixture, ThumbFollowsWheelGAndSearch) {
  StartLong();
  ExpectThumbShowsView("at the start");
  POINT p = Cell(2, 1);
  for (int i = 0; i < 4; ++i) SimulateWheel(MainWindow, p.x, p.y, -120, 0);
  ExpectThumbShowsView("after four wheel notches");
  EXPECT_EQ(TopLine(), 12u);
  Type("G");
  ExpectThumbShowsView("after G");
  Type("gg/line number 61234\r");
  ExpectThumbShowsView("after a search");
  EXPECT_LE(TopLine(), 61233u);
  EXPECT_GT(TopLine() + FullRowCount, 61233u);
}

// ---------------------------------------------------------------------------------------
// On a real X server: a copy of this program (the roles below) runs on the xcb platform.

class RepaintRole : public RepaintFixture {};

TEST_F(RepaintRole, Table) {
  if (!RoleWanted()) GTEST_SKIP() << "run by RepaintOnX on an X server of its own";
  windowSize = WindowSizes[1]; // the small window is the offscreen tables' as well
  RunTable(TextLook);
  RunTable(HexLook);
  RunTable(NumberedLook);
}

class ThumbRole : public ThumbFixture {};

TEST_F(ThumbRole, ThumbStaysWhereTheViewIs) {
  if (!RoleWanted()) GTEST_SKIP() << "run by RepaintOnX on an X server of its own";
  StartLong();
  RunFor(200);
  ExpectThumbShowsView("at the start");
  // The real thumb dragged with the X pointer to the middle of the bar.
  RECT bar;
  GetWindowRect(ScrollBarWindow, &bar);
  int x = (bar.left + bar.right) / 2;
  int from = bar.top + GetSystemMetrics(SM_CYVSCROLL) + 4;
  int to = (bar.top + bar.bottom) / 2;
  std::string drag = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(from) +
                     " sleep 0.1 mousedown 1 sleep 0.1";
  for (int y = from + 10; y < to; y += 10)
    drag += " mousemove " + std::to_string(x) + " " + std::to_string(y);
  drag += " mousemove " + std::to_string(x) + " " + std::to_string(to) + " sleep 0.1 mouseup 1";
  ASSERT_EQ(std::system(drag.c_str()), 0) << drag;
  RunFor(400);
  EXPECT_GT(TopLine(), LINES / 4u) << "the drag to the middle scrolls to the middle";
  EXPECT_LT(TopLine(), LINES * 3u / 4u);
  ExpectThumbShowsView("after the drag");
  RunFor(300);
  ExpectThumbShowsView("a moment after the drag");
  // The wheel over the text, by the X server's buttons 4 and 5.
  POINT p = Cell(2, 1);
  ClientToScreen(MainWindow, &p);
  std::string wheel =
      "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 5 click 5";
  DWORD before = TopLine();
  ASSERT_EQ(std::system(wheel.c_str()), 0) << wheel;
  RunFor(300);
  EXPECT_EQ(TopLine(), before + 6) << "two notches, three lines each";
  ExpectThumbShowsView("after the wheel");
  Type("G");
  ExpectThumbShowsView("after G");
  Type("gg/line number 61234\r");
  ExpectThumbShowsView("after a search");
}

// Keys typed through the X server (xdotool), as fast as a user types, so they reach the
// program as the window system's events; the screen must still agree with a repaint.
class TypedRole : public RepaintFixture {
protected:
  // Runs xdotool with these arguments while the editor's loop keeps running.
  void XDoTool(const std::vector<std::string> &arguments) {
    std::vector<std::string> command{"/usr/bin/xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int pid = Spawn(command, {});
    ASSERT_GT(pid, 0);
    int status = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "xdotool did not finish";
      RunFor(10);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool " << arguments[0];
    RunFor(200);
  }
};

TEST_F(TypedRole, KeysFromTheXServer) {
  if (!RoleWanted()) GTEST_SKIP() << "run by RepaintOnX on an X server of its own";
  ASSERT_TRUE(WriteWholeFile("d.txt", Lines(40)));
  StartWith("d.txt");
  SetFocus(MainWindow);
  RunFor(300);
  // The X keyboard focus goes to the editor's window (activated through the window manager
  // when there is one).
  bool managed = std::getenv("OLMAR_REPAINT_WM") != nullptr;
  XDoTool({"search", "--name", "d\\.txt", managed ? "windowactivate" : "windowfocus", "--sync"});
  struct Typed {
    const char *name;
    std::vector<std::string> keys;
  };
  const Typed typed[] = {
      {"Esc jjj dd", {"Escape", "j", "j", "j", "d", "d"}},
      {"jj dd", {"j", "j", "d", "d"}},
      {"x", {"x"}},
      {"D", {"D"}},
      {"A hello Esc u", {"A", "space", "h", "e", "l", "l", "o", "Escape", "u"}},
      {"u (redo)", {"u"}},
      {"A world Ctrl+Z Esc", {"A", "w", "o", "r", "l", "d", "ctrl+z", "Escape"}},
      {"A ab Alt+Backspace Esc", {"A", "a", "b", "alt+BackSpace", "Escape"}},
      {"3dd u", {"3", "d", "d", "u"}},
      {"G dd", {"G", "d", "d"}},
      {"gg o new Esc", {"g", "g", "o", "n", "e", "w", "Escape"}},
      {"lines typed and joined again in insert mode",
       {"A", "a", "Return", "b", "Return", "c", "BackSpace", "BackSpace", "BackSpace", "Return", "d",
        "Escape"}},
      {"yy 3p", {"y", "y", "3", "p"}},
      {"Ctrl+F 5x", {"ctrl+f", "5", "x"}},
  };
  std::string before = Text();
  for (const Typed &t : typed) {
    std::vector<std::string> arguments{"key", "--delay", "15"};
    arguments.insert(arguments.end(), t.keys.begin(), t.keys.end());
    XDoTool(arguments);
    EXPECT_EQ(CompareWithFullRepaint(), "") << "typed on X: " << t.name;
  }
  EXPECT_NE(Text(), before) << "the keys reached the editor";
}

// Starts an Xvfb of its own (and openbox on it when asked), runs the roles there on the
// xcb platform and expects them to pass.
class RepaintOnX : public ::testing::Test {
protected:
  void TearDown() override {
    for (int pid : {child, wm, server}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  void RunRoles(bool withWindowManager) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
      GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps installs them)";
    if (withWindowManager && access("/usr/bin/openbox", X_OK) != 0)
      GTEST_SKIP()
          << "openbox is needed for the run with a window manager (scripts/install-deps installs it)";
    std::string display;
    server = StartXvfb(&display);
    ASSERT_GT(server, 0);
    if (withWindowManager) {
      wm = Spawn({"/usr/bin/openbox", "--sm-disable"}, {"DISPLAY=" + display});
      ASSERT_GT(wm, 0);
      // The manager has taken the screen once the root window names its check window.
      std::string probe =
          "DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window";
      bool ready = false;
      for (int i = 0; i < 100 && !ready; ++i) {
        ready = std::system(probe.c_str()) == 0;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      ASSERT_TRUE(ready) << "openbox did not start";
    }
    // Each role in a process of its own: each starts the editor afresh.
    for (const char *role : {"RepaintRole.*", "ThumbRole.*", "TypedRole.*"}) {
      std::vector<std::string> env{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_REPAINT_ROLE=1"};
      if (withWindowManager) env.push_back("OLMAR_REPAINT_WM=1");
      child = Spawn({SelfPath(), std::string("--gtest_filter=") + role}, env);
      ASSERT_GT(child, 0);
      int status = 0;
      // A guard against a hang, not a speed check: a sanitizer build on a loaded machine takes
      // two minutes for the first role.
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
      while (waitpid(child, &status, WNOHANG) == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << role << " did not finish";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      child = 0;
      ASSERT_TRUE(WIFEXITED(status)) << role;
      EXPECT_EQ(WEXITSTATUS(status), 0) << role << " failed on X (its output is above)";
    }
  }

  int server = 0, wm = 0, child = 0;
};

TEST_F(RepaintOnX, WithoutAWindowManager) { RunRoles(false); }

TEST_F(RepaintOnX, WithOpenbox) { RunRoles(true); }

} // namespace

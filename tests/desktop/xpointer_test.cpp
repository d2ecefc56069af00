// Mouse selection with real pointer events: a copy of this test program runs the editor on
// an Xvfb display (PointerRole), and the test moves the X pointer with xdotool: a drag, a
// double click, a Shift+click and a drag past the bottom edge that scrolls. After each, the
// editor reports its selection, cursor, first line and whether the selection is painted.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// PosLine takes a pointer, so it works on a copy and ScreenTop itself stays untouched.
DWORD TopLineNow() {
  TextPos top = ScreenTop;
  return PosLine(&top);
}

// Pixels of the selection colour on a row.
int SelectedPixels(int row) {
  // Samples one line of pixels, halfway down the row, across the client width. Pixels covered by
  // text have another colour, so the count shows whether the row is painted as selected, not how
  // wide the selection is.
  HDC hdc = GetDC(MainWindow);
  int n = 0;
  for (int x = 0; x < ClientRect.right; ++x)
    n += GetPixel(hdc, x, RowTop(row, false) + RowHeight / 2) == SelectedBackground;
  ReleaseDC(MainWindow, hdc);
  return n;
}

// The editor's half, run in the child process that PointerTest spawns.
class PointerRole : public DesktopTest {};

// Answers the test through files in the shared directory: "geometry" once the window is up, then
// "stateN" for each "askN", until "quit" appears or 60 seconds pass. In an ordinary run the
// variable is unset and the role skips itself.
TEST_F(PointerRole, Editor) {
  const char *dir = std::getenv("OLMAR_POINTER_DIR");
  if (!dir) GTEST_SKIP() << "the editor of PointerTest.RealPointerEventsSelect";
  std::string shared = dir;
  Start(NumberedLines(300), true);
  SetFocus(MainWindow);
  Drain();
  POINT origin{0, 0};
  ClientToScreen(MainWindow, &origin);
  std::ostringstream geometry;
  // PointerTest::SetUp reads these seven numbers back by position, so both sides must keep the
  // same order.
  geometry << origin.x << " " << origin.y << " " << LeftMargin << " " << AverageWidth << " " << RowHeight
           << " " << RowTop(0, false) << " " << ClientRect.bottom;
  ASSERT_TRUE(WriteWholeFile(shared + "/geometry", geometry.str()));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The step advances only after an answer is written, so questions are taken strictly in order,
  // beginning with ask1.
  for (int step = 1; !FileExists(shared + "/quit") && std::chrono::steady_clock::now() < end;) {
    RunFor(20);
    std::string ask = shared + "/ask" + std::to_string(step);
    if (!FileExists(ask)) continue;
    // Runs the message loop a little longer, so that pointer events sent just before the question
    // are handled before the state is read.
    RunFor(100);
    int row = CursorRow;
    std::ostringstream state;
    // Report reads these six values in this order. The row above the cursor is sampled because a
    // downward drag over several rows covers it in full, while the cursor's own row is selected
    // only up to the cursor.
    state << SelectionOffset << " " << SelectionLength << " " << PosOffset(&Cursor) << " " << TopLineNow()
          << " " << (Dragging ? 1 : 0) << " " << SelectedPixels(row > 0 ? row - 1 : row);
    ASSERT_TRUE(WriteWholeFile(shared + "/state" + std::to_string(step), state.str()));
    ++step;
  }
}

// One answer of the editor. The zeros remain when no answer comes, which the checks on the offsets
// then report.
struct State {
  DWORD offset = 0, length = 0, cursor = 0, top = 0;
  int dragging = 0, painted = 0;
};

// The test's half: owns the X server and the editor process, and turns rows and cells into screen
// points with the geometry the editor reported.
class PointerTest : public ::testing::Test {
protected:
  // The geometry file doubles as the sign that the editor's window is ready for pointer events.
  void SetUp() override {
    if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/Xvfb", X_OK) != 0)
      GTEST_SKIP() << "Xvfb and xdotool are needed";
    shared = TestDir() + "/pointer";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    server = StartXvfb(&display);
    ASSERT_GT(server, 0);
    editor = Spawn({SelfPath(), "--gtest_filter=PointerRole.Editor"},
                   {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_POINTER_DIR=" + shared});
    ASSERT_TRUE(WaitForFile(shared + "/geometry", 30));
    std::string g;
    ASSERT_TRUE(ReadWholeFile(shared + "/geometry", g));
    std::istringstream in(g);
    in >> originX >> originY >> margin >> width >> height >> rowTop >> bottom;
  }
  // Runs after a skipped or failed SetUp too, hence the checks for what was really started. "quit"
  // must be written before the wait, or the editor would stay in its loop until its own deadline;
  // the server goes last because the editor is its client.
  void TearDown() override {
    if (!shared.empty()) WriteWholeFile(shared + "/quit", "");
    if (editor > 0) waitpid(editor, nullptr, 0);
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  // Runs xdotool with the display of the editor.
  void X(const std::string &arguments) {
    std::string command = "DISPLAY=" + display + " xdotool " + arguments;
    // A failure here returns from X only; the test body goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The screen point a quarter into a cell (the insertion point goes before it).
  std::string At(int row, int cell) const {
    // With cells 8 pixels wide, cell 2 gives 16 + 2 pixels past the margin: nearer to the cell's
    // left edge than to its right. Half the row height keeps the point well inside the row.
    return std::to_string(originX + margin + cell * width + width / 4) + " " +
           std::to_string(originY + rowTop + row * height + height / 2);
  }
  // Asks for the editor's state and waits up to 20 seconds for it. The step is raised first, so
  // the first question is 1, where the editor starts counting.
  State Report() {
    ++step;
    WriteWholeFile(shared + "/ask" + std::to_string(step), "");
    State s;
    std::string text;
    if (!WaitForFile(shared + "/state" + std::to_string(step), 20)) return s;
    // Leaves the editor time to finish writing the file.
    usleep(50000);
    ReadWholeFile(shared + "/state" + std::to_string(step), text);
    std::istringstream in(text);
    in >> s.offset >> s.length >> s.cursor >> s.top >> s.dragging >> s.painted;
    return s;
  }
  std::string shared, display;
  int server = 0, editor = 0, step = 0;
  int originX = 0, originY = 0, margin = 0, width = 0, height = 0, rowTop = 0, bottom = 0;
};

// Offsets in NumberedLines: line n starts at the sum of the lengths of the lines before it.
DWORD LineStart(int line) { return static_cast<DWORD>(NumberedLines(line - 1).size()); }

// The four gestures share one editor and build on each other: Shift+click extends the word chosen
// before it. Until the last drag the view is at the top, so row n shows line n + 1.
TEST_F(PointerTest, RealPointerEventsSelect) {
  // The stop at row 1 and the pauses give the editor separate motion events while the button is
  // down.
  X("mousemove " + At(0, 2) + " mousedown 1 sleep 0.1 mousemove " + At(1, 3) + " sleep 0.1 mousemove " +
    At(3, 4) + " sleep 0.1 mouseup 1");
  State drag = Report();
  EXPECT_EQ(drag.offset, 2u) << "the drag starts where the button went down";
  EXPECT_EQ(drag.offset + drag.length, LineStart(4) + 4) << "and ends where it came up";
  EXPECT_EQ(drag.dragging, 0);
  EXPECT_GT(drag.painted, 0) << "the selected rows are painted in the selection colour";

  // Two presses 60 ms apart at one point, close enough to count as a double click.
  X("mousemove " + At(5, 1) + " click --repeat 2 --delay 60 1");
  State word = Report();
  EXPECT_EQ(word.offset, LineStart(6)) << "a double click selects the word";
  EXPECT_EQ(word.length, 4u);

  X("keydown shift mousemove " + At(7, 3) + " click 1 keyup shift");
  State extended = Report();
  EXPECT_EQ(extended.offset, LineStart(6)) << "Shift+click keeps the start of the word";
  EXPECT_EQ(extended.offset + extended.length, LineStart(8) + 3);

  // The bottom is in client coordinates, so the window's origin is added; 40 more pixels put the
  // point outside the text.
  std::string below =
      std::to_string(originX + margin + 2 * width) + " " + std::to_string(originY + bottom + 40);
  // The pointer rests below the edge for 0.6 seconds with the button down, which is the time the
  // view has to scroll.
  X("mousemove " + At(1, 0) + " mousedown 1 sleep 0.1 mousemove " + below + " sleep 0.6 mouseup 1");
  State scrolled = Report();
  EXPECT_GT(scrolled.top, 5u) << "dragging past the bottom edge scrolls";
  EXPECT_EQ(scrolled.offset, LineStart(2));
  EXPECT_EQ(scrolled.offset + scrolled.length, scrolled.cursor) << "the selection runs to the cursor";
  EXPECT_EQ(scrolled.dragging, 0);
}

} // namespace

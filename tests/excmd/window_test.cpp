// The commands that act on the main window: ":set" and ":set all" open the settings
// dialog, ":set columns=" and ":set lines=" resize the window, ":q" destroys it, and a
// close with more files to edit warns in a box. A plain window of the test's own class
// stands in as the main window, on the offscreen platform.
#include "tests/excmd/fixture.h"

#include "app/pump.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "platform/user.h"
#include "platform/user_test.h"

namespace {

// Adds no behaviour of its own, so what the tests see comes from the commands and the default
// handling.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Stands a real window in for MainWindow and checks the commands by its size, its existence and
// the messages left in the queue.
class WindowTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    // A class stays registered for the whole process, and registering the name again would fail,
    // so only the first test does it.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = PlainProc;
      wc.hInstance = hInst;
      wc.lpszClassName = "ExcmdTestMain";
      ASSERT_NE(RegisterClass(&wc), 0);
      registered = true;
    }
    window = CreateWindow("ExcmdTestMain", "test", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, HWND(), HMENU(),
                          hInst, nullptr);
    ASSERT_TRUE(window);
    MainWindow = window;
    AverageWidth = 8;
    RowHeight = 16;
    LoadText(NumberedLines(3));
    // Clears the messages from creating the window, so later counts start at zero.
    Drain();
  }
  void TearDown() override {
    // The quit tests have already destroyed it.
    if (IsWindow(window)) DestroyWindow(window);
    MainWindow = HWND();
    ExFixture::TearDown();
  }
  // The settings commands posted to the window; other messages are dispatched.
  int Drain() {
    int settings = 0;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      // Counted but not dispatched, so the request for the dialog is seen without opening it.
      if (msg.message == WM_COMMAND && msg.wParam == 133) ++settings;
      else DispatchMessage(&msg);
    }
    return settings;
  }
  RECT Outer() {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }
  RECT Client() {
    RECT r;
    GetClientRect(window, &r);
    return r;
  }
  HWND window;
};

TEST_F(WindowTest, SetWithoutArgumentOrAllOpensTheSettings) {
  EXPECT_EQ(Run(":set"), 1);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(Run(":se all"), 1);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(Run(":set ai"), 1);
  EXPECT_EQ(Drain(), 0);
  // "all" is no option that can be switched off: the command fails and posts nothing.
  EXPECT_EQ(Run(":set noall"), 0);
  EXPECT_EQ(Drain(), 0);
}

TEST_F(WindowTest, ColumnsAndLinesResizeTheWindow) {
  RECT before = Outer(), client = Client();
  // Outer size minus client size is the frame, which the command has to add to the requested text
  // area.
  int frameW = (before.right - before.left) - (client.right - client.left);
  int frameH = (before.bottom - before.top) - (client.bottom - client.top);
  EXPECT_EQ(Run(":set co=80"), 1);
  RECT after = Outer();
  EXPECT_EQ(after.right - after.left, frameW + GetSystemMetrics(SM_CXVSCROLL) + 6 + 80 * 8 + 5);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << "lines not given";
  EXPECT_EQ(after.left, before.left) << "not moved";
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(Run(":set lines=20"), 1);
  after = Outer();
  EXPECT_EQ(after.bottom - after.top, frameH + 20 * 16 + StatusLineHeight + 34);
  // Shrinks the window behind the command's back, so the same value must resize it again rather
  // than count as unchanged.
  SetWindowPos(window, HWND(), 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(Run(":set co=80"), 1) << "a second :set co=80 resizes again";
  after = Outer();
  EXPECT_EQ(after.right - after.left, frameW + GetSystemMetrics(SM_CXVSCROLL) + 6 + 80 * 8 + 5);
  EXPECT_EQ(ResizeColumns, 80);
  EXPECT_EQ(Run(":set ai"), 1);
  EXPECT_EQ(ResizeColumns, 0);
}

TEST_F(WindowTest, LineNumbersWidenTheRequestedWidth) {
  LineNumber = 1;
  LineNumberDigits = 4;
  RECT client = Client(), before = Outer();
  int frameW = (before.right - before.left) - (client.right - client.left);
  EXPECT_EQ(Run(":set co=40"), 1);
  RECT after = Outer();
  // Four digits and one more cell add (4 + 1) * 8 = 40 pixels to the 320 of the 40 columns.
  EXPECT_EQ(after.right - after.left, frameW + GetSystemMetrics(SM_CXVSCROLL) + (4 + 1) * 8 + 6 + 40 * 8 + 5);
  LineNumber = 0;
}

TEST_F(WindowTest, QuitDestroysTheMainWindow) {
  EXPECT_EQ(Run(":q"), 1);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, CloseWithMoreFilesWarnsInABox) {
  // The first of two files is current, so "b" is still to be edited.
  SetArgList({"a", "b"}, 0);
  EXPECT_EQ(QuitEditor(1), 0);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(LastBoxText(), "More files to edit!\n\nClose again to quit anyway.");
  EXPECT_TRUE(IsWindow(window));
  // The first call only warned; the repeated close goes through without another question being
  // answered.
  EXPECT_EQ(QuitEditor(1), 1) << "closing again quits";
  EXPECT_FALSE(IsWindow(window));
}

} // namespace

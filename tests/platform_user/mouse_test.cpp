// Mouse translation: buttons, moves, double clicks by class style, the wheel, capture.
#include "tests/platform_user/fixture.h"

#include <chrono>
#include <thread>

namespace {
// Injects presses, moves, wheel turns and pointer exits, then checks which window gets which
// messages, with what coordinates and key flags. Tests pump the queue and filter the log by
// message range; those that open a second window clear the log afterwards so that its creation
// does not count. The later tests cover capture, the pointer shape query sent ahead of a move, and
// the activation question that comes before a click in an inactive window. This helper drops the
// moves and keeps the order of the rest, so a click sequence can be compared whole.
std::vector<UINT> MouseMessages(const std::vector<Logged> &log) {
  std::vector<UINT> out;
  for (const Logged &l : log)
    if (l.msg != WM_MOUSEMOVE) out.push_back(l.msg);
  return out;
}

TEST_F(UserTest, ButtonsCarryClientPointAndKeyFlags) {
  SimulateMouseDown(win, VK_LBUTTON, 12, 34, 0);
  // The move falls between press and release, so its flags must combine the held button with the
  // modifier that came with the event itself.
  SimulateMouseMove(win, 40, 50, TEST_MOD_SHIFT);
  SimulateMouseUp(win, VK_LBUTTON, 41, 51, TEST_MOD_CTRL);
  SimulateMouseDown(win, VK_RBUTTON, 5, 6, 0);
  SimulateMouseUp(win, VK_RBUTTON, 5, 6, 0);
  Pump();
  std::vector<Logged> m = Messages(win, WM_MOUSEFIRST, WM_MOUSELAST);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(m[0].wParam, MK_LBUTTON);
  EXPECT_EQ(MAKEPOINT(m[0].lParam).x, 12);
  EXPECT_EQ(MAKEPOINT(m[0].lParam).y, 34);
  EXPECT_EQ(m[1].msg, WM_MOUSEMOVE);
  EXPECT_EQ(m[1].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(MAKEPOINT(m[1].lParam).x, 40);
  EXPECT_EQ(m[2].msg, WM_LBUTTONUP);
  EXPECT_EQ(m[2].wParam, MK_CONTROL); // the released button is no longer down
  EXPECT_EQ(m[3].msg, WM_RBUTTONDOWN);
  EXPECT_EQ(m[3].wParam, MK_RBUTTON);
  EXPECT_EQ(m[4].msg, WM_RBUTTONUP);
}

TEST_F(UserTest, ButtonStateShowsInGetKeyState) {
  bool leftDown = false;
  Hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Sampled inside the handler, so it is the state that goes with the press being handled.
    if (msg == WM_LBUTTONDOWN) leftDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    return std::nullopt;
  };
  SimulateMouseDown(win, VK_LBUTTON, 1, 1, 0);
  Pump();
  EXPECT_TRUE(leftDown);
  SimulateMouseUp(win, VK_LBUTTON, 1, 1, 0);
  Pump();
  EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
}

TEST_F(UserTest, DoubleClickNeedsTheClassStyle) {
  HWND plain = MakeTopLevel(TestClassNoDbl, 500, 60, 200, 200);
  ASSERT_TRUE(plain);
  Pump();
  Log.clear();
  for (HWND h : {win, plain}) {
    SimulateMouseDown(h, VK_LBUTTON, 10, 10, 0);
    SimulateMouseUp(h, VK_LBUTTON, 10, 10, 0);
    // The double-click event stands in for the second press. A window whose class asks for double
    // clicks gets WM_LBUTTONDBLCLK, the other gets a plain second WM_LBUTTONDOWN, so no press is
    // lost.
    SimulateMouseDoubleClick(h, VK_LBUTTON, 10, 10, 0);
    SimulateMouseUp(h, VK_LBUTTON, 10, 10, 0);
    Pump();
  }
  EXPECT_EQ(MouseMessages(Messages(win, WM_MOUSEFIRST, WM_MOUSELAST)),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(MouseMessages(Messages(plain, WM_MOUSEFIRST, WM_MOUSELAST)),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  DestroyWindow(plain);
}

TEST_F(UserTest, ConsecutiveMovesMerge) {
  // No pump runs between the moves, so all three meet in the queue and one message with the last
  // position, 3,4, is left.
  SimulateMouseMove(win, 1, 1, 0);
  SimulateMouseMove(win, 2, 2, 0);
  SimulateMouseMove(win, 3, 4, 0);
  Pump();
  std::vector<Logged> moves = Messages(win, WM_MOUSEMOVE, WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(MAKEPOINT(moves[0].lParam).x, 3);
  EXPECT_EQ(MAKEPOINT(moves[0].lParam).y, 4);
}

TEST_F(UserTest, PointerPositionIsInScreenCoordinates) {
  POINT target{30, 40};
  ClientToScreen(win, &target);
  ASSERT_TRUE(SetCursorPos(target.x, target.y));
  // Lets the pointer move take effect in Qt before the position is read back.
  ProcessQtEvents();
  POINT pt;
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, target.x);
  EXPECT_EQ(pt.y, target.y);
  ScreenToClient(win, &pt);
  EXPECT_EQ(pt.x, 30);
  EXPECT_EQ(pt.y, 40);
  EXPECT_EQ(WindowFromPoint(target), win);
}

TEST_F(UserTest, WheelDirectionIsBit15OfWParam) {
  // The distance sits in the low word and the key flags in the high word, the reverse of the Win32
  // layout. As 16 bits, -120 is 0xFF88 with bit 15 set, while 240 is 0x00F0 with it clear, so bit
  // 15 gives the direction.
  SimulateWheel(win, 10, 10, -120, 0); // towards the user
  SimulateWheel(win, 10, 10, 240, TEST_MOD_CTRL);
  Pump();
  std::vector<Logged> w = Messages(win, WM_MOUSEWHEEL, WM_MOUSEWHEEL);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NE(w[0].wParam & 0x8000, 0u);
  EXPECT_EQ(static_cast<std::int16_t>(LOWORD(w[0].wParam)), -120);
  EXPECT_EQ(w[1].wParam & 0x8000, 0u);
  EXPECT_EQ(static_cast<std::int16_t>(LOWORD(w[1].wParam)), 240);
  EXPECT_EQ(HIWORD(w[1].wParam), MK_CONTROL);
  POINT screen{10, 10};
  ClientToScreen(win, &screen);
  EXPECT_EQ(MAKEPOINT(w[0].lParam).x, screen.x); // screen coordinates
  EXPECT_EQ(MAKEPOINT(w[0].lParam).y, screen.y);
}

TEST_F(UserTest, CaptureTakesTheMouseOfOtherWindows) {
  HWND other = MakeTopLevel(TestClass, 500, 80, 200, 200);
  ASSERT_TRUE(other);
  Pump();
  Log.clear();
  // SetCapture returns the window that held the capture before, and here there was none.
  EXPECT_FALSE(SetCapture(win));
  EXPECT_EQ(GetCapture(), win);
  SimulateMouseMove(other, 5, 7, 0);
  SimulateMouseUp(other, VK_LBUTTON, 5, 7, 0);
  Pump();
  EXPECT_TRUE(Messages(other, WM_MOUSEFIRST, WM_MOUSELAST).empty());
  std::vector<Logged> m = Messages(win, WM_MOUSEFIRST, WM_MOUSELAST);
  ASSERT_EQ(m.size(), 2u);
  POINT expected{5, 7};
  // The event was aimed at the other window, so its point goes through screen coordinates into the
  // client system of the capturing one: 5,7 there lies far to the right here.
  ClientToScreen(other, &expected);
  ScreenToClient(win, &expected);
  EXPECT_EQ(MAKEPOINT(m[0].lParam).x, expected.x); // outside the window: beyond its client area
  EXPECT_EQ(MAKEPOINT(m[0].lParam).y, expected.y);
  EXPECT_GT(expected.x, 300);
  EXPECT_EQ(m[1].msg, WM_LBUTTONUP);
  ReleaseCapture();
  EXPECT_FALSE(GetCapture());
  // Clears the captured traffic so that the count below proves the other window gets its own moves
  // again after the release.
  Log.clear();
  SimulateMouseMove(other, 6, 8, 0);
  Pump();
  EXPECT_EQ(Messages(other, WM_MOUSEMOVE, WM_MOUSEMOVE).size(), 1u);
  DestroyWindow(other);
}

TEST_F(UserTest, MovesAskForThePointerShapeFirst) {
  // There is no pump before the first look at the log: a sent message is already there, a queued
  // one is not.
  SimulateMouseMove(win, 9, 9, 0);
  // WM_SETCURSOR is sent at once, the move is queued.
  std::vector<Logged> sc = Messages(win, WM_SETCURSOR, WM_SETCURSOR);
  ASSERT_EQ(sc.size(), 1u);
  // The low word holds the hit-test code, the high word the mouse message that caused the query.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sc[0].lParam)), HTCLIENT);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sc[0].lParam)), WM_MOUSEMOVE);
  EXPECT_TRUE(Messages(win, WM_MOUSEMOVE, WM_MOUSEMOVE).empty());
  Pump();
  EXPECT_EQ(Messages(win, WM_MOUSEMOVE, WM_MOUSEMOVE).size(), 1u);
}
} // namespace

namespace {
TEST_F(UserTest, CaptureSeesThePointerLeaveOurWindows) {
  SetCapture(win);
  RECT r;
  GetWindowRect(win, &r);
  // The point is given in screen coordinates, 50 pixels past the right edge of the window, while
  // the logged move is compared in client coordinates.
  SimulateMouseLeave(win, r.right + 50, r.top + 5);
  Pump();
  std::vector<Logged> moves = Messages(win, WM_MOUSEMOVE, WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  RECT client;
  GetClientRect(win, &client);
  EXPECT_GT(MAKEPOINT(moves[0].lParam).x, client.right); // outside: the tip can hide
  ReleaseCapture();
  Log.clear();
  SimulateMouseLeave(win, r.right + 60, r.top + 5);
  Pump();
  EXPECT_TRUE(Messages(win, WM_MOUSEMOVE, WM_MOUSEMOVE).empty()); // without a capture nothing comes
}
} // namespace

namespace {
// Waits a little for the window system's own activation events to agree (a real X
// server reports activation later than we ask for it).
bool SettlesOn(HWND active) {
  // Gives up after 50 rounds of 10 ms, about half a second, so a display that never agrees fails
  // the test instead of hanging it.
  for (int i = 0; i < 50 && GetActiveWindow() != active; ++i) {
    ProcessQtEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asks once more, so running out of rounds gives false.
  return GetActiveWindow() == active;
}

TEST_F(UserTest, AClickInAnInactiveWindowAsksFirst) {
  HWND other = MakeTopLevel(TestClass, 500, 80, 200, 200);
  ASSERT_TRUE(SettlesOn(other));
  Log.clear();
  SimulateMouseDown(win, VK_LBUTTON, 10, 10, 0);
  SimulateMouseUp(win, VK_LBUTTON, 10, 10, 0);
  Pump();
  std::vector<Logged> asked = Messages(win, WM_MOUSEACTIVATE, WM_MOUSEACTIVATE);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].wParam, ToParam(win));
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(asked[0].lParam)), HTCLIENT);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(asked[0].lParam)), WM_LBUTTONDOWN);
  // More than one WM_ACTIVATE may be logged, so the test looks for one whose low word is not
  // WA_INACTIVE and does not depend on their number.
  bool activated = false; // DefWindowProc's answer activates the window
  for (const Logged &l : Messages(win, WM_ACTIVATE, WM_ACTIVATE))
    activated = activated || LOWORD(l.wParam) != WA_INACTIVE;
  EXPECT_TRUE(activated);
  EXPECT_EQ(Messages(win, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 1u);

  // A window that answers "no activation, eat the click" gets neither.
  SetActiveWindow(other);
  // The first half left the window under test active, so the other one must really be active
  // again, or the next click would raise no question at all.
  ASSERT_TRUE(SettlesOn(other));
  Hook = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
    return std::nullopt;
  };
  Log.clear();
  SimulateMouseDown(win, VK_LBUTTON, 10, 10, 0);
  SimulateMouseUp(win, VK_LBUTTON, 10, 10, 0);
  Pump();
  EXPECT_EQ(Messages(win, WM_MOUSEACTIVATE, WM_MOUSEACTIVATE).size(), 1u);
  EXPECT_TRUE(Messages(win, WM_LBUTTONDOWN, WM_LBUTTONDOWN).empty());
  // Messages that report a loss of activation are allowed here; only one that activates the window
  // would break the answer given by the hook.
  for (const Logged &l : Messages(win, WM_ACTIVATE, WM_ACTIVATE)) EXPECT_EQ(LOWORD(l.wParam), WA_INACTIVE);
  Hook = nullptr;
  DestroyWindow(other);
}
} // namespace

// The queue's order (posted, quit, paint, timer), coalesced timers, and a long operation
// that pumps: timers and painting flow and a key interrupts it.
#include "tests/platform_user/fixture.h"

#include <chrono>
#include <thread>

namespace {
// Lets real time pass while Qt's events are handled but takes nothing from the message queue, so
// timers that come due stay pending until the test asks for them.
void Wait(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    ProcessQtEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(UserTest, PostedComeBeforePaintBeforeTimer) {
  ASSERT_EQ(SetTimer(win, 7, 10, nullptr), 7u);
  // The timer is due after 10 ms, so it is pending before the paint and the posted message exist:
  // the three arise in the reverse of the expected order, and a plain first-in queue would fail.
  Wait(40);
  InvalidateRect(win, nullptr, FALSE);
  PostMessage(win, WM_USER + 1, 11, 22);
  std::vector<UINT> order;
  MSG msg;
  while (order.size() < 3 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    // Dispatching lets the window paint; under the Win32 rules WM_PAINT keeps coming while an
    // update region is left, and would crowd out the timer.
    DispatchMessage(&msg);
  }
  KillTimer(win, 7);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_PAINT, WM_TIMER}));
  std::vector<Logged> user = Messages(win, WM_USER + 1, WM_USER + 1);
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].wParam, 11u);
  EXPECT_EQ(user[0].lParam, 22);
}

TEST_F(UserTest, QuitComesAfterPostedMessagesAndCarriesTheCode) {
  // Quit is asked for before the other message is posted, yet has to wait until that one is
  // retrieved.
  PostQuitMessage(5);
  PostMessage(win, WM_USER + 2, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(UserTest, TimerIsCoalescedWhileNobodyRetrieves) {
  ASSERT_TRUE(SetTimer(win, 3, 30, nullptr));
  Wait(150); // several periods pass without a retrieval
  MSG msg;
  // About five periods of 30 ms have passed; they must leave one pending message, not five.
  int timers = 0;
  while (PeekMessage(&msg, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
  KillTimer(win, 3);
  EXPECT_EQ(timers, 1);
}

TEST_F(UserTest, KilledTimerDeliversNothingMore) {
  ASSERT_TRUE(SetTimer(win, 4, 10, nullptr));
  // The timer must already be due here, so that KillTimer has a pending tick to discard.
  Wait(40);
  KillTimer(win, 4);
  Pump();
  EXPECT_TRUE(Messages(win, WM_TIMER, WM_TIMER).empty());
}

TEST_F(UserTest, TimerProcIsCalledInsteadOfTheWindow) {
  // Static because a lambda used as a plain callback cannot capture; the reset keeps a repeated
  // run from starting with old counts.
  static int calls = 0;
  calls = 0;
  UINT id = SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT, DWORD) { ++calls; });
  ASSERT_NE(id, 0u);
  Wait(40);
  Pump();
  KillTimer(HWND(), id);
  EXPECT_GE(calls, 1);
}

TEST_F(UserTest, LongOperationThatPumpsKeepsTimersAndPaintingAndStopsOnAKey) {
  int timers = 0;
  int paints = 0;
  int keysSeen = 0;
  bool stoppedByKey = false;
  static HWND target;
  target = win;
  // The dispatch inside the work re-enters this hook on the same stack, which is how timers and
  // paints are counted before the outer SendMessage returns.
  Hook = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) ++timers;
    if (msg == WM_PAINT) ++paints;
    if (msg == WM_USER + 3) {
      // The work: about 2 s at most, pumping between steps.
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        InvalidateRect(hwnd, nullptr, FALSE); // progress shown as it goes
        MSG m;
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
          // Esc is tested before translation and dispatch, so it is neither counted in keysSeen
          // nor turned into a WM_CHAR.
          if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            stoppedByKey = true;
            return 0;
          }
          if (m.message == WM_KEYDOWN) ++keysSeen;
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
      }
      return 0;
    }
    (void)wParam;
    return std::nullopt;
  };
  SetTimer(win, 9, 20, nullptr);
  // The user types during the work, then presses Esc.
  UINT keyTimer = SetTimer(HWND(), 0, 150, [](HWND, UINT, UINT, DWORD) {
    // The first tick, at about 150 ms, types x and the next, at about 300 ms, sends Esc, so the
    // work should end far below the 1500 ms limit and its own 2 s.
    static int step = 0;
    if (step++ == 0) SimulateKey(target, 'X', "x", 0);
    else SimulateKey(target, VK_ESCAPE, "\x1b", 0);
  });
  auto start = std::chrono::steady_clock::now();
  SendMessage(win, WM_USER + 3, 0, 0);
  auto took = std::chrono::steady_clock::now() - start;
  KillTimer(win, 9);
  KillTimer(HWND(), keyTimer);
  EXPECT_TRUE(stoppedByKey);
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_EQ(keysSeen, 1);
  EXPECT_EQ(Messages(win, WM_CHAR, WM_CHAR).size(), 1u); // the typed character was delivered
  EXPECT_GE(timers, 3);
  EXPECT_GE(paints, 3);
}

TEST_F(UserTest, MessagesOfADestroyedWindowAreDropped) {
  HWND other = MakeTopLevel(TestClass, 10, 10, 100, 100);
  PostMessage(other, WM_USER + 4, 0, 0);
  DestroyWindow(other);
  // A dead handle is refused at once; the message accepted while the window still lived must
  // vanish too.
  EXPECT_FALSE(PostMessage(other, WM_USER + 4, 0, 0));
  Pump();
  EXPECT_TRUE(Messages(other, WM_USER + 4, WM_USER + 4).empty());
  EXPECT_EQ(SendMessage(other, WM_USER + 4, 0, 0), 0);
}
} // namespace

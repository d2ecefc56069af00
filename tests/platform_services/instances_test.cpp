// Windows of other instances, which are other processes: FindWindow and EnumWindows see
// them, registered messages sent to them are answered at once (and the sender answers the
// other side's queries while it waits), posted ones arrive, their text, state and
// activation work from here, and they are gone when their process ends.
#include "platform/kernel.h"
#include "platform/user.h"
#include "tests/platform_services/child_process.h"
#include "tests/platform_services/services_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr char PARENT_CLASS[] = "PsParentMain";
constexpr char PEER_CLASS[] = "PsPeerMain";

struct Messages {
  UINT query = RegisterWindowMessage("Ps - Query");
  UINT post = RegisterWindowMessage("Ps - Post");
  UINT quit = RegisterWindowMessage("Ps - Quit");
};

// The other instance: answers the query with 1000 plus what our window answers to the
// same query sent back to it (so the parent must answer while it waits), shows what was
// posted in its caption, and ends on the quit message.
TEST(InstancePeer, DISABLED_Peer) {
  setenv("XDG_RUNTIME_DIR", std::getenv("PS_SHARED_RUNTIME"), 1);
  Messages m;
  ServicesWindow w("Peer - Olmar", PEER_CLASS);
  w.answer = [&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT *result) {
    if (msg == m.query) {
      if (wParam != static_cast<WPARAM>(w.hwnd.value)) {
        *result = 1; // the query's wParam must be our own handle
        return true;
      }
      HWND parent = FindWindow(PARENT_CLASS, nullptr);
      *result = 1000 + (parent ? SendMessage(parent, m.query, static_cast<WPARAM>(parent.value), 0) : 0);
      return true;
    }
    if (msg == m.post) {
      SetWindowText(w.hwnd, ("posted " + std::to_string(wParam) + " " + std::to_string(lParam)).c_str());
      return true;
    }
    if (msg == m.quit) {
      PostQuitMessage(3);
      return true;
    }
    return false;
  };
  MoveWindow(w.hwnd, 123, 145, 321, 234, TRUE); // read back there as {123, 145, 444, 379}
  PumpAll();
  TellParent("ready");
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  TellParent("quit " + std::to_string(msg.wParam));
}

// Holds instance number 3 until its window gets the quit message.
TEST(InstancePeer, DISABLED_NumberHolder) {
  setenv("XDG_RUNTIME_DIR", std::getenv("PS_SHARED_RUNTIME"), 1);
  Messages m;
  ServicesWindow w("Holder - Olmar", PEER_CLASS);
  w.answer = [&](UINT msg, WPARAM, LPARAM, LRESULT *) {
    if (msg != m.quit) return false;
    PostQuitMessage(0);
    return true;
  };
  TellParent(HoldInstanceNumber(3) ? "holding" : "refused");
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  TellParent("done");
}

struct Found {
  std::vector<HWND> windows;
  std::vector<std::string> classes;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
  auto *f = reinterpret_cast<Found *>(lParam);
  char name[64];
  GetClassName(hwnd, name, sizeof name);
  f->windows.push_back(hwnd);
  f->classes.emplace_back(name);
  return TRUE;
}

BOOL CALLBACK StopAtFirst(HWND, LPARAM lParam) {
  ++*reinterpret_cast<int *>(lParam);
  return FALSE;
}

TEST(Instances, AnotherProcessesWindowAnswersAndEnds) {
  Messages m;
  ServicesWindow own("Parent", PARENT_CLASS);
  int queriesHere = 0;
  own.answer = [&](UINT msg, WPARAM wParam, LPARAM, LRESULT *result) {
    if (msg != m.query) return false;
    ++queriesHere;
    *result = wParam == static_cast<WPARAM>(own.hwnd.value) ? 7 : 2;
    return true;
  };

  ChildProcess peer("InstancePeer.DISABLED_Peer", {{"PS_SHARED_RUNTIME", std::getenv("XDG_RUNTIME_DIR")}});
  ASSERT_TRUE(peer.Started());
  std::string line;
  ASSERT_TRUE(peer.ReadLine(&line)) << "the peer did not start";
  ASSERT_EQ(line, "ready");

  HWND other = FindWindow(PEER_CLASS, nullptr);
  ASSERT_TRUE(other);
  EXPECT_NE(other, own.hwnd);
  EXPECT_EQ(FindWindow(nullptr, "Peer - Olmar"), other);
  EXPECT_EQ(FindWindow("psPEERmain", "Peer - Olmar"), other); // class names without regard to case
  EXPECT_FALSE(FindWindow(PEER_CLASS, "another caption"));
  EXPECT_FALSE(FindWindow("MouseZ", "Magellan MSWHEEL")); // no wheel driver on this system
  EXPECT_TRUE(IsWindow(other));
  char text[263];
  EXPECT_EQ(GetWindowText(other, text, sizeof text), 12);
  EXPECT_STREQ(text, "Peer - Olmar");
  EXPECT_EQ(GetWindowTextLength(other), 12);
  char shortText[5];
  EXPECT_EQ(GetWindowText(other, shortText, sizeof shortText), 4);
  EXPECT_STREQ(shortText, "Peer");
  char name[21];
  EXPECT_EQ(GetClassName(other, name, sizeof name), 10);
  EXPECT_STREQ(name, PEER_CLASS);

  // Both our own top-level window and the other one are enumerated, the same handle each time.
  Found found;
  EXPECT_TRUE(EnumWindows(Collect, reinterpret_cast<LPARAM>(&found)));
  int ownSeen = 0, otherSeen = 0;
  for (std::size_t i = 0; i < found.windows.size(); ++i) {
    ownSeen += found.windows[i] == own.hwnd && found.classes[i] == PARENT_CLASS;
    otherSeen += found.windows[i] == other && found.classes[i] == PEER_CLASS;
  }
  EXPECT_EQ(ownSeen, 1);
  EXPECT_EQ(otherSeen, 1);
  int calls = 0;
  EXPECT_FALSE(EnumWindows(StopAtFirst, reinterpret_cast<LPARAM>(&calls)));
  EXPECT_EQ(calls, 1);

  // The query goes there at once; the other side asks us back while we wait for its answer.
  EXPECT_EQ(SendMessage(other, m.query, static_cast<WPARAM>(other.value), 0), 1007);
  EXPECT_EQ(queriesHere, 1);
  EXPECT_EQ(SendMessage(other, WM_USER + 5, 0, 0), 0); // private messages do not cross

  ASSERT_TRUE(PostMessage(other, m.post, 5, -6));
  EXPECT_TRUE(PumpUntil([&] {
    GetWindowText(other, text, sizeof text);
    return std::string(text) == "posted 5 -6";
  }));

  // State and activation of the other window.
  EXPECT_TRUE(IsWindowVisible(other));
  EXPECT_FALSE(IsIconic(other));
  ShowWindow(other, SW_SHOWMINIMIZED);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(other) != FALSE; }));
  ShowWindow(other, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(other) == FALSE; }));
  EXPECT_TRUE(BringWindowToTop(other));
  SetActiveWindow(other);
  EXPECT_TRUE(IsWindow(other));
  // Its rectangle, as that process reads it (one screen for all).
  RECT rect{0, 0, 0, 0};
  ASSERT_TRUE(GetWindowRect(other, &rect));
  EXPECT_EQ(rect.left, 123);
  EXPECT_EQ(rect.top, 145);
  EXPECT_EQ(rect.right, 444);
  EXPECT_EQ(rect.bottom, 379);

  // Its end: the window is gone everywhere.
  ASSERT_TRUE(PostMessage(other, m.quit, 0, 0));
  ASSERT_TRUE(peer.ReadLine(&line));
  EXPECT_EQ(line, "quit 3");
  EXPECT_EQ(peer.Wait(), 0);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_FALSE(FindWindow(PEER_CLASS, nullptr));
  EXPECT_EQ(SendMessage(other, m.query, 0, 0), 0);
  EXPECT_FALSE(PostMessage(other, m.post, 0, 0));
  EXPECT_FALSE(GetClassName(other, name, sizeof name));
  EXPECT_FALSE(GetWindowRect(other, &rect));
}

TEST(Instances, AnEditorOnAnotherDisplayIsNotOneOfThisDesktop) {
  // Editors of the same user on another X display (another session) are neither listed
  // nor reached; ":7.0" is the display ":7".
  setenv("DISPLAY", ":7", 1);
  ServicesWindow own("Parent", PARENT_CLASS);
  ChildProcess elsewhere("InstancePeer.DISABLED_Peer",
                         {{"PS_SHARED_RUNTIME", std::getenv("XDG_RUNTIME_DIR")}, {"DISPLAY", ":8"}});
  ASSERT_TRUE(elsewhere.Started());
  std::string line;
  ASSERT_TRUE(elsewhere.ReadLine(&line));
  ASSERT_EQ(line, "ready");
  EXPECT_FALSE(FindWindow(PEER_CLASS, nullptr)) << "a window of display :8 was found on :7";

  ChildProcess here("InstancePeer.DISABLED_Peer",
                    {{"PS_SHARED_RUNTIME", std::getenv("XDG_RUNTIME_DIR")}, {"DISPLAY", ":7.0"}});
  ASSERT_TRUE(here.Started());
  ASSERT_TRUE(here.ReadLine(&line));
  ASSERT_EQ(line, "ready");
  HWND other = FindWindow(PEER_CLASS, nullptr);
  ASSERT_TRUE(other);
  Found found;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
  EXPECT_EQ(std::count(found.classes.begin(), found.classes.end(), std::string(PEER_CLASS)), 1);

  Messages m;
  ASSERT_TRUE(PostMessage(other, m.quit, 0, 0));
  ASSERT_TRUE(here.ReadLine(&line));
  EXPECT_EQ(line, "quit 3");
  kill(elsewhere.Pid(), SIGTERM); // it cannot be reached from here
  unsetenv("DISPLAY");
}

TEST(Instances, WithoutOthersOnlyOwnWindowsAreFound) {
  ServicesWindow own("Alone", PARENT_CLASS);
  EXPECT_EQ(FindWindow(PARENT_CLASS, "Alone"), own.hwnd);
  EXPECT_FALSE(FindWindow(PEER_CLASS, nullptr));
  Found found;
  EXPECT_TRUE(EnumWindows(Collect, reinterpret_cast<LPARAM>(&found)));
  for (const std::string &c : found.classes) EXPECT_NE(c, PEER_CLASS);
  // A handle of the range other instances use but never handed out names no window.
  EXPECT_FALSE(IsWindow(HWND(0xFFEE)));
  EXPECT_EQ(SendMessage(HWND(0xFFEE), RegisterWindowMessage("Ps - Query"), 0, 0), 0);
}

} // namespace

namespace {

// A number held by another instance is seen as held whether or not that instance can
// answer (here it is stopped), and cannot be taken; it is free once the holder ends.
TEST(Instances, HeldNumbersAreSeenWithoutAskingTheirHolder) {
  ChildProcess holder("InstancePeer.DISABLED_NumberHolder",
                      {{"PS_SHARED_RUNTIME", std::getenv("XDG_RUNTIME_DIR")}});
  ASSERT_TRUE(holder.Started());
  std::string line;
  ASSERT_TRUE(holder.ReadLine(&line));
  ASSERT_EQ(line, "holding");
  HWND other = FindWindow(PEER_CLASS, "Holder - Olmar");
  ASSERT_TRUE(other);
  EXPECT_TRUE(InstanceNumberHeld(3));
  EXPECT_FALSE(InstanceNumberHeld(4));
  EXPECT_FALSE(HoldInstanceNumber(3));
  // Stopped, it cannot answer: a query waits only the answer time, the number stays held.
  ASSERT_EQ(kill(holder.Pid(), SIGSTOP), 0);
  int previous = SetInstanceAnswerTime(100);
  EXPECT_EQ(previous, 5000);
  char text[64];
  EXPECT_EQ(GetWindowText(other, text, sizeof text), 0);
  EXPECT_TRUE(InstanceNumberHeld(3));
  EXPECT_FALSE(HoldInstanceNumber(3));
  EXPECT_EQ(SetInstanceAnswerTime(previous), 100);
  ASSERT_EQ(kill(holder.Pid(), SIGCONT), 0);
  Messages m;
  ASSERT_TRUE(PostMessage(other, m.quit, 0, 0));
  ASSERT_TRUE(holder.ReadLine(&line));
  EXPECT_EQ(line, "done");
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_FALSE(InstanceNumberHeld(3));
  EXPECT_TRUE(HoldInstanceNumber(3));
  EXPECT_TRUE(HoldInstanceNumber(4)); // the one held before is let go
  EXPECT_FALSE(InstanceNumberHeld(3));
}

} // namespace

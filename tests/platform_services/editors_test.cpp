// Two copies of the built editor (on the X server) find each other through the per-user sockets: each
// numbers itself by asking the other, and this test, a third program, sees both main
// windows, asks them for their numbers, reads their captions and closes them.
#include "platform/kernel.h"
#include "platform/user.h"
#include "tests/platform_services/services_fixture.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char MAIN_CLASS[] = "Dorv's Olmar";

// The editors are shown on the X server: without a display and without "+" entries
// the program refuses to start (nobody could use it).
bool HaveDisplay() {
  const char *display = std::getenv("DISPLAY");
  return display && *display;
}

pid_t StartEditor(const std::string &file) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(OLMAR_EXE, OLMAR_EXE, file.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  return pid;
}

BOOL CALLBACK CollectMain(HWND hwnd, LPARAM lParam) {
  char name[32];
  if (GetClassName(hwnd, name, sizeof name) > 0 && std::string(name) == MAIN_CLASS)
    reinterpret_cast<std::vector<HWND> *>(lParam)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> MainWindows() {
  std::vector<HWND> found;
  EnumWindows(CollectMain, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool Ended(pid_t pid, int *status) { return waitpid(pid, status, WNOHANG) == pid; }

TEST(Editors, TwoInstancesNumberThemselvesAndAnswerAThirdProgram) {
  ASSERT_EQ(access(OLMAR_EXE, X_OK), 0) << "build the program first: " << OLMAR_EXE;
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";
  UINT query = RegisterWindowMessage("Olmar - Message");
  ASSERT_NE(query, 0u);
  pid_t first = StartEditor("first.txt");
  ASSERT_GT(first, 0);
  std::vector<HWND> windows;
  ASSERT_TRUE(PumpUntil([&] { return (windows = MainWindows()).size() == 1; }, 20000));
  // The first one has numbered itself once it answers with a number below 20.
  ASSERT_TRUE(PumpUntil(
      [&] { return SendMessage(windows[0], query, static_cast<WPARAM>(windows[0].value), 0) == 0; }, 20000));
  HWND firstWindow = windows[0];
  pid_t second = StartEditor("second.txt");
  ASSERT_GT(second, 0);
  ASSERT_TRUE(PumpUntil([&] { return (windows = MainWindows()).size() == 2; }, 20000));
  // The list may name the windows in either order: the other one is the new instance.
  HWND other = windows[0] == firstWindow ? windows[1] : windows[0];
  ASSERT_TRUE(other);
  ASSERT_NE(other, firstWindow);
  ASSERT_TRUE(
      PumpUntil([&] { return SendMessage(other, query, static_cast<WPARAM>(other.value), 0) < 20; }, 20000));

  std::vector<LRESULT> numbers;
  std::vector<std::string> captions;
  for (HWND w : windows) {
    numbers.push_back(SendMessage(w, query, static_cast<WPARAM>(w.value), 0));
    char caption[263];
    GetWindowText(w, caption, sizeof caption);
    captions.emplace_back(caption);
  }
  int firstAt = captions[0].find("first.txt") != std::string::npos ? 0 : 1;
  EXPECT_NE(captions[firstAt].find("first.txt"), std::string::npos);
  EXPECT_NE(captions[1 - firstAt].find("second.txt"), std::string::npos);
  EXPECT_EQ(numbers[firstAt], 0);     // the first instance takes 0
  EXPECT_EQ(numbers[1 - firstAt], 1); // the second the lowest number left

  for (HWND w : windows) EXPECT_TRUE(PostMessage(w, WM_CLOSE, 0, 0));
  int status1 = -1, status2 = -1;
  bool ended = PumpUntil(
      [&] { return (status1 >= 0 || Ended(first, &status1)) && (status2 >= 0 || Ended(second, &status2)); },
      20000);
  if (!ended) {
    kill(first, SIGKILL);
    kill(second, SIGKILL);
    waitpid(first, nullptr, 0);
    waitpid(second, nullptr, 0);
  }
  ASSERT_TRUE(ended) << "the editors did not close";
  EXPECT_TRUE(WIFEXITED(status1) && WEXITSTATUS(status1) == 0);
  EXPECT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);
  EXPECT_TRUE(MainWindows().empty());
}

// Started at the same moment, each queries the other while numbering itself; both go on
// and take different numbers.
TEST(Editors, TwoInstancesStartingTogetherTakeDifferentNumbers) {
  ASSERT_EQ(access(OLMAR_EXE, X_OK), 0) << "build the program first: " << OLMAR_EXE;
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";
  UINT query = RegisterWindowMessage("Olmar - Message");
  pid_t first = StartEditor("one.txt");
  pid_t second = StartEditor("two.txt");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  std::vector<HWND> windows;
  std::vector<LRESULT> numbers;
  bool numbered = PumpUntil(
      [&] {
        windows = MainWindows();
        numbers.clear();
        for (HWND w : windows) numbers.push_back(SendMessage(w, query, static_cast<WPARAM>(w.value), 0));
        return windows.size() == 2 && numbers[0] < 20 && numbers[1] < 20;
      },
      20000);
  EXPECT_TRUE(numbered) << windows.size() << " windows, numbers " << (numbers.size() > 0 ? numbers[0] : -1)
                        << " " << (numbers.size() > 1 ? numbers[1] : -1);
  if (numbers.size() == 2) {
    EXPECT_EQ(std::min(numbers[0], numbers[1]), 0);
    EXPECT_EQ(std::max(numbers[0], numbers[1]), 1);
  }
  for (HWND w : windows) PostMessage(w, WM_CLOSE, 0, 0);
  int status1 = -1, status2 = -1;
  bool ended = PumpUntil(
      [&] { return (status1 >= 0 || Ended(first, &status1)) && (status2 >= 0 || Ended(second, &status2)); },
      20000);
  if (!ended) {
    kill(first, SIGKILL);
    kill(second, SIGKILL);
    waitpid(first, nullptr, 0);
    waitpid(second, nullptr, 0);
  }
  EXPECT_TRUE(ended);
}

} // namespace

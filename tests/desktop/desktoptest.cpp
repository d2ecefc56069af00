/*
 * Starts the editor on a known text inside the test process, sends it simulated mouse events and
 * reads the outcome from the editor's global state. Start has to run before the other fixture
 * methods, since they use the window, cursor and selection it sets up. Each mouse method drains
 * the pending events before it returns, so its effects can be checked at once. The free functions
 * run other processes, and whoever starts one must also stop it and wait for it.
 */
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "tests/support/testutil.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::string NumberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

void DesktopTest::Start(const std::string &bytes, bool insert) {
  ASSERT_TRUE(WriteWholeFile("d.txt", bytes));
  // The file and this setting must be in place before StartWith, which opens the file and takes
  // its starting mode from the setting.
  WriteProfileString(ProfileSection, "DefaultInsert", insert ? "Yes" : "No");
  MessageBoxClearScript();
  MessageBoxResetLog();
  Modified = false; // a new editor for every case: no question about the last one's text
  StartWith("d.txt");
  ASSERT_EQ(Mode, insert ? MODE_INSERT : MODE_COMMAND);
  ASSERT_EQ(Text(), bytes);
}

void DesktopTest::Down(POINT p, unsigned mods) {
  SimulateMouseDown(MainWindow, VK_LBUTTON, p.x, p.y, mods);
  Drain();
}

void DesktopTest::Move(POINT p, unsigned mods) {
  SimulateMouseMove(MainWindow, p.x, p.y, mods);
  Drain();
}

void DesktopTest::Up(POINT p, unsigned mods) {
  SimulateMouseUp(MainWindow, VK_LBUTTON, p.x, p.y, mods);
  Drain();
}

void DesktopTest::Click(POINT p, unsigned mods) {
  Down(p, mods);
  Up(p, mods);
}

// The second press is sent as a double click in place of a plain press, and it still needs its own
// release.
void DesktopTest::DoubleClick(POINT p, unsigned mods) {
  Down(p, mods);
  Up(p, mods);
  SimulateMouseDoubleClick(MainWindow, VK_LBUTTON, p.x, p.y, mods);
  Drain();
  Up(p, mods);
}

DWORD DesktopTest::CursorAt() const { return PosOffset(&Cursor); }

DWORD DesktopTest::TopAt() const { return PosOffset(&ScreenTop); }

std::string DesktopTest::Selected() const {
  if (SelectionLength == 0) return "";
  return Text().substr(SelectionOffset, SelectionLength);
}

// Half a cell and half a row are added to hit the middle. With cells 8 wide, cell 3 lies at the
// margin plus 24 + 4, less the distance the text is scrolled sideways.
POINT DesktopTest::Cell(int row, int cell) const {
  return POINT{LeftMargin + cell * AverageWidth + AverageWidth / 2 - static_cast<int>(HorizontalOffset),
               RowTop(row, false) + RowHeight / 2};
}

bool FileExists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

bool WaitForFile(const std::string &path, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!FileExists(path) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Looks once more, so a file that appeared during the last sleep still counts. Only its
  // existence is tested, not that its content is complete.
  return FileExists(path);
}

int Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp failed. _exit ends the child without running the exit handlers or
    // flushing the buffers it inherited from the test.
    _exit(127);
  }
  return pid;
}

std::string SelfPath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink does not terminate what it writes, so the length it returned is used.
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

int StartXvfb(std::string *display) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return 0;
  // Xvfb picks a free display and writes its number to the pipe. Servers of tests running
  // side by side (or one just ending) can still collide on a number; the loser ends at once,
  // so a server counts once it is still running a moment after it answered.
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid_t server = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                          "-screen", "0", "1024x768x24"},
                         {});
    // With the parent's copy of the write end closed, the read below ends when the server dies
    // without answering, where it would otherwise block.
    close(fds[1]);
    char digits[16] = {};
    ssize_t got = server > 0 ? read(fds[0], digits, sizeof digits - 1) : 0;
    close(fds[0]);
    if (got > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // With WNOHANG a result of 0 means the server is still running. If it has ended, this call
      // also reaps it and the next attempt follows.
      if (waitpid(server, nullptr, WNOHANG) == 0) {
        *display = ":" + std::to_string(std::atoi(digits));
        return server;
      }
    } else if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100 * (attempt + 1)));
  }
  return 0;
}

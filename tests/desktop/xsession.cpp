/*
 * Runs the built program as a separate process and watches it only from outside. StartProgram
 * brings up the X server, openbox if wanted, and the program, waiting for each to be ready before
 * going on, and keeps the process ids, display name and main window id that the other methods use.
 * Window queries go through Output, which runs a shell command and returns its text, empty on
 * failure. Waits poll until a deadline. TearDown ends the processes in the reverse order, a
 * process id of 0 meaning there is nothing to stop.
 */
#include "tests/desktop/xsession.h"

#include "tests/desktop/desktoptest.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool Have(const char *tool) { return access(tool, X_OK) == 0; }

// Asks with SIGTERM, waits about 2 seconds (100 times 20 ms), then kills. The check on pid
// matters: kill with 0 would signal the test's own process group.
void Stop(int pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // SIGKILL cannot be ignored, so the blocking wait that reaps the child will end.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

// Each process id is stored before the next check, so TearDown can clean up after a start that
// failed halfway. A skip or failed assertion returns only from this function, not from the test
// that called it.
void XSession::StartProgram(const std::string &bytes, bool wm) {
  if (!Have("/usr/bin/Xvfb") || !Have("/usr/bin/xdotool") || !Have("/usr/bin/xprop") ||
      (wm && !Have("/usr/bin/openbox")))
    GTEST_SKIP() << "Xvfb, xdotool, xprop and openbox are needed";
  ASSERT_EQ(access(OLMAR_EXE, X_OK), 0) << "build the program first: " << OLMAR_EXE;
  server = StartXvfb(&display);
  ASSERT_GT(server, 0);
  if (wm) {
    // With exec the shell becomes openbox, so wmPid is openbox itself and Stop's signals reach it.
    wmPid = Spawn({"/bin/sh", "-c", "exec /usr/bin/openbox >/dev/null 2>&1"}, {"DISPLAY=" + display});
    // openbox names itself on the root window once it manages the screen.
    bool managing = false;
    // Gives up after 250 tries, at least 5 seconds.
    for (int i = 0; i < 250 && !managing; ++i, Pause(20))
      managing = Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    ASSERT_TRUE(managing) << "openbox did not start";
  }
  path = TestDir() + "/work/x.txt";
  ASSERT_TRUE(WriteWholeFile(path, bytes));
  // A profile of its own, in command mode at the start.
  std::string profile = TestDir() + "/x.ini";
  ASSERT_TRUE(WriteWholeFile(profile, "[Dorv's Olmar]\nDefaultInsert=No\n"));
  program =
      Spawn({OLMAR_EXE, path}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_PROFILE=" + profile});
  // The pattern is a regular expression; ^ keeps out titles that merely contain the name.
  main = WaitWindow("^x.txt - Olmar", 30);
  ASSERT_NE(main, 0ul) << "the main window did not appear";
  // Keys go where the focus is: wait until the window has it and has painted.
  for (int i = 0; i < 200 && Focus() != main; ++i) Pause(50);
  ASSERT_EQ(Focus(), main) << "the main window did not get the keyboard";
  Pause(300);
}

// A program that has already ended is reaped by the first waitpid and must not go to Stop, since
// its id may by then belong to another process. After ProgramEnded returned true, program is 0 and
// is passed over.
void XSession::TearDown() {
  if (program > 0 && waitpid(program, nullptr, WNOHANG) != program) Stop(program);
  Stop(wmPid);
  Stop(server);
}

// The display is set for the first command only, so a pipeline would not pass it on. Text printed
// by a command that then exits with an error is dropped.
std::string XSession::Output(const std::string &command) const {
  std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  FILE *pipe = popen(full.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "";
}

bool XSession::X(const std::string &arguments) const {
  std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
  bool ok = std::system(command.c_str()) == 0;
  // Lets the program handle the input before the caller looks at the result.
  Pause(150);
  return ok;
}

// Searches at least once, even with 0 seconds. The pattern stands in single quotes in the shell
// command, so it must not contain one itself.
unsigned long XSession::WaitWindow(const std::string &pattern, double seconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  do {
    std::string ids = Output("xdotool search --onlyvisible --name '" + pattern + "'");
    // xdotool prints one id per line; strtoul stops at the first line's end.
    if (!ids.empty()) return std::strtoul(ids.c_str(), nullptr, 10);
    Pause(50);
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

// Only visible windows are searched, so a window that is hidden but still exists counts as gone.
bool XSession::WaitGone(const std::string &pattern, double seconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  do {
    if (Output("xdotool search --onlyvisible --name '" + pattern + "'").empty()) return true;
    Pause(50);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string XSession::Property(unsigned long window, const std::string &name) const {
  std::string out = Output("xprop -id " + std::to_string(window) + " " + name);
  // xprop reports a missing property as ordinary output, so the text has to be checked as well as
  // the exit status.
  if (out.find("not found") != std::string::npos || out.find("no such atom") != std::string::npos) return "";
  return out;
}

// Parses lines such as WIDTH=800. All four results stay 0 when xdotool gives no output.
void XSession::Geometry(unsigned long window, int *x, int *y, int *width, int *height) const {
  std::istringstream in(Output("xdotool getwindowgeometry --shell " + std::to_string(window)));
  *x = *y = *width = *height = 0;
  for (std::string line; std::getline(in, line);) {
    int value = std::atoi(line.c_str() + line.find('=') + 1);
    if (line.rfind("X=", 0) == 0) *x = value;
    if (line.rfind("Y=", 0) == 0) *y = value;
    if (line.rfind("WIDTH=", 0) == 0) *width = value;
    if (line.rfind("HEIGHT=", 0) == 0) *height = value;
  }
}

// Gives 0 when the query fails, as strtoul does for an empty string.
unsigned long XSession::Focus() const {
  return std::strtoul(Output("xdotool getwindowfocus").c_str(), nullptr, 10);
}

bool XSession::ProgramEnded(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  do {
    if (waitpid(program, nullptr, WNOHANG) == program) {
      // The child is reaped now and its id may be reused; 0 keeps TearDown from signalling it.
      program = 0;
      return true;
    }
    Pause(50);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// Reads the disk afresh on each call, so edits show only once the program has saved them.
std::string XSession::File() const {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

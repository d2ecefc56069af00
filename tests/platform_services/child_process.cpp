/*
 * Restarts the running executable as a child that runs one chosen test, with a pipe in each
 * direction between the two processes. The parent polls without blocking and calls PumpAll between
 * tries, both when reading lines and when waiting for exit. The child's side uses plain
 * descriptors 0 and 1.
 */
#include "tests/platform_services/child_process.h"

#include "tests/platform_services/services_fixture.h"

#include "platform/kernel.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::string &testName,
                           const std::vector<std::pair<std::string, std::string>> &env) {
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = 0;
  std::string filter = "--gtest_filter=" + testName;
  pid_t pid = fork();
  if (pid == 0) {
    // The duplicates lack close-on-exec, so descriptors 0 and 1 survive execl while the original
    // pipe ends close.
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    for (const auto &[name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(exe, exe, filter.c_str(), "--gtest_also_run_disabled_tests", static_cast<char *>(nullptr));
    _exit(127);
  }
  // If the parent kept the child's write end open, its reads would never report end of output.
  close(toChild[0]);
  close(fromChild[1]);
  if (pid < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return;
  }
  pid_ = pid;
  in_ = toChild[1];
  out_ = fromChild[0];
  fcntl(out_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  CloseInput();
  if (pid_ > 0 && status_ < 0 && Wait(10000) < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

bool ChildProcess::ReadLine(std::string *line, int timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    std::size_t nl;
    // With "x\nPS:ok\nPS:b" buffered, this logs "x", returns "ok" and keeps "PS:b" until its
    // newline arrives.
    while ((nl = buffered_.find('\n')) != std::string::npos) {
      std::string one = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      if (one.rfind("PS:", 0) == 0) {
        *line = one.substr(3);
        return true;
      }
      std::cerr << "[child] " << one << "\n"; // its own test output, for the log
    }
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (out_ < 0 || GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n > 0) {
      buffered_.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return false; // the child closed its output
    PumpAll();
    pollfd p{out_, POLLIN, 0};
    poll(&p, 1, 5);
  }
}

void ChildProcess::WriteLine(const std::string &line) {
  if (in_ < 0) return;
  std::string text = line + "\n";
  if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) CloseInput();
}

void ChildProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

int ChildProcess::Wait(int timeoutMs) {
  if (pid_ <= 0) return -1;
  if (status_ >= 0) return status_;
  DWORD start = GetTickCount();
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // Exit code 3 gives 3 and SIGKILL gives 128 + 9 = 137; neither is negative, so -1 can mean
      // "not reaped yet".
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return -1;
    PumpAll();
    std::string ignored;
    if (out_ >= 0) {
      char chunk[4096];
      // Draining keeps the child from blocking on a full pipe and never exiting. These bytes are
      // lost, so read any wanted lines before waiting.
      while (read(out_, chunk, sizeof chunk) > 0) {}
    }
    usleep(2000);
  }
}

void TellParent(const std::string &text) {
  std::string line = "PS:" + text + "\n";
  // write bypasses stdio's buffer, so earlier printed text must go out first to keep the order.
  std::fflush(stdout);
  if (write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::perror("write");
}

bool ReadParentLine(std::string *line) {
  line->clear();
  for (;;) {
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) {
      PumpAll(); // keeps answering the parent (and the window system) meanwhile
      continue;
    }
    char c;
    // Single-byte reads leave anything after the newline in the pipe for the next call.
    ssize_t n = read(0, &c, 1);
    if (n <= 0) return !line->empty();
    if (c == '\n') return true;
    *line += c;
  }
}

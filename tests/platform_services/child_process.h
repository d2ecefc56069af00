// Another copy of this test program, started to play the other side of a cross-process
// test: it runs one (disabled) test chosen by a gtest filter, with extra environment
// variables, and talks over its standard input and output. Lines it means for the parent
// start with "PS:".
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
  ChildProcess(const std::string &testName, const std::vector<std::pair<std::string, std::string>> &env);
  ~ChildProcess(); // closes its input and waits for it
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The next "PS:" line without its prefix; false after timeoutMs or at the end of the
  // output. Our queue is pumped while waiting, so this process answers the child meanwhile.
  bool ReadLine(std::string *line, int timeoutMs = 10000);
  void WriteLine(const std::string &line);
  void CloseInput();
  // Waits (pumping) for the child to end; its exit status, or -1 after timeoutMs.
  int Wait(int timeoutMs = 10000);

private:
  pid_t pid_ = -1;
  int in_ = -1;  // its standard input
  int out_ = -1; // its standard output
  std::string buffered_;
  int status_ = -1;
};

// In the child: writes "PS:" + text and a new line to standard output at once.
void TellParent(const std::string &text);
// In the child: the next line from standard input (false at its end); our queue is pumped
// while waiting.
bool ReadParentLine(std::string *line);

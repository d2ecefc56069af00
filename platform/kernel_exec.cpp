// Starting programs detached: WinExec, WinExecArgs, WinExecShell (see kernel.h).
//
// A first child starts a new session and forks the program, then exits at once, so the
// program is re-parented to init and never becomes our zombie. The program's exec error,
// if any, comes back through a close-on-exec pipe: end of file means exec succeeded.
#include "platform/faults.h"
#include "platform/kernel.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr UINT EXEC_OK = 33; // any result of 32 or more is success

struct ExecRow {
  int err;     // errno of the failed exec
  UINT result; // the Win16 result
};
constexpr std::array<ExecRow, 14> ExecErrors = {{
    {ENOENT, 2},
    {ENOTDIR, 3},
    {ELOOP, 3},
    {ENAMETOOLONG, 3},
    {EACCES, 0},
    {EPERM, 0},
    {EISDIR, 0},
    {ETXTBSY, 5},
    {ENOMEM, 8},
    {EAGAIN, 8},
    {E2BIG, 8},
    {ENOEXEC, 11},
    {ELIBBAD, 11},
    {ELIBACC, 20},
}};
static_assert(ExecErrors.size() == 14, "exec error rows");

UINT ResultOf(int err, const char *program) {
  for (const ExecRow &row : ExecErrors)
    if (row.err == err) {
      if (err != ENOENT || !std::strchr(program, '/')) return row.result;
      std::string dir = std::string(program).substr(0, std::string(program).find_last_of('/'));
      struct stat st;
      return dir.empty() || (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? 2 : 3;
    }
  return 31; // no text of its own: reported as an unexpected error
}

// In the program's process: a clean signal state, input from /dev/null, then exec.
[[noreturn]] void RunProgram(char *const *argv, bool quiet, int report) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    if (quiet) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
  }
  execvp(argv[0], argv);
  int err = errno;
  ssize_t ignored = write(report, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

UINT Launch(const std::vector<std::string> &words, bool quiet) {
  if (words.empty() || words[0].empty()) return 2;
  int err = 0;
  if (TakeFault(FAULT_EXEC, &err)) return ResultOf(err, words[0].c_str());
  std::vector<char *> argv;
  for (const std::string &word : words) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return 8;
  pid_t first = fork();
  if (first == 0) {
    setsid();
    pid_t program = fork();
    if (program == 0) RunProgram(argv.data(), quiet, pipeFds[1]);
    if (program < 0) {
      int forkErr = errno;
      ssize_t ignored = write(pipeFds[1], &forkErr, sizeof forkErr);
      (void)ignored;
    }
    _exit(0);
  }
  close(pipeFds[1]);
  if (first < 0) {
    close(pipeFds[0]);
    return 8;
  }
  while (waitpid(first, nullptr, 0) < 0 && errno == EINTR) {}
  int reported = 0;
  ssize_t n;
  do n = read(pipeFds[0], &reported, sizeof reported);
  while (n < 0 && errno == EINTR);
  close(pipeFds[0]);
  return n == static_cast<ssize_t>(sizeof reported) ? ResultOf(reported, words[0].c_str()) : EXEC_OK;
}

// Words at blanks; double quotes group blanks into a word and are removed.
std::vector<std::string> SplitCommandLine(const char *line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char *p = line ? line : ""; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += *p;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

bool Executable(const std::string &program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A terminal program that takes "-e program args...", or "" when none (or no display).
std::string FindTerminal() {
  const char *display = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(display && *display) && !(wayland && *wayland)) return "";
  const char *chosen = std::getenv("TERMINAL");
  if (chosen && *chosen && Executable(chosen)) return chosen;
  for (const char *candidate : {"x-terminal-emulator", "xterm", "urxvt", "konsole"})
    if (Executable(candidate)) return candidate;
  return "";
}
} // namespace

UINT WinExec(LPCSTR commandLine, UINT) { return Launch(SplitCommandLine(commandLine), false); }

UINT WinExecArgs(const char *const *argv, UINT) {
  std::vector<std::string> words;
  for (; argv && *argv; ++argv) words.emplace_back(*argv);
  return Launch(words, false);
}

namespace {
// The user's shell ($SHELL when it names a program that can run), else /bin/sh.
std::string UserShell() {
  const char *shell = std::getenv("SHELL");
  if (shell && *shell == '/' && access(shell, X_OK) == 0) return shell;
  return "/bin/sh";
}
} // namespace

UINT WinExecShell(LPCSTR command, UINT) {
  std::string terminal = FindTerminal();
  std::string text = command ? command : "";
  std::string shell = UserShell();
  if (terminal.empty()) return Launch({shell, "-c", text}, true);
  // The command travels as "$1" and the shell as "$0", never pasted into another
  // command's text.
  const char *script = "\"$0\" -c \"$1\"; printf '\\n%s' '[Press Enter]'; read reply";
  return Launch({terminal, "-e", "/bin/sh", "-c", script, shell, text}, false);
}

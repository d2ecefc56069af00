// The ex-command fuzzer: the built program run on small generated texts with random and
// grammar-shaped "+" entries, each run under a time limit. A run fails when the program
// hangs, dies of a signal, reports a sanitizer error or ends with an exit code other than
// 0 or 1 ("+" entries failed). Every run ends with ":q!" so the texts are never written.
// A program that sits idle (a command replaced the argument list, or a dialog waits for
// an answer nobody can give without a display) is stopped and counted, not failed: a hang
// is a program that keeps the processor busy past the time limit.
//
// CTest runs a short pass with a fixed seed. A longer run is one command away:
//   OLMAR_FUZZ_RUNS=20000 OLMAR_FUZZ_SEED=$RANDOM build/tests/test_fuzz
// OLMAR_FUZZ_JOBS (default: the processor count) runs that many programs at once and
// OLMAR_FUZZ_LIMIT the seconds one run may take (default 20). A failure prints its seed,
// run number and the command line that reproduces it.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SANITIZER_EXIT = 86; // exit code the child's sanitizers are told to use

unsigned long EnvNumber(const char *name, unsigned long fallback) {
  const char *v = std::getenv(name);
  if (!v || !*v) return fallback;
  char *end = nullptr;
  unsigned long n = std::strtoul(v, &end, 10);
  return end && *end == 0 ? n : fallback;
}

class Generator {
public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  template <typename T, size_t N> const T &Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

  // A small text: lines of words, numbers and punctuation, sometimes with CR LF, lone CR,
  // tabs, control bytes, long lines or no final line end.
  std::string Text() {
    static const char *const words[] = {"line", "a", "aa", "foo", "bar", "x",    "  ",   "\t",
                                        "(",    ")", "{",  "}",   "[",   "]",    "12",   "-",
                                        "word", ".", ",",  "Foo", "BAR", "\x01", "\xe9", "\xff"};
    int lines = Chance(50) ? 20 + Below(100) : Below(30);
    std::string text;
    const char *end = Chance(20) ? "\r\n" : "\n";
    for (int i = 0; i < lines; ++i) {
      int n = Chance(5) ? 200 + Below(400) : Below(8);
      for (int k = 0; k < n; ++k) text += Pick(words);
      if (Chance(3)) text += '\r';
      text += Chance(5) ? "\r\n" : end;
    }
    if (Chance(15) && !text.empty()) text.pop_back();
    return text;
  }

  std::string Address() {
    switch (Below(12)) {
    case 0: return ".";
    case 1: return "$";
    case 2: return std::to_string(Below(70));
    case 3: return "." + std::string(Chance(50) ? "+" : "-") + std::to_string(Below(20));
    case 4: return "$-" + std::to_string(Below(30));
    case 5: return "'" + std::string(1, static_cast<char>('a' + Below(3)));
    case 6: return "/" + Pattern() + "/";
    case 7: return "?" + Pattern() + "?";
    case 8: return "+" + std::to_string(Below(5));
    case 9: return "-";
    default: return "";
    }
  }

  std::string Range() {
    switch (Below(6)) {
    case 0: return "%";
    case 1: return Address() + "," + Address();
    case 2: return Address() + ";" + Address();
    case 3: return Address();
    default: return "";
    }
  }

  std::string Pattern() {
    static const char *const atoms[] = {
        "a",   "foo", ".",  "*",   "^",  "$", "\\<", "\\>",  "[a-z]", "[^ ]",  "\\(",         "\\)",
        "\\|", "x*",  ".*", "\\.", "[]", "[", "\\",  "line", "\\%41", "\\101", "[[:alpha:]]", "a\\{2\\}"};
    std::string p;
    int n = Below(5);
    for (int i = 0; i < n; ++i) p += Pick(atoms);
    return p;
  }

  // One ex command built from the command grammar.
  std::string GrammarCommand() {
    static const char *const simple[] = {"d", "y",    "j",  "j!",  ">",  "<",  ">>", "p",  "nu", "l",
                                         "=", "u",    "pu", "pu!", "ka", "kb", "mc", "&",  "&&", "~",
                                         "#", "undo", "s",  "ya",  "de", "z",  "z-", "z.", "z+", "z="};
    static const char *const sets[] = {"ai",       "noai", "nu",    "nonu",    "list",   "nolist",
                                       "ic",       "noic", "magic", "nomagic", "ws",     "nows",
                                       "ts=1",     "ts=8", "ts=33", "sw=3",    "wm=5",   "tw=20",
                                       "report=0", "hex",  "nohex", "terse",   "noterse"};
    std::string range = Range();
    switch (Below(12)) {
    case 11: return range + "d";
    case 0:
    case 1: return range + Pick(simple) + (Chance(30) ? " " + std::to_string(Below(10)) : "");
    case 2: return range + "s/" + Pattern() + "/" + Replacement() + "/" + (Chance(50) ? "g" : "");
    case 3: return range + (Chance(50) ? "m" : "t") + Address();
    case 4: return range + (Chance(50) ? "g/" : "v/") + Pattern() + "/" + range + Pick(simple);
    case 5: return "set " + std::string(Pick(sets));
    case 6: return range + "co" + Address();
    case 7: return range + (Chance(50) ? "a" : "i") + (Chance(50) ? " text" : "");
    case 8: return range + "c" + (Chance(50) ? " new" : "");
    case 9: return range + "s" + (Chance(50) ? "g" : "") + (Chance(50) ? "r" : "");
    default: return Address();
    }
  }

  std::string Replacement() {
    static const char *const parts[] = {"b",   "&", "\\1",  "\\2",   "\\u&", "\\L",
                                        "\\E", "~", "\\\\", "x\\ry", ""};
    std::string r;
    int n = Below(4);
    for (int i = 0; i < n; ++i) r += Pick(parts);
    return r;
  }

  // Random bytes in the shape of a command. No "!" (shell commands) and no "/" (names
  // outside the run's directory); "cd" is dropped so writes stay in the run's directory.
  std::string NoiseCommand() {
    static const char alphabet[] =
        "0123456789$.,;%'+-*&~<>=#@\\^()[]{}|? \tabcdefgjklmnpqrstuvxyzADEGJKMNPQSTUVXYZ\x01\x7f\xe9";
    std::string s;
    int n = 1 + Below(12);
    for (int i = 0; i < n; ++i) s += alphabet[Below(static_cast<int>(sizeof alphabet) - 1)];
    if (s.find("cd") != std::string::npos || s.find("chd") != std::string::npos) s = "p";
    return s;
  }

  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    if (Chance(50)) commands.push_back(Chance(50) ? "+$" : "+" + Address());
    int n = 1 + Below(8);
    for (int i = 0; i < n; ++i) commands.push_back("+" + (Chance(80) ? GrammarCommand() : NoiseCommand()));
    commands.push_back("+q!");
    return commands;
  }

private:
  std::mt19937_64 rng_;
};

// Processor seconds the process has used, from /proc; -1 when unknown.
double CpuSeconds(pid_t pid) {
  std::string stat;
  if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat)) return -1;
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Fields after the command name: state is field 3; utime and stime are 14 and 15.
  const char *p = stat.c_str() + close + 2;
  for (int field = 3; field < 14 && *p; ++field) {
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
  }
  char *end = nullptr;
  unsigned long long user = std::strtoull(p, &end, 10);
  unsigned long long system = std::strtoull(end, nullptr, 10);
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

constexpr std::time_t IDLE_CHECK_AFTER = 3; // seconds before a run may be called idle

struct FuzzRun {
  int number;
  std::vector<std::string> args;
  std::string dir;
  pid_t pid;
  std::time_t started;
};

std::string Reproduce(const FuzzRun &r) {
  std::string line = "cd " + ShellQuoted(r.dir) + " && " OLMAR_EXE;
  for (const std::string &a : r.args) line += " " + ShellQuoted(a);
  return line;
}

// The run's directory with its private profile, runtime and temporary folders. Run as
// root, the programs run as nobody, so random commands cannot touch the system.
bool Prepare(const std::string &dir) {
  bool ok = mkdir(dir.c_str(), 0700) == 0;
  for (const char *sub : {"/config", "/runtime", "/tmp"}) ok = ok && mkdir((dir + sub).c_str(), 0700) == 0;
  if (getuid() != 0) return ok;
  for (const char *sub : {"", "/config", "/runtime", "/tmp"})
    ok = ok && chown((dir + sub).c_str(), 65534, 65534) == 0;
  return ok;
}

// The program the runs start. Run as root, a copy in the fuzz folder: the runs are nobody's,
// and the build tree may lie where nobody cannot reach it (a clone under /root).
std::string FuzzProgram = OLMAR_EXE;

bool CopyProgramFor(const std::string &base) {
  std::string bytes;
  std::string copy = base + "/olmar";
  if (!ReadWholeFile(OLMAR_EXE, bytes) || !WriteWholeFile(copy, bytes) || chmod(copy.c_str(), 0755) != 0)
    return false;
  FuzzProgram = copy;
  return true;
}

pid_t Start(const FuzzRun &r) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(r.dir.c_str()) != 0) _exit(120);
  int devnull = open("/dev/null", O_RDWR);
  int out = open("olmar.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (devnull < 0 || out < 0) _exit(121);
  dup2(devnull, 0);
  dup2(out, 1);
  dup2(out, 2);
  setenv("XDG_CONFIG_HOME", (r.dir + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (r.dir + "/runtime").c_str(), 1);
  setenv("OLMAR_PROFILE", (r.dir + "/config/win.ini").c_str(), 1);
  setenv("TMPDIR", (r.dir + "/tmp").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string asan = "exitcode=" + std::to_string(SANITIZER_EXIT);
  if (const char *v = std::getenv("ASAN_OPTIONS")) asan = std::string(v) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  std::string ubsan = "halt_on_error=1:exitcode=" + std::to_string(SANITIZER_EXIT);
  if (const char *v = std::getenv("UBSAN_OPTIONS")) ubsan = std::string(v) + ":" + ubsan;
  setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
  if (getuid() == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(122);
  }
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(FuzzProgram.c_str()));
  for (const std::string &a : r.args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(const_cast<char *>("text.txt"));
  argv.push_back(nullptr);
  execv(FuzzProgram.c_str(), argv.data());
  _exit(123);
}

TEST(ExFuzz, RandomCommandsNeverHangOrCrash) {
  unsigned long seed = EnvNumber("OLMAR_FUZZ_SEED", 21);
  unsigned long runs = EnvNumber("OLMAR_FUZZ_RUNS", 120);
  long jobs = static_cast<long>(
      EnvNumber("OLMAR_FUZZ_JOBS", static_cast<unsigned long>(sysconf(_SC_NPROCESSORS_ONLN))));
  if (jobs < 1) jobs = 1;
  std::time_t limit = static_cast<std::time_t>(EnvNumber("OLMAR_FUZZ_LIMIT", 20));
  Generator gen(seed);
  std::string base = TestDir() + "/fuzz";
  ASSERT_EQ(mkdir(base.c_str(), 0711), 0);
  // nobody must be able to pass through to its run directories.
  if (getuid() == 0) {
    ASSERT_EQ(chmod(TestDir().c_str(), 0711), 0);
    ASSERT_TRUE(CopyProgramFor(base));
  }

  std::vector<FuzzRun> running;
  std::vector<std::string> failures;
  unsigned long next = 0;
  unsigned long waited = 0;
  while (next < runs || !running.empty()) {
    while (next < runs && static_cast<long>(running.size()) < jobs) {
      FuzzRun r{static_cast<int>(next), gen.Commands(), base + "/run" + std::to_string(next), -1, 0};
      ASSERT_TRUE(Prepare(r.dir)) << r.dir;
      ASSERT_TRUE(WriteWholeFile(r.dir + "/text.txt", gen.Text()));
      if (getuid() == 0) { ASSERT_EQ(chown((r.dir + "/text.txt").c_str(), 65534, 65534), 0); }
      r.pid = Start(r);
      ASSERT_GT(r.pid, 0);
      r.started = std::time(nullptr);
      running.push_back(r);
      ++next;
    }
    usleep(2000);
    for (size_t i = 0; i < running.size();) {
      FuzzRun &r = running[i];
      int status = 0;
      pid_t done = waitpid(r.pid, &status, WNOHANG);
      if (done == 0) {
        std::time_t wall = std::time(nullptr) - r.started;
        bool idle = false;
        if (wall >= IDLE_CHECK_AFTER) {
          double cpu = CpuSeconds(r.pid);
          idle = cpu >= 0 && cpu < 0.3 * static_cast<double>(wall);
        }
        if (!idle && wall <= limit) {
          ++i;
          continue;
        }
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        if (idle) {
          ++waited;
          std::string command = "rm -rf " + ShellQuoted(r.dir);
          if (std::system(command.c_str()) != 0) {}
          running.erase(running.begin() + static_cast<long>(i));
          continue;
        }
        failures.push_back("hang (busy for over " + std::to_string(limit) + " s)");
      } else if (WIFSIGNALED(status)) {
        failures.push_back("killed by signal " + std::to_string(WTERMSIG(status)));
      } else if (WEXITSTATUS(status) == SANITIZER_EXIT) {
        failures.push_back("sanitizer report (see " + r.dir + "/olmar.out)");
      } else if (WEXITSTATUS(status) > 1) {
        failures.push_back("exit code " + std::to_string(WEXITSTATUS(status)));
      } else {
        std::string command = "rm -rf " + ShellQuoted(r.dir);
        if (std::system(command.c_str()) != 0) {}
        running.erase(running.begin() + static_cast<long>(i));
        continue;
      }
      failures.back() += " in run " + std::to_string(r.number) + " of seed " + std::to_string(seed) +
                         ":\n  " + Reproduce(r) + " text.txt";
      running.erase(running.begin() + static_cast<long>(i));
    }
  }
  std::printf("%lu runs of seed %lu, %lu stopped while idle, %zu failed\n", runs, seed, waited,
              failures.size());
  for (const std::string &f : failures) ADD_FAILURE() << f;
  if (!failures.empty()) setenv("OLMAR_KEEP_TEST_DIR", "1", 1);
}

} // namespace

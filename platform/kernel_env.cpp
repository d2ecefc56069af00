// Environment, task numbers, module name, version, time, MulDiv, error mode, libraries.
//
// Task numbers: each instance holds an exclusive flock on "task-XXXX.lock" in the
// per-user runtime directory for as long as it runs; the number is the first of
// 1 .. 0xFFF0 (starting from one derived from the process id) whose lock could be had.
// A crashed instance's lock goes with its process, so numbers are reused safely.
#include "platform/kernel.h"
#include "platform/kernel_private.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr int TASK_LIMIT = 0xFFF0; // task numbers 1 .. 0xFFF0 leave room for "%04x" of task + attempt
HTASK Task = 0;                    // this process's task number, 0 until taken
pid_t TaskOwner = 0;               // the process that took it (a forked child takes its own)
int TaskLockFile = -1;             // the descriptor holding the lock
std::string EnvironmentBlock;      // GetDOSEnvironment's block
UINT ErrorMode = 0;                // SetErrorMode's state

bool TryTask(const std::string &dir, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/task-%04x.lock", number);
  int fd = open((dir + name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  TaskLockFile = fd;
  return true;
}
} // namespace

bool LocaleIsUtf8() {
  const char *current = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    const char *codeset = nl_langinfo(CODESET);
    utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

LPSTR GetDOSEnvironment() {
  EnvironmentBlock.clear();
  for (char **variable = environ; variable && *variable; ++variable) {
    EnvironmentBlock += *variable;
    EnvironmentBlock += '\0';
  }
  EnvironmentBlock += '\0';
  return EnvironmentBlock.data();
}

HTASK GetCurrentTask() {
  if (Task && TaskOwner == getpid()) return Task;
  int start = static_cast<int>(getpid() % TASK_LIMIT) + 1;
  Task = static_cast<HTASK>(start);
  TaskOwner = getpid();
  char dir[PATH_MAX];
  if (!GetUserRuntimeDir(dir, sizeof dir)) return Task; // no private directory: the process id must serve
  for (int i = 0; i < TASK_LIMIT; ++i) {
    int number = (start - 1 + i) % TASK_LIMIT + 1;
    if (TryTask(dir, number)) {
      Task = static_cast<HTASK>(number);
      break;
    }
  }
  return Task;
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    buffer[0] = '\0';
    return 0;
  }
  int length = static_cast<int>(n) < size - 1 ? static_cast<int>(n) : size - 1;
  std::memcpy(buffer, path, static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

DWORD GetVersion() {
  constexpr DWORD WINDOWS = 0x5F03; // 3.95: major in the low byte, minor (95) in the high byte
  constexpr DWORD DOS = 0x0616;     // DOS 6.22: major in the high byte
  return (DOS << 16) | WINDOWS;
}

DWORD GetTickCount() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

DWORD GetCurrentTime() { return GetTickCount(); }

void Yield() {
  struct timespec pause = {0, 1000000};
  nanosleep(&pause, nullptr);
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t quotient = product / denominator;
  std::int64_t remainder = product % denominator;
  std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
  std::int64_t absDenominator = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  if (2 * absRemainder >= absDenominator) quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  if (quotient > INT_MAX || quotient < INT_MIN) return -1;
  return static_cast<int>(quotient);
}

UINT SetErrorMode(UINT mode) {
  UINT previous = ErrorMode;
  ErrorMode = mode;
  return previous;
}

HINSTANCE LoadLibrary(LPCSTR) { return HINSTANCE(static_cast<int>(DOSERR_FILE_NOT_FOUND)); }
FARPROC GetProcAddress(HINSTANCE, LPCSTR) { return nullptr; }
void FreeLibrary(HINSTANCE) {}

// The end of the program on SIGTERM, SIGHUP and SIGINT: as at the end of a session the
// text is not saved (nothing is written without asking, and a signal cannot ask), the
// files named with DeleteOnSignal (the page file, the instance socket) are removed, and
// the signal then ends the process as it would have. Also the removal of files that an
// ended process left behind, told by their lock.
#include "platform/kernel.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MAX_NAMES = 8;     // files removed on a signal at most
constexpr int NAME_CAP = 4096;   // bytes of one host name
char Names[MAX_NAMES][NAME_CAP]; // host names of the files to remove
volatile sig_atomic_t Used[MAX_NAMES];

void OnEndSignal(int sig) {
  for (int i = 0; i < MAX_NAMES; ++i)
    if (Used[i]) unlink(Names[i]);
  signal(sig, SIG_DFL);
  raise(sig);
}

bool HostName(LPCSTR name, char *host) { return name && HostFileName(name, host, NAME_CAP); }

} // namespace

void DeleteOnSignal(LPCSTR name) {
  char host[NAME_CAP];
  if (!HostName(name, host)) return;
  for (int i = 0; i < MAX_NAMES; ++i) {
    if (Used[i]) continue;
    std::memcpy(Names[i], host, std::strlen(host) + 1);
    Used[i] = 1;
    return;
  }
}

void KeepOnSignal(LPCSTR name) {
  char host[NAME_CAP];
  if (!HostName(name, host)) return;
  for (int i = 0; i < MAX_NAMES; ++i)
    if (Used[i] && std::strcmp(Names[i], host) == 0) Used[i] = 0;
}

namespace {
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, sig);
  return set;
}
} // namespace

void HoldEndSignals() {
  sigset_t set = EndSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseEndSignals() {
  sigset_t set = EndSignalSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void InstallEndSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

int RemoveUnlockedFiles(LPCSTR directory, LPCSTR prefix, LPCSTR suffix) {
  char host[NAME_CAP];
  if (!HostName(directory && *directory ? directory : ".", host)) return 0;
  DIR *dir = opendir(host);
  if (!dir) return 0;
  int removed = 0;
  std::size_t pl = std::strlen(prefix), sl = std::strlen(suffix);
  while (dirent *entry = readdir(dir)) {
    std::size_t n = std::strlen(entry->d_name);
    if (n < pl + sl || std::strncmp(entry->d_name, prefix, pl) != 0 ||
        std::strcmp(entry->d_name + n - sl, suffix) != 0)
      continue;
    std::string path = std::string(host) + "/" + entry->d_name;
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Only our own regular files, and only while nobody holds their lock.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0)
      ++removed;
    close(fd);
  }
  closedir(dir);
  return removed;
}

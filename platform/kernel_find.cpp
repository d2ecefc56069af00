// Find first / find next over a directory with DOS wildcards (rules in kernel.h).
#include "platform/kernel.h"
#include "platform/kernel_private.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>

namespace {
// Lists a directory one matching entry at a time. DosFindFirst splits the host name into directory
// and pattern, opens the directory and keeps a heap-allocated state in find->state; DosFindNext
// resumes from it through the same Advance loop, where Describe filters entries and fills the
// record. The state is freed when the directory ends or by DosFindClose, so a caller that stops
// early must close the search itself.
struct FindState {
  DIR *dir = nullptr;    // the open directory
  std::string directory; // its host name, prefix for entries ("" for the working directory)
  std::string pattern;   // the name pattern
  UINT attributes = 0;   // FA_ bits asked for
};

// '*' matches any run of bytes, '?' one byte; everything else itself (case counts).
bool Matches(const char *pattern, const char *name) {
  // Only the latest star is remembered: on a mismatch it swallows one more byte and matching
  // restarts behind it. With "*ab" against "aab", 'b' fails on the second 'a', then the retry from
  // that 'a' matches.
  const char *star = nullptr;
  const char *resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

void DosStamp(time_t when, WORD &time, WORD &date) {
  struct tm local;
  time = date = 0;
  // Years count from 1980 in the packed date, so earlier times leave both words zero.
  if (!localtime_r(&when, &local) || local.tm_year < 80) return;
  // Seconds are halved to fit five bits: 13:45:30 gives 26624 + 1440 + 15 = 28079.
  time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  date = static_cast<WORD>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// Fills the record from one entry; false when the entry is not to be reported.
bool Describe(const FindState &state, const char *entry, DOSFIND &find) {
  if (!std::strcmp(entry, ".") || !std::strcmp(entry, "..") || std::strlen(entry) >= sizeof find.name)
    return false;
  if (!Matches(state.pattern.c_str(), entry)) return false;
  std::string host = state.directory + entry;
  struct stat st;
  // A dangling link fails stat, so lstat describes the link itself, which then counts as
  // FA_SYSTEM.
  if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) return false;
  UINT attr = S_ISDIR(st.st_mode) ? FA_DIRECTORY : S_ISREG(st.st_mode) ? FA_ARCHIVE : FA_SYSTEM;
  if (entry[0] == '.') attr |= FA_HIDDEN;
  if (kernel::IsReadOnly(st, host.c_str())) attr |= FA_READONLY;
  // A pattern that itself starts with a dot finds hidden names without FA_HIDDEN.
  bool hiddenAsked = (state.attributes & FA_HIDDEN) || state.pattern[0] == '.';
  if (((attr & FA_DIRECTORY) && !(state.attributes & FA_DIRECTORY)) ||
      ((attr & FA_SYSTEM) && !(state.attributes & FA_SYSTEM)) || ((attr & FA_HIDDEN) && !hiddenAsked))
    return false;
  find.attrib = attr;
  find.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(st.st_size);
  DosStamp(st.st_mtime, find.wr_time, find.wr_date);
  std::memcpy(find.name, entry, std::strlen(entry) + 1);
  return true;
}

// Reads entries until one is reported (0) or the directory ends (18).
UINT Advance(DOSFIND &find) {
  auto *state = static_cast<FindState *>(find.state);
  while (state) {
    errno = 0;
    struct dirent *entry = readdir(state->dir);
    if (!entry) break;
    if (Describe(*state, entry->d_name, find)) {
      kernel::SetLastDosError(DOSERR_NONE);
      return DOSERR_NONE;
    }
  }
  // Closing clears find->state, so a further DosFindNext reports the end again instead of using
  // freed memory.
  DosFindClose(&find);
  kernel::SetLastDosError(DOSERR_NO_MORE_FILES);
  return DOSERR_NO_MORE_FILES;
}
} // namespace

UINT DosFindFirst(LPCSTR pattern, UINT attributes, DOSFIND *find) {
  if (!find) return kernel::FailWith(EINVAL, nullptr, false);
  // Ends a search still held in the record, so state must be null or come from an earlier search
  // here.
  DosFindClose(find);
  std::string host;
  if (!kernel::HostName(pattern, host)) return kernel::FailWith(EINVAL, nullptr, false);
  auto *state = new FindState;
  std::size_t slash = host.find_last_of('/');
  state->directory = slash == std::string::npos ? "" : host.substr(0, slash + 1);
  state->pattern = slash == std::string::npos ? host : host.substr(slash + 1);
  // Matches would demand a dot for "*.*", so it is widened to cover names without one.
  if (state->pattern.empty() || state->pattern == "*.*") state->pattern.assign(1, '*');
  state->attributes = attributes;
  state->dir = opendir(state->directory.empty() ? "." : state->directory.c_str());
  if (!state->dir) {
    int err = errno;
    delete state;
    return kernel::FailWith(err == ENOENT ? ENOTDIR : err, nullptr, false);
  }
  find->state = state;
  return Advance(*find);
}

UINT DosFindNext(DOSFIND *find) {
  if (!find || !find->state) {
    kernel::SetLastDosError(DOSERR_NO_MORE_FILES);
    return DOSERR_NO_MORE_FILES;
  }
  return Advance(*find);
}

void DosFindClose(DOSFIND *find) {
  if (!find || !find->state) return;
  auto *state = static_cast<FindState *>(find->state);
  closedir(state->dir);
  delete state;
  find->state = nullptr;
}

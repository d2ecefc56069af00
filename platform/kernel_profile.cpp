// The profile (WIN.INI) as an INI file (rules and location in kernel.h).
//
// File format: lines "[section]", "key=value", comments starting with ';' and blank
// lines; LF line ends (a CR before the LF is ignored). The file is kept as its list of
// lines, so a write changes only the line of its key and keeps comments, order and
// unknown entries. Reads use a copy cached by the file's identity (device, inode, size,
// modification time), which every write changes (it renames a new file into place, or,
// for a profile with other hard links, rewrites it in place). Only a regular file of at
// most 1 MiB is used: anything else leaves the program with its defaults and is never
// written.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/kernel_private.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {
using Lines = std::vector<std::string>;
constexpr std::size_t NONE = static_cast<std::size_t>(-1); // no such line
constexpr off_t PROFILE_MAX_SIZE = off_t{1} << 20;         // a larger profile is neither read nor written

struct ProfileCache {
  bool valid = false; // lines hold the file described below
  std::string path;   // the profile's file name
  dev_t device = 0;   // its identity when read
  ino_t inode = 0;
  off_t size = 0;
  struct timespec mtime = {0, 0};
  Lines lines; // its lines
};
ProfileCache Cache;

std::string Trim(const std::string &s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool SameName(const std::string &a, const char *b) { return lstrcmpi(a.c_str(), b) == 0; }

// The section a header line names, or false when the line is no header.
bool SectionName(const std::string &line, std::string &name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// Splits a "key=value" line; false for comments, headers and lines without '='.
bool KeyLine(const std::string &line, std::string &key, std::string &value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return !key.empty();
}

// The end (exclusive) of the section whose header is at index start.
std::size_t SectionEnd(const Lines &lines, std::size_t start) {
  std::string name;
  for (std::size_t i = start + 1; i < lines.size(); ++i)
    if (SectionName(lines[i], name)) return i;
  return lines.size();
}

std::size_t FindSection(const Lines &lines, const char *section, std::size_t from = 0) {
  std::string name;
  for (std::size_t i = from; i < lines.size(); ++i)
    if (SectionName(lines[i], name) && SameName(name, section)) return i;
  return NONE;
}

// The line of key in any section of that name (the first found), NONE if absent.
std::size_t FindKey(const Lines &lines, const char *section, const char *key, std::string *value) {
  for (std::size_t s = FindSection(lines, section); s != NONE; s = FindSection(lines, section, s + 1)) {
    std::size_t end = SectionEnd(lines, s);
    std::string k, v;
    for (std::size_t i = s + 1; i < end; ++i)
      if (KeyLine(lines[i], k, v) && SameName(k, key)) {
        if (value) *value = v;
        return i;
      }
  }
  return NONE;
}

std::string ProfilePath() {
  const char *named = std::getenv("OLMAR_PROFILE");
  if (named && *named) return named;
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/olmar/win.ini";
  const char *home = std::getenv("HOME");
  if (!home || !*home) {
    struct passwd *pw = getpwuid(geteuid());
    home = pw && pw->pw_dir ? pw->pw_dir : "/";
  }
  return std::string(home) + "/.config/olmar/win.ini";
}

void SplitLines(const std::string &bytes, Lines &lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    std::size_t cut = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(bytes.substr(start, cut - start));
    start = end + 1;
  }
}

// A profile we may use: a regular file of at most PROFILE_MAX_SIZE bytes. Anything else (a
// FIFO, a device, a directory, a huge file) is neither read nor written.
bool UsableProfile(const struct stat &st) { return S_ISREG(st.st_mode) && st.st_size <= PROFILE_MAX_SIZE; }

// Reads the file into lines (empty when it does not exist); false on a read error or when
// it is not a usable profile. The open never blocks (a FIFO is refused after it).
bool ReadLines(const std::string &path, Lines &lines, struct stat *st) {
  lines.clear();
  *st = {};
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  std::string bytes;
  bool ok = fstat(fd, st) == 0 && UsableProfile(*st);
  while (ok) {
    char chunk[65536];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    ok = bytes.size() <= static_cast<std::size_t>(PROFILE_MAX_SIZE);
  }
  close(fd);
  if (ok) SplitLines(bytes, lines);
  return ok;
}

// The current lines of the profile, re-read when the file changed.
const Lines &CurrentLines() {
  std::string path = ProfilePath();
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !UsableProfile(st)) {
    Cache = ProfileCache{};
    return Cache.lines;
  }
  if (Cache.valid && Cache.path == path && Cache.device == st.st_dev && Cache.inode == st.st_ino &&
      Cache.size == st.st_size && Cache.mtime.tv_sec == st.st_mtim.tv_sec &&
      Cache.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return Cache.lines;
  Cache = ProfileCache{};
  if (ReadLines(path, Cache.lines, &st)) {
    Cache.valid = true;
    Cache.path = path;
    Cache.device = st.st_dev;
    Cache.inode = st.st_ino;
    Cache.size = st.st_size;
    Cache.mtime = st.st_mtim;
  }
  return Cache.lines;
}

int CopyValue(const std::string &value, LPSTR buffer, int size) {
  lstrcpyn(buffer, value.c_str(), size);
  return lstrlen(buffer);
}

// A list of names, each NUL-terminated, and a final NUL; cut where it does not fit.
int CopyList(const std::vector<std::string> &names, LPSTR buffer, int size) {
  int used = 0;
  for (const std::string &name : names) {
    if (used + static_cast<int>(name.size()) + 2 > size) break;
    std::memcpy(buffer + used, name.c_str(), name.size() + 1);
    used += static_cast<int>(name.size()) + 1;
  }
  buffer[used] = '\0';
  if (used + 1 < size) buffer[used + 1] = '\0';
  return used;
}

std::vector<std::string> KeysOf(const Lines &lines, const char *section) {
  std::vector<std::string> keys;
  for (std::size_t s = FindSection(lines, section); s != NONE; s = FindSection(lines, section, s + 1)) {
    std::size_t end = SectionEnd(lines, s);
    std::string k, v;
    for (std::size_t i = s + 1; i < end; ++i)
      if (KeyLine(lines[i], k, v)) keys.push_back(k);
  }
  return keys;
}

std::vector<std::string> SectionsOf(const Lines &lines) {
  std::vector<std::string> sections;
  std::string name;
  for (const std::string &line : lines)
    if (SectionName(line, name)) sections.push_back(name);
  return sections;
}
} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const Lines &lines = CurrentLines();
  if (!section) return CopyList(SectionsOf(lines), buffer, size);
  if (!key) return CopyList(KeysOf(lines, section), buffer, size);
  std::string value;
  if (FindKey(lines, section, key, &value) != NONE || kernel::SystemProfileValue(section, key, value))
    return CopyValue(value, buffer, size);
  return CopyValue(defaultValue ? defaultValue : "", buffer, size);
}

int GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  if (!section || !key) return defaultValue;
  std::string value;
  if (FindKey(CurrentLines(), section, key, &value) == NONE &&
      !kernel::SystemProfileValue(section, key, value))
    return defaultValue;
  const char *p = value.c_str();
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n < INT_MAX ? n * 10 + (*p - '0') : n;
  if (negative) n = -n;
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

bool GetProfileFileName(LPSTR buffer, int size) {
  std::string path = ProfilePath();
  if (!buffer || size <= 0 || path.size() + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

// ---- writing ----

namespace {
bool HasLineBreak(const char *s) { return s && (std::strchr(s, '\n') || std::strchr(s, '\r')); }

bool ValidEntry(LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!section || HasLineBreak(section) || std::strchr(section, ']') || HasLineBreak(key) ||
      HasLineBreak(value))
    return false;
  if (!key) return true;
  std::string k = Trim(key);
  return !k.empty() && k.find('=') == std::string::npos && k[0] != '[' && k[0] != ';';
}

// The text stored for a value: quoted when blanks or quotes at its ends would be lost.
std::string StoredValue(const char *value) {
  std::string v = value;
  bool edgeBlank =
      !v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t');
  bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
  return edgeBlank || quoted ? "\"" + v + "\"" : v;
}

void DeleteSection(Lines &lines, const char *section) {
  for (std::size_t s = FindSection(lines, section); s != NONE; s = FindSection(lines, section, s)) {
    std::size_t end = SectionEnd(lines, s);
    lines.erase(lines.begin() + static_cast<long>(s), lines.begin() + static_cast<long>(end));
  }
}

void DeleteKey(Lines &lines, const char *section, const char *key) {
  for (std::size_t i = FindKey(lines, section, key, nullptr); i != NONE;
       i = FindKey(lines, section, key, nullptr))
    lines.erase(lines.begin() + static_cast<long>(i));
}

void SetKey(Lines &lines, const char *section, const char *key, const char *value) {
  std::string line = Trim(key) + "=" + StoredValue(value);
  std::size_t at = FindKey(lines, section, key, nullptr);
  if (at != NONE) {
    lines[at] = line;
    return;
  }
  std::size_t s = FindSection(lines, section);
  if (s == NONE) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + Trim(section) + "]");
    lines.push_back(line);
    return;
  }
  std::size_t end = SectionEnd(lines, s);
  while (end > s + 1 && Trim(lines[end - 1]).empty()) // before the blank lines that end the section
    --end;
  lines.insert(lines.begin() + static_cast<long>(end), line);
}

void MakeParents(const std::string &path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
}

// Rewrites the file in place (a profile with other hard links keeps them).
bool RewriteInPlace(const std::string &path, const std::string &bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && UsableProfile(st) && kernel::WriteAll(fd, bytes.data(), bytes.size()) &&
            ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

// Writes lines to a new file beside path, flushes it and renames it over path; a file
// with several hard links is rewritten in place instead.
bool ReplaceFile(const std::string &path, const Lines &lines, int dirFd, const struct stat &now) {
  std::string bytes;
  for (const std::string &line : lines) bytes += line + "\n";
  if (now.st_nlink > 1) return RewriteInPlace(path, bytes);
  std::size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat old;
  mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
  bool ok = kernel::WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  fsync(dirFd);
  return true;
}

// The file a write replaces: a symbolic link is followed so that the link stays.
std::string WriteTarget(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char *real = realpath(path.c_str(), nullptr);
    if (real) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return path;
}

bool ChangeProfile(const std::string &path, LPCSTR section, LPCSTR key, LPCSTR value) {
  std::size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  while (flock(dirFd, LOCK_EX) != 0 && errno == EINTR) {}
  Lines lines;
  struct stat st;
  bool ok = ReadLines(path, lines, &st);
  if (ok) {
    Lines before = lines;
    if (!key) DeleteSection(lines, section);
    else if (!value) DeleteKey(lines, section, key);
    else SetKey(lines, section, key, value);
    ok = lines == before || ReplaceFile(path, lines, dirFd, st);
  }
  close(dirFd); // releases the lock
  return ok;
}
} // namespace

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!ValidEntry(section, key, value) || TakeFault(FAULT_PROFILE_WRITE, nullptr)) return FALSE;
  std::string path = WriteTarget(ProfilePath());
  MakeParents(path);
  bool ok = ChangeProfile(path, section, key, value);
  Cache = ProfileCache{};
  return ok ? TRUE : FALSE;
}

#include "platform/filereplace.h"

#include "platform/kernel.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t NEW_FILE_MODE = 0666;                 // before the umask, as a file made by an editor
constexpr const char *BACKUP_SUFFIX = ".olmar-backup"; // ".name" + this: the backup beside a file

bool Copy(char *to, const std::string &from) {
  if (from.size() >= REPLACE_NAME_SIZE) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

std::string DirectoryOf(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name finally stands for: symbolic links are followed (a dangling link names
// the file it would create).
bool ResolveLinks(const std::string &name, std::string &target) {
  target = name;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[PATH_MAX];
    ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = 0;
    target = link[0] == '/' ? std::string(link) : DirectoryOf(target) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

bool SyncAndClose(int fd) {
  bool ok = fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  return ok;
}

void SyncDirectory(const std::string &dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd); // best effort: the rename itself has happened
    close(fd);
  }
}

bool CopyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

// A new file beside the target, made exclusively so nothing else is ever overwritten.
int MakeSibling(const std::string &target, char *temp) {
  std::string dir = DirectoryOf(target);
  std::string base = BaseOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~olm%05d%02d", static_cast<int>(getpid() % 100000), attempt);
    std::string name = dir + "/." + base + suffix;
    if (!Copy(temp, name)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Where the complete copy of a file's old bytes is kept while the file is rewritten in
// place: beside it when its directory lets us make files (where the user will see it),
// else in the per-user temporary directory under the file's device and inode (which an
// in-place rewrite keeps). Found again by FindInterruptedRewrite.
std::string BesideBackupName(const std::string &target) {
  return DirectoryOf(target) + "/." + BaseOf(target) + BACKUP_SUFFIX;
}

bool TempBackupName(const struct stat &st, std::string &name) {
  char dir[REPLACE_NAME_SIZE];
  if (!GetUserTempDir(dir, sizeof dir)) return false;
  char leaf[64];
  std::snprintf(leaf, sizeof leaf, "/rewrite-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  name = std::string(dir) + leaf;
  return true;
}

// Copies the old contents to a new file beside final, flushes it, and only then gives it
// the name final, so a backup under that name is always complete.
bool WriteBackupAs(const std::string &target, const std::string &final) {
  std::string templ = final + "-XXXXXX";
  if (templ.size() >= REPLACE_NAME_SIZE) return false;
  std::vector<char> temp(templ.begin(), templ.end());
  temp.push_back(0);
  int out = mkstemp(temp.data());
  if (out < 0) return false;
  int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0 && CopyAll(in, out);
  if (in >= 0) close(in);
  if (!SyncAndClose(out)) ok = false;
  if (ok && rename(temp.data(), final.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temp.data());
    return false;
  }
  SyncDirectory(DirectoryOf(final));
  return true;
}

bool SaveBackup(const std::string &target, const struct stat &st, char *backup) {
  std::string beside = BesideBackupName(target);
  if (WriteBackupAs(target, beside)) return Copy(backup, beside);
  std::string temp;
  if (TempBackupName(st, temp) && WriteBackupAs(target, temp)) return Copy(backup, temp);
  backup[0] = 0;
  return false;
}

// Copies the backup over the target in place (the target keeps its inode, links, owner).
bool CopyBackInto(const char *backup, const char *target) {
  int in = open(backup, O_RDONLY | O_CLOEXEC);
  int out = open(target, O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = in >= 0 && out >= 0 && CopyAll(in, out);
  if (in >= 0) close(in);
  if (out >= 0 && !SyncAndClose(out)) ok = false;
  return ok;
}

bool RestoreBackup(FileReplace *r) {
  bool ok = CopyBackInto(r->backup, r->target);
  if (ok) unlink(r->backup); // on failure the copy stays where the user can find it
  return ok;
}

// The extended attributes of the file named name (user.*, ACLs, security labels) given
// to fd; false when one of them cannot be kept.
bool CopyExtendedAttributes(const char *name, int fd) {
  ssize_t size = listxattr(name, nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENODATA;
  if (size == 0) return true;
  std::vector<char> names(static_cast<size_t>(size) + 1);
  size = listxattr(name, names.data(), names.size());
  if (size < 0) return false;
  for (ssize_t at = 0; at < size;) {
    const char *key = names.data() + at;
    at += static_cast<ssize_t>(std::strlen(key)) + 1;
    ssize_t length = getxattr(name, key, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> value(static_cast<size_t>(length) + 1);
    length = getxattr(name, key, value.data(), value.size());
    if (length < 0 || fsetxattr(fd, key, value.data(), static_cast<size_t>(length), 0) != 0) return false;
  }
  return true;
}

// The new file takes the old one's owner and group first (a change of owner clears the
// set-user-id and set-group-id bits), then its mode, then its extended attributes; false
// when any of them cannot be kept (the file is then rewritten in place instead).
bool TakeOverAttributes(int fd, const struct stat &old, const char *oldName) {
  if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  if (fchmod(fd, old.st_mode & 07777) != 0) return false;
  return CopyExtendedAttributes(oldName, fd);
}

UINT Fail(UINT *error, const char *name) {
  *error = DosErrorFromErrno(errno, name, true);
  return *error;
}

} // namespace

HFILE BeginFileReplace(LPCSTR name, FileReplace *r, UINT *error) {
  *r = FileReplace();
  *error = 0;
  char host[REPLACE_NAME_SIZE];
  if (!HostFileName(name, host, sizeof host)) {
    *error = DOSERR_PATH_NOT_FOUND;
    return HFILE_ERROR;
  }
  std::string target;
  if (!ResolveLinks(host, target) || !Copy(r->target, target)) {
    Fail(error, host);
    return HFILE_ERROR;
  }
  struct stat old;
  r->existed = stat(r->target, &old) == 0;
  if (r->existed && S_ISDIR(old.st_mode)) {
    *error = DOSERR_ACCESS_DENIED;
    return HFILE_ERROR;
  }
  // Only a regular file is ever replaced. A character device (a terminal, /dev/null) is
  // written to as it is; a FIFO, socket or block device is refused before anything is opened.
  if (r->existed && !S_ISREG(old.st_mode) && !S_ISCHR(old.st_mode)) {
    *error = REPLACE_NOT_A_FILE;
    return HFILE_ERROR;
  }
  if (r->existed && access(r->target, W_OK) != 0) {
    Fail(error, r->target);
    return HFILE_ERROR;
  }
  if (r->existed && S_ISCHR(old.st_mode)) {
    int fd = open(r->target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      Fail(error, r->target);
      return HFILE_ERROR;
    }
    r->device = true;
    r->file = fd;
    return fd;
  }
  if (!r->existed || old.st_nlink <= 1) {
    int fd = MakeSibling(target, r->temp);
    if (fd >= 0) {
      bool kept = true;
      if (r->existed) kept = TakeOverAttributes(fd, old, r->target);
      else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, NEW_FILE_MODE & ~mask);
      }
      if (kept) {
        r->file = fd;
        return fd;
      }
      close(fd);
      unlink(r->temp);
    }
    r->temp[0] = 0;
    if (!r->existed) {
      Fail(error, r->target);
      return HFILE_ERROR;
    }
  }
  // Several links, an owner, mode or attribute a new file cannot have, or no file can be
  // made beside it: rewrite in place behind a complete backup.
  if (!SaveBackup(target, old, r->backup)) {
    Fail(error, r->target);
    return HFILE_ERROR;
  }
  int fd = open(r->target, O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, r->target);
    unlink(r->backup);
    r->backup[0] = 0;
    return HFILE_ERROR;
  }
  r->inPlace = true;
  r->file = fd;
  return fd;
}

UINT CommitFileReplace(FileReplace *r) {
  UINT error = 0;
  int fd = r->file;
  r->file = HFILE_ERROR;
  if (r->device) {
    // A device has nothing to truncate, and many cannot be flushed.
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) Fail(&error, r->target);
    if (close(fd) != 0 && !error) Fail(&error, r->target);
    return error;
  }
  if (r->inPlace) {
    off_t end = lseek(fd, 0, SEEK_CUR);
    bool ok = end >= 0 && ftruncate(fd, end) == 0;
    if (!ok) Fail(&error, r->target);
    if (!SyncAndClose(fd) && !error) Fail(&error, r->target);
    if (error) RestoreBackup(r);
    else unlink(r->backup);
    return error;
  }
  if (!SyncAndClose(fd)) {
    Fail(&error, r->target);
    unlink(r->temp);
    return error;
  }
  if (rename(r->temp, r->target) != 0) {
    Fail(&error, r->target);
    unlink(r->temp);
    return error;
  }
  SyncDirectory(DirectoryOf(r->target));
  return 0;
}

void AbortFileReplace(FileReplace *r) {
  if (r->file != HFILE_ERROR) close(r->file);
  r->file = HFILE_ERROR;
  if (r->inPlace) RestoreBackup(r);
  else if (r->temp[0]) unlink(r->temp);
}

bool GetFileStampInfo(LPCSTR name, FileStampInfo *stamp) {
  char host[REPLACE_NAME_SIZE];
  struct stat st;
  if (!HostFileName(name, host, sizeof host) || stat(host, &st) != 0) return false;
  stamp->mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp->size = st.st_size;
  stamp->device = st.st_dev;
  stamp->inode = st.st_ino;
  return true;
}

bool FindInterruptedRewrite(LPCSTR name, LPSTR backup, int size) {
  char host[REPLACE_NAME_SIZE];
  std::string target;
  struct stat st;
  if (!HostFileName(name, host, sizeof host) || !ResolveLinks(host, target) ||
      stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  std::string candidates[2] = {BesideBackupName(target), ""};
  TempBackupName(st, candidates[1]);
  for (const std::string &c : candidates) {
    struct stat b;
    if (c.empty() || lstat(c.c_str(), &b) != 0 || !S_ISREG(b.st_mode) || b.st_uid != geteuid()) continue;
    if (static_cast<int>(c.size()) >= size) return false;
    std::memcpy(backup, c.c_str(), c.size() + 1);
    return true;
  }
  return false;
}

bool RestoreInterruptedRewrite(LPCSTR name, LPCSTR backup) {
  char host[REPLACE_NAME_SIZE];
  std::string target;
  if (!HostFileName(name, host, sizeof host) || !ResolveLinks(host, target)) return false;
  if (!CopyBackInto(backup, target.c_str())) return false;
  unlink(backup);
  return true;
}

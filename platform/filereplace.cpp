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
#include <unistd.h>

namespace {

constexpr mode_t NEW_FILE_MODE = 0666; // before the umask, as a file made by an editor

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

// Copies the old contents to the per-user temporary directory before an in-place rewrite.
bool SaveBackup(const std::string &target, char *backup) {
  char dir[REPLACE_NAME_SIZE];
  if (!GetUserTempDir(dir, sizeof dir)) return false;
  std::string name = std::string(dir) + "/backup-XXXXXX";
  if (!Copy(backup, name)) return false;
  int out = mkstemp(backup);
  if (out < 0) return false;
  int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0 && CopyAll(in, out);
  if (in >= 0) close(in);
  if (!SyncAndClose(out)) ok = false;
  if (!ok) {
    unlink(backup);
    backup[0] = 0;
  }
  return ok;
}

bool RestoreBackup(FileReplace *r) {
  int in = open(r->backup, O_RDONLY | O_CLOEXEC);
  int out = open(r->target, O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = in >= 0 && out >= 0 && CopyAll(in, out);
  if (in >= 0) close(in);
  if (out >= 0 && !SyncAndClose(out)) ok = false;
  if (ok) unlink(r->backup); // on failure the copy stays where the user can find it
  return ok;
}

void TakeOverAttributes(int fd, const struct stat &old) {
  fchmod(fd, old.st_mode & 07777);
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Not permitted for other owners: the file then belongs to us, with the old mode.
  }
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
  if (r->existed && access(r->target, W_OK) != 0) {
    Fail(error, r->target);
    return HFILE_ERROR;
  }
  if (!r->existed || old.st_nlink <= 1) {
    int fd = MakeSibling(target, r->temp);
    if (fd >= 0) {
      if (r->existed) TakeOverAttributes(fd, old);
      else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, NEW_FILE_MODE & ~mask);
      }
      r->file = fd;
      return fd;
    }
    r->temp[0] = 0;
    if (!r->existed) {
      Fail(error, r->target);
      return HFILE_ERROR;
    }
  }
  // Several links, or no file can be made beside it: rewrite in place behind a backup.
  if (!SaveBackup(target, r->backup)) {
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

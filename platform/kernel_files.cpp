// OpenFile and the _l file functions on POSIX descriptors.
//
// Share modes become advisory flock locks on the open file: OF_SHARE_EXCLUSIVE takes an
// exclusive lock, every other open a shared one, both without waiting; a lock that
// cannot be had because another opener holds a conflicting one is a sharing violation
// (32). Only openers that go through OpenFile (every instance of the editor) are held
// off. OF_CREATE truncates only after the lock was taken, so an exclusive open never
// empties a file another instance holds.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/kernel_private.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
// Opens, reads, writes, seeks, cuts and closes files on plain descriptors and reports failures as
// DOS codes. OpenFile resolves the name, settles parsing and deleting without opening, and
// otherwise hands the new descriptor to Finish, which returns it or closes it. _lopen and _lcreat
// are narrowed calls of OpenFile, and an _hwrite of no bytes runs through DosCutHere to
// DosTruncate. TakeFault is asked for a planned failure before the system call concerned. Failures
// record a code through FailWith or SetLastDosError; successes reset it, except a parse-only
// OpenFile, which leaves it alone.
constexpr LONG MAX_POSITION = 0x7FFFFFFF; // positions are signed 32-bit

// The record's stamp: FNV-1a over modification time, size, inode and device.
void Stamp(const struct stat &st, BYTE out[4]) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<std::uint8_t>(v >> (8 * i));
      hash *= 16777619u;
    }
  };
  mix(static_cast<std::uint64_t>(st.st_mtim.tv_sec));
  mix(static_cast<std::uint64_t>(st.st_mtim.tv_nsec));
  mix(static_cast<std::uint64_t>(st.st_size));
  mix(static_cast<std::uint64_t>(st.st_ino));
  mix(static_cast<std::uint64_t>(st.st_dev));
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(hash >> (8 * i));
}

// The absolute form of a host name (a leading "./" dropped), false when it does not fit.
bool Absolute(const std::string &host, char *out, std::size_t size) {
  std::string full;
  if (!host.empty() && host[0] == '/') {
    full = host;
  } else {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    std::string rest = host;
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == '/') rest.erase(0, 2);
    full = std::string(cwd) + (std::strcmp(cwd, "/") ? "/" : "") + rest;
  }
  if (full.size() + 1 > size) return false;
  std::memcpy(out, full.c_str(), full.size() + 1);
  return true;
}

// For errno values: FailWith translates and records the code, and the same code goes into the
// caller's record.
HFILE Fail(OFSTRUCT *of, int err, const char *host, bool writing) {
  of->nErrCode = static_cast<WORD>(kernel::FailWith(err, host, writing));
  return HFILE_ERROR;
}

// For failures that already have a DOS code and need no translation.
HFILE FailCode(OFSTRUCT *of, UINT code) {
  kernel::SetLastDosError(code);
  of->nErrCode = static_cast<WORD>(code);
  return HFILE_ERROR;
}

int OpenFlags(UINT mode) {
  int access = (mode & OF_ACCESS_MASK) == OF_WRITE       ? O_WRONLY
               : (mode & OF_ACCESS_MASK) == OF_READWRITE ? O_RDWR
                                                         : O_RDONLY;
  int flags = access | O_CLOEXEC;
  if (mode & OF_CREATE) {
    flags |= O_CREAT;
    if (access == O_RDONLY) flags = (flags & ~O_ACCMODE) | O_RDWR; // truncating needs write access
    if (mode & OF_CREATE_NEW) flags |= O_EXCL | O_NOFOLLOW;
  }
  return flags;
}

// Takes the share lock; 0 or the DOS code of the failure.
UINT ShareLock(int fd, UINT mode) {
  int kind = (mode & OF_SHARE_MASK) == OF_SHARE_EXCLUSIVE ? LOCK_EX : LOCK_SH;
  while (flock(fd, kind | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return DOSERR_SHARING_VIOLATION;
    break; // a file system without locks: open without one
  }
  return DOSERR_NONE;
}

// The steps after open(2): no directories, share lock, verification, truncation, stamp.
HFILE Finish(int fd, OFSTRUCT *of, UINT mode, const char *host) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return Fail(of, err, host, false);
  }
  UINT code = S_ISDIR(st.st_mode) ? DOSERR_ACCESS_DENIED : ShareLock(fd, mode);
  BYTE stamp[4];
  Stamp(st, stamp);
  if (code == DOSERR_NONE && (mode & OF_VERIFY) && (mode & OF_REOPEN) &&
      std::memcmp(stamp, of->reserved, 4) != 0)
    code = DOSERR_GEN_FAILURE;
  if (code == DOSERR_NONE && (mode & OF_CREATE) && !(mode & OF_CREATE_NEW)) {
    int err = 0;
    if (TakeFault(FAULT_TRUNCATE, &err) || ftruncate(fd, 0) != 0 || fstat(fd, &st) != 0)
      code = DosErrorFromErrno(err ? err : errno, host, true);
    Stamp(st, stamp);
  }
  if (code != DOSERR_NONE) {
    close(fd);
    return FailCode(of, code);
  }
  std::memcpy(of->reserved, stamp, 4);
  of->nErrCode = 0;
  kernel::SetLastDosError(DOSERR_NONE);
  if (mode & OF_EXIST) {
    close(fd);
    return 1;
  }
  return fd;
}

HFILE Delete(OFSTRUCT *of, const char *host) {
  if (unlink(host) != 0) return Fail(of, errno, host, true);
  of->nErrCode = 0;
  kernel::SetLastDosError(DOSERR_NONE);
  return 1;
}
} // namespace

HFILE OpenFile(LPCSTR name, OFSTRUCT *of, UINT mode) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  of->cBytes = 136;
  of->fFixedDisk = 1;
  std::string host;
  if (mode & OF_REOPEN) host = of->szPathName;
  else if (!kernel::HostName(name, host) || host.empty())
    return FailCode(of, name ? DOSERR_FILE_NOT_FOUND : DOSERR_INVALID_PARAMETER);
  if ((mode & OF_ACCESS_MASK) == OF_ACCESS_MASK) return FailCode(of, DOSERR_INVALID_PARAMETER);
  char full[OFS_MAXPATHNAME];
  if (!Absolute(host, full, sizeof full)) return FailCode(of, DOSERR_PATH_NOT_FOUND);
  std::memcpy(of->szPathName, full, std::strlen(full) + 1);
  if (mode & OF_PARSE) {
    of->nErrCode = 0;
    return 0;
  }
  int err = 0;
  if (TakeFault(FAULT_OPEN, &err)) return Fail(of, err, full, (mode & OF_ACCESS_MASK) != OF_READ);
  if (mode & OF_DELETE) return Delete(of, full);
  int fd;
  do fd = open(full, OpenFlags(mode), (mode & OF_CREATE_NEW) ? 0600 : 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(of, errno, full, (mode & (OF_ACCESS_MASK | OF_CREATE)) != OF_READ);
  return Finish(fd, of, mode, full);
}

HFILE _lopen(LPCSTR name, int mode) {
  OFSTRUCT of;
  // The mask drops creating, deleting and the other action bits, so this call can do no more than
  // open an existing file.
  return OpenFile(name, &of, static_cast<UINT>(mode) & (OF_ACCESS_MASK | OF_SHARE_MASK));
}

HFILE _lcreat(LPCSTR name, int attribute) {
  OFSTRUCT of;
  HFILE file = OpenFile(name, &of, OF_CREATE | OF_READWRITE);
  if (file != HFILE_ERROR && (attribute & FA_READONLY)) {
    struct stat st;
    if (fstat(file, &st) == 0) fchmod(file, st.st_mode & 07555);
  }
  return file;
}

namespace {

// Reads count bytes at the file position (at < 0) or at the offset at, going on after
// interruptions and short reads until the end of the file; the injected read faults apply.
long ReadFully(HFILE file, void *buffer, long count, std::int64_t at) {
  int err = 0;
  if (count < 0 || TakeFault(FAULT_READ, &err)) {
    kernel::FailWith(count < 0 ? EINVAL : err, nullptr, false);
    return HFILE_ERROR;
  }
  if (TakeFault(FAULT_READ_SHORT, &err)) count /= 2;
  long done = 0;
  while (done < count) {
    char *to = static_cast<char *>(buffer) + done;
    std::size_t want = static_cast<std::size_t>(count - done);
    ssize_t n = at < 0 ? read(file, to, want) : pread(file, to, want, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      kernel::FailWith(errno, nullptr, false);
      return done > 0 ? done : HFILE_ERROR;
    }
    if (n == 0) break;
    done += n;
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return done;
}

} // namespace

long _hread(HFILE file, void *buffer, long count) { return ReadFully(file, buffer, count, -1); }

long _hwrite(HFILE file, const void *buffer, long count) {
  int err = 0;
  if (count == 0) return DosCutHere(file) == DOSERR_NONE ? 0 : HFILE_ERROR;
  if (count < 0 || TakeFault(FAULT_WRITE, &err)) {
    kernel::FailWith(count < 0 ? EINVAL : err, nullptr, true);
    return HFILE_ERROR;
  }
  if (TakeFault(FAULT_WRITE_SHORT, &err)) count /= 2;
  long done = 0;
  while (done < count) {
    ssize_t n = write(file, static_cast<const char *>(buffer) + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      kernel::FailWith(n < 0 ? errno : ENOSPC, nullptr, true);
      return done > 0 ? done : HFILE_ERROR;
    }
    done += n;
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return done;
}

int _lread(HFILE file, void *buffer, UINT count) {
  // Larger counts are cut to INT_MAX so that the result fits the int returned.
  long n = _hread(file, buffer, count > INT_MAX ? INT_MAX : static_cast<long>(count));
  return static_cast<int>(n);
}

int _lwrite(HFILE file, const void *buffer, UINT count) {
  long n = _hwrite(file, buffer, count > INT_MAX ? INT_MAX : static_cast<long>(count));
  return static_cast<int>(n);
}

long WriteSpans(HFILE file, const FileSpan *spans, int n, std::int64_t at) {
  int err = 0;
  long total = 0;
  for (int i = 0; i < n; ++i) {
    if (spans[i].count > static_cast<UINT>(LONG_MAX - total)) {
      kernel::FailWith(EINVAL, nullptr, true);
      return HFILE_ERROR;
    }
    total += static_cast<long>(spans[i].count);
  }
  if (n < 0 || TakeFault(FAULT_WRITE, &err)) {
    kernel::FailWith(n < 0 ? EINVAL : err, nullptr, true);
    return HFILE_ERROR;
  }
  long want = total;
  if (TakeFault(FAULT_WRITE_SHORT, &err)) want /= 2;
  // The spans as system buffers, cut at want; a short write moves the start through them.
  constexpr int BATCH = 256; // buffers per system call (IOV_MAX is 1024)
  struct iovec io[BATCH];
  long done = 0;
  int first = 0;      // the span holding byte `done`
  UINT skipped = 0;   // bytes of spans[first] already written
  long spanStart = 0; // offset of spans[first] in the whole
  while (done < want) {
    int k = 0;
    long queued = 0;
    for (int i = first; i < n && k < BATCH && done + queued < want; ++i, ++k) {
      const char *bytes = static_cast<const char *>(spans[i].bytes);
      UINT off = i == first ? skipped : 0;
      long len = static_cast<long>(spans[i].count - off);
      if (done + queued + len > want) len = want - done - queued;
      io[k].iov_base = const_cast<char *>(bytes + off);
      io[k].iov_len = static_cast<std::size_t>(len);
      queued += len;
    }
    ssize_t w = at >= 0 ? pwritev(file, io, k, static_cast<off_t>(at + done)) : writev(file, io, k);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      kernel::FailWith(w < 0 ? errno : ENOSPC, nullptr, true);
      return done > 0 ? done : HFILE_ERROR;
    }
    done += w;
    while (first < n && spanStart + static_cast<long>(spans[first].count) <= done) {
      spanStart += static_cast<long>(spans[first].count);
      ++first;
    }
    skipped = static_cast<UINT>(done - spanStart);
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return done;
}

void StartWriteback(HFILE file, std::int64_t from, std::int64_t length) {
  if (from >= 0 && length > 0)
    sync_file_range(file, static_cast<off_t>(from), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

long ReadAt(HFILE file, void *buffer, long count, std::int64_t at) {
  if (at < 0) {
    kernel::FailWith(EINVAL, nullptr, false);
    return HFILE_ERROR;
  }
  return ReadFully(file, buffer, count, at);
}

namespace {
// The seek of _llseek and _llseek64: positions up to limit.
std::int64_t SeekTo(HFILE file, std::int64_t offset, int origin, std::int64_t limit) {
  int err = 0;
  if (TakeFault(FAULT_SEEK, &err)) {
    kernel::FailWith(err, nullptr, false);
    return HFILE_ERROR;
  }
  off_t base = 0;
  if (origin == FILE_CURRENT) {
    base = lseek(file, 0, SEEK_CUR);
  } else if (origin == FILE_END) {
    struct stat st;
    base = fstat(file, &st) == 0 ? st.st_size : -1;
  } else if (origin != FILE_BEGIN) {
    kernel::FailWith(EINVAL, nullptr, false);
    return HFILE_ERROR;
  }
  if (base < 0) {
    kernel::FailWith(errno, nullptr, false);
    return HFILE_ERROR;
  }
  off_t target = base + offset;
  if (target < 0 || target > limit) {
    kernel::SetLastDosError(DOSERR_SEEK);
    return HFILE_ERROR;
  }
  if (lseek(file, target, SEEK_SET) != target) {
    kernel::FailWith(errno, nullptr, false);
    return HFILE_ERROR;
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return static_cast<std::int64_t>(target);
}
} // namespace

LONG _llseek(HFILE file, LONG offset, int origin) {
  return static_cast<LONG>(SeekTo(file, offset, origin, MAX_POSITION));
}

std::int64_t _llseek64(HFILE file, std::int64_t offset, int origin) {
  return SeekTo(file, offset, origin, std::numeric_limits<off_t>::max() / 2);
}

HFILE _lclose(HFILE file) {
  int err = 0;
  bool fault = TakeFault(FAULT_CLOSE, &err);
  // The descriptor is closed even when a fault is planned, so a simulated failure leaks nothing. A
  // real error is reported ahead of the planned one, and an interrupted close counts as done.
  if (close(file) != 0 && errno != EINTR) {
    kernel::FailWith(errno, nullptr, true);
    return HFILE_ERROR;
  }
  if (fault) {
    kernel::FailWith(err, nullptr, true);
    return HFILE_ERROR;
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return 0;
}

UINT DosTruncate(HFILE file, LONG size) {
  int err = 0;
  if (TakeFault(FAULT_TRUNCATE, &err)) return kernel::FailWith(err, nullptr, true);
  if (size < 0) return kernel::FailWith(EINVAL, nullptr, true);
  if (ftruncate(file, size) != 0) return kernel::FailWith(errno, nullptr, true);
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

UINT DosCutHere(HFILE file) {
  off_t position = lseek(file, 0, SEEK_CUR);
  if (position < 0) return kernel::FailWith(errno, nullptr, true);
  if (position > MAX_POSITION) return kernel::FailWith(EFBIG, nullptr, true);
  return DosTruncate(file, static_cast<LONG>(position));
}

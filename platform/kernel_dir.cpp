// DOS error codes, the name mapping, attributes, the working directory and the
// per-user directories (rules in kernel.h).
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/kernel_private.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The outcome of the latest call that recorded one. Successful Dos calls store DOSERR_NONE and
// failures go through kernel::FailWith. It is a single variable for the whole process, not one per
// thread.
UINT LastError = DOSERR_NONE;

struct ErrnoRow {
  int err;  // errno value
  UINT dos; // the DOS code it becomes
};
// Holds the errno values whose DOS code is the same in every situation. Those that depend on the
// name or on the direction of transfer are settled in DosErrorFromErrno before this table is
// searched.
constexpr std::array<ErrnoRow, 24> ErrnoTable = {{
    {ENOTDIR, DOSERR_PATH_NOT_FOUND},
    {ENAMETOOLONG, DOSERR_PATH_NOT_FOUND},
    {ELOOP, DOSERR_PATH_NOT_FOUND},
    {EMFILE, DOSERR_TOO_MANY_OPEN_FILES},
    {ENFILE, DOSERR_TOO_MANY_OPEN_FILES},
    {EACCES, DOSERR_ACCESS_DENIED},
    {EPERM, DOSERR_ACCESS_DENIED},
    {EISDIR, DOSERR_ACCESS_DENIED},
    {ENOTEMPTY, DOSERR_ACCESS_DENIED},
    {EBADF, DOSERR_INVALID_HANDLE},
    {ENOMEM, DOSERR_NOT_ENOUGH_MEMORY},
    {ENXIO, DOSERR_INVALID_DRIVE},
    {ENODEV, DOSERR_INVALID_DRIVE},
    {EBUSY, DOSERR_SHARING_VIOLATION},
    {EXDEV, DOSERR_NOT_SAME_DEVICE},
    {EROFS, DOSERR_WRITE_PROTECT},
    {ESPIPE, DOSERR_SEEK},
    {EOVERFLOW, DOSERR_SEEK},
    {ETXTBSY, DOSERR_SHARING_VIOLATION},
    {EWOULDBLOCK, DOSERR_SHARING_VIOLATION},
    {ENOSPC, DOSERR_DISK_FULL},
    {EDQUOT, DOSERR_DISK_FULL},
    {EFBIG, DOSERR_DISK_FULL},
    {EEXIST, DOSERR_FILE_EXISTS},
}};
static_assert(ErrnoTable.size() == 24, "errno rows");

// The directory part of a host name ("." when it has none).
std::string DirectoryOf(const std::string &host) {
  std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 is the root itself, so "/x" gives "/" where substr would give an empty
  // string; "a/b.txt" gives "a".
  return slash == 0 ? "/" : host.substr(0, slash);
}

bool IsDirectory(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

// The switch handles the codes that need context, then the table is searched, and an errno found
// in neither becomes DOSERR_GEN_FAILURE. A null or empty name with ENOENT yields "path not found",
// since there is no directory to test.
UINT DosErrorFromErrno(int err, const char *name, bool writing) {
  switch (err) {
  case 0: return DOSERR_NONE;
  case ENOENT: // 2 when the directory exists, else 3
    return name && *name && IsDirectory(DirectoryOf(name)) ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
  case EIO: return writing ? DOSERR_WRITE_FAULT : DOSERR_READ_FAULT;
  case EINVAL: return DOSERR_INVALID_PARAMETER;
  case EMLINK: return DOSERR_CANNOT_MAKE;
  default: break;
  }
  for (const ErrnoRow &row : ErrnoTable)
    if (row.err == err) return row.dos;
  return DOSERR_GEN_FAILURE;
}

UINT LastDosError() { return LastError; }

void kernel::SetLastDosError(UINT code) { LastError = code; }

UINT kernel::FailWith(int err, const char *host, bool writing) {
  LastError = DosErrorFromErrno(err, host, writing);
  // An errno of 0 would translate to DOSERR_NONE, and callers return this value as their result,
  // so a failure would read as success.
  if (LastError == DOSERR_NONE) LastError = DOSERR_GEN_FAILURE;
  return LastError;
}

bool HostFileName(LPCSTR name, LPSTR host, int size) {
  std::string mapped;
  // The extra 1 is the terminating NUL. On failure the caller's buffer is left untouched; the name
  // is never truncated.
  if (!kernel::HostName(name, mapped) || size <= 0 || mapped.size() + 1 > static_cast<std::size_t>(size))
    return false;
  std::memcpy(host, mapped.c_str(), mapped.size() + 1);
  return true;
}

// Fails only for a null name. Names without a backslash pass through without touching the file
// system.
bool kernel::HostName(const char *name, std::string &host) {
  if (!name) return false;
  host = name;
  if (!std::strchr(name, '\\')) return true;
  struct stat st;
  // lstat rather than stat, so a symbolic link whose target is gone still counts as an existing
  // name.
  if (lstat(name, &st) == 0) // rule 1: an existing name is used as it stands
    return true;
  host.clear();
  // Each backslash is judged against the prefix already converted. With "docs\a\b.txt", the first
  // becomes '/' if "docs" is a directory, and the second only if "docs/a" is one; otherwise the
  // result is "docs/a\b.txt", with the backslash as part of the file name. A leading backslash
  // stays, because the prefix is still empty.
  for (const char *p = name; *p; ++p) // rule 2: '\' after an existing directory separates
    host += (*p == '\\' && !host.empty() && IsDirectory(host)) ? '/' : *p;
  return true;
}

bool kernel::IsReadOnly(const struct stat &st, const char *host) {
  if (geteuid() == 0) // root may write anything: the write bits are the attribute then
    return (st.st_mode & 0222) == 0;
  // AT_EACCESS checks with the effective ids, matching geteuid above; the plain check would use
  // the real ones. Any failure of the check counts as read-only.
  return faccessat(AT_FDCWD, host, W_OK, AT_EACCESS) != 0;
}

UINT DosGetFileAttr(LPCSTR name, UINT *attributes) {
  std::string host;
  if (!kernel::HostName(name, host)) return kernel::FailWith(EINVAL, nullptr, false);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return kernel::FailWith(errno, host.c_str(), false);
  UINT attr = S_ISDIR(st.st_mode) ? FA_DIRECTORY : S_ISREG(st.st_mode) ? FA_ARCHIVE : FA_SYSTEM;
  if (kernel::IsReadOnly(st, host.c_str())) attr |= FA_READONLY;
  const char *base = std::strrchr(host.c_str(), '/');
  base = base ? base + 1 : host.c_str();
  // Dot files are reported as hidden, but "." and ".." are directory references and are not.
  if (base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0) attr |= FA_HIDDEN;
  if (attributes) *attributes = attr;
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

UINT DosSetFileAttr(LPCSTR name, UINT attributes) {
  std::string host;
  if (!kernel::HostName(name, host)) return kernel::FailWith(EINVAL, nullptr, true);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return kernel::FailWith(errno, host.c_str(), true);
  mode_t mode = st.st_mode & 07777;
  // Read-only drops all write bits, so 0664 becomes 0444. Clearing it leaves a mode that has any
  // write bit alone, and otherwise gives write to the owner only: 0444 becomes 0644, not 0664.
  // Other attribute bits have no effect.
  mode_t wanted = (attributes & FA_READONLY) ? (mode & ~mode_t(0222))
                  : (mode & 0222)            ? mode
                                             : (mode | S_IWUSR);
  if (wanted != mode && chmod(host.c_str(), wanted) != 0) return kernel::FailWith(errno, host.c_str(), true);
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

UINT DosChDir(LPCSTR directory) {
  std::string host;
  if (!kernel::HostName(directory, host) || host.empty()) return kernel::FailWith(ENOENT, nullptr, false);
  if (chdir(host.c_str()) != 0) {
    int err = errno;
    // A missing directory is "path not found" whatever its parent.
    return kernel::FailWith(err == ENOENT ? ENOTDIR : err, host.c_str(), false);
  }
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

LPSTR DosGetCwd(LPSTR buffer, int size) {
  if (TakeFault(FAULT_GETCWD, nullptr)) return nullptr;
  // getcwd fails when the path and its NUL do not fit in size bytes, so a short buffer gives null
  // rather than a cut path.
  if (!buffer || size <= 0 || !getcwd(buffer, static_cast<std::size_t>(size))) return nullptr;
  return buffer;
}

int DosGetDrive() { return 0; }

UINT DosChDrive(int) {
  kernel::SetLastDosError(DOSERR_INVALID_DRIVE);
  return DOSERR_INVALID_DRIVE;
}

UINT DosMkDir(LPCSTR directory) {
  std::string host;
  if (!kernel::HostName(directory, host)) return kernel::FailWith(EINVAL, nullptr, true);
  if (mkdir(host.c_str(), 0777) != 0) return kernel::FailWith(errno, host.c_str(), true);
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

UINT DosRemove(LPCSTR name) {
  std::string host;
  if (!kernel::HostName(name, host)) return kernel::FailWith(EINVAL, nullptr, true);
  if (unlink(host.c_str()) != 0) return kernel::FailWith(errno, host.c_str(), true);
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

UINT DosRename(LPCSTR from, LPCSTR to) {
  std::string source, target;
  if (!kernel::HostName(from, source) || !kernel::HostName(to, target))
    return kernel::FailWith(EINVAL, nullptr, true);
  if (rename(source.c_str(), target.c_str()) != 0) return kernel::FailWith(errno, source.c_str(), true);
  kernel::SetLastDosError(DOSERR_NONE);
  return DOSERR_NONE;
}

// An existing entry is accepted only if it is a real directory owned by the effective user; lstat
// makes a symbolic link fail the test. Permissions other than 0700 are then corrected, which also
// covers bits removed by the umask at creation.
bool kernel::EnsurePrivateDir(const std::string &path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

namespace {
bool CopyOut(const std::string &path, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || path.size() + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

std::string TempDirPath() {
  const char *base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. Trailing slashes are stripped down to a lone "/", so
  // "/var/tmp//" with user id 1000 gives "/var/tmp/olmar-1000".
  std::string dir = base && *base ? base : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + "/olmar-" + std::to_string(geteuid());
}

std::string FreshTempDir; // made when the usual name was taken; serves the rest of the run

// The private temporary directory: the usual one, or (when its name is taken by something
// that is not our own directory) a fresh one made beside it.
bool PrivateTempDir(std::string &path) {
  path = TempDirPath();
  // The remembered directory is reused only while it still belongs to the current usual name:
  // "/tmp/olmar-1000-" must be its prefix, so a changed TMPDIR or user id sets it aside.
  // EnsurePrivateDir recreates it if it was deleted meanwhile.
  if (!FreshTempDir.empty() && FreshTempDir.compare(0, path.size() + 1, path + "-") == 0 &&
      kernel::EnsurePrivateDir(FreshTempDir)) {
    path = FreshTempDir;
    return true;
  }
  if (kernel::EnsurePrivateDir(path)) return true;
  std::string templ = path + "-XXXXXX";
  // mkdtemp replaces the X's in place, so templ holds the real name afterwards.
  if (!mkdtemp(templ.data())) return false;
  FreshTempDir = path = templ;
  return true;
}
} // namespace

bool GetUserTempDir(LPSTR buffer, int size) {
  std::string path;
  return PrivateTempDir(path) && CopyOut(path, buffer, size);
}

bool GetUserRuntimeDir(LPSTR buffer, int size) {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    std::string path = std::string(runtime) + "/olmar";
    // Once this directory is usable the answer is final: a buffer too small for it returns false
    // rather than falling back to the temporary directory.
    if (kernel::EnsurePrivateDir(path)) return CopyOut(path, buffer, size);
  }
  std::string temp;
  if (!PrivateTempDir(temp)) return false;
  std::string path = temp + "/run";
  return kernel::EnsurePrivateDir(path) && CopyOut(path, buffer, size);
}

// Whole-file reading and complete writing on descriptors, retrying interrupted calls.
#include "platform/kernel_private.h"

#include <cerrno>
#include <unistd.h>

// Loops over read and write until everything has moved, so callers need not handle short counts or
// EINTR; on false, errno tells why.
bool kernel::ReadWhole(int fd, std::string &bytes) {
  bytes.clear();
  char block[65536];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

bool kernel::WriteAll(int fd, const char *data, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero-byte write sets no errno, so ENOSPC is supplied for callers that read it.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

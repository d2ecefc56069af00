/*
 * Keeps the start-up arguments in two forms, exact words and one joined line, and turns standard
 * input into something that can be opened by name. The accessors have nothing to give until
 * SetProgramArguments has filled both forms.
 */
#include "platform/cmdargs.h"

#include "platform/kernel.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::vector<std::string> Arguments;
std::string Line;
std::string InputCopy; // "/proc/self/fd/N" of the unlinked copy of standard input
} // namespace

void SetProgramArguments(int argc, char **argv) {
  Arguments.clear();
  Line.clear();
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    Arguments.push_back(word);
    if (!Line.empty()) Line += ' ';
    // The line's reader takes quotes as delimiters, so a word with blanks is quoted.
    if (word.empty() || word.find(' ') != std::string::npos) Line += '"' + word + '"';
    else Line += word;
  }
}

int ProgramArgumentCount() { return static_cast<int>(Arguments.size()); }

// The pointer lasts only until SetProgramArguments runs again; an index out of range gives null.
const char *ProgramArgument(int index) {
  return index >= 0 && index < static_cast<int>(Arguments.size())
             ? Arguments[static_cast<std::size_t>(index)].c_str()
             : nullptr;
}

const char *ProgramArgumentLine() { return Line.c_str(); }

bool CopyStandardInput() {
  // Standard input can be consumed only once, so a repeated call keeps the first copy.
  if (!InputCopy.empty()) return true;
  char dir[4096];
  if (!GetUserTempDir(dir, sizeof dir)) return false;
  std::string name = std::string(dir) + "/stdin-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  unlink(name.c_str());
  char buffer[65536];
  for (;;) {
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    for (ssize_t done = 0; n > 0 && done < n;) {
      ssize_t w = write(fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // Setting n negative ends this loop and sends a failed write down the read-error path below.
      if (w <= 0) n = -1;
      else done += w;
    }
    if (n < 0) {
      // close may change errno, which the caller reads.
      int saved = errno;
      close(fd);
      errno = saved;
      return false;
    }
  }
  // The descriptor stays open on purpose: the file has no name left, so closing it would discard
  // the copy.
  InputCopy = "/proc/self/fd/" + std::to_string(fd);
  return true;
}

const char *StandardInputCopy() { return InputCopy.empty() ? nullptr : InputCopy.c_str(); }

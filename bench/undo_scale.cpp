// A whole change of a large file and its undo, as the editor does them, in a process of its
// own so that /usr/bin/time gives the peak of that one operation: the file is read with the
// editor's reading, the ex command runs through the command line (d ":%d", s ":%s/x/y/g",
// n ":%s/x/\%0a/g", a line end made per match), "u" goes through the key interpreter, and
// the text is written with the editor's writing for a byte comparison with the original.
// Default settings (page threshold 500 KB, unlimited undo), Qt's offscreen platform, the
// page file in a private directory.
//
// Usage: bench_undo_scale <file> d|s|n <out>    (bench/undo_editors.sh runs it beside vim)
// Prints: "<op> <seconds>" for reading, the command, the undo and the writing (the command
// on the second line), the peak so far after each, the log's size after the command and
// after the undo, and the register the command filled.
#include "app/pump.h"
#include "command/interp.h"
#include "command/registers.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include "bench/benchwindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The peak resident set so far, in MB (VmHWM).
long PeakMegabytes() {
  long kb = 0;
  if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    std::fclose(f);
  }
  return kb / 1024;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4 || std::strlen(argv[2]) != 1 || std::strchr("dsn", argv[2][0]) == nullptr) {
    std::fprintf(stderr, "usage: %s <file> d|s|n <out>\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  OpenBenchWindow();
  auto t = std::chrono::steady_clock::now();
  if (!ReadTextFile(argv[1], false)) {
    std::fprintf(stderr, "the file was not read\n");
    return 1;
  }
  std::printf("read %.2f (peak %ld MB)\n", Seconds(t), PeakMegabytes());
  char command[64];
  std::strcpy(command, argv[2][0] == 'd' ? ":%d" : argv[2][0] == 's' ? ":%s/x/y/g" : ":%s/x/\\%0a/g");
  t = std::chrono::steady_clock::now();
  ExecuteCommandLine(command);
  std::printf("%s %.2f (peak %ld MB)\n", command, Seconds(t), PeakMegabytes());
  std::printf("log %.1f MB, text %lu bytes, register %.1f MB\n", static_cast<double>(UndoMemory) / 1e6,
              static_cast<unsigned long>(TextLength()),
              static_cast<double>(Registers[LastRegisterSlot].length) / 1e6);
  SetMode(MODE_COMMAND);
  t = std::chrono::steady_clock::now();
  InterpretKey('u', 0);
  std::printf("u %.2f (peak %ld MB)\n", Seconds(t), PeakMegabytes());
  std::printf("log %.1f MB, text %lu bytes, page file %.1f MB\n", static_cast<double>(UndoMemory) / 1e6,
              static_cast<unsigned long>(TextLength()), static_cast<double>(PageFileNextOffset) / 1e6);
  t = std::chrono::steady_clock::now();
  bool written = WriteText(WHOLE_TEXT, TO_TEXT_END, argv[3], 0);
  std::printf("write %.2f\n", Seconds(t));
  ClosePageFile();
  return written ? 0 : 1;
}

// Printing benchmarks: a 1 MB text printed into a PDF (pages per second, peak memory), and
// the time from Cancel to the end of the job on a 100 MB text. The editor runs in this
// process under the offscreen platform, in a private temporary directory.
#include "print/print.h"
#include "app/pump.h"
#include "excmd/excmd.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "store/textpos.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines of mixed lengths (0 to 150 characters, some tabs), LF ended.
void WriteMixedFile(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  std::string line;
  unsigned seed = 12345;
  for (long long written = 0; written < bytes;) {
    // The seed starts from a constant, so each call writes the same sequence of lines. The length
    // comes from the high bits, since the low bits of such a generator repeat with short periods.
    seed = seed * 1103515245u + 12345u;
    int length = static_cast<int>((seed >> 16) % 151);
    line.assign(static_cast<std::size_t>(length), 'x');
    for (int i = 7; i < length; i += 23) line[static_cast<std::size_t>(i)] = '\t';
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
}

// Stays empty until Setup has run, which main uses to tell whether there is a directory to remove.
std::string Dir;

// Both benchmarks call this, and the work is done on the first call. The environment is set before
// StartEditor so that the editor starts with the private paths and the chosen platform.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  char templ[] = "/tmp/olmar-bench-XXXXXX";
  Dir = mkdtemp(templ);
  mkdir((Dir + "/runtime").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (Dir + "/runtime").c_str(), 1);
  setenv("OLMAR_PROFILE", (Dir + "/win.ini").c_str(), 1);
  setenv("TMPDIR", Dir.c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The text files are named relative to the working directory, so going on elsewhere would write
  // them in the wrong place.
  if (chdir(Dir.c_str()) != 0) std::abort();
  WriteMixedFile("one.txt", 1 << 20);
  StartEditor(HINSTANCE(1), HINSTANCE(), "one.txt", SW_SHOWNORMAL);
  PumpMessages(false);
}

void PrintInto(const std::string &file) {
  std::string printer = "PDF,PDF," + file;
  ParsePrinterSpec(printer.c_str(), static_cast<int>(printer.size()));
  PrintDirect(MainWindow);
}

// Linux gives ru_maxrss in kilobytes, as a high-water mark for the process: a later benchmark's
// figure includes the peaks of earlier ones.
long PeakKilobytes() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_Print1MB(benchmark::State &state) {
  Setup();
  long pages = 0;
  for (auto _ : state) {
    PrintInto(Dir + "/one.pdf");
    pages += PageNumber;
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  state.counters["pages"] = static_cast<double>(PageNumber);
  state.counters["peak_MB"] = static_cast<double>(PeakKilobytes()) / 1024;
}
// Must stay registered ahead of the cancel benchmark, which replaces one.txt with big.txt as the
// current text; Setup does not open it again.
BENCHMARK(BM_Print1MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Presses Cancel once page 20 is being laid out and notes when.
std::chrono::steady_clock::time_point CancelledAt;
bool Pressed;
void PressCancel(HWND, UINT, UINT id, DWORD) {
  if (Pressed || !PrintDialogWindow || PageNumber < 20) return;
  Pressed = true;
  KillTimer(HWND(), id);
  // Taken before the message is sent, so the handling of Cancel itself counts in the measured
  // time.
  CancelledAt = std::chrono::steady_clock::now();
  SendMessage(PrintDialogWindow, WM_COMMAND, IDCANCEL, 0);
}

void BM_CancelToEnd100MB(benchmark::State &state) {
  Setup();
  static bool read = false;
  if (!read) {
    WriteMixedFile("big.txt", 100ll << 20);
    char command[] = ":e! big.txt";
    ExecuteCommandLine(command);
    read = true;
  }
  // Lines average about 76 bytes, so 100 MB holds some 1.38 million line ends; fewer than a
  // million means a partial read.
  if (std::strcmp(CurrentName, "big.txt") != 0 || TotalLineEnds < 1000000) {
    state.SkipWithError("the 100 MB text was not read");
    return;
  }
  for (auto _ : state) {
    Pressed = false;
    // Started anew for each job because PressCancel kills its timer when it fires the cancel.
    SetTimer(HWND(), 0, 1, PressCancel);
    PrintInto(Dir + "/big.pdf");
    auto end = std::chrono::steady_clock::now();
    // Without a press, CancelledAt would be unset or left from the previous iteration, and the
    // time meaningless.
    if (!Pressed) {
      state.SkipWithError("Cancel was not pressed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - CancelledAt).count());
  }
  state.counters["peak_MB"] = static_cast<double>(PeakKilobytes()) / 1024;
}
BENCHMARK(BM_CancelToEnd100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Empty when no benchmark that calls Setup was run, for example when the filter matches nothing.
  if (!Dir.empty()) {
    std::string rm = "rm -rf '" + Dir + "'";
    if (std::system(rm.c_str()) != 0) return 1;
  }
  return 0;
}

// Command-mode benchmarks, every key through InterpretKey on the real store, screen rows
// and window under the offscreen platform: G, 10000 w, % across 1 MB of nested brackets,
// 1000000j on a 1 GB text; yG and P of a 100 MB text; dG from the middle of a 1 GB text
// and its undo; typing 10000 characters in the middle of a 1 GB text. Each benchmark
// reports the process's peak resident set (peak_rss_MB): run one at a time
// (--benchmark_filter) to see each one's own peak. The page file only grows (its slots are
// never reused) and its offsets are 32-bit, so each 1 GB benchmark runs few iterations.
#include "app/pump.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include "bench/benchmain.h"
#include "bench/benchwindow.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr long long MB = 1LL << 20;

// Lines of mixed lengths (0 to 150 characters: words of x, tabs, blanks), LF ended.
void WriteMixedFile(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  std::string line;
  unsigned seed = 4711;
  for (long long written = 0; written < bytes;) {
    seed = seed * 1103515245u + 12345u;
    int length = static_cast<int>((seed >> 16) % 151);
    line.assign(static_cast<std::size_t>(length), 'x');
    for (int i = 5; i < length; i += 9) line[static_cast<std::size_t>(i)] = (i % 2) ? ' ' : '\t';
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
}

// n opening brackets of three kinds, then their closing partners, one line.
void WriteBracketFile(const char *name, long long half) {
  std::FILE *f = std::fopen(name, "wb");
  const char open[] = "([{";
  const char close[] = ")]}";
  std::string text;
  text.reserve(static_cast<std::size_t>(2 * half + 1));
  for (long long i = 0; i < half; ++i) text += open[i % 3];
  for (long long i = half - 1; i >= 0; --i) text += close[i % 3];
  text += "\n";
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string Loaded; // the file in the store now

// Reads the file (generated on first use) unless it is already the text.
void Open(const char *name, long long bytes, bool brackets = false) {
  if (access(name, F_OK) != 0) {
    if (brackets) WriteBracketFile(name, bytes / 2);
    else WriteMixedFile(name, bytes);
  }
  OpenBenchWindow();
  if (Loaded != name) {
    Modified = false;
    ReadTextFile(name, false);
    Loaded = name;
  }
  ResetUndo();
  SetMode(MODE_COMMAND);
  FollowCursor(PosAtOffset(0));
}

void Keys(const std::string &keys) {
  for (unsigned char c : keys) InterpretKey(c, 0);
}

void PeakMemory(benchmark::State &state) {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  state.counters["peak_rss_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
  state.counters["text_MB"] = static_cast<double>(TextLength()) / static_cast<double>(MB);
}

void GToEnd1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1024 * MB);
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    InterpretKey('G', 0);
  }
  PeakMemory(state);
}
BENCHMARK(GToEnd1GB)->Unit(benchmark::kMillisecond)->Iterations(20);

void TenThousandW(benchmark::State &state) {
  Open("bench-1mb.txt", MB);
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) InterpretKey('w', 0);
  }
  state.counters["w_per_call_us"] = benchmark::Counter(
      10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  PeakMemory(state);
}
BENCHMARK(TenThousandW)->Unit(benchmark::kMillisecond);

void PercentAcross1MB(benchmark::State &state) {
  Open("bench-brackets.txt", MB, true);
  for (auto _ : state) InterpretKey('%', 0); // to the partner at the other end, and back next time
  state.counters["distance"] = static_cast<double>(MotionDistance < 0 ? -MotionDistance : MotionDistance);
  PeakMemory(state);
}
BENCHMARK(PercentAcross1MB)->Unit(benchmark::kMillisecond);

void MillionJ1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1024 * MB);
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    Keys("1000000j");
  }
  state.counters["line"] = static_cast<double>(StepCursor(PosLine));
  PeakMemory(state);
}
BENCHMARK(MillionJ1GB)->Unit(benchmark::kMillisecond)->Iterations(10);

void YankG100MB(benchmark::State &state) {
  Open("bench-100mb.txt", 100 * MB);
  for (auto _ : state) {
    state.PauseTiming();
    ClearRegisters();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    Keys("yG");
  }
  state.counters["register_MB"] = static_cast<double>(Registers[0].length) / static_cast<double>(MB);
  PeakMemory(state);
}
BENCHMARK(YankG100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void Put100MB(benchmark::State &state) {
  Open("bench-100mb.txt", 100 * MB);
  Keys("yG");
  for (auto _ : state) {
    Keys("P");
    state.PauseTiming();
    Keys("u"); // back to the file's own text for the next put
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
  }
  PeakMemory(state);
  ClearRegisters();
}
BENCHMARK(Put100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration checks that the undo gave the whole text back (restored = 1).
void DeleteToEnd1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1024 * MB);
  const DWORD whole = TextLength();
  bool restored = true;
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(whole / 2));
    state.ResumeTiming();
    Keys("dG");
    state.PauseTiming();
    state.counters["deleted_MB"] = static_cast<double>(whole - TextLength()) / static_cast<double>(MB);
    Keys("u");
    restored = restored && TextLength() == whole;
    state.ResumeTiming();
  }
  state.counters["restored"] = restored;
  PeakMemory(state);
  ClearRegisters();
}
BENCHMARK(DeleteToEnd1GB)->Unit(benchmark::kMillisecond)->Iterations(1);

void UndoDeleteToEnd1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1024 * MB);
  const DWORD whole = TextLength();
  bool restored = true;
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(whole / 2));
    Keys("dG");
    state.ResumeTiming();
    Keys("u");
    state.PauseTiming();
    restored = restored && TextLength() == whole;
    state.ResumeTiming();
  }
  state.counters["restored"] = restored;
  PeakMemory(state);
  ClearRegisters();
}
BENCHMARK(UndoDeleteToEnd1GB)->Unit(benchmark::kMillisecond)->Iterations(1);

void Type10000In1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1024 * MB);
  std::string typed = "i";
  for (int i = 0; i < 10000; ++i) typed += static_cast<char>(i % 64 == 63 ? '\r' : 'a' + i % 26);
  typed += '\x1b';
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(TextLength() / 2));
    state.ResumeTiming();
    Keys(typed);
    state.PauseTiming();
    Keys("u");
    state.ResumeTiming();
  }
  PeakMemory(state);
}
BENCHMARK(Type10000In1GB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

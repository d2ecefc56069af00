// Benchmarks of searching and substitution over large texts read into the real page store
// (default page threshold, so most pages live in the page file), each beside the same work
// done by grep, sed and vim on the same file in the same run.
//
// The text: lines of 0 to 120 letters "a"-"w" with mixed CR LF / LF ends; an "x" in about
// one line of fifty; "zzzzz" only in the last line. Sizes in MB are the benchmark argument
// (100 always, 1000 with OLMAR_BENCH_LARGE=1).
#include "bench/benchmain.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TextFile(long megabytes) {
  const char *tmp = std::getenv("TMPDIR");
  std::string name =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/olmar-bench-" + std::to_string(megabytes) + "mb.txt";
  struct stat st;
  long size = megabytes * 1000 * 1000;
  if (stat(name.c_str(), &st) == 0 && st.st_size >= size) return name;
  FILE *f = std::fopen(name.c_str(), "wb");
  if (!f) return name;
  std::mt19937 random(42);
  std::string line;
  long written = 0;
  while (written < size) {
    line.clear();
    int length = static_cast<int>(random() % 121);
    for (int i = 0; i < length; i++) line += static_cast<char>('a' + random() % 23);
    if (length > 0 && random() % 50 == 0) line[random() % length] = 'x';
    line += (random() % 2) ? "\r\n" : "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long>(line.size());
  }
  std::fputs("last line zzzzz\n", f);
  std::fclose(f);
  return name;
}

// Reads the file with the default threshold; false (and the benchmark skipped) when the
// store does not hold the whole file afterwards.
bool LoadFile(benchmark::State &state, const std::string &name) {
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  Modified = false; // the text before is dropped, never written over the file
  struct stat st;
  if (stat(name.c_str(), &st) != 0 || !ReadTextFile(name.c_str(), false) ||
      TextLength() != static_cast<DWORD>(st.st_size)) {
    state.SkipWithError("the file was not read");
    return false;
  }
  ResetUndo();
  return true;
}

// Resident memory of the process now, in MB.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes "x" in the text (read page by page).
long CountX() {
  long n = 0;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    TextPos t = {p, 0};
    if (p->count == 0 || PeekChar(&t) == CODE_FAIL) continue;
    for (WORD i = 0; i < p->count; ++i) n += p->bytes[i] == 'x';
  }
  return n;
}

void RunSearch(benchmark::State &state, const char *pattern) {
  std::string name = TextFile(state.range(0));
  if (!LoadFile(state, name)) return;
  wrapscan = 0;
  CompilePattern(pattern, '/', nullptr);
  for (auto _ : state) {
    HavePattern();
    TextPos pos{FirstPage, 0};
    benchmark::DoNotOptimize(Search(&pos, SEARCH_FORWARD | SEARCH_HERE));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1000000);
}

void BM_FailingSearch(benchmark::State &state) { RunSearch(state, "/qqzzq/"); }
void BM_MatchAtEnd(benchmark::State &state) { RunSearch(state, "/zzzzz/"); }

void BM_SubstituteAll(benchmark::State &state) {
  std::string name = TextFile(state.range(0));
  long before = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadFile(state, name)) return;
    before = CountX();
    state.ResumeTiming();
    Substitute(1, -2, "/x/y/g");
  }
  if (before == 0 || CountX() != 0) state.SkipWithError("the substitution did not replace every x");
  state.counters["substitutions"] = static_cast<double>(before);
  state.counters["resident_MB"] = ResidentMegabytes();
  state.counters["undo_MB"] = static_cast<double>(UndoMemory) / 1e6;
}

void BM_SubstituteUndo(benchmark::State &state) {
  std::string name = TextFile(state.range(0));
  long before = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadFile(state, name)) return;
    before = CountX();
    Substitute(1, -2, "/x/y/g");
    if (CountX() != 0) return state.SkipWithError("the substitution did not replace every x");
    state.ResumeTiming();
    Undo(UNDO_TOGGLE);
  }
  if (before == 0 || CountX() != before) state.SkipWithError("the undo did not bring every x back");
  state.counters["substitutions"] = static_cast<double>(before);
}

// Every "x" becomes a line end: each replacement carries the new count to the pages after.
void BM_SubstituteLineEnds(benchmark::State &state) {
  std::string name = TextFile(state.range(0));
  long before = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadFile(state, name)) return;
    before = CountX();
    state.ResumeTiming();
    Substitute(1, -2, "/x/\\015\\012/g");
  }
  if (before == 0 || CountX() != 0) state.SkipWithError("the substitution did not replace every x");
  state.counters["substitutions"] = static_cast<double>(before);
}

// Another program on the same file, timed as a whole.
void RunTool(benchmark::State &state, const std::string &command) {
  std::string name = TextFile(state.range(0));
  std::string line = command;
  for (size_t at; (at = line.find("FILE")) != std::string::npos;) line.replace(at, 4, name);
  for (auto _ : state) benchmark::DoNotOptimize(std::system(line.c_str()));
}

void BM_GrepCountFailing(benchmark::State &state) { RunTool(state, "grep -c qqzzq FILE >/dev/null"); }
void BM_GrepCountAtEnd(benchmark::State &state) { RunTool(state, "grep -c zzzzz FILE >/dev/null"); }
void BM_SedSubstitute(benchmark::State &state) { RunTool(state, "sed s/x/y/g FILE >/dev/null"); }
void BM_VimLoadOnly(benchmark::State &state) {
  RunTool(state, "vim -u NONE -es -c 'q!' FILE </dev/null >/dev/null 2>&1");
}
void BM_VimFailingSearch(benchmark::State &state) {
  RunTool(state, "vim -u NONE -es -c 'set nows' -c '/qqzzq' -c 'q!' FILE </dev/null >/dev/null 2>&1");
}
void BM_VimSubstitute(benchmark::State &state) {
  RunTool(state, "vim -u NONE -es -c '%s/x/y/g' -c 'q!' FILE </dev/null >/dev/null 2>&1");
}

void Sizes(benchmark::internal::Benchmark *b) {
  b->Arg(100);
  if (std::getenv("OLMAR_BENCH_LARGE")) b->Arg(1000);
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_FailingSearch)->Apply(Sizes);
BENCHMARK(BM_GrepCountFailing)->Apply(Sizes);
BENCHMARK(BM_VimFailingSearch)->Apply(Sizes);
BENCHMARK(BM_MatchAtEnd)->Apply(Sizes);
BENCHMARK(BM_GrepCountAtEnd)->Apply(Sizes);
BENCHMARK(BM_SubstituteAll)->Apply(Sizes);
BENCHMARK(BM_SubstituteUndo)->Apply(Sizes);
BENCHMARK(BM_SubstituteLineEnds)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SedSubstitute)->Apply(Sizes);
BENCHMARK(BM_VimSubstitute)->Apply(Sizes);
BENCHMARK(BM_VimLoadOnly)->Apply(Sizes);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

// File benchmarks: reading a generated file of mixed line lengths into the text store
// until the whole text is there, with the default page threshold (the page file takes the
// excess) and with one large enough to hold it all, and writing it back. Sizes are 100 MB
// and 1 GB; the file is made once in the private temporary directory.
#include "bench/benchmain.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "store/pagefile.h"
#include "store/textpos.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::string MakeFile(long long bytes) {
  const char *tmp = std::getenv("TMPDIR");
  std::string name =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/olmar-bench-" + std::to_string(bytes) + ".txt";
  if (std::FILE *existing = std::fopen(name.c_str(), "rb")) {
    std::fclose(existing);
    return name;
  }
  std::FILE *f = std::fopen(name.c_str(), "wb");
  std::string line;
  unsigned seed = 4711;
  for (long long written = 0; written < bytes;) {
    seed = seed * 1103515245u + 12345u;
    line.assign(static_cast<std::size_t>((seed >> 16) % 121), 'a' + static_cast<char>(seed % 26));
    line += (seed & 0x100) ? "\r\n" : "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
  return name;
}

void ReportMemory(benchmark::State &state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: size in MB, threshold in KB (0: the default of 500 KB).
void BM_ReadFile(benchmark::State &state) {
  long long bytes = state.range(0) * 1000000LL;
  std::string name = MakeFile(bytes);
  PageThreshold = state.range(1) ? static_cast<LONG>(state.range(1)) : 500;
  for (auto _ : state) {
    Modified = false;
    if (!ReadTextFile(name.c_str(), false)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(TotalLineEnds);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  ReportMemory(state);
}

void BM_WriteFile(benchmark::State &state) {
  long long bytes = state.range(0) * 1000000LL;
  std::string name = MakeFile(bytes);
  PageThreshold = state.range(1) ? static_cast<LONG>(state.range(1)) : 500;
  Modified = false;
  ReadTextFile(name.c_str(), false);
  std::string out = name + ".out";
  for (auto _ : state) {
    if (!WriteText(WHOLE_TEXT, WHOLE_TEXT, out.c_str(), WRITE_FORCED)) state.SkipWithError("write failed");
  }
  std::remove(out.c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
  ReportMemory(state);
}

} // namespace

BENCHMARK(BM_ReadFile)
    ->Args({100, 0})
    ->Args({100, 32767})
    ->Args({1000, 0})
    ->Args({1000, 32767})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_WriteFile)->Args({100, 0})->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

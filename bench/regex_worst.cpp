// The pattern matcher's worst cases: patterns with several stars on one long line that
// holds no match, so every way of dividing the line between the stars is a candidate.
// Each benchmark is one failing forward search over a text of one line, read into the
// real page store. The argument is the line length in bytes. The Utf8 twins search a line
// of "é" (two bytes each) in UTF-8 mode, where "." and a bracket take whole characters.
#include "bench/benchmain.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A text of one line: length bytes of fill (repeated), then a line end.
bool LoadLine(benchmark::State &state, const std::string &fill) {
  const char *tmp = std::getenv("TMPDIR");
  std::string name =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/olmar-bench-line-" + std::to_string(getpid());
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += fill;
  text += '\n';
  FILE *f = std::fopen(name.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) std::fclose(f);
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  Modified = false;
  ok = ok && ReadTextFile(name.c_str(), false) && TextLength() == text.size();
  std::remove(name.c_str());
  if (!ok) state.SkipWithError("the text was not read");
  ResetUndo();
  return ok;
}

void FailingSearch(benchmark::State &state, const std::string &fill, const char *pattern,
                   WORD mode = CHARSET_ANSI) {
  if (!LoadLine(state, fill)) return;
  CharSetMode = mode; // after the read, which may have chosen UTF-8 by the locale
  wrapscan = 0;
  CompilePattern(pattern, '/', nullptr);
  for (auto _ : state) {
    HavePattern();
    TextPos pos{FirstPage, 0};
    if (Search(&pos, SEARCH_FORWARD | SEARCH_HERE)) state.SkipWithError("the pattern matched");
  }
  CharSetMode = CHARSET_ANSI;
}

void BM_FourStarsThenB(benchmark::State &state) { FailingSearch(state, "a", "/a*a*a*a*b/"); }
void BM_NestedGroupsThenB(benchmark::State &state) { FailingSearch(state, "a", "/\\(\\(a*\\)*\\)*b/"); }
void BM_GroupStarThenB(benchmark::State &state) { FailingSearch(state, "a", "/\\(a*\\)*b/"); }
void BM_SixDotStarsThenB(benchmark::State &state) { FailingSearch(state, "a", "/.*.*.*.*.*.*b/"); }
void BM_NotBThenThreeThenC(benchmark::State &state) { FailingSearch(state, "a", "/[^b]*...c/"); }
void BM_StarsInAlternatives(benchmark::State &state) { FailingSearch(state, "a", "/\\(a*a*\\|a*\\)a*b/"); }
void BM_SixDotStarsThenBUtf8(benchmark::State &state) {
  FailingSearch(state, "\xc3\xa9", "/.*.*.*.*.*.*b/", CHARSET_UTF8);
}
void BM_NotBThenThreeThenCUtf8(benchmark::State &state) {
  FailingSearch(state, "\xc3\xa9", "/[^b]*...c/", CHARSET_UTF8);
}
void BM_FourStarsThenBUtf8(benchmark::State &state) {
  FailingSearch(state, "\xc3\xa9", "/\xe9*\xe9*\xe9*\xe9*b/", CHARSET_UTF8);
}

BENCHMARK(BM_FourStarsThenB)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_NestedGroupsThenB)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GroupStarThenB)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SixDotStarsThenB)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NotBThenThreeThenC)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StarsInAlternatives)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SixDotStarsThenBUtf8)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NotBThenThreeThenCUtf8)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FourStarsThenBUtf8)->Arg(400)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

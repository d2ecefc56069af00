// The cost of recording small edits in the undo log, per edit, on a text of 1 MB (the
// argument in MB) read into the real store at the default page threshold: typing in the
// middle (one record per run of 100 characters), "x" ten thousand times (a record and a
// saved byte each), and one-byte replacements as ":s" makes them (a deletion and an
// insertion per place, one record each).
#include "store/changetext.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

namespace {

void BuildText(long long bytes) {
  ResetUndo();
  FreeTextStore();
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  ResetTextStore();
  DWORD lines = 0;
  Page *page = FirstPage;
  for (long long done = 0; done < bytes;) {
    if (page->count == PAGE_SIZE) {
      Page *fresh = NewPage();
      if (fresh == nullptr) return;
      fresh->lineEnds = lines;
      LinkPageAfter(fresh, LastPage);
      page = fresh;
    }
    int n = static_cast<int>(bytes - done < PAGE_SIZE - page->count ? bytes - done : PAGE_SIZE - page->count);
    for (int i = 0; i < n; ++i)
      page->bytes[page->count + i] = static_cast<BYTE>((done + i) % 61 == 60 ? '\n' : 'a');
    lines += CountLineEnds(page->bytes + page->count, static_cast<WORD>(n), nullptr);
    page->count = static_cast<WORD>(page->count + n);
    page->lineEnds = lines;
    done += n;
  }
  TotalLineEnds = static_cast<LONG>(lines);
  SetCursor(TextPos{FirstPage, 0});
  SetScreenTop(TextPos{FirstPage, 0});
}

long long Bytes(const benchmark::State &state) { return state.range(0) * 1000000LL; }

void BM_TypeInTheMiddle(benchmark::State &state) {
  constexpr int EDITS = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    BuildText(Bytes(state));
    DWORD at = static_cast<DWORD>(Bytes(state) / 2);
    TextPos p = PosAtOffset(at);
    state.ResumeTiming();
    for (int i = 0; i < EDITS; ++i) {
      if (i % 100 == 0) StartUndoStep();
      ChangeTextAt(&p, 1, 0, at);
      p.page->bytes[p.offset] = 'z';
      MoveForward(&p, 1);
      ++at;
    }
  }
  state.counters["per_edit"] =
      benchmark::Counter(EDITS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DeleteCharacters(benchmark::State &state) {
  constexpr int EDITS = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    BuildText(Bytes(state));
    DWORD at = static_cast<DWORD>(Bytes(state) / 2);
    TextPos p = PosAtOffset(at);
    state.ResumeTiming();
    for (int i = 0; i < EDITS; ++i) {
      StartUndoStep();
      ChangeTextAt(&p, -1, 0, at);
    }
  }
  state.counters["per_edit"] =
      benchmark::Counter(EDITS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReplaceEveryEighthByte(benchmark::State &state) {
  long long places = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildText(Bytes(state));
    state.ResumeTiming();
    StartUndoStep();
    places = 0;
    TextPos p = {FirstPage, 0};
    const DWORD end = TextLength(); // the replacements keep the length
    for (DWORD off = 0; off < end; off += 8, ++places) {
      ChangeTextAt(&p, -1, 0, off);
      ChangeTextAt(&p, 1, 0, off);
      p.page->bytes[p.offset] = 'Y';
      MoveForward(&p, 8);
    }
  }
  state.counters["places"] = static_cast<double>(places);
  state.counters["log_MB"] = static_cast<double>(UndoMemory) / 1e6;
}

} // namespace

BENCHMARK(BM_TypeInTheMiddle)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteCharacters)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplaceEveryEighthByte)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

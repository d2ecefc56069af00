// Text store and undo benchmarks on texts of 100 MB and 1 GB built in the real page chain
// (pages filled through NewPage as a file read fills them, so with the default threshold
// of 500 KB all but 128 buffers go to the page file on disk): reading with GetChar,
// measuring at the end of the text, random access across the page file, an insertion in
// the middle, a 10 MB deletion, and undoing both. Resident memory is reported from
// /proc/self/statm after building the text (descriptors plus the buffers in memory).
//
// Run one benchmark per process to read the memory figures alone, for example
//   bench_store --benchmark_filter='BuildPaged/1000'
#include "bench/benchmain.h"
#include "store/changetext.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr LONG IN_MEMORY = 0x7FFFFFFF; // a threshold that never pages

// Lines of 0 to 120 letters with mixed CR LF and LF ends, generated page by page.
struct TextMaker {
  unsigned seed = 4711;
  int lineLeft = 0;
  bool crlf = false;
  int pendingLf = 0;

  BYTE Next() {
    if (pendingLf) {
      pendingLf = 0;
      return '\n';
    }
    if (lineLeft == 0) {
      seed = seed * 1103515245u + 12345u;
      lineLeft = static_cast<int>((seed >> 16) % 121) + 1;
      crlf = (seed & 0x100) != 0;
    }
    if (--lineLeft == 0) {
      if (crlf) {
        pendingLf = 1;
        return '\r';
      }
      return '\n';
    }
    seed = seed * 1103515245u + 12345u;
    return static_cast<BYTE>('a' + (seed >> 20) % 23);
  }
};

// What the store holds now, so that benchmarks on the same text do not build it again.
long long BuiltBytes = -1;
LONG BuiltThreshold = 0;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Fills the store with bytes of generated text at the threshold; false when memory ran out.
bool BuildText(long long bytes, LONG threshold) {
  if (BuiltBytes == bytes && BuiltThreshold == threshold) return true;
  ResetUndo();
  FreeTextStore();
  PageThreshold = threshold;
  ResetTextStore();
  TextMaker maker;
  DWORD lines = 0;
  Page *page = FirstPage;
  for (long long done = 0; done < bytes;) {
    if (page->count == PAGE_SIZE) {
      Page *fresh = NewPage();
      if (fresh == nullptr) return false;
      fresh->lineEnds = lines;
      LinkPageAfter(fresh, LastPage);
      page = fresh;
    }
    int n = static_cast<int>(bytes - done < PAGE_SIZE - page->count ? bytes - done : PAGE_SIZE - page->count);
    for (int i = 0; i < n; ++i) page->bytes[page->count + i] = maker.Next();
    lines += CountLineEnds(page->bytes + page->count, static_cast<WORD>(n), nullptr);
    page->count = static_cast<WORD>(page->count + n);
    page->lineEnds = lines;
    done += n;
  }
  TotalLineEnds = static_cast<LONG>(lines);
  SetCursor(TextPos{FirstPage, 0});
  SetScreenTop(TextPos{FirstPage, 0});
  BuiltBytes = bytes;
  BuiltThreshold = threshold;
  return true;
}

void Forget() { BuiltBytes = -1; }

long long Bytes(const benchmark::State &state) { return state.range(0) * 1000000LL; }

void Memory(benchmark::State &state) {
  state.counters["resident_MB"] = ResidentMegabytes();
  state.counters["buffers"] = static_cast<double>(PagesInMemory);
  state.counters["pagefile_MB"] = static_cast<double>(PageFileNextOffset) / 1e6;
}

// Building the text page by page with the default threshold (the page file takes all but
// 128 pages).
void BM_BuildPaged(benchmark::State &state) {
  for (auto _ : state) {
    Forget();
    if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) state.SkipWithError("out of memory");
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
  Memory(state);
}

void ReadAll(benchmark::State &state, LONG threshold) {
  if (!BuildText(Bytes(state), threshold)) return state.SkipWithError("out of memory");
  for (auto _ : state) {
    TextPos p = {FirstPage, 0};
    DWORD lines = 0;
    for (int c; (c = GetChar(&p)) != CODE_END;) {
      if (c == CODE_FAIL) return state.SkipWithError("CODE_FAIL");
      lines += c == '\n' || c == CODE_NEWLINE;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * Bytes(state));
  Memory(state);
}

void BM_GetCharInMemory(benchmark::State &state) { ReadAll(state, IN_MEMORY); }
void BM_GetCharPaged(benchmark::State &state) { ReadAll(state, DEFAULT_PAGE_THRESHOLD); }

// PeekChar at a random place of the text: nearly every access reloads a page from disk.
void BM_RandomAccessPaged(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  std::vector<Page *> index;
  for (Page *p = FirstPage; p != nullptr; p = p->next) index.push_back(p);
  const std::size_t pages = index.size();
  std::mt19937 random(7);
  for (auto _ : state) {
    TextPos p = {index[random() % pages], static_cast<WORD>(random() % PAGE_SIZE)};
    if (PeekChar(&p) == CODE_FAIL) return state.SkipWithError("CODE_FAIL");
  }
  Memory(state);
}

void BM_PosOffsetAtEnd(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  TextPos end = {LastPage, LastPage->count};
  for (auto _ : state) benchmark::DoNotOptimize(PosOffset(&end));
  if (PosOffset(&end) != static_cast<DWORD>(Bytes(state))) state.SkipWithError("wrong offset");
}

// The same after every change of the layout (an edit elsewhere): the whole chain is walked.
void BM_PosOffsetAtEndAfterAChange(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  TextPos end = {LastPage, LastPage->count};
  for (auto _ : state) {
    TextLayoutChanged();
    benchmark::DoNotOptimize(PosOffset(&end));
  }
}

// A position a few pages from the last one found, as the screen's rows are.
void BM_PosOffsetNearTheLastOne(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  TextPos a = {LastPage, 0};
  TextPos b = {LastPage->prev->prev->prev, 0};
  PosOffset(&a);
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PosOffset(flip ? &a : &b));
    flip = !flip;
  }
}

void BM_PosLineAtEnd(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  TextPos end = {LastPage, static_cast<WORD>(LastPage->count / 2)};
  for (auto _ : state) benchmark::DoNotOptimize(PosLine(&end));
}

// ":N" after the text is read: the position of line N found from the pages' line counts
// (the last line, and a line in the middle), then its offset and line number as the
// status line shows them.
void BM_GoToLine(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  const DWORD target =
      state.range(1) == 0 ? static_cast<DWORD>(TotalLineEnds) : static_cast<DWORD>(TotalLineEnds / 2);
  for (auto _ : state) {
    TextLayoutChanged(); // as after an edit: nothing cached
    TextPos at = PosAtLine(target);
    benchmark::DoNotOptimize(PosOffset(&at));
    if (PosLine(&at) != target) return state.SkipWithError("wrong line");
  }
}

// One character typed in the middle (one step each), then all of them undone.
void BM_InsertCharInMiddle(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  ResetUndo();
  DWORD middle = static_cast<DWORD>(Bytes(state) / 2);
  for (auto _ : state) {
    StartUndoStep();
    TextPos p = PosAtOffset(middle);
    if (!ChangeText(&p, 1, 0)) return state.SkipWithError("insert failed");
    p.page->bytes[p.offset] = '#';
  }
  // Outside the timed loop: take the characters out again for the benchmarks after this.
  while (UndoPosition != UNDO_NONE) Undo(UNDO_ONE_STEP);
  if (TextLength() != static_cast<DWORD>(Bytes(state))) state.SkipWithError("undo left the text changed");
  ResetUndo();
  Memory(state);
}

// Edits at the cursor in the middle of the text as the editor makes them (the position is
// the cursor's, its offset found by ChangeText), each undone by the next: kind 0 a typed
// character then "x", 1 Enter (a line end) then its deletion, 2 "p" of a line (InsertBytes
// of 41 bytes with their line end) then "dd" of it, 3 a typed character and "x" in a page
// not edited before (the cursor three pages further each time: a full page is split; a text
// too small for the iterations is built again when the cursor reaches its end). The time is
// per pair of edits.
void BM_EditAtTheCursor(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  ResetUndo();
  const int kind = static_cast<int>(state.range(1));
  static const char line[] = "a line put with p, forty-one bytes long\n";
  const DWORD lineLength = sizeof line - 1;
  SetCursor(PosAtOffset(static_cast<DWORD>(Bytes(state) / 2)));
  PosOffset(&Cursor);
  for (auto _ : state) {
    StartUndoStep();
    bool ok = true;
    if (kind == 0) {
      ok = StepCursor(ChangeText, 1, 0);
      if (ok) Cursor.page->bytes[Cursor.offset] = '#';
      ok = ok && StepCursor(ChangeText, -1, 0);
    } else if (kind == 1) {
      ok = StepCursor(ChangeText, 1, CHANGE_LINEEND);
      if (ok) Cursor.page->bytes[Cursor.offset] = '\n';
      ok = ok && StepCursor(ChangeText, -1, CHANGE_LINEEND);
    } else if (kind == 2) {
      ok = StepCursor(InsertBytes, reinterpret_cast<const BYTE *>(line), lineLength);
      ok = ok && StepCursor(ChangeText, -static_cast<LONG>(lineLength), 0);
    } else {
      StepCursor(MoveForward, static_cast<DWORD>(3 * PAGE_SIZE));
      if (Cursor.page->next == nullptr) {
        // Past the end (a small text): built again outside the timing, so that every edit
        // still meets a full page.
        state.PauseTiming();
        Forget();
        if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
        ResetUndo();
        SetCursor(PosAtOffset(PAGE_SIZE / 2));
        PosOffset(&Cursor);
        state.ResumeTiming();
      }
      ok = StepCursor(ChangeText, 1, 0);
      if (ok) Cursor.page->bytes[Cursor.offset] = '#';
      ok = ok && StepCursor(ChangeText, -1, 0);
    }
    if (!ok) return state.SkipWithError("edit failed");
  }
  if (TextLength() != static_cast<DWORD>(Bytes(state)))
    state.SkipWithError("the edits left the text changed");
  SettleLineEndsThrough(LastPage);
  if (LastPage->lineEnds != static_cast<DWORD>(TotalLineEnds)) state.SkipWithError("line counts wrong");
  ResetUndo();
  Memory(state);
}

// "P" of a register of 100 MB (lines of the text's kind) in the middle of the text: one
// InsertBytes, counted and recorded for undo; undone outside the timing.
void BM_Put100MB(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  ResetUndo();
  std::vector<BYTE> put(100000000);
  TextMaker maker;
  for (BYTE &b : put) b = maker.Next();
  for (auto _ : state) {
    StartUndoStep();
    SetCursor(PosAtOffset(static_cast<DWORD>(Bytes(state) / 2)));
    if (!StepCursor(InsertBytes, put.data(), static_cast<DWORD>(put.size())))
      return state.SkipWithError("put failed");
    state.PauseTiming();
    Undo(UNDO_TOGGLE);
    state.ResumeTiming();
  }
  if (TextLength() != static_cast<DWORD>(Bytes(state))) state.SkipWithError("undo left the text changed");
  SettleLineEndsThrough(LastPage);
  if (LastPage->lineEnds != static_cast<DWORD>(TotalLineEnds)) state.SkipWithError("line counts wrong");
  ResetUndo();
  Memory(state);
}

void BM_UndoInsertChar(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  DWORD middle = static_cast<DWORD>(Bytes(state) / 2);
  for (auto _ : state) {
    state.PauseTiming();
    ResetUndo();
    StartUndoStep();
    TextPos p = PosAtOffset(middle);
    ChangeText(&p, 1, 0);
    p.page->bytes[p.offset] = '#';
    state.ResumeTiming();
    Undo(UNDO_TOGGLE);
  }
  if (TextLength() != static_cast<DWORD>(Bytes(state))) state.SkipWithError("undo left the text changed");
  ResetUndo();
}

// Deleting 10 MB from the middle ("d" over 10 MB), then its undo.
void BM_Delete10MB(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  DWORD middle = static_cast<DWORD>(Bytes(state) / 2);
  for (auto _ : state) {
    state.PauseTiming();
    ResetUndo();
    state.ResumeTiming();
    StartUndoStep();
    TextPos p = PosAtOffset(middle);
    if (!ChangeText(&p, -10000000, 0)) return state.SkipWithError("delete failed");
    state.PauseTiming();
    Undo(UNDO_TOGGLE);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * 10000000LL);
  ResetUndo();
  Memory(state);
}

void BM_UndoDelete10MB(benchmark::State &state) {
  if (!BuildText(Bytes(state), DEFAULT_PAGE_THRESHOLD)) return state.SkipWithError("out of memory");
  DWORD middle = static_cast<DWORD>(Bytes(state) / 2);
  for (auto _ : state) {
    state.PauseTiming();
    ResetUndo();
    StartUndoStep();
    TextPos p = PosAtOffset(middle);
    ChangeText(&p, -10000000, 0);
    state.ResumeTiming();
    Undo(UNDO_TOGGLE);
  }
  if (TextLength() != static_cast<DWORD>(Bytes(state))) state.SkipWithError("undo left the text changed");
  SettleLineEndsThrough(LastPage);
  if (static_cast<DWORD>(TotalLineEnds) != LastPage->lineEnds) state.SkipWithError("line counts wrong");
  state.SetBytesProcessed(state.iterations() * 10000000LL);
  state.counters["undo_MB"] = static_cast<double>(UndoMemory) / 1e6;
  ResetUndo();
  Memory(state);
}

BENCHMARK(BM_BuildPaged)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GetCharInMemory)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetCharPaged)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RandomAccessPaged)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosOffsetAtEnd)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosOffsetAtEndAfterAChange)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosOffsetNearTheLastOne)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosLineAtEnd)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToLine)
    ->ArgsProduct({{1, 100, 1000}, {0, 1}})
    ->ArgNames({"MB", "middle"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertCharInMiddle)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_EditAtTheCursor)
    ->ArgsProduct({{1, 100, 1000}, {0, 1, 2, 3}})
    ->ArgNames({"MB", "kind"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);
BENCHMARK(BM_Put100MB)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoInsertChar)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_Delete10MB)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoDelete10MB)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

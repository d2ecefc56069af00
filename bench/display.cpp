// Display benchmarks: a full repaint of a 50-row window, scrolling one row, paging down
// through a 100 MB file with Ctrl+F, and "j" on a 1 GB file (auto-repeat sends 30 a
// second, so one must take well under 33 ms). Runs under the offscreen platform in a
// private temporary directory.
#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "store/textpos.h"

#include "bench/benchmain.h"
#include "bench/benchwindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr const char CLASS_NAME[] = "DisplayBench";
// Ctrl+F as a key code is the letter with only its low five bits kept: 'F' is 0x46, and 0x46 &
// 0x1F is 6.
constexpr int CTRL_F = 6;

// Lines of mixed lengths (0 to 150 characters, some tabs), CR LF ended.
void WriteMixedFile(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  std::string line;
  unsigned seed = 12345;
  for (long long written = 0; written < bytes;) {
    seed = seed * 1103515245u + 12345u;
    int length = static_cast<int>((seed >> 16) % 151);
    line.assign(static_cast<std::size_t>(length), 'x');
    for (int i = 7; i < length; i += 23) line[static_cast<std::size_t>(i)] = '\t';
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
}

HWND OpenWindow(int rows) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.lpfnWndProc = BenchWindowProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = CLASS_NAME;
    RegisterClass(&wc);
    registered = true;
  }
  LOGFONT lf;
  lf.lfHeight = -13;
  // The font comes first because the row height it yields sizes both the window and the text area
  // below.
  MakeFont(&TextFont, &lf, &TextRowHeight);
  RowHeight = TextRowHeight;
  StatusLineHeight = 25;
  HWND window = CreateWindow(CLASS_NAME, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                             rows * RowHeight + 40 + 60, HWND(), HMENU(), hInst, nullptr);
  MainWindow = window;
  RECT client;
  GetClientRect(window, &client);
  SetClientSize(client.right, client.bottom);
  // The text area gets exactly `rows` rows (no toolbar above it here).
  SetTextTop(0);
  SetClientSize(client.right, rows * RowHeight + 4 + StatusLineHeight);
  CreateScreenRows();
  return window;
}

void Open(const char *name, long long bytes, int rows) {
  if (access(name, F_OK) != 0) WriteMixedFile(name, bytes);
  if (!MainWindow) OpenWindow(rows);
  ReadTextFile(name, false);
  SetMode(MODE_COMMAND);
  FollowCursor(PosAtOffset(0));
}

void FullRepaint(benchmark::State &state) {
  Open("bench-1mb.txt", 1 << 20, 50);
  for (auto _ : state) {
    RedrawAll();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = RowCount;
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

void ScrollOne(benchmark::State &state) {
  Open("bench-1mb.txt", 1 << 20, 50);
  for (auto _ : state) {
    if (ScreenRows[FullRowCount].flags & ROW_AT_END) {
      state.PauseTiming();
      SetScreenTop(PosAtOffset(0));
      RedrawAll();
      state.ResumeTiming();
    }
    ScrollOneRow(SCROLL_FORWARD);
  }
}
BENCHMARK(ScrollOne)->Unit(benchmark::kMicrosecond);

void PageDown100MB(benchmark::State &state) {
  Open("bench-100mb.txt", 100LL << 20, 50);
  long pages = 0;
  for (auto _ : state) {
    if (ScreenRows[FullRowCount].flags & ROW_AT_END) {
      state.PauseTiming();
      FollowCursor(PosAtOffset(0));
      state.ResumeTiming();
    }
    InterpretKey(CTRL_F, 0);
    ++pages;
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(PageDown100MB)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void JOn1GB(benchmark::State &state) {
  Open("bench-1gb.txt", 1LL << 30, 50);
  // Near the end, where measuring positions walks the most pages.
  FollowCursor(PosAtOffset(TextLength() - 200000));
  for (auto _ : state) InterpretKey('j', 0);
}
BENCHMARK(JOn1GB)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

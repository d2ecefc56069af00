// The background picture's cost in the running editor (its real window procedure, under the
// offscreen platform, in a window of 1280 x 1000 pixels) on a 100 MB text: a full repaint,
// scrolling one row, paging down with Ctrl+F and "j" held down, each with no picture, a 16 x
// 16 picture and a 1920 x 1080 one (argument: the picture's width; 0 for none). Key
// auto-repeat sends about 30 keys a second, so a "j" must stay well under 33 ms.
#include "display/background.h"
#include "app/pump.h"
#include "command/interp.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "store/textpos.h"

#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int CTRL_F = 6;

void WriteMixedFile(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  std::string line;
  unsigned seed = 777;
  for (long long written = 0; written < bytes;) {
    seed = seed * 1103515245u + 12345u;
    int length = static_cast<int>((seed >> 16) % 151);
    line.assign(static_cast<std::size_t>(length), 'x');
    for (int i = 4; i < length; i += 7) line[static_cast<std::size_t>(i)] = ' ';
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
}

// A 24-bit picture of a smooth pattern.
void WritePicture(const char *name, int width, int height) {
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::string file(54, '\0');
  auto put = [&](std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  put(10, 54);
  put(14, 40);
  put(18, static_cast<unsigned>(width));
  put(22, static_cast<unsigned>(height));
  file[26] = 1;
  file[28] = 24;
  std::string row(stride, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<char>(200 + x % 56);
      row[3 * x + 1] = static_cast<char>(220 + y % 36);
      row[3 * x + 2] = static_cast<char>(240 + (x + y) % 16);
    }
    file += row;
  }
  put(2, static_cast<unsigned>(file.size()));
  std::FILE *f = std::fopen(name, "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

void Start() {
  if (MainWindow) return;
  if (access("bench-100mb.txt", F_OK) != 0) WriteMixedFile("bench-100mb.txt", 100LL << 20);
  WritePicture("small.bmp", 16, 16);
  WritePicture("large.bmp", 1920, 1080);
  StartEditor(HINSTANCE(1), HINSTANCE(), "bench-100mb.txt", SW_SHOWNORMAL);
  MoveWindow(MainWindow, 0, 0, 1280, 1000, TRUE);
  InterpretKey(27, 0);
}

void Drain() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void Choose(benchmark::State &state) {
  Start();
  int width = static_cast<int>(state.range(0));
  std::snprintf(BitmapFile, sizeof BitmapFile, "%s",
                width == 0    ? ""
                : width == 16 ? "small.bmp"
                              : "large.bmp");
  ReleaseBackground(BACKGROUND_TEXT);
  FollowCursor(PosAtOffset(0));
  RedrawAll();
  UpdateWindow(MainWindow);
  Drain();
}

void FullRepaint(benchmark::State &state) {
  Choose(state);
  for (auto _ : state) {
    RedrawAll();
    UpdateWindow(MainWindow);
  }
  state.counters["rows"] = RowCount;
}
BENCHMARK(FullRepaint)->Arg(0)->Arg(16)->Arg(1920)->Unit(benchmark::kMicrosecond);

void ScrollOne(benchmark::State &state) {
  Choose(state);
  for (auto _ : state) {
    if (ScreenRows[FullRowCount].flags & ROW_AT_END) {
      state.PauseTiming();
      FollowCursor(PosAtOffset(0));
      state.ResumeTiming();
    }
    ScrollOneRow(SCROLL_FORWARD);
  }
}
BENCHMARK(ScrollOne)->Arg(0)->Arg(16)->Arg(1920)->Unit(benchmark::kMicrosecond);

void PageDown(benchmark::State &state) {
  Choose(state);
  for (auto _ : state) {
    InterpretKey(CTRL_F, 0);
    UpdateWindow(MainWindow);
  }
}
BENCHMARK(PageDown)->Arg(0)->Arg(16)->Arg(1920)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void HeldJ(benchmark::State &state) {
  Choose(state);
  for (auto _ : state) {
    InterpretKey('j', 0);
    UpdateWindow(MainWindow);
  }
}
BENCHMARK(HeldJ)->Arg(0)->Arg(16)->Arg(1920)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

int main(int argc, char **argv) { return RunBenchmarksInPrivateDir(argc, argv); }

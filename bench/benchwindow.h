// The main window of the command-level benchmarks: the text font, screen rows for 50 rows of
// 900 pixels and a status line, painted by the display as the program paints it (offscreen
// unless QT_QPA_PLATFORM says otherwise). Opens it once per process.
#pragma once

#include "app/app.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"

inline LRESULT BenchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintRows(hdc, &ps.rcPaint);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline void OpenBenchWindow() {
  if (MainWindow) return;
  static const char className[] = "OlmarBench";
  WNDCLASS wc{};
  wc.lpfnWndProc = BenchWindowProc;
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = className;
  RegisterClass(&wc);
  LOGFONT lf{};
  lf.lfHeight = -13;
  MakeFont(&TextFont, &lf, &TextRowHeight);
  RowHeight = TextRowHeight;
  StatusLineHeight = 25;
  MainWindow = CreateWindow(className, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                            50 * RowHeight + 100, HWND(), HMENU(), hInst, nullptr);
  RECT client;
  GetClientRect(MainWindow, &client);
  SetClientSize(client.right, 50 * RowHeight + 4 + StatusLineHeight);
  CreateScreenRows();
}

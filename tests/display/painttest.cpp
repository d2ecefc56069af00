// The painting fixture.
#include "tests/display/painttest.h"

#include "app/pump.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/status.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Gives painting tests a real window and ways to compare what it shows. SetUp puts fixed colours
// and fonts into the program's globals and makes the window. Repaint then drives WM_PAINT through
// TestWindowProc into PaintRows, and the checks read the finished pixels from the window's device
// context, so they need a Show or Repaint first. TearDown releases the rows, the window and the
// fonts.
constexpr const char CLASS_NAME[] = "DisplayPaintTest";

LRESULT TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintRows(hdc, &ps.rcPaint);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterTestClass() {
  static bool registered = false;
  // A class name can be registered once per process, but SetUp runs for each test. The flag is set
  // only on success, so the next test tries again after a failure.
  if (registered) return;
  WNDCLASS wc;
  wc.lpfnWndProc = TestWindowProc;
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = CLASS_NAME;
  registered = RegisterClass(&wc) != 0;
}

} // namespace

void PaintTest::SetUp() {
  DisplayTest::SetUp();
  TextColor = RGB(0, 0, 0);
  SelectedText = RGB(255, 255, 255);
  SelectedBackground = RGB(0, 0, 255);
  ShowMatchText = RGB(255, 255, 255);
  ShowMatchBackground = RGB(255, 0, 0);
  EolColor = RGB(128, 0, 0);
  RegisterTestClass();
  window = CreateWindow(CLASS_NAME, "display", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 520, HWND(),
                        HMENU(), hInst, nullptr);
  ASSERT_TRUE(window);
  MainWindow = window;
  RECT client;
  GetClientRect(window, &client);
  DestroyScreenRows();
  SetClientSize(client.right, client.bottom);
  LOGFONT lf;
  lf.lfHeight = -13;
  ASSERT_TRUE(MakeFont(&TextFont, &lf, &TextRowHeight));
  RowHeight = TextRowHeight;
  AverageWidth = 0;
  RightLimit = 0;
  StatusFont = HFONT();
  CreateStatusFont();
  LayoutStatusLine();
  ASSERT_EQ(CreateScreenRows(), 1);
}

void PaintTest::TearDown() {
  DestroyScreenRows();
  // Google Test runs TearDown even when an ASSERT in SetUp failed, so the window may be null.
  if (window) DestroyWindow(window);
  MainWindow = HWND();
  ReleaseFonts();
  ReleasePaintObjects();
  DisplayTest::TearDown();
}

void PaintTest::Show(const std::string &bytes) {
  Load(bytes);
  Repaint();
}

void PaintTest::Repaint() {
  RedrawAll();
  // Delivers a pending WM_PAINT at once instead of through the message queue, so the pixels can be
  // read on return.
  UpdateWindow(window);
}

COLORREF PaintTest::Pixel(int x, int y) {
  HDC hdc = GetDC(window);
  COLORREF c = GetPixel(hdc, x, y);
  ReleaseDC(window, hdc);
  return c;
}

int PaintTest::CountColour(const RECT &r, COLORREF colour) {
  HDC hdc = GetDC(window);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(hdc, x, y) == colour;
  ReleaseDC(window, hdc);
  return n;
}

int PaintTest::CountTint(const RECT &r, COLORREF colour) {
  constexpr int SLACK = 14;
  int want[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  HDC hdc = GetDC(window);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF p = GetPixel(hdc, x, y);
      int got[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
      if (got[0] == 255 && got[1] == 255 && got[2] == 255) continue;
      // The blend factor from the channel that moves most, then every channel must agree.
      int k = 0;
      for (int i = 1; i < 3; ++i)
        if (255 - want[i] > 255 - want[k]) k = i;
      // How far the pixel lies from white towards the colour, which must not be white itself or
      // the divisor is 0. For colour (128,0,0) and pixel (192,128,128), k is green and a = 127 /
      // 255 = 0.498; red should be 255 - 0.498 * 127 = 191.8, which agrees. Grey (128,128,128) has
      // the same a but misses red by 64, so black text is not counted.
      double a = (255.0 - got[k]) / (255.0 - want[k]);
      // Fainter pixels are too close to white to tell colours apart: below about 0.11, black text
      // would also fall within SLACK of (128,0,0).
      bool blend = a > 0.15;
      for (int i = 0; i < 3 && blend; ++i)
        blend = std::abs(got[i] - (255.0 - a * (255.0 - want[i]))) <= SLACK;
      n += blend;
    }
  ReleaseDC(window, hdc);
  return n;
}

bool PaintTest::RowLooksLike(int row, int x0, int x1, const std::vector<Piece> &pieces, std::string *where) {
  int top = RowTop(row, false);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, ClientRect.right, RowHeight);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  RECT all{0, 0, ClientRect.right, RowHeight};
  FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont = SelectObject(memory, TextFont);
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, RGB(0, 0, 0));
  for (const Piece &p : pieces) TextOut(memory, p.x, 0, p.text.c_str(), static_cast<int>(p.text.size()));
  bool same = true;
  for (int y = 0; y < RowHeight && same; ++y)
    for (int x = x0; x < x1 && same; ++x)
      if (GetPixel(memory, x, y) != GetPixel(screen, x, top + y)) {
        std::ostringstream s;
        s << "x " << x << " y " << y << ": expected " << std::hex << GetPixel(memory, x, y) << " painted "
          << GetPixel(screen, x, top + y);
        *where = s.str();
        same = false;
      }
  // GDI does not delete a bitmap that is still selected into a device context, so the old objects
  // go back first.
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return same;
}

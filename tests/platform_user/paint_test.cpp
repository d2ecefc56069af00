// Painting: update regions and WM_PAINT, pixels drawn through GetDC on the screen, raster
// inversion, ScrollDC, the caret overlay, and the fixed-pitch grid of the default font.
#include "tests/platform_user/fixture.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {
// Checks painting at two levels: GetPixel reads the window's own image, ScreenPixel what is shown.
// Fill and Pixels draw and read through GetDC, outside WM_PAINT, and the tests build known
// pictures with them before inverting, scrolling or placing a caret. The caret is where the levels
// differ, since it appears on the screen but not in the image. Update regions, the exact width of
// a fixed-pitch run and icon masks are covered as well.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);

void Fill(HWND hwnd, const RECT &r, COLORREF c) {
  HDC dc = GetDC(hwnd);
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(hwnd, dc);
}

// Reads row by row with right and bottom excluded, so two results for the same rectangle can be
// compared directly. An empty rectangle gives an empty list.
std::vector<COLORREF> Pixels(HWND hwnd, const RECT &r) {
  std::vector<COLORREF> out;
  HDC dc = GetDC(hwnd);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(hwnd, dc);
  return out;
}

TEST_F(UserTest, InvalidatedRectangleGivesOnePaintWithItsRectangle) {
  std::vector<RECT> painted;
  std::vector<BOOL> erase;
  Hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    // BeginPaint reports the update rectangle and validates it, which is what stops WM_PAINT from
    // coming again. Having painted, the hook answers 0 itself.
    BeginPaint(hwnd, &ps);
    painted.push_back(ps.rcPaint);
    erase.push_back(ps.fErase);
    EndPaint(hwnd, &ps);
    return 0;
  };
  RECT r{10, 20, 60, 45};
  InvalidateRect(win, &r, FALSE);
  Pump();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].left, 10);
  EXPECT_EQ(painted[0].top, 20);
  EXPECT_EQ(painted[0].right, 60);
  EXPECT_EQ(painted[0].bottom, 45);
  RECT left;
  EXPECT_FALSE(GetUpdateRect(win, &left, FALSE));
  Pump();
  EXPECT_EQ(painted.size(), 1u); // validated: no second WM_PAINT
  // With erasing, the class brush erases first (WM_ERASEBKGND reached DefWindowProc).
  Log.clear();
  InvalidateRect(win, &r, TRUE);
  Pump();
  EXPECT_EQ(Messages(win, WM_ERASEBKGND, WM_ERASEBKGND).size(), 1u);
  ASSERT_EQ(erase.size(), 2u);
  // False means that the background is already erased; true would leave that job to the painter.
  EXPECT_FALSE(erase[1]);
}

TEST_F(UserTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  Log.clear();
  UpdateWindow(win);
  EXPECT_TRUE(Messages(win, WM_PAINT, WM_PAINT).empty());
  RECT r{0, 0, 5, 5};
  InvalidateRect(win, &r, FALSE);
  UpdateWindow(win);
  EXPECT_EQ(Messages(win, WM_PAINT, WM_PAINT).size(), 1u);
  ValidateRect(win, nullptr);
}

TEST_F(UserTest, PixelsDrawnThroughGetDCReachTheScreen) {
  Fill(win, RECT{0, 0, 400, 300}, WHITE);
  Fill(win, RECT{20, 30, 40, 50}, RED);
  ProcessQtEvents();
  EXPECT_EQ(ScreenPixel(win, 25, 35), RED);
  // Right and bottom edges are exclusive: the red box from 20,30 to 40,50 ends with pixel 39,49,
  // and 40,50 is still white.
  EXPECT_EQ(ScreenPixel(win, 39, 49), RED);
  EXPECT_EQ(ScreenPixel(win, 40, 50), WHITE);
  EXPECT_EQ(ScreenPixel(win, 19, 35), WHITE);
}

TEST_F(UserTest, InvertingTwiceRestoresTheImage) {
  Fill(win, RECT{0, 0, 100, 100}, RGB(10, 200, 30));
  Fill(win, RECT{30, 30, 70, 70}, RGB(250, 5, 128));
  RECT area{0, 0, 100, 100};
  std::vector<COLORREF> before = Pixels(win, area);
  HDC dc = GetDC(win);
  PatBlt(dc, 10, 10, 80, 80, DSTINVERT);
  // Each channel becomes 255 minus itself, so 250,5,128 turns into 5,250,127.
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(5, 250, 127));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 200, 30)); // outside the inverted box
  PatBlt(dc, 10, 10, 80, 80, DSTINVERT);
  // XOR with a pen twice as well.
  SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0x55, 0xAA, 0x0F));
  HGDIOBJ old = SelectObject(dc, pen);
  // XOR undoes itself only if the same pixels are hit twice. LineTo moves the current position, so
  // each pass starts again from 0,0.
  for (int i = 0; i < 2; ++i) {
    MoveTo(dc, 0, 0);
    LineTo(dc, 99, 60);
  }
  // The pen must be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(win, dc);
  EXPECT_EQ(Pixels(win, area), before);
}

TEST_F(UserTest, ScrollDCMovesPixelsAndReturnsTheUncoveredStrip) {
  Fill(win, RECT{0, 0, 400, 300}, WHITE);
  Fill(win, RECT{0, 100, 400, 110}, RED);
  HDC dc = GetDC(win);
  RECT all{0, 0, 400, 300};
  RECT uncovered{};
  // Moving up by 40 takes the red band from rows 100-109 to 60-69 and uncovers rows 260 to 300 at
  // the bottom.
  ASSERT_TRUE(ScrollDC(dc, 0, -40, &all, &all, HRGN(), &uncovered));
  EXPECT_EQ(GetPixel(dc, 200, 60), RED);
  EXPECT_EQ(GetPixel(dc, 200, 69), RED);
  EXPECT_EQ(GetPixel(dc, 200, 70), WHITE);
  EXPECT_EQ(GetPixel(dc, 200, 100), WHITE);
  ReleaseDC(win, dc);
  EXPECT_EQ(uncovered.left, 0);
  EXPECT_EQ(uncovered.top, 260);
  EXPECT_EQ(uncovered.right, 400);
  EXPECT_EQ(uncovered.bottom, 300);
  ProcessQtEvents();
  EXPECT_EQ(ScreenPixel(win, 5, 65), RED);
}

TEST_F(UserTest, CaretIsAnOverlayNeverInTheImage) {
  Fill(win, RECT{0, 0, 400, 300}, WHITE);
  ASSERT_TRUE(CreateCaret(win, HBITMAP(), 2, 16));
  SetCaretPos(10, 20);
  ProcessQtEvents();
  EXPECT_EQ(ScreenPixel(win, 10, 20), WHITE); // created hidden
  ShowCaret(win);
  // The overlay inverts what lies below it, so the caret is black on white. At 10,20 with size 2
  // by 16 it covers columns 10-11 and rows 20-35.
  EXPECT_EQ(ScreenPixel(win, 10, 20), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(win, 11, 35), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(win, 12, 20), WHITE); // 2 pixels wide
  EXPECT_EQ(ScreenPixel(win, 10, 36), WHITE); // 16 high
  HDC dc = GetDC(win);
  EXPECT_EQ(GetPixel(dc, 10, 20), WHITE); // the image is untouched
  ReleaseDC(win, dc);
  POINT pt;
  ASSERT_TRUE(GetCaretPos(&pt));
  EXPECT_EQ(pt.x, 10);
  EXPECT_EQ(pt.y, 20);

  // Hides are counted.
  HideCaret(win);
  HideCaret(win);
  ShowCaret(win);
  EXPECT_EQ(ScreenPixel(win, 10, 20), WHITE);
  ShowCaret(win);
  EXPECT_EQ(ScreenPixel(win, 10, 20), RGB(0, 0, 0));

  // Drawing under the caret stays exact: the overlay inverts what is there now.
  Fill(win, RECT{0, 0, 50, 50}, RED);
  EXPECT_EQ(ScreenPixel(win, 10, 20), RGB(0, 255, 255));

  // A blink phase turns it off and the next on.
  DefWindowProc(win, WM_CARETBLINK, 0, 0);
  EXPECT_EQ(ScreenPixel(win, 10, 20), RED);
  DefWindowProc(win, WM_CARETBLINK, 0, 0);
  EXPECT_EQ(ScreenPixel(win, 10, 20), RGB(0, 255, 255));

  // Moving restores the red at the old place. The new place was outside the red fill and is white,
  // so the caret is black there.
  SetCaretPos(100, 100);
  EXPECT_EQ(ScreenPixel(win, 10, 20), RED);
  EXPECT_EQ(ScreenPixel(win, 100, 100), RGB(0, 0, 0));
  DestroyCaret();
  EXPECT_EQ(ScreenPixel(win, 100, 100), WHITE);
  EXPECT_FALSE(ShowCaret(win));
}

TEST_F(UserTest, CaretBlinksThroughTheQueue) {
  SetCaretBlinkTime(20);
  ASSERT_TRUE(CreateCaret(win, HBITMAP(), 2, 10));
  ShowCaret(win);
  // Stops once two blinks are logged, or after 40 rounds of at least 10 ms, so a blink that never
  // comes fails the count below and does not hang.
  for (int i = 0; i < 40 && Messages(win, WM_CARETBLINK, WM_CARETBLINK).size() < 2; ++i) {
    ProcessQtEvents();
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  DestroyCaret();
  // The blink time is not tied to this caret, so the 20 ms used here must not stay in force.
  SetCaretBlinkTime(530);
  EXPECT_GE(Messages(win, WM_CARETBLINK, WM_CARETBLINK).size(), 2u);
}

TEST_F(UserTest, CaretGoesWithItsWindow) {
  HWND other = MakeTopLevel(TestClass, 10, 10, 100, 100);
  ASSERT_TRUE(CreateCaret(other, HBITMAP(), 2, 10));
  DestroyWindow(other);
  POINT pt;
  EXPECT_FALSE(GetCaretPos(&pt));
}

TEST_F(UserTest, FixedPitchRunEndsExactlyAtItsCells) {
  MoveWindow(win, 20, 20, 1000, 200, TRUE);
  RECT client;
  GetClientRect(win, &client);
  const int width = client.right;
  Fill(win, client, WHITE);
  EXPECT_STRNE(DefaultFixedFace(), "");
  HDC dc = GetDC(win);
  // A negative height asks for a character height of 16, not a cell height.
  HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                          FIXED_PITCH | FF_MODERN, DefaultFixedFace());
  ASSERT_TRUE(font);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  int cell = tm.tmAveCharWidth;
  ASSERT_GT(cell, 0);
  ASSERT_LT(80 * cell, width) << "the run must fit the window";
  std::string run(80, 'M');
  SIZE extent;
  ASSERT_TRUE(GetTextExtentPoint(dc, run.c_str(), 80, &extent));
  EXPECT_EQ(extent.cx, 80 * cell);
  // A transparent background leaves everything but the glyphs white, so any pixel that is not
  // white belongs to the text.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, 0, 0, run.c_str(), 80);
  // The start values lie outside the scan. If nothing is drawn, rightmost stays -1 and leftmost
  // stays at the width, and the checks below fail.
  int rightmost = -1;
  int leftmost = width;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < tm.tmHeight; ++y)
      if (GetPixel(dc, x, y) != WHITE) {
        rightmost = std::max(rightmost, x);
        leftmost = std::min(leftmost, x);
      }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(win, dc);
  // With a cell of 10 pixels the last M must end somewhere in columns 790 to 799. Rounding that
  // builds up along the run would push it out of that range.
  EXPECT_LT(rightmost, 80 * cell); // nothing beyond the 80th cell
  EXPECT_GE(rightmost, 79 * cell); // and the 80th cell has its M
  EXPECT_LT(leftmost, cell);
}
} // namespace

namespace {
TEST_F(UserTest, ProgramIconIsDrawnWithItsMask) {
  HICON icon = LoadIcon(HINSTANCE(), 100);
  ASSERT_TRUE(icon);
  EXPECT_FALSE(LoadIcon(HINSTANCE(), 101));
  EXPECT_TRUE(LoadIcon(HINSTANCE(), IDI_HAND));
  Fill(win, RECT{0, 0, 64, 64}, RED);
  HDC dc = GetDC(win);
  ASSERT_TRUE(DrawIcon(dc, 10, 10, icon));
  int changed = 0;
  int kept = 0;
  for (int y = 10; y < 42; ++y)
    for (int x = 10; x < 42; ++x) (GetPixel(dc, x, y) == RED ? kept : changed) += 1;
  EXPECT_EQ(GetPixel(dc, 5, 5), RED); // outside the icon
  EXPECT_EQ(GetPixel(dc, 45, 45), RED);
  ReleaseDC(win, dc);
  EXPECT_GT(changed, 300); // the picture
  EXPECT_GT(kept, 50);     // the transparent corners
}
} // namespace

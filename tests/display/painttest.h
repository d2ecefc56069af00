// A window for painting tests: the real window procedure path (WM_PAINT calls PaintRows)
// under the offscreen platform, the default fixed-pitch text font, fixed colours, and an
// independent rendering of what rows should show, drawn with plain TextOut calls.
#pragma once

#include "tests/display/displaytest.h"

#include "platform/gdi.h"
#include "platform/user.h"

#include <string>
#include <vector>

// One piece of an expected row: text at a cell position.
struct Piece {
  int x;            // x in client coordinates
  std::string text; // drawn with TextOut in the text colour
};

class PaintTest : public DisplayTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Reads bytes and paints the window through WM_PAINT.
  void Show(const std::string &bytes);
  // Repaints the whole text area now.
  void Repaint();
  // The window's pixel at a client point.
  COLORREF Pixel(int x, int y);
  // True when the image of row `row` between x0 and x1 equals an independent rendering of
  // the pieces on white (the text colour black); the first differing pixel in *where.
  bool RowLooksLike(int row, int x0, int x1, const std::vector<Piece> &pieces, std::string *where);
  // Counts the pixels of a colour in a rectangle.
  int CountColour(const RECT &r, COLORREF colour);
  // Counts the pixels that are the colour blended onto white (text edges are smoothed,
  // so thin glyphs may have no pixel of the exact colour), the white itself left out.
  int CountTint(const RECT &r, COLORREF colour);
  HWND window;
};

// Fonts: the row height from "X", the line-end mark font 6/7 as high, and the characters
// the font cannot draw shown in their escaped form.
#include "tests/display/painttest.h"

#include "app/pump.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "store/charclass.h"

#include <cstring>
#include <vector>

namespace {

using FontsTest = PaintTest;

// Asks for the size first, then fetches the outline into a buffer of that size. An empty result
// means either a failure or a glyph without an outline, so callers must test for it before
// comparing.
std::vector<BYTE> OutlineOf(HDC hdc, UINT code) {
  GLYPHMETRICS gm{};
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  DWORD size = GetGlyphOutline(hdc, code, GGO_NATIVE, &gm, 0, nullptr, &identity);
  std::vector<BYTE> bytes;
  if (size == GDI_ERROR || size == 0) return bytes;
  bytes.resize(size);
  GetGlyphOutline(hdc, code, GGO_NATIVE, &gm, size, bytes.data(), &identity);
  return bytes;
}

TEST_F(FontsTest, RowHeightIsTheHeightOfXAndMarksAreSixSeventhsAsHigh) {
  HDC screen = GetDC(HWND());
  LOGFONT lf{};
  // Ten points in pixels: at 96 dots per inch this is -13, the minus sign asking for character
  // height rather than cell height. The mark font is then -13 * 6 / 7 = -11, cut toward zero.
  lf.lfHeight = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ASSERT_TRUE(MakeFont(&TextFont, &lf, &TextRowHeight));
  HGDIOBJ old = SelectObject(screen, TextFont);
  SIZE x{};
  GetTextExtentPoint(screen, "X", 1, &x);
  SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  EXPECT_EQ(TextRowHeight, x.cy);
  EXPECT_EQ(MarkLogFont.lfHeight, lf.lfHeight * 6 / 7);
  EXPECT_STREQ(MarkLogFont.lfFaceName, "WingDings");
  EXPECT_EQ(AverageWidth, 0) << "the next paint measures the width again";
  int before = MarkLogFont.lfHeight;
  LOGFONT hex = lf;
  // Much taller than the text font, so a mark font wrongly set from it would show in the next
  // check.
  hex.lfHeight = -30;
  int hexHeight = 0;
  ASSERT_TRUE(MakeFont(&HexFont, &hex, &hexHeight));
  EXPECT_EQ(MarkLogFont.lfHeight, before) << "only the text font sets the mark font";
  EXPECT_GT(hexHeight, TextRowHeight);
}

TEST_F(FontsTest, CharactersWithoutAGlyphAreShownEscaped) {
  VersionWord = VERSION_NEW_LOOK;
  BYTE saved[256];
  // MakeFont marks undrawable codes in this shared table, so it is copied first and put back on
  // both ways out.
  std::memcpy(saved, CharClass, sizeof saved);
  LOGFONT lf{};
  lf.lfHeight = -13;
  ASSERT_TRUE(MakeFont(&TextFont, &lf, &TextRowHeight));
  RowHeight = TextRowHeight;
  HDC hdc = GetDC(window);
  HGDIOBJ old = SelectObject(hdc, TextFont);
  // Code 127 stands in for a character without a glyph; codes with the same outline bytes count as
  // missing.
  std::vector<BYTE> substitute = OutlineOf(hdc, 127);
  // Codes the font draws with its substitute glyph, found here from the outlines alone.
  std::vector<int> missing;
  for (int c = 0x80; c < 0x100; ++c)
    if (!substitute.empty() && OutlineOf(hdc, static_cast<UINT>(c)) == substitute) missing.push_back(c);
  SelectObject(hdc, old);
  ReleaseDC(window, hdc);
  // Without a substitute outline or a missing code there is nothing to check, and the skip returns
  // at once, so the table is restored before it.
  if (substitute.empty() || missing.empty()) {
    std::memcpy(CharClass, saved, sizeof saved);
    GTEST_SKIP() << "the font draws every code of 0x80 to 0xFF";
  }
  for (int c : missing) EXPECT_TRUE(CharClass[c] & CC_CONTROL) << c;
  EXPECT_FALSE(CharClass['A'] & CC_CONTROL);
  EXPECT_FALSE(CharClass[0xE9] & CC_CONTROL) << "the font draws e acute";
  char shown[8];
  std::snprintf(shown, sizeof shown, "\\%02X", missing[0]);
  Show(std::string("a") + static_cast<char>(missing[0]) + "b\r\n");
  // Read only after Show, because MakeFont leaves the average width at 0 until a paint measures
  // it.
  int aw = AverageWidth, lm = LeftMargin;
  std::string where;
  // From x 2: x 0 and 1 hold the sunken frame of the newer look.
  EXPECT_TRUE(RowLooksLike(0, 2, lm + 8 * aw, {{lm, std::string("a") + shown + "b"}}, &where)) << where;
  std::memcpy(CharClass, saved, sizeof saved);
}

} // namespace

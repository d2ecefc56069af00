// The fonts of the text area and the row heights derived from them.
#include "display/fonts.h"

#include "app/app.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "store/charclass.h"

#include <cstring>
#include <vector>

// Creates and replaces the fonts and keeps what depends on them current. MakeFont drives the work:
// it measures the row height, which under NewLook also reclassifies the character codes, and
// remakes the mark font when the text font changes. CurrentRowFont picks between the results, and
// ReleaseFonts clears the handles so that fonts can be made again.
HFONT TextFont;
HFONT HexFont;
HFONT MarkFont;
int TextRowHeight = DEFAULT_ROW_HEIGHT;
int HexRowHeight = DEFAULT_ROW_HEIGHT;
LOGFONT MarkLogFont = [] {
  LOGFONT lf{};
  lf.lfHeight = DEFAULT_MARK_FONT_HEIGHT;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SYMBOL_CHARSET;
  std::strcpy(lf.lfFaceName, "WingDings");
  return lf;
}();

namespace {

constexpr UINT SUBSTITUTE_CODE = 127; // the font's substitute glyph is compared with this one

int MeasureRowHeight(HFONT font) {
  HDC screen = GetDC(HWND());
  if (!screen) return FALLBACK_ROW_HEIGHT;
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint(screen, "X", 1, &size);
  // Must run while the font is still selected, because the outlines are read from the device
  // context.
  if (NewLook()) MarkMissingGlyphs(screen);
  SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  return size.cy > 0 ? size.cy : FALLBACK_ROW_HEIGHT;
}

void RemakeMarkFont(int textHeight) {
  // The sign is kept: a height of -14 gives -12. Zero keeps the previous mark height.
  if (textHeight != 0) MarkLogFont.lfHeight = textHeight * 6 / 7;
  HFONT made = CreateFontIndirect(&MarkLogFont);
  if (!made) return;
  if (MarkFont) DeleteObject(MarkFont);
  MarkFont = made;
}

DWORD Outline(HDC hdc, UINT code, GLYPHMETRICS *gm, std::vector<BYTE> *bytes) {
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  // The first call, without a buffer, only asks for the size; an error and an empty outline both
  // return 0.
  DWORD size = GetGlyphOutline(hdc, code, GGO_NATIVE, gm, 0, nullptr, &identity);
  if (size == GDI_ERROR || size == 0) return size == GDI_ERROR ? 0 : size;
  bytes->assign(size, 0);
  GetGlyphOutline(hdc, code, GGO_NATIVE, gm, size, bytes->data(), &identity);
  return size;
}

} // namespace

bool MakeFont(HFONT *handle, const LOGFONT *logfont, int *height) {
  // The new font is made before the old one is deleted, so a failure leaves the old one usable.
  HFONT made = CreateFontIndirect(logfont);
  if (!made) return false;
  if (*handle) DeleteObject(*handle);
  *handle = made;
  *height = MeasureRowHeight(made);
  AverageWidth = 0;
  FixedPitch = false;
  if (handle == &TextFont) RemakeMarkFont(logfont->lfHeight);
  return true;
}

void MarkMissingGlyphs(HDC hdc) {
  GLYPHMETRICS gm{};
  std::vector<BYTE> substitute;
  DWORD substituteSize = Outline(hdc, SUBSTITUTE_CODE, &gm, &substitute);
  if (substituteSize == 0) return;
  std::vector<BYTE> glyph;
  for (UINT code = 0; code < 256; ++code) {
    GLYPHMETRICS metrics{};
    DWORD size = Outline(hdc, code, &metrics, &glyph);
    // The sizes are compared first because an empty outline leaves the previous code's bytes in
    // glyph. Code 127 matches itself and is therefore marked.
    bool missing = metrics.gmCellIncX == 0 || (size == substituteSize && glyph == substitute);
    if (missing) CharClass[code] |= CC_CONTROL;
    else CharClass[code] &= static_cast<BYTE>(~CC_CONTROL);
  }
}

HFONT CurrentRowFont() { return HexMode && HexFont ? HexFont : TextFont; }

void ReleaseFonts() {
  for (HFONT *font : {&TextFont, &HexFont, &MarkFont}) {
    if (*font) DeleteObject(*font);
    *font = HFONT();
  }
}

// The Fonts page: the text-mode and the hexadecimal-mode font, each shown as its face and
// size with a sample, chosen in the font chooser. A chosen font is made at once (for the
// sample) and replaces the font in use on OK or Apply; Cancel deletes what was not used.
// The chooser offers its colour box only while the pending text colour is one of its
// sixteen colours; a colour chosen there is the text colour from the next Apply on.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/textpos.h"

#include <cstdlib>
#include <cstring>

COLORREF PendingTextColour;
bool TextColourPending;

namespace {

constexpr int FACE_SHOWN = 43; // characters of the face name in the label
constexpr const char *NO_FACE_START = "Fixedsys";
constexpr int NO_FACE_HEIGHT = 12;

// One of the page's two fonts.
struct PageFont {
  LOGFONT work;   // the working copy of its description
  HFONT made;     // the font made from a choice, not yet in use (0: none)
  int madeHeight; // its row height
  int labelId, sampleId, titleId;
  bool hex;
};
PageFont Fonts[2];

void ShowFont(HWND page, const PageFont &f) {
  HDC hdc = GetDC(MainWindow);
  int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
  ReleaseDC(MainWindow, hdc);
  if (dpi <= 0) dpi = 96;
  char face[FACE_SHOWN + 1];
  lstrcpyn(face, f.work.lfFaceName, sizeof face);
  char label[FACE_SHOWN + 24];
  // A positive height is a cell height (as "Fixedsys" 12): its size is shown unsigned.
  wsprintf(label, "%s,  %d pt.", face, MulDiv(std::abs(f.work.lfHeight), 72, dpi));
  SetDlgItemText(page, f.labelId, label);
  HFONT font = f.made ? f.made : (f.hex ? (HexFont ? HexFont : TextFont) : TextFont);
  SendDlgItemMessage(page, f.sampleId, WM_SETFONT, ToParam(font), TRUE);
}

void FillSamples(HWND page) {
  char sample[STRING_SIZE];
  LoadMessageString(IDS_FONT_SAMPLE, sample, sizeof sample);
  char text[3 * STRING_SIZE];
  wsprintf(text, "%s  AaBbCcXxYyZz\r\nThe quick brown fox jumps over a lazy dog.", sample);
  SetDlgItemText(page, CTL_PAGE_FONTS_TEXT_SAMPLE, text);
  wsprintf(text, "%s  AaBbCcXxYyZz\r\n14 38 7c ff  |.8|.|\r\n25 49 8d 00  |%%I..|\r\n36 5a 9e 11  |6Z..|",
           sample);
  SetDlgItemText(page, CTL_PAGE_FONTS_HEX_SAMPLE, text);
}

bool IsChooserColour(COLORREF c) {
  for (COLORREF k : ChooseFontColours)
    if (k == (c & 0xFFFFFF)) return true;
  return false;
}

void Choose(HWND page, PageFont &f) {
  LOGFONT lf = f.work;
  if (!lf.lfFaceName[0]) {
    lstrcpyn(lf.lfFaceName, NO_FACE_START, LF_FACESIZE);
    lf.lfHeight = NO_FACE_HEIGHT;
  }
  HWND focus = GetFocus();
  CHOOSEFONT cf;
  cf.hwndOwner = page;
  cf.lpLogFont = &lf;
  cf.Flags = CHOOSEFONT_SCREENFONTS | CHOOSEFONT_ENABLEHOOK | CHOOSEFONT_INITTOLOGFONTSTRUCT;
  bool colourBox = IsChooserColour(PendingTextColour);
  if (colourBox) cf.Flags |= CHOOSEFONT_EFFECTS;
  cf.rgbColors = PendingTextColour;
  cf.lCustData = f.titleId;
  cf.lpfnHook = CHOOSEFONTHOOK;
  BOOL chosen = ChooseFont(&cf);
  if (IsWindow(focus)) SetFocus(focus);
  if (!chosen) return;
  if (colourBox) {
    PendingTextColour = cf.rgbColors & 0xFFFFFF;
    TextColourPending = true;
    RefreshTextColourSlot();
  }
  HFONT made = f.made;
  int height = 0;
  if (!MakeFont(&made, &lf, &height)) return;
  f.made = made;
  f.madeHeight = height;
  f.work = lf;
  ShowFont(page, f);
  EnableApply();
}

// Lays the rows out again for the current height with the fonts in use.
void Relayout() {
  if (!MainWindow) return;
  RemoveCaret();
  AverageWidth = 0;
  int bottom = ClientRect.bottom;
  AdaptToHeight(bottom, bottom);
  UpdateScrollBar();
  ComputeLeftMargin();
  RedrawAll();
  FollowCursor(Cursor);
  ShowEditCaret();
  RefreshDesiredX();
}

bool Apply(HWND page, int command) {
  bool changed = false;
  for (PageFont &f : Fonts) {
    if (!f.made) continue;
    HFONT *slot = f.hex ? &HexFont : &TextFont;
    if (*slot) DeleteObject(*slot);
    *slot = f.made;
    (f.hex ? HexRowHeight : TextRowHeight) = f.madeHeight;
    (f.hex ? HexLogFont : TextLogFont) = f.work;
    if ((HexMode != 0) == f.hex) RowHeight = f.madeHeight;
    f.made = HFONT();
    changed = true;
    ShowFont(page, f);
  }
  if (TextColourPending && (PendingTextColour != TextColor || (ColourDefaults & CD_TEXT))) {
    TextColor = PendingTextColour;
    ColourDefaults &= static_cast<BYTE>(~CD_TEXT);
    changed = true;
  }
  if (changed) Relayout();
  if (command == ID_STORE) {
    SaveFonts();
    if (TextColourPending) SaveColours();
  }
  return true;
}

void Discard() {
  for (PageFont &f : Fonts)
    if (f.made) {
      DeleteObject(f.made);
      f.made = HFONT();
    }
}

} // namespace

UINT CHOOSEFONTHOOK(HWND chooser, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG || !lParam) return FALSE;
  const auto *cf = reinterpret_cast<const CHOOSEFONT *>(lParam);
  char title[STRING_SIZE];
  if (LoadMessageString(static_cast<int>(cf->lCustData), title, sizeof title)) SetWindowText(chooser, title);
  return TRUE;
}

void ForgetPendingTextColour() { TextColourPending = false; }

BOOL FontsPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    Fonts[0] = PageFont{TextLogFont,   HFONT(), 0, CTL_PAGE_FONTS_TEXT_LABEL, CTL_PAGE_FONTS_TEXT_SAMPLE,
                        IDS_FONT_TEXT, false};
    Fonts[1] = PageFont{HexLogFont,   HFONT(), 0, CTL_PAGE_FONTS_HEX_LABEL, CTL_PAGE_FONTS_HEX_SAMPLE,
                        IDS_FONT_HEX, true};
    if (!TextColourPending) PendingTextColour = TextColor;
    FillSamples(page);
    for (const PageFont &f : Fonts) ShowFont(page, f);
    return TRUE;
  case WM_COMMAND: {
    int id = LOWORD(wParam);
    if ((id == CTL_PAGE_FONTS_TEXT_CHANGE || id == CTL_PAGE_FONTS_HEX_CHANGE) &&
        HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED) {
      Choose(page, Fonts[id == CTL_PAGE_FONTS_HEX_CHANGE ? 1 : 0]);
      return TRUE;
    }
    int command = FrameCommand(wParam, lParam);
    if (!command) return FALSE;
    if (command == IDCANCEL) Discard();
    else Apply(page, command);
    PageAccepted = true;
    return TRUE;
  }
  case WM_DESTROY: Discard(); return FALSE;
  default: return FALSE;
  }
}

// Every text of every dialog template fits its control in the dialog's real font, in every
// language: nothing is clipped.
#include "tests/platform_dialog/dialog_fixture.h"

#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text as shown: "&x" shows x, "&&" shows "&".
std::string Shown(const char *text, bool prefix) {
  std::string out;
  for (const char *p = text; *p; ++p) {
    if (prefix && *p == '&') {
      if (p[1] == '&') ++p;
      else continue;
    }
    out += *p;
  }
  return out;
}

// Room the control leaves for its text beside its box or frame, in pixels.
int TextRoom(const DialogControlResource &c, int width) {
  DWORD kind = c.style & BS_TYPEMASK;
  switch (kind) {
  case BS_CHECKBOX:
  case BS_AUTOCHECKBOX:
  case BS_RADIOBUTTON:
  case BS_AUTORADIOBUTTON:
  case BS_3STATE:
  case BS_AUTO3STATE: return width - 16; // the box and the gap after it
  case BS_GROUPBOX: return width - 12;   // the frame's corners beside the title
  default: return width - 4;             // push buttons: the border
  }
}

void ExpectTextsFit(HWND dlg, const DialogResource *t, UINT number) {
  HFONT font = FromParam<HFONT>(static_cast<WPARAM>(SendMessage(dlg, WM_GETFONT, 0, 0)));
  HDC dc = GetDC(dlg);
  ASSERT_TRUE(dc);
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogControlResource &c = t->controls[i];
    bool button = std::string(c.className) == "Button";
    bool label = std::string(c.className) == "Static";
    if ((!button && !label) || !c.text || !*c.text || !(c.style & WS_VISIBLE)) continue;
    DWORD kind = c.style & SS_TYPEMASK;
    if (label && kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_SIMPLE &&
        kind != SS_LEFTNOWORDWRAP)
      continue; // frames and rectangles carry no text
    std::string text = Shown(c.text, !(label && (c.style & SS_NOPREFIX)));
    RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
    MapDialogRect(dlg, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    bool wraps = label && (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) &&
                 text.find(' ') != std::string::npos;
    if (wraps) {
      // Word-wrapped labels may take more lines, as long as the lines fit the height.
      int lines = (size.cx + width - 1) / (width > 0 ? width : 1);
      EXPECT_LE(lines * tm.tmHeight, height + 1)
          << "dialog " << number << " control " << c.id << " \"" << text << "\" needs " << lines << " lines";
    } else {
      int room = button ? TextRoom(c, width) : width;
      EXPECT_LE(size.cx, room) << "dialog " << number << " control " << c.id << " \"" << text << "\" is "
                               << size.cx << " px in " << room;
    }
  }
  if (old) SelectObject(dc, old);
  ReleaseDC(dlg, dc);
}

TEST(TemplateTexts, EveryTextFitsItsControlInEveryLanguage) {
  RegisterEditorClasses();
  HWND owner = MakeOwnerWindow();
  for (UINT base : kLanguageBases) {
    const DialogResource *settings = FindDialogTemplate(base + 300);
    ASSERT_TRUE(settings) << base;
    HWND frame = CreateDialogIndirectParam(HINSTANCE(), settings, owner, QuietDialogProc, 0);
    ASSERT_TRUE(frame) << base;
    for (UINT id : kEditorDialogs) {
      const DialogResource *t = FindDialogTemplate(base + id);
      ASSERT_TRUE(t) << base + id;
      bool page = (t->style & (WS_CHILD | DS_CONTROL)) != 0;
      HWND dlg = id == 300
                     ? frame
                     : CreateDialogIndirectParam(HINSTANCE(), t, page ? frame : owner, QuietDialogProc, 0);
      ASSERT_TRUE(dlg) << base + id;
      ExpectTextsFit(dlg, t, base + id);
      if (dlg != frame) DestroyWindow(dlg);
    }
    DestroyWindow(frame);
  }
  DestroyWindow(owner);
}

} // namespace

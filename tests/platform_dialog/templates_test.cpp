// Every dialog template of every language opens: each control is created with its class,
// id, text and place, and the pages open inside the settings frame.
#include "tests/platform_dialog/dialog_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr UINT kDialogs[] = {300, 305, 306, 307, 310, 313, 322, 323, 324, 326, 327, 328, 329};
constexpr UINT kBases[] = {LANG_BASE_ENGLISH, LANG_BASE_GERMAN, LANG_BASE_SPANISH, LANG_BASE_FRENCH};

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The editor registers its own control classes before any dialog opens; these stand for them.
void RegisterEditorClasses() {
  for (const char *name : {"Olmar - TabCtrl", "Olmar - ColorCtrl", "Olmar - SunkenBox"}) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlainProc;
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
}

BOOL CALLBACK QuietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Checks the controls of an open dialog against its template.
void ExpectControls(HWND dlg, const DialogResource *t, UINT number) {
  std::vector<HWND> seen;
  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogControlResource &c = t->controls[i];
    if (c.id == RES_NO_ID)
      continue;
    HWND h = GetDlgItem(dlg, c.id);
    ASSERT_TRUE(h) << "dialog " << number << " control " << c.id;
    char cls[64];
    GetClassName(h, cls, sizeof cls);
    EXPECT_EQ(lstrcmpi(cls, c.className), 0) << "dialog " << number << " control " << c.id;
    EXPECT_EQ(IsWindowVisible(h) != 0, (c.style & WS_VISIBLE) != 0 && IsWindowVisible(dlg))
        << "dialog " << number << " control " << c.id;
    if (std::strcmp(c.className, "Button") == 0 || std::strcmp(c.className, "Static") == 0) {
      char text[256];
      GetWindowText(h, text, sizeof text);
      EXPECT_STREQ(text, c.text) << "dialog " << number << " control " << c.id;
    }
    RECT want{c.x, c.y, c.x + c.cx, c.y + c.cy};
    MapDialogRect(dlg, &want);
    RECT got;
    GetWindowRect(h, &got);
    POINT tl{got.left, got.top};
    ScreenToClient(dlg, &tl);
    EXPECT_EQ(tl.x, want.left) << "dialog " << number << " control " << c.id;
    EXPECT_EQ(tl.y, want.top) << "dialog " << number << " control " << c.id;
  }
}
} // namespace

TEST(Templates, EveryDialogOfEveryLanguageOpensWithAllItsControls) {
  RegisterEditorClasses();
  HWND owner = MakeOwnerWindow();
  for (UINT base : kBases) {
    const DialogResource *settings = FindDialogTemplate(base + 300);
    ASSERT_TRUE(settings) << base;
    HWND frame = CreateDialogIndirectParam(HINSTANCE(), settings, owner, QuietProc, 0);
    ASSERT_TRUE(frame) << base;
    for (UINT id : kDialogs) {
      const DialogResource *t = FindDialogTemplate(base + id);
      ASSERT_TRUE(t) << base + id;
      bool page = (t->style & (WS_CHILD | DS_CONTROL)) != 0;
      HWND dlg = id == 300 ? frame : CreateDialogIndirectParam(HINSTANCE(), t, page ? frame : owner, QuietProc, 0);
      ASSERT_TRUE(dlg) << "dialog " << base + id << " did not open";
      if (page) {
        EXPECT_EQ(GetParent(dlg), frame);
        ShowWindow(dlg, SW_SHOW);
      }
      ExpectControls(dlg, t, base + id);
      char caption[128];
      GetWindowText(dlg, caption, sizeof caption);
      EXPECT_STREQ(caption, t->caption) << base + id;
      if (dlg != frame)
        DestroyWindow(dlg);
    }
    DestroyWindow(frame);
  }
  DestroyWindow(owner);
}

TEST(Templates, DialogBoxByNumberAndByNameRunsTheResource) {
  HWND owner = MakeOwnerWindow();
  for (LPCSTR name : {MAKEINTRESOURCE(LANG_BASE_ENGLISH + 313), static_cast<LPCSTR>("#9313")}) {
    DialogScript s;
    s.endIds = {IDCANCEL};
    s.timed = true;
    s.steps.push_back([](HWND) { PressKey(VK_ESCAPE, "\x1b"); });
    DialogScript *saved = CurrentScript;
    CurrentScript = &s;
    EXPECT_EQ(DialogBoxParam(HINSTANCE(), name, owner, ScriptedDialogProc, 3), IDCANCEL);
    CurrentScript = saved;
    EXPECT_EQ(s.initCount, 1);
    EXPECT_EQ(s.initParam, 3);
  }
  EXPECT_EQ(DialogBox(HINSTANCE(), "no such dialog", owner, ScriptedDialogProc), -1);
  DestroyWindow(owner);
}

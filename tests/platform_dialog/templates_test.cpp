// Every dialog template of every language opens: each control is created with its class,
// id, text and place, and the pages open inside the settings frame.
#include "tests/platform_dialog/dialog_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the controls of an open dialog against its template.
void ExpectControls(HWND dlg, const DialogResource *t, UINT number) {
  std::vector<HWND> seen;
  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogControlResource &c = t->controls[i];
    // Controls numbered RES_NO_ID cannot be told apart by GetDlgItem, so nothing about them is
    // checked.
    if (c.id == RES_NO_ID) continue;
    HWND h = GetDlgItem(dlg, c.id);
    ASSERT_TRUE(h) << "dialog " << number << " control " << c.id;
    char cls[64];
    GetClassName(h, cls, sizeof cls);
    // lstrcmpi ignores case, so a class registered under another capitalisation still matches. The
    // strcmp calls below work on the template's own spelling and need it exact.
    EXPECT_EQ(lstrcmpi(cls, c.className), 0) << "dialog " << number << " control " << c.id;
    // IsWindowVisible needs the window and all its parents to be visible. A WS_VISIBLE control in
    // a hidden dialog must therefore report false, which is why the dialog's own state is part of
    // the expected value.
    EXPECT_EQ(IsWindowVisible(h) != 0, (c.style & WS_VISIBLE) != 0 && IsWindowVisible(dlg))
        << "dialog " << number << " control " << c.id;
    if (std::strcmp(c.className, "Button") == 0 || std::strcmp(c.className, "Static") == 0) {
      char text[256];
      GetWindowText(h, text, sizeof text);
      EXPECT_STREQ(text, c.text) << "dialog " << number << " control " << c.id;
    }
    RECT want{c.x, c.y, c.x + c.cx, c.y + c.cy};
    // Template places are in dialog units, which depend on the dialog's font, so the expected
    // rectangle is converted by the very dialog under test.
    MapDialogRect(dlg, &want);
    RECT got;
    GetWindowRect(h, &got);
    POINT tl{got.left, got.top};
    // GetWindowRect answers in screen coordinates; the template counts from the dialog's client
    // corner.
    ScreenToClient(dlg, &tl);
    EXPECT_EQ(tl.x, want.left) << "dialog " << number << " control " << c.id;
    EXPECT_EQ(tl.y, want.top) << "dialog " << number << " control " << c.id;
  }
}
} // namespace

TEST(Templates, EveryDialogOfEveryLanguageOpensWithAllItsControls) {
  RegisterEditorClasses();
  HWND owner = MakeOwnerWindow();
  for (UINT base : kLanguageBases) {
    // A template's number is the language base plus the dialog's own number, and 300 is the
    // settings frame in each language.
    const DialogResource *settings = FindDialogTemplate(base + 300);
    ASSERT_TRUE(settings) << base;
    HWND frame = CreateDialogIndirectParam(HINSTANCE(), settings, owner, QuietDialogProc, 0);
    ASSERT_TRUE(frame) << base;
    for (UINT id : kEditorDialogs) {
      const DialogResource *t = FindDialogTemplate(base + id);
      ASSERT_TRUE(t) << base + id;
      // Either style bit marks a page. Pages are created with the frame as parent, other dialogs
      // with the owner window, so the frame has to exist before this loop starts.
      bool page = (t->style & (WS_CHILD | DS_CONTROL)) != 0;
      HWND dlg = id == 300
                     ? frame
                     : CreateDialogIndirectParam(HINSTANCE(), t, page ? frame : owner, QuietDialogProc, 0);
      ASSERT_TRUE(dlg) << "dialog " << base + id << " did not open";
      if (page) {
        EXPECT_EQ(GetParent(dlg), frame);
        // In a hidden page ExpectControls would expect each control to be invisible, whatever its
        // WS_VISIBLE bit says.
        ShowWindow(dlg, SW_SHOW);
      }
      ExpectControls(dlg, t, base + id);
      char caption[128];
      GetWindowText(dlg, caption, sizeof caption);
      EXPECT_STREQ(caption, t->caption) << base + id;
      // The frame stays open for the pages still to come and is destroyed once, after the loop.
      if (dlg != frame) DestroyWindow(dlg);
    }
    DestroyWindow(frame);
  }
  DestroyWindow(owner);
}

TEST(Templates, DialogBoxByNumberAndByNameRunsTheResource) {
  HWND owner = MakeOwnerWindow();
  // The same call takes a number packed into the pointer or a string; a leading '#' makes the
  // digits the resource number, here 9313.
  for (LPCSTR name : {MAKEINTRESOURCE(LANG_BASE_ENGLISH + 313), static_cast<LPCSTR>("#9313")}) {
    DialogScript s;
    s.endIds = {IDCANCEL};
    s.timed = true;
    // DialogBoxParam returns only after the dialog has ended, so the key press must be queued as a
    // step beforehand. The dialog manager turns Escape into IDCANCEL.
    s.steps.push_back([](HWND) { PressKey(VK_ESCAPE, "\x1b"); });
    DialogScript *saved = CurrentScript;
    CurrentScript = &s;
    EXPECT_EQ(DialogBoxParam(HINSTANCE(), name, owner, ScriptedDialogProc, 3), IDCANCEL);
    // The global must not keep pointing at s, which goes out of scope with this round of the loop.
    CurrentScript = saved;
    EXPECT_EQ(s.initCount, 1);
    EXPECT_EQ(s.initParam, 3);
  }
  EXPECT_EQ(DialogBox(HINSTANCE(), "no such dialog", owner, ScriptedDialogProc), -1);
  DestroyWindow(owner);
}

TEST(Templates, SearchDialogKeysWithItsEditField) {
  HWND owner = MakeOwnerWindow();
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogParam(HINSTANCE(), LANG_BASE_ENGLISH + 306, owner, ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  ASSERT_TRUE(IsWindowVisible(dlg)); // the template is WS_VISIBLE
  EXPECT_EQ(FocusId(), 1013);        // the first tab stop: the search string
  // DLGC_WANTCHARS tells the dialog manager to hand plain characters to the edit instead of
  // looking for a mnemonic.
  EXPECT_EQ(SendDlgItemMessage(dlg, 1013, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);

  // Letters typed into the edit stay there, although "regular expressio&n" carries 'n'.
  for (const char *ch : {"n", "o"}) {
    // Letter keys have the code of their capital: 'n' - 'a' + 'A' gives 'N'.
    PressKey(ch[0] - 'a' + 'A', ch);
    PumpDialog(dlg);
  }
  char text[64];
  GetDlgItemText(dlg, 1013, text, sizeof text);
  EXPECT_STREQ(text, "no");
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1015), 0u);

  // Alt+N checks the box; Alt+S (the label "&Search for:") brings the focus back to the edit
  PressKey('N', "n", TEST_MOD_ALT);
  PumpDialog(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1015), 1u);
  EXPECT_EQ(FocusId(), 1015);
  PressKey('S', "s", TEST_MOD_ALT);
  PumpDialog(dlg);
  EXPECT_EQ(FocusId(), 1013);
  // EM_GETSEL packs the start into the low word and the end into the high word, so "no" fully
  // selected reads 0 and 2.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendDlgItemMessage(dlg, 1013, EM_GETSEL, 0, 0))), 0);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(SendDlgItemMessage(dlg, 1013, EM_GETSEL, 0, 0))),
            2); // all selected

  // Enter in the edit is "&Find Next" (the default push button 1)
  s.commands.clear();
  PressKey(VK_RETURN, "\r");
  PumpDialog(dlg);
  // Fatal on purpose: back() on an empty vector is undefined.
  ASSERT_FALSE(s.commands.empty());
  EXPECT_EQ(s.commands.back().id, IDOK);
  EXPECT_EQ(s.commands.back().code, BN_CLICKED);
  GetDlgItemText(dlg, 1013, text, sizeof text);
  EXPECT_STREQ(text, "no"); // Enter did not reach the edit

  // Up and down in the direction group
  SetFocus(GetDlgItem(dlg, 1022));
  PressKey(VK_DOWN);
  PumpDialog(dlg);
  EXPECT_EQ(FocusId(), 1021);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1021), 1u);
  DestroyWindow(dlg);
  DestroyWindow(owner);
  CurrentScript = nullptr;
}

TEST(Templates, SettingsFrameSentinelsReportTheFocusTabBringsThem) {
  RegisterEditorClasses();
  HWND owner = MakeOwnerWindow();
  DialogScript s;
  CurrentScript = &s;
  HWND frame = CreateDialogParam(HINSTANCE(), LANG_BASE_ENGLISH + 300, owner, ScriptedDialogProc, 0);
  ASSERT_TRUE(frame);
  // the hidden profile controls and the 0 x 0 button 102 are never reached
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(frame, 1111)));
  SetFocus(GetDlgItem(frame, 1108));
  s.commands.clear();
  PressKey(VK_TAB, "\t");
  PumpDialog(frame);
  EXPECT_EQ(FocusId(), 101);
  SetFocus(GetDlgItem(frame, 1112));
  PressKey(VK_TAB, "\t", TEST_MOD_SHIFT);
  PumpDialog(frame);
  EXPECT_EQ(FocusId(), 100);
  std::vector<int> reported;
  for (const CommandRecord &c : s.commands)
    if (c.code == EN_SETFOCUS) reported.push_back(c.id);
  EXPECT_EQ(reported, (std::vector<int>{101, 100}));
  // A null start gives the first tab stop. There are seven stops, so the eighth step must wrap
  // round to 1108.
  std::vector<int> order;
  for (HWND h = GetNextDlgTabItem(frame, HWND(), FALSE); order.size() < 8;
       h = GetNextDlgTabItem(frame, h, FALSE))
    order.push_back(GetDlgCtrlID(h));
  EXPECT_EQ(order, (std::vector<int>{1108, 101, 100, 1112, 1, 2, 3, 1108}));
  DestroyWindow(frame);
  DestroyWindow(owner);
  CurrentScript = nullptr;
}

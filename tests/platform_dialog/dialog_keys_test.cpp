// The keyboard of modal and modeless dialogs: WM_INITDIALOG, Tab order, arrows in radio
// groups, Enter and the default id, Esc, mnemonics, WM_GETDLGCODE, a page inside a dialog.
#include "tests/platform_dialog/dialog_fixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
// These tests queue small steps in a DialogScript, let the dialog run them one by one, then
// compare the commands, messages, focus ids and check states that were collected. A key is pressed
// in one step and its effect is read in a later one, since the dialog's loop has to handle it in
// between. RunScripted drives most of the modal cases, where a result of -2 means that all the
// steps ran. Tests that pass their own procedure, or create modeless dialogs, set CurrentScript
// themselves and must put it back before they end.
std::vector<int> CommandIds(const DialogScript &s) {
  std::vector<int> ids;
  for (const CommandRecord &c : s.commands) ids.push_back(c.id);
  return ids;
}
} // namespace

TEST(ModalDialog, InitDialogThenEndDialogResultWithOwnerDisabledMeanwhile) {
  HWND owner = MakeOwnerWindow();
  DialogScript s;
  bool ownerEnabledInside = true;
  HWND dialogSeen;
  s.steps.push_back([&](HWND dlg) {
    dialogSeen = dlg;
    // Has to be read inside a step: the owner is enabled again by the time RunScripted returns, so
    // a check made afterwards could not see that it was ever disabled.
    ownerEnabledInside = IsWindowEnabled(owner) != 0;
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(GetParent(dlg), owner);
    EndDialog(dlg, 1234);
  });
  EXPECT_EQ(RunScripted(ControlsTemplate(), s, owner, 0x5A5A), 1234);
  EXPECT_EQ(s.initCount, 1);
  EXPECT_EQ(s.initParam, 0x5A5A);
  EXPECT_EQ(s.initFocusId, ID_LIST); // the first tab stop
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(dialogSeen)); // destroyed when DialogBox returns
  // WM_INITDIALOG comes before any step's timer
  ASSERT_FALSE(s.messages.empty());
  // The result 1234 came from a step, and steps run on timer ticks, so a WM_TIMER is in the list
  // and the comparison below is between two real positions.
  auto init = std::find(s.messages.begin(), s.messages.end(), WM_INITDIALOG);
  auto timer = std::find(s.messages.begin(), s.messages.end(), WM_TIMER);
  EXPECT_LT(init - s.messages.begin(), timer - s.messages.begin());
  DestroyWindow(owner);
}

TEST(ModalDialog, FailsWithoutTemplateOrWithUnknownClass) {
  EXPECT_EQ(DialogBox(HINSTANCE(), 9999u, HWND(), ScriptedDialogProc), -1);
  // Static because the constexpr template below stores this array's address, which is a constant
  // only for an object with static storage. The first control is valid, so a single unknown class
  // is enough to fail the whole dialog.
  static constexpr DialogControlResource bad[] = {
      {"Button", 1, "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10},
      {"No Such Class", 2, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10},
  };
  static constexpr DialogResource t = {0,     WS_POPUP | WS_CAPTION, 0, 0,   50, 50,
                                       "Bad", "MS Sans Serif",       8, bad, 2};
  DialogScript s;
  EXPECT_EQ(RunScripted(&t, s), -1);
  // The failure comes before WM_INITDIALOG, so the procedure is never told of a dialog that lacks
  // one of its controls.
  EXPECT_EQ(s.initCount, 0);
  // The modeless call reports the same failure as a null handle, not as -1.
  EXPECT_EQ(CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0), HWND());
}

TEST(ModalDialog, TabWalksTheVisibleEnabledTabStopsInOrderBothWays) {
  DialogScript s;
  std::vector<int> forward, backward;
  s.steps.push_back([&](HWND) { forward.push_back(FocusId()); });
  // Press and read are separate steps because a read in the pressing step would still give the old
  // focus. There are six tab stops, so six presses lead back to the list box and give seven
  // entries with the starting one.
  for (int i = 0; i < 6; ++i) {
    s.steps.push_back([](HWND) { PressKey(VK_TAB, "\t"); });
    s.steps.push_back([&](HWND) { forward.push_back(FocusId()); });
  }
  for (int i = 0; i < 6; ++i) {
    s.steps.push_back([](HWND) { PressKey(VK_TAB, "\t", TEST_MOD_SHIFT); });
    s.steps.push_back([&](HWND) { backward.push_back(FocusId()); });
  }
  EXPECT_EQ(RunScripted(ControlsTemplate(), s), -2);
  // hidden 203 and disabled 204 are skipped; only the first radio button is a tab stop
  EXPECT_EQ(forward, (std::vector<int>{ID_LIST, ID_CHECK, ID_UP, IDOK, IDCANCEL, ID_AMP, ID_LIST}));
  // Begins at ID_AMP because the forward walk left the focus on ID_LIST, and Shift+Tab from the
  // first stop wraps to the last.
  EXPECT_EQ(backward, (std::vector<int>{ID_AMP, IDCANCEL, IDOK, ID_UP, ID_CHECK, ID_LIST}));
  EXPECT_TRUE(s.commands.empty()); // moving the focus clicks nothing
}

TEST(ModalDialog, ArrowsMoveWithinTheRadioGroupAndCheckAutomaticButtons) {
  DialogScript s;
  std::vector<int> focus;
  std::vector<std::vector<UINT>> checks;
  // Holds focus and checks by reference, so the copies stored in the steps all append to the same
  // two vectors, one entry per key.
  auto record = [&](HWND dlg) {
    focus.push_back(FocusId());
    checks.push_back(
        {IsDlgButtonChecked(dlg, ID_UP), IsDlgButtonChecked(dlg, ID_DOWN), IsDlgButtonChecked(dlg, ID_LEFT)});
  };
  s.steps.push_back([](HWND dlg) { SetFocus(GetDlgItem(dlg, ID_UP)); });
  // From ID_UP the keys lead to DOWN, to LEFT, past the end of the group back to UP, then past its
  // start to LEFT. Right acts like Down here.
  for (int vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP}) {
    // vk is captured by value: the steps run after this loop has ended, when a reference to the
    // loop variable would dangle.
    s.steps.push_back([vk](HWND) { PressKey(vk); });
    s.steps.push_back(record);
  }
  EXPECT_EQ(RunScripted(ControlsTemplate(), s), -2);
  EXPECT_EQ(focus, (std::vector<int>{ID_DOWN, ID_LEFT, ID_UP, ID_LEFT})); // wraps inside the group only
  ASSERT_EQ(checks.size(), 4u);
  EXPECT_EQ(checks[0], (std::vector<UINT>{0, 1, 0}));
  EXPECT_EQ(checks[1], (std::vector<UINT>{0, 0, 1}));
  EXPECT_EQ(checks[2], (std::vector<UINT>{1, 0, 0}));
  EXPECT_EQ(checks[3], (std::vector<UINT>{0, 0, 1}));
  std::vector<int> clicked;
  for (const CommandRecord &c : s.commands)
    if (c.code == BN_CLICKED) clicked.push_back(c.id);
  // ID_UP is not first in the list: the SetFocus that starts the test clicks nothing, only the
  // arrow moves do.
  EXPECT_EQ(clicked, (std::vector<int>{ID_DOWN, ID_LEFT, ID_UP, ID_LEFT}));
}

// Four Enters give three commands: IDOK as the default while the list box has the focus, IDCANCEL
// because a focused push button wins over the default, ID_AMP after it was made the default, and
// nothing once that button is disabled. No endIds are set, so none of the commands ends the dialog
// early.
TEST(ModalDialog, EnterSendsTheDefaultIdOrClicksTheFocusedPushButton) {
  DialogScript s;
  LRESULT defBefore = 0, defAfter = 0;
  DWORD okStyle = 0, ampStyle = 0;
  s.steps.push_back([&](HWND dlg) {
    defBefore = SendMessage(dlg, DM_GETDEFID, 0, 0);
    PressKey(VK_RETURN, "\r"); // focus on the list box
  });
  s.steps.push_back([](HWND dlg) {
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    PressKey(VK_RETURN, "\r");
  });
  s.steps.push_back([&](HWND dlg) {
    // Takes the focus off the Cancel button, which would otherwise get the Enter instead of the
    // new default.
    SetFocus(GetDlgItem(dlg, ID_CHECK));
    SendMessage(dlg, DM_SETDEFID, ID_AMP, 0);
    defAfter = SendMessage(dlg, DM_GETDEFID, 0, 0);
    // The mask keeps just the button type bits, so visibility and tab stop flags do not disturb
    // the comparison. Changing the default id must also move the default look from IDOK to ID_AMP.
    okStyle = static_cast<DWORD>(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE)) & BS_TYPEMASK;
    ampStyle = static_cast<DWORD>(GetWindowLong(GetDlgItem(dlg, ID_AMP), GWL_STYLE)) & BS_TYPEMASK;
    PressKey(VK_RETURN, "\r");
  });
  s.steps.push_back([](HWND dlg) {
    EnableWindow(GetDlgItem(dlg, ID_AMP), FALSE); // a disabled default does nothing
    SetFocus(GetDlgItem(dlg, ID_CHECK));
    PressKey(VK_RETURN, "\r");
  });
  EXPECT_EQ(RunScripted(ControlsTemplate(), s), -2);
  // DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word.
  EXPECT_EQ(defBefore, MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(defAfter, MAKELONG(ID_AMP, DC_HASDEFID));
  EXPECT_EQ(okStyle, BS_PUSHBUTTON);
  EXPECT_EQ(ampStyle, BS_DEFPUSHBUTTON);
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].id, IDOK);
  EXPECT_EQ(s.commands[0].code, BN_CLICKED);
  EXPECT_EQ(s.commands[1].id, IDCANCEL);
  EXPECT_EQ(s.commands[2].id, ID_AMP);
}

TEST(ModalDialog, EscapeAndClosingGiveIdCancel) {
  DialogScript esc;
  esc.endIds = {IDCANCEL};
  esc.steps.push_back([](HWND) { PressKey(VK_ESCAPE, "\x1b"); });
  EXPECT_EQ(RunScripted(ControlsTemplate(), esc), IDCANCEL);
  ASSERT_EQ(esc.commands.size(), 1u);
  EXPECT_EQ(esc.commands[0].code, BN_CLICKED);
  EXPECT_TRUE(esc.commands[0].control); // the Cancel button's handle

  DialogScript close;
  close.endIds = {IDCANCEL};
  // No key is involved here: WM_CLOSE itself has to turn into the IDCANCEL command, which endIds
  // then takes as the end.
  close.steps.push_back([](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); });
  EXPECT_EQ(RunScripted(ControlsTemplate(), close), IDCANCEL);
}

TEST(ModalDialog, MnemonicsReachTheControlThatCarriesThem) {
  DialogScript s;
  struct Seen {
    int focus;
    UINT check;
    std::size_t commands;
  };
  std::vector<Seen> seen;
  auto record = [&](HWND dlg) {
    // The running command count shows whether a key clicked anything. It goes 1, 1, 2, 2, 2, 3
    // over the six keys, so entries 3 and 4 equal entry 2 when B and H do nothing.
    seen.push_back({FocusId(), IsDlgButtonChecked(dlg, ID_CHECK), s.commands.size()});
  };
  s.steps.push_back([](HWND) { PressKey('W', "w", TEST_MOD_ALT); }); // check box: focus and toggle
  s.steps.push_back(record);
  s.steps.push_back([](HWND) { PressKey('N', "n", TEST_MOD_ALT); }); // label: the list box after it
  s.steps.push_back(record);
  s.steps.push_back([](HWND) { PressKey('F', "f", TEST_MOD_ALT); }); // push button: clicked, focus stays
  s.steps.push_back(record);
  s.steps.push_back([](HWND) { PressKey('B', "b", TEST_MOD_ALT); }); // "A && B" has no mnemonic
  s.steps.push_back(record);
  s.steps.push_back([](HWND) { PressKey('H', "h", TEST_MOD_ALT); }); // the hidden button is not reached
  s.steps.push_back(record);
  s.steps.push_back([](HWND dlg) {
    SetFocus(GetDlgItem(dlg, ID_CHECK)); // a check box takes no characters: a plain letter is a mnemonic
    PressKey('O', "o");
  });
  s.steps.push_back(record);
  EXPECT_EQ(RunScripted(ControlsTemplate(), s), -2);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].focus, ID_CHECK);
  EXPECT_EQ(seen[0].check, 1u);
  EXPECT_EQ(seen[1].focus, ID_LIST);
  EXPECT_EQ(seen[2].focus, ID_LIST);
  EXPECT_EQ(seen[3].commands, seen[2].commands);
  EXPECT_EQ(seen[4].commands, seen[2].commands);
  EXPECT_EQ(seen[5].focus, ID_DOWN);
  EXPECT_EQ(CommandIds(s), (std::vector<int>{ID_CHECK, IDOK, ID_DOWN}));
}

namespace {
// A control that asks for Tab and the arrows (as the editor's tab strip asks for arrows).
std::vector<WPARAM> KeysSeen;
// The answer to WM_GETDLGCODE makes the dialog leave Tab and the arrows to this control instead of
// moving the focus. Only WM_KEYDOWN is logged, so the character that goes with Tab adds no second
// entry.
LRESULT CALLBACK WantKeysProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_WANTARROWS;
  if (msg == WM_KEYDOWN) KeysSeen.push_back(wParam);
  if (msg == WM_LBUTTONDOWN) SetFocus(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

TEST(ModalDialog, ControlsKeepTheKeysTheyAskForAndCustomClassesAreCreatedByName) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WantKeysProc;
  wc.lpszClassName = "Test - Wants Keys";
  // Must come before RunScripted, as the template refers to the class by name and an unknown class
  // fails the dialog.
  RegisterClass(&wc);
  static constexpr DialogControlResource controls[] = {
      {"Test - Wants Keys", 50, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 4, 40, 20},
      {"Button", IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 4, 40, 14},
  };
  static constexpr DialogResource t = {0,      WS_POPUP | WS_CAPTION, 0, 0,        100, 40,
                                       "Keys", "MS Sans Serif",       8, controls, 2};
  // KeysSeen is a global shared with the window procedure, so keys from an earlier run have to be
  // dropped.
  KeysSeen.clear();
  DialogScript s;
  std::vector<int> focus;
  s.steps.push_back([&](HWND) { focus.push_back(FocusId()); });
  s.steps.push_back([](HWND) { PressKey(VK_TAB, "\t"); });
  s.steps.push_back([](HWND) { PressKey(VK_RIGHT); });
  s.steps.push_back([&](HWND) { focus.push_back(FocusId()); });
  s.steps.push_back([](HWND) { PressKey(VK_RETURN, "\r"); });
  EXPECT_EQ(RunScripted(&t, s), -2);
  // Control 50 is the first tab stop and still has the focus after Tab and Right, so neither key
  // moved it.
  EXPECT_EQ(focus, (std::vector<int>{50, 50}));
  EXPECT_EQ(KeysSeen, (std::vector<WPARAM>{static_cast<WPARAM>(VK_TAB), static_cast<WPARAM>(VK_RIGHT)}));
  EXPECT_EQ(CommandIds(s), (std::vector<int>{IDOK})); // Enter is not asked for: the default id
}

TEST(ModelessDialog, APageInsideADialogHandlesItsKeysThroughIsDialogMessage) {
  DialogScript s;
  // Both dialogs below report to this one script, which is why initCount reaches 2. It is a local,
  // so the pointer is cleared at the end of the test.
  CurrentScript = &s;
  HWND outer = CreateDialogIndirectParam(HINSTANCE(), OuterTemplate(), HWND(), ScriptedDialogProc, 1);
  ASSERT_TRUE(outer);
  EXPECT_TRUE(IsWindowVisible(outer)); // WS_VISIBLE in the template
  HWND page = CreateDialogIndirectParam(HINSTANCE(), PageTemplate(), outer, ScriptedDialogProc, 2);
  ASSERT_TRUE(page);
  EXPECT_EQ(s.initCount, 2);
  EXPECT_EQ(GetParent(page), outer);
  EXPECT_TRUE(IsChild(outer, page));
  EXPECT_FALSE(IsWindowVisible(page)); // a page is shown by its owner
  ShowWindow(page, SW_SHOW);
  RECT r;
  GetWindowRect(page, &r);
  POINT origin{r.left, r.top};
  ScreenToClient(outer, &origin);
  // The page's place in its template is in dialog units. MapDialogRect turns 10, 30 into pixels,
  // the unit of the origin worked out above.
  RECT expected{10, 30, 0, 0};
  MapDialogRect(outer, &expected);
  EXPECT_EQ(origin.x, expected.left);
  EXPECT_EQ(origin.y, expected.top);

  SetFocus(GetDlgItem(page, 300));
  std::vector<int> focus;
  for (int i = 0; i < 3; ++i) {
    PressKey(VK_TAB, "\t");
    // No modal loop runs here, so each key stays queued until the pump hands it to the page.
    PumpDialog(page);
    focus.push_back(FocusId());
  }
  EXPECT_EQ(focus, (std::vector<int>{301, IDCANCEL, 300})); // within the page
  // Drops what came before, so that entries 0 and 1 below belong to Enter and Esc.
  s.commands.clear();
  PressKey(VK_RETURN, "\r");
  PumpDialog(page);
  PressKey(VK_ESCAPE, "\x1b");
  PumpDialog(page);
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].id, 301); // the page's default push button
  EXPECT_EQ(s.commands[1].id, IDCANCEL);

  // The outer dialog takes messages of its descendants, not those of other windows.
  MSG m{};
  m.hwnd = GetDlgItem(page, 300);
  // WM_NULL asks for no action, so the result depends only on which window the message is for.
  m.message = WM_NULL;
  EXPECT_TRUE(IsDialogMessage(outer, &m));
  HWND other = MakeOwnerWindow();
  m.hwnd = other;
  EXPECT_FALSE(IsDialogMessage(outer, &m));
  EXPECT_FALSE(IsDialogMessage(page, &m));

  // EndDialog on a modeless page hides it; it lives until destroyed.
  EXPECT_TRUE(EndDialog(page, 5));
  EXPECT_TRUE(IsWindow(page));
  EXPECT_FALSE(IsWindowVisible(page));
  DestroyWindow(outer);
  // The page is a child of the outer dialog and is destroyed along with it.
  EXPECT_FALSE(IsWindow(page));
  DestroyWindow(other);
  CurrentScript = nullptr;
}

TEST(ModalDialog, AnOwnerDisabledBeforeTheDialogStaysDisabledAfterIt) {
  HWND owner = MakeOwnerWindow();
  EnableWindow(owner, FALSE); // as the editor disables the main window under its settings
  DialogScript s;
  s.endIds = {IDCANCEL};
  s.steps.push_back([](HWND) { PressKey(VK_ESCAPE, "\x1b"); });
  EXPECT_EQ(RunScripted(ControlsTemplate(), s, owner), IDCANCEL);
  // The dialog restores the state it found instead of simply enabling the owner; the first test
  // covers an owner that was enabled.
  EXPECT_FALSE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST(ModalDialog, ADialogDestroyedInsideItsLoopEndsItAndEndDialogNeedsADialog) {
  HWND owner = MakeOwnerWindow();
  DialogScript s;
  s.steps.push_back([](HWND dlg) { DestroyWindow(dlg); });
  // Without an EndDialog there is no result to return, so the caller gets -1, and the owner must
  // still be enabled again.
  EXPECT_EQ(RunScripted(ControlsTemplate(), s, owner), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(EndDialog(owner, 1)); // not a dialog
  EXPECT_FALSE(EndDialog(HWND(), 1));

  // EndDialog during WM_INITDIALOG: the dialog never runs its loop
  static DialogScript early;
  early.timed = true;
  DialogScript *saved = CurrentScript;
  CurrentScript = &early;
  // The lambda captures nothing because only then does it convert to the plain function pointer a
  // dialog procedure is. It reaches its script through CurrentScript.
  auto proc = [](HWND dlg, UINT msg, WPARAM w, LPARAM l) -> BOOL {
    if (msg == WM_INITDIALOG) {
      EndDialog(dlg, 77);
      return TRUE;
    }
    return ScriptedDialogProc(dlg, msg, w, l);
  };
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), ControlsTemplate(), owner, proc, 0), 77);
  CurrentScript = saved;
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST(ModalDialog, APositionSetDuringInitDialogIsWhereTheDialogShows) {
  HWND owner = MakeOwnerWindow();
  // Static so that the captureless procedure below can use them; it could not capture locals.
  static POINT placed, shown;
  static DialogScript script;
  // A static keeps its contents when the test is repeated in one process, so old steps are cleared
  // first.
  script = DialogScript();
  script.timed = true;
  script.steps.push_back([](HWND dlg) {
    shown = POINT{0, 0};
    ClientToScreen(dlg, &shown);
  });
  DialogScript *saved = CurrentScript;
  CurrentScript = &script;
  auto proc = [](HWND dlg, UINT msg, WPARAM w, LPARAM l) -> BOOL {
    if (msg == WM_INITDIALOG) { // as the confirmation reopens where it was last
      SetWindowPos(dlg, HWND(), 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      // Both points are the client area's corner on the screen, so they can be compared with each
      // other. They differ from 123, 77 by the frame and caption.
      placed = POINT{0, 0};
      ClientToScreen(dlg, &placed);
    }
    // WM_INITDIALOG is passed on as well, so the script sees it and its step runs.
    return ScriptedDialogProc(dlg, msg, w, l);
  };
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), ControlsTemplate(), owner, proc, 0), -2);
  CurrentScript = saved;
  EXPECT_GT(placed.x, 100);     // moved from the template's place near the owner's corner
  EXPECT_EQ(shown.x, placed.x); // showing it does not move it again
  EXPECT_EQ(shown.y, placed.y);
  DestroyWindow(owner);
}

TEST(ModalDialog, AQuitMetInTheDialogsLoopEndsItAndIsPostedAgain) {
  HWND owner = MakeOwnerWindow();
  DialogScript s;
  s.steps.push_back([](HWND) { PostQuitMessage(5); });
  s.steps.push_back([](HWND) { ADD_FAILURE() << "the dialog ran on after the quit"; });
  EXPECT_EQ(RunScripted(ControlsTemplate(), s, owner), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  bool quit = false;
  // Takes messages until the quit turns up with its exit code intact. Removing it also keeps it
  // from ending the dialog of a later test.
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 5u);
      break;
    }
  EXPECT_TRUE(quit);
  DestroyWindow(owner);
}

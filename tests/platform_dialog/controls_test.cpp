// The control messages of "Button", "ListBox" and "ComboBox", the dialog item functions,
// dialog units, and list box notifications from the user's keys and double clicks.
#include "tests/platform_dialog/dialog_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fixture;

namespace {
// A modeless copy of the controls template, destroyed at the end of the test.
class ControlsDialog : public ::testing::Test {
protected:
  void SetUp() override {
    // The script has to be in place before the dialog is created, because WM_INITDIALOG arrives
    // during creation and ScriptedDialogProc declines everything while CurrentScript is null.
    CurrentScript = &script;
    dlg = CreateDialogIndirectParam(HINSTANCE(), ControlsTemplate(), HWND(), ScriptedDialogProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
  }
  void TearDown() override {
    // The dialog goes first, so messages sent during its destruction still find a living script.
    // Clearing the pointer afterwards keeps it from dangling once the fixture is gone.
    DestroyWindow(dlg);
    CurrentScript = nullptr;
  }
  HWND item(int id) { return GetDlgItem(dlg, id); }
  // Builds the string from the returned length rather than from the terminator, so a wrong length
  // shows up as a wrong text. A negative answer such as LB_ERR becomes "<err>".
  std::string Text(UINT msg, int index) {
    char buf[256] = "unchanged";
    LRESULT n =
        SendDlgItemMessage(dlg, ID_LIST, msg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
    return n < 0 ? "<err>" : std::string(buf, static_cast<std::size_t>(n));
  }
  // Filters the recorded WM_COMMANDs by control id and keeps their order of arrival, so tests can
  // compare whole sequences.
  std::vector<WORD> Notifications(int id) {
    std::vector<WORD> codes;
    for (const CommandRecord &c : script.commands)
      if (c.id == id) codes.push_back(c.code);
    return codes;
  }
  DialogScript script;
  HWND dlg;
};

// The text pointer travels as the plain lParam, so a caller can also pass a number through it, as
// the LB_SETITEMDATA check does with 0x1234.
LRESULT Lb(HWND dlg, UINT msg, WPARAM w, const char *text) {
  return SendDlgItemMessage(dlg, ID_LIST, msg, w, reinterpret_cast<LPARAM>(text));
}
} // namespace

TEST_F(ControlsDialog, ListBoxMessagesKeepItemsInOrderAndReportErrors) {
  EXPECT_EQ(Lb(dlg, LB_GETCOUNT, 0, nullptr), 0);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), LB_ERR);
  EXPECT_EQ(Lb(dlg, LB_ADDSTRING, 0, "beta"), 0);
  EXPECT_EQ(Lb(dlg, LB_ADDSTRING, 0, "alpha"), 1); // no LBS_SORT: appended
  EXPECT_EQ(Lb(dlg, LB_INSERTSTRING, 0, "first"), 0);
  // Index -1 appends. The list is now first, beta, alpha, last \xE9, which the index checks below
  // rely on.
  EXPECT_EQ(Lb(dlg, LB_INSERTSTRING, static_cast<WPARAM>(-1), "last \xE9"), 3);
  // Index 9 lies beyond the end of a four-item list. The insertion is refused rather than clamped,
  // and the count stays 4.
  EXPECT_EQ(Lb(dlg, LB_INSERTSTRING, 9, "far"), LB_ERR);
  EXPECT_EQ(Lb(dlg, LB_GETCOUNT, 0, nullptr), 4);
  EXPECT_EQ(Text(LB_GETTEXT, 0), "first");
  EXPECT_EQ(Text(LB_GETTEXT, 3), "last \xE9"); // the 1252 bytes come back as given
  EXPECT_EQ(Text(LB_GETTEXT, 4), "<err>");
  EXPECT_EQ(Lb(dlg, LB_GETTEXTLEN, 1, nullptr), 4);
  EXPECT_EQ(Lb(dlg, LB_GETTEXTLEN, 7, nullptr), LB_ERR);
  EXPECT_EQ(Lb(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), "AL"), 2); // prefix, any case
  // The search starts after the given index: it tries 3, 0 and 1 before it comes back to alpha at
  // 2.
  EXPECT_EQ(Lb(dlg, LB_FINDSTRING, 2, "al"), 2);                       // wraps to itself
  EXPECT_EQ(Lb(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), "zz"), LB_ERR);

  EXPECT_EQ(Lb(dlg, LB_SETCURSEL, 2, nullptr), 2);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 2);
  // The answer is the number of items left, not the index removed. The list is now beta, alpha,
  // last \xE9, and 3 is one past its end.
  EXPECT_EQ(Lb(dlg, LB_DELETESTRING, 0, nullptr), 3);
  EXPECT_EQ(Text(LB_GETTEXT, 0), "beta");
  EXPECT_EQ(Lb(dlg, LB_DELETESTRING, 3, nullptr), LB_ERR);
  EXPECT_EQ(Lb(dlg, LB_SETCURSEL, 7, nullptr), LB_ERR);
  // After the refused index 7 no item is selected, although alpha was chosen further up.
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), LB_ERR);
  EXPECT_EQ(Lb(dlg, LB_SETITEMDATA, 1, reinterpret_cast<const char *>(0x1234)), 0);
  EXPECT_EQ(Lb(dlg, LB_GETITEMDATA, 1, nullptr), 0x1234);
  // Selecting by text uses the same prefix match in any case as LB_FINDSTRING, and also moves the
  // selection, here to index 2.
  EXPECT_EQ(Lb(dlg, LB_SELECTSTRING, static_cast<WPARAM>(-1), "LAST"), 2);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 2);
  EXPECT_EQ(Lb(dlg, LB_RESETCONTENT, 0, nullptr), 0);
  EXPECT_EQ(Lb(dlg, LB_GETCOUNT, 0, nullptr), 0);
  EXPECT_TRUE(Notifications(ID_LIST).empty()); // messages never notify
}

TEST(ListBoxSort, SortedListBoxesInsertAddedStringsInCaseInsensitiveOrder) {
  // The template stores the address of this array, and a constexpr pointer can only refer to an
  // object with static storage.
  static constexpr DialogControlResource c[] = {
      {"ListBox", 9, "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 0, 0, 60, 60}};
  static constexpr DialogResource t = {0, WS_POPUP, 0, 0, 80, 80, "", "MS Sans Serif", 8, c, 1};
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  for (const char *text : {"pear", "Apple", "banana", "apricot", "Cherry"})
    SendDlgItemMessage(dlg, 9, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // LB_INSERTSTRING places where it is told even in a sorted list
  SendDlgItemMessage(dlg, 9, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz"));
  std::vector<std::string> items;
  for (int i = 0; i < 6; ++i) {
    char buf[32];
    SendDlgItemMessage(dlg, 9, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    items.push_back(buf);
  }
  // A plain byte comparison would put Cherry before apricot, since capitals come first in ASCII.
  // Only zzz is out of order, because it was inserted at index 0 by request.
  EXPECT_EQ(items, (std::vector<std::string>{"zzz", "Apple", "apricot", "banana", "Cherry", "pear"}));
  DestroyWindow(dlg);
  CurrentScript = nullptr;
}

// The selection goes from 0 to 1 with Down, to 3 with End, stays at 3 on the second Down, then
// goes to 1 with the letter. That makes three real changes and three LBN_SELCHANGE codes.
TEST_F(ControlsDialog, ListBoxKeysAndDoubleClickNotifyTheDialog) {
  for (const char *text : {"one", "two", "three", "four"}) Lb(dlg, LB_ADDSTRING, 0, text);
  Lb(dlg, LB_SETCURSEL, 0, nullptr);
  SetFocus(item(ID_LIST));
  PressKey(VK_DOWN);
  PumpDialog(dlg);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 1);
  PressKey(VK_END);
  PumpDialog(dlg);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 3);
  PressKey(VK_DOWN); // at the end: nothing changes, nothing is sent
  PumpDialog(dlg);
  PressKey('T', "t"); // the next item starting with the letter
  PumpDialog(dlg);
  // The letter search begins after row 3 and wraps: "one" does not match, and "two" at 1 comes
  // before "three" at 2.
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 1);
  EXPECT_EQ(Notifications(ID_LIST), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));

  // Dropping the key notifications makes the front and back of the list below belong to the mouse.
  script.commands.clear();
  // A double click reaches a window as down, up, double click, up. The first press moves the
  // selection from row 1 to row 0, so LBN_SELCHANGE has to come before LBN_DBLCLK.
  SimulateMouseDown(item(ID_LIST), VK_LBUTTON, 10, 5, 0);
  SimulateMouseUp(item(ID_LIST), VK_LBUTTON, 10, 5, 0);
  SimulateMouseDoubleClick(item(ID_LIST), VK_LBUTTON, 10, 5, 0);
  SimulateMouseUp(item(ID_LIST), VK_LBUTTON, 10, 5, 0);
  PumpDialog(dlg);
  EXPECT_EQ(Lb(dlg, LB_GETCURSEL, 0, nullptr), 0); // the first row was under the pointer
  std::vector<WORD> codes = Notifications(ID_LIST);
  ASSERT_FALSE(codes.empty());
  // Only the first and the last code are pinned down, so the test does not depend on what comes
  // between them.
  EXPECT_EQ(codes.front(), LBN_SELCHANGE);
  EXPECT_EQ(codes.back(), LBN_DBLCLK);
}

TEST_F(ControlsDialog, ButtonChecksFollowTheirKind) {
  struct Case {
    int id;
    WPARAM set;
    UINT expected;
  };
  // The rows run in order on the same dialog, so each one also starts from the state the previous
  // row left. ID_CHECK goes through 1, 0 and 1.
  const Case cases[] = {
      {ID_CHECK, BST_CHECKED, 1},       {ID_CHECK, BST_UNCHECKED, 0},
      {ID_CHECK, BST_INDETERMINATE, 1}, // a two-state box takes the third state as checked
      {ID_UP, BST_CHECKED, 1},          {IDOK, BST_CHECKED, 0}, // push buttons have no check
  };
  for (const Case &c : cases) {
    CheckDlgButton(dlg, c.id, static_cast<UINT>(c.set));
    EXPECT_EQ(IsDlgButtonChecked(dlg, c.id), c.expected) << "control " << c.id << " set " << c.set;
  }
  // CheckRadioButton checks one and clears the rest of the range; messages never notify
  CheckRadioButton(dlg, ID_UP, ID_LEFT, ID_LEFT);
  // The table above left ID_UP checked, so this shows that the range was really cleared and not
  // merely never set.
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_UP), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_DOWN), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_LEFT), 1u);
  // Everything so far went through messages, so the codes counted after the key presses below come
  // from the keys alone.
  EXPECT_TRUE(script.commands.empty());

  // Space clicks: an automatic check box toggles itself, an automatic radio button checks
  // itself and clears its group
  CheckDlgButton(dlg, ID_CHECK, BST_UNCHECKED);
  SetFocus(item(ID_CHECK));
  PressKey(VK_SPACE, " ");
  PumpDialog(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), 1u);
  SetFocus(item(ID_DOWN));
  PressKey(VK_SPACE, " ");
  PumpDialog(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_DOWN), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_LEFT), 0u);
  EXPECT_EQ(Notifications(ID_CHECK), (std::vector<WORD>{BN_CLICKED}));
  // Exactly one code means that taking the focus did not count as a click of its own.
  EXPECT_EQ(Notifications(ID_DOWN), (std::vector<WORD>{BN_CLICKED}));
}

// Plain check boxes and radio buttons report a click and leave their state to the parent.
// ScriptedDialogProc does nothing with it, so both stay unchecked, while the automatic three-state
// box moves on by itself.
TEST(PlainButtons, PlainCheckBoxesAndRadioButtonsWaitForTheirParent) {
  static constexpr DialogControlResource c[] = {
      {"Button", 1, "&plain", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0, 0, 60, 10},
      {"Button", 2, "&radio", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, 12, 60, 10},
      {"Button", 3, "&three", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE, 0, 24, 60, 10},
  };
  static constexpr DialogResource t = {0, WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, "", "MS Sans Serif", 8, c, 3};
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  std::vector<UINT> three;
  // Control 3 is pressed three times to bring it once round its cycle: checked, indeterminate,
  // unchecked, which is 1, 2, 0.
  for (int id : {1, 2, 3, 3, 3}) {
    SetFocus(GetDlgItem(dlg, id));
    PressKey(VK_SPACE, " ");
    PumpDialog(dlg);
    if (id == 3) three.push_back(IsDlgButtonChecked(dlg, 3));
  }
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 2), 0u);
  EXPECT_EQ(three, (std::vector<UINT>{1, 2, 0}));
  // Five presses give five commands, so the two buttons that did not change their state have
  // notified as well.
  ASSERT_EQ(s.commands.size(), 5u);
  for (const CommandRecord &r : s.commands) EXPECT_EQ(r.code, BN_CLICKED);
  DestroyWindow(dlg);
  CurrentScript = nullptr;
}

TEST_F(ControlsDialog, DialogItemTextsAndNumbers) {
  struct Case {
    const char *text;
    BOOL isSigned;
    bool ok;
    UINT value;
  };
  // The large numbers sit on the edges of 32 bits: 4294967295 is the greatest unsigned value,
  // 2147483648 is one more than the greatest signed one, and -2147483648 is the least signed one.
  // A number out of range fails with 0 and is not wrapped.
  const Case cases[] = {
      {"42", FALSE, true, 42},
      {"  17  ", FALSE, true, 17},
      {"-5", TRUE, true, static_cast<UINT>(-5)},
      {"-5", FALSE, false, 0},
      {"12x", FALSE, false, 0},
      {"", FALSE, false, 0},
      {"4294967295", FALSE, true, 4294967295u},
      {"4294967296", FALSE, false, 0},
      {"2147483648", TRUE, false, 0},
      {"-2147483648", TRUE, true, 0x80000000u},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(SetDlgItemText(dlg, ID_AMP, c.text));
    // Starting from 2, a call that left the flag alone would read as success and fail the rows
    // that expect false.
    BOOL ok = 2;
    UINT v = GetDlgItemInt(dlg, ID_AMP, &ok, c.isSigned);
    EXPECT_EQ(ok != 0, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  // The signed flag decides how the bits are written: the same value taken as unsigned would read
  // 4294967284.
  SetDlgItemInt(dlg, ID_AMP, static_cast<UINT>(-12), TRUE);
  char buf[16];
  EXPECT_EQ(GetDlgItemText(dlg, ID_AMP, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "-12");
  // A size of 3 leaves room for two characters and the terminator, and the answer counts the
  // characters copied, not the full length.
  EXPECT_EQ(GetDlgItemText(dlg, ID_AMP, buf, 3), 2u); // cut to the buffer
  EXPECT_STREQ(buf, "-1");
  EXPECT_FALSE(SetDlgItemText(dlg, 999, "x"));
  EXPECT_EQ(GetDlgItemText(dlg, 999, buf, sizeof buf), 0u);
  // The buffer still held "-1", so an empty string proves that the failed call wrote a terminator.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetDlgItem(dlg, 999), HWND());
  EXPECT_EQ(GetDlgCtrlID(item(ID_CHECK)), ID_CHECK);
  // A message to a missing control answers 0, which for BM_GETCHECK looks the same as an unchecked
  // button.
  EXPECT_EQ(SendDlgItemMessage(dlg, 999, BM_GETCHECK, 0, 0), 0);
}

// Maps the template's numbers through MapDialogRect and compares them with the windows that were
// created, so the check holds for whatever size the font gives.
TEST_F(ControlsDialog, ControlsSitWhereTheTemplateSaysInDialogUnits) {
  LONG base = GetDialogBaseUnits();
  // The low word of the base units is the average character width in pixels, the high word the
  // character height.
  EXPECT_GT(LOWORD(static_cast<std::uintptr_t>(base)), 2);
  EXPECT_GT(HIWORD(static_cast<std::uintptr_t>(base)), 8);
  const DialogResource *t = ControlsTemplate();
  // A horizontal dialog unit is a quarter of the average character width and a vertical one an
  // eighth of the height, so 4 by 8 units make one character cell.
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dlg, &unit); // one average character
  EXPECT_GT(unit.right, 2);
  EXPECT_GT(unit.bottom, 8);
  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogControlResource &c = t->controls[i];
    if (std::strcmp(c.className, "ListBox") == 0 || std::strcmp(c.className, "ComboBox") == 0)
      continue;                      // may round their height to whole rows
    // Width and height stand in the right and bottom fields so that they are scaled as lengths.
    // For ID_CHECK the rectangle is 112, 6, 80, 10, and its right field maps to the width, not to
    // the right edge.
    RECT want{c.x, c.y, c.cx, c.cy}; // place and size, each in dialog units
    MapDialogRect(dlg, &want);
    RECT got;
    GetWindowRect(item(c.id), &got);
    // GetWindowRect answers in screen coordinates, while the template places controls relative to
    // the dialog's client area.
    POINT tl{got.left, got.top};
    ScreenToClient(dlg, &tl);
    EXPECT_EQ(tl.x, want.left) << c.id;
    EXPECT_EQ(tl.y, want.top) << c.id;
    EXPECT_EQ(got.right - got.left, want.right) << c.id;
    EXPECT_EQ(got.bottom - got.top, want.bottom) << c.id;
  }
  RECT client;
  GetClientRect(dlg, &client);
  // The template's size describes the client area, so the caption and the frame of this dialog
  // come on top of it.
  RECT size{0, 0, t->cx, t->cy};
  MapDialogRect(dlg, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  // Every control got the dialog's font
  LRESULT font = SendMessage(dlg, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  EXPECT_EQ(SendMessage(item(ID_CHECK), WM_GETFONT, 0, 0), font);
  EXPECT_EQ(SendMessage(item(ID_LIST), WM_GETFONT, 0, 0), font);
}

TEST_F(ControlsDialog, DialogLongsAreThePerDialogValues) {
  // SetWindowLong answers with the previous value, which is 0 in a dialog nobody has written to.
  EXPECT_EQ(SetWindowLong(dlg, DWL_USER, 0x7788), 0);
  EXPECT_EQ(GetWindowLong(dlg, DWL_USER), 0x7788);
  EXPECT_EQ(GetDialogLong(dlg, DWL_USER), 0x7788);
  SetWindowLong(dlg, DWL_MSGRESULT, 99);
  EXPECT_EQ(GetDialogLong(dlg, DWL_MSGRESULT), 99);
}

namespace {
// A dialog procedure that answers a private message through DWL_MSGRESULT.
BOOL CALLBACK ResultProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_USER + 300) {
    // The TRUE returned below only says that the message was handled. The answer itself has to be
    // stored here first, or the sender would not get 4321.
    SetWindowLong(dlg, DWL_MSGRESULT, 4321);
    return TRUE;
  }
  return FALSE;
}
} // namespace

// Sends one message that the procedure handles and one that it declines, to show both ways an
// answer gets back to SendMessage.
TEST(DialogProcedure, HandledMessagesAnswerWithTheMessageResult) {
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), ControlsTemplate(), HWND(), ResultProc, 0);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(SendMessage(dlg, WM_USER + 300, 0, 0), 4321);
  // DM_GETDEFID is not handled by the procedure: the dialog's own answer
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // No thunk is made: the procedure's own address comes back, so the result can be used in its
  // place.
  EXPECT_EQ(MakeProcInstance(ResultProc, HINSTANCE()), &ResultProc);
  DestroyWindow(dlg);
}

TEST(ComboBox, DropDownListMessages) {
  static constexpr DialogControlResource c[] = {
      {"ComboBox", 7, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 4, 4, 80, 60}};
  static constexpr DialogResource t = {0, WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, "", "MS Sans Serif", 8, c, 1};
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  // The const void pointer lets one helper carry a text, an output buffer or a plain number in
  // lParam.
  auto cb = [&](UINT msg, WPARAM w, const void *l) {
    return SendDlgItemMessage(dlg, 7, msg, w, reinterpret_cast<LPARAM>(l));
  };
  EXPECT_EQ(cb(CB_GETCURSEL, 0, nullptr), CB_ERR);
  EXPECT_EQ(cb(CB_ADDSTRING, 0, "Gamma"), 0);
  // alpha goes in front of Gamma and Beta then lands between them at 1, so the sorted list is
  // alpha, Beta, Gamma.
  EXPECT_EQ(cb(CB_ADDSTRING, 0, "alpha"), 0); // sorted
  EXPECT_EQ(cb(CB_ADDSTRING, 0, "Beta"), 1);
  EXPECT_EQ(cb(CB_GETCOUNT, 0, nullptr), 3);
  EXPECT_EQ(cb(CB_GETCURSEL, 0, nullptr), CB_ERR); // adding selects nothing
  EXPECT_EQ(cb(CB_SETCURSEL, 1, nullptr), 1);
  char buf[32];
  EXPECT_EQ(GetDlgItemText(dlg, 7, buf, sizeof buf), 4u); // the text is the selection
  EXPECT_STREQ(buf, "Beta");
  EXPECT_EQ(cb(CB_GETLBTEXT, 2, buf), 5);
  EXPECT_STREQ(buf, "Gamma");
  EXPECT_EQ(cb(CB_GETLBTEXTLEN, 0, nullptr), 5);
  // Three items have the indices 0 to 2, so 3 is the first one that must fail.
  EXPECT_EQ(cb(CB_GETLBTEXTLEN, 3, nullptr), CB_ERR);
  EXPECT_EQ(cb(CB_FINDSTRING, static_cast<WPARAM>(-1), "g"), 2);
  EXPECT_EQ(cb(CB_SELECTSTRING, static_cast<WPARAM>(-1), "AL"), 0);
  EXPECT_EQ(cb(CB_GETCURSEL, 0, nullptr), 0);
  // An explicit insertion ignores CBS_SORT: zeta goes to the top, in front of alpha.
  EXPECT_EQ(cb(CB_INSERTSTRING, 0, "zeta"), 0);
  EXPECT_EQ(cb(CB_GETCURSEL, 0, nullptr), 1); // the selected item moved down with it
  // Removing zeta leaves three items and puts the list back to alpha, Beta, Gamma.
  EXPECT_EQ(cb(CB_DELETESTRING, 0, nullptr), 3);
  EXPECT_EQ(cb(CB_SETITEMDATA, 2, reinterpret_cast<const void *>(77)), CB_OKAY);
  EXPECT_EQ(cb(CB_GETITEMDATA, 2, nullptr), 77);
  EXPECT_TRUE(s.commands.empty());
  // Keys change the selection and notify
  SetFocus(GetDlgItem(dlg, 7));
  PressKey(VK_DOWN);
  PumpDialog(dlg);
  // Down moves one step from alpha at 0. Had the selection stayed at 1 when zeta was deleted, this
  // would be 2.
  EXPECT_EQ(cb(CB_GETCURSEL, 0, nullptr), 1);
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].code, CBN_SELCHANGE);
  // The closed box is one line high whatever the template gives for the open list
  RECT r;
  GetWindowRect(GetDlgItem(dlg, 7), &r);
  // 60 is the height the template gives the control, mapped to pixels for the comparison below.
  RECT listHeight{0, 0, 0, 60};
  MapDialogRect(dlg, &listHeight);
  EXPECT_LT(r.bottom - r.top, listHeight.bottom / 2);
  EXPECT_EQ(cb(CB_RESETCONTENT, 0, nullptr), CB_OKAY);
  EXPECT_EQ(cb(CB_GETCOUNT, 0, nullptr), 0);
  // Emptying the list also empties the text, since a drop-down list shows nothing but its selected
  // item.
  EXPECT_EQ(GetDlgItemText(dlg, 7, buf, sizeof buf), 0u);
  DestroyWindow(dlg);
  CurrentScript = nullptr;
}

TEST_F(ControlsDialog, DisablingGreysAndHidingRemovesFromTheWalk) {
  EnableWindow(item(ID_CHECK), FALSE);
  EXPECT_FALSE(IsWindowEnabled(item(ID_CHECK)));
  ShowWindow(item(IDOK), SW_HIDE);
  SetFocus(item(ID_LIST));
  // The walk passes over ID_CHECK, now disabled, then ID_HIDDEN and ID_DISABLED, and reaches the
  // first radio button.
  EXPECT_EQ(GetNextDlgTabItem(dlg, item(ID_LIST), FALSE), item(ID_UP));
  // ID_DOWN and ID_LEFT have no WS_TABSTOP and IDOK was hidden above, so IDCANCEL is next.
  EXPECT_EQ(GetNextDlgTabItem(dlg, item(ID_UP), FALSE), item(IDCANCEL));
  // Backwards from the list only the label is left, which is no tab stop, so the walk wraps to the
  // last control.
  EXPECT_EQ(GetNextDlgTabItem(dlg, item(ID_LIST), TRUE), item(ID_AMP));
  // The group runs from ID_UP to ID_LEFT, because IDOK carries WS_GROUP and starts the next one.
  // Both directions wrap inside these three.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, item(ID_LEFT), FALSE), item(ID_UP));
  EXPECT_EQ(GetNextDlgGroupItem(dlg, item(ID_UP), TRUE), item(ID_LEFT));
  // Alt+W does not reach a disabled check box
  PressKey('W', "w", TEST_MOD_ALT);
  PumpDialog(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), 0u);
  EXPECT_EQ(FocusId(), ID_LIST);
}

// Typing a, b and e-acute, then Left and Backspace, leaves the cursor between b and the accent
// before b is removed.
TEST(ComboBox, TheEditOfADropDownComboTakesKeysThroughTheQueue) {
  static constexpr DialogControlResource c[] = {
      {"ComboBox", 8, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 4, 4, 80, 60},
      {"Button", IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 30, 40, 14}};
  static constexpr DialogResource t = {0, WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, "", "MS Sans Serif", 8, c, 2};
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  SendDlgItemMessage(dlg, 8, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
  SetFocus(GetDlgItem(dlg, 8));
  // The virtual key is chosen from the first byte of the text. The accented letter goes in as two
  // bytes of UTF-8 and is read back below as one byte of code page 1252.
  for (const char *ch : {"a", "b", "\xC3\xA9"}) {
    PressKey(ch[0] == 'a' ? 'A' : ch[0] == 'b' ? 'B' : 'E', ch);
    PumpDialog(dlg);
  }
  PressKey(VK_LEFT);
  PumpDialog(dlg);
  PressKey(VK_BACK, "\b");
  PumpDialog(dlg);
  char text[32];
  GetDlgItemText(dlg, 8, text, sizeof text);
  EXPECT_STREQ(text, "a\xE9"); // 1252 e-acute; Backspace took the 'b' left of the cursor
  std::size_t edits = 0;
  for (const CommandRecord &r : s.commands) edits += r.id == 8 && r.code == CBN_EDITCHANGE;
  // Three typed characters and one Backspace change the text. Left only moves the cursor and must
  // not add a fifth notification.
  EXPECT_EQ(edits, 4u);
  PressKey(VK_RETURN, "\r"); // Enter is still the dialog's
  PumpDialog(dlg);
  ASSERT_FALSE(s.commands.empty());
  // IDOK is the default push button, so Enter in the edit ends up as its command.
  EXPECT_EQ(s.commands.back().id, IDOK);
  SetDlgItemText(dlg, 8, "set");
  GetDlgItemText(dlg, 8, text, sizeof text);
  EXPECT_STREQ(text, "set");
  DestroyWindow(dlg);
  CurrentScript = nullptr;
}

TEST_F(ControlsDialog, AMouseClickOnAButtonNotifiesOnceAndDisabledButtonsIgnoreIt) {
  RECT r;
  GetClientRect(item(ID_AMP), &r);
  SimulateMouseDown(item(ID_AMP), VK_LBUTTON, r.right / 2, r.bottom / 2, 0);
  SimulateMouseUp(item(ID_AMP), VK_LBUTTON, r.right / 2, r.bottom / 2, 0);
  PumpDialog(dlg);
  // The complete list is compared, so a second BN_CLICKED for the same press and release would
  // fail here.
  EXPECT_EQ(Notifications(ID_AMP), (std::vector<WORD>{BN_CLICKED}));
  EXPECT_EQ(FocusId(), ID_AMP); // a click focuses the button
  SimulateMouseDown(item(ID_DISABLED), VK_LBUTTON, 5, 5, 0);
  SimulateMouseUp(item(ID_DISABLED), VK_LBUTTON, 5, 5, 0);
  PumpDialog(dlg);
  EXPECT_TRUE(Notifications(ID_DISABLED).empty());
  // a click on an automatic check box toggles it before the parent hears of it
  GetClientRect(item(ID_CHECK), &r);
  SimulateMouseDown(item(ID_CHECK), VK_LBUTTON, 4, r.bottom / 2, 0);
  SimulateMouseUp(item(ID_CHECK), VK_LBUTTON, 4, r.bottom / 2, 0);
  PumpDialog(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), 1u);
  EXPECT_EQ(Notifications(ID_CHECK), (std::vector<WORD>{BN_CLICKED}));
}

TEST(ListBoxMultiple, SelectionMessagesOfAMultipleSelectionList) {
  static constexpr DialogControlResource c[] = {
      {"ListBox", 9, "", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL | LBS_NOTIFY, 0, 0, 60, 60}};
  static constexpr DialogResource t = {0, WS_POPUP, 0, 0, 80, 80, "", "MS Sans Serif", 8, c, 1};
  DialogScript s;
  CurrentScript = &s;
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, HWND(), ScriptedDialogProc, 0);
  ASSERT_TRUE(dlg);
  // lParam is taken as a number because LB_SETSEL carries the row there and the on or off state in
  // wParam. LB_GETSEL takes its row in wParam instead.
  auto lb = [&](UINT msg, WPARAM w, LPARAM l) { return SendDlgItemMessage(dlg, 9, msg, w, l); };
  for (const char *text : {"a", "b", "c", "d"}) lb(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Row 1 exists, so the error comes from the list's style and not from the index.
  EXPECT_EQ(lb(LB_SETCURSEL, 1, 0), LB_ERR); // single-selection message
  EXPECT_EQ(lb(LB_SETSEL, TRUE, 1), 0);
  EXPECT_EQ(lb(LB_SETSEL, TRUE, 3), 0);
  // Four rows end at index 3. The refused call changes nothing, as the count of 2 below shows.
  EXPECT_EQ(lb(LB_SETSEL, TRUE, 4), LB_ERR);
  EXPECT_EQ(lb(LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(lb(LB_GETSEL, 1, 0), 1);
  EXPECT_EQ(lb(LB_GETSEL, 2, 0), 0);
  EXPECT_EQ(lb(LB_GETSEL, 9, 0), LB_ERR);
  EXPECT_EQ(lb(LB_SETSEL, FALSE, -1), 0); // all off
  EXPECT_EQ(lb(LB_GETSELCOUNT, 0, 0), 0);
  EXPECT_EQ(lb(LB_SETSEL, TRUE, -1), 0); // all on
  EXPECT_EQ(lb(LB_GETSELCOUNT, 0, 0), 4);
  // The list has LBS_NOTIFY, yet selecting through messages stays silent here too.
  EXPECT_TRUE(s.commands.empty());
  DestroyWindow(dlg);
  CurrentScript = nullptr;
}

// The Edit and ScrollBar controls: real Qt widgets whose keys pass through the queue,
// their messages and their notifications to the parent.
#include "tests/platform_user/fixture.h"

#include <string>

namespace {
// Control id of the edit under test; Count filters by it, so a second edit needs another id to
// stay out of the counts.
constexpr UINT EDIT_ID = 161;

// Edits are children of the fixture's window, so their notifications reach its procedure and end
// up in Log, where Count finds them.
class ControlTest : public UserTest {
protected:
  HWND MakeEdit(DWORD style, const char *text, int width = 200) {
    HWND h = CreateWindow("Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, 24, win, HMENU(EDIT_ID),
                          HINSTANCE(), nullptr);
    Pump();
    return h;
  }
  static std::string Text(HWND h) {
    // Text of 300 bytes or more would come back cut, as the last byte is for the terminating zero.
    char buffer[300];
    GetWindowText(h, buffer, sizeof buffer);
    return buffer;
  }
  // Counts since Log was last cleared, which the fixture does at the end of SetUp; what the
  // creation of the edit sends is therefore included.
  int Count(WORD code) const {
    int n = 0;
    for (WORD c : Notifications(EDIT_ID)) n += c == code;
    return n;
  }
};

TEST_F(ControlTest, EditTextAndChangeNotifications) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "ab");
  ASSERT_TRUE(edit);
  EXPECT_EQ(Text(edit), "ab");
  EXPECT_EQ(Count(EN_CHANGE), 0) << "creation is no change";
  SetWindowText(edit, "x\xe9z"); // 1252 bytes survive
  EXPECT_EQ(Text(edit), "x\xe9z");
  EXPECT_EQ(GetWindowTextLength(edit), 3);
  EXPECT_EQ(Count(EN_CHANGE), 1);
  // The notification is packed as the program expects: id in wParam, handle and code in lParam.
  std::vector<Logged> cmds = Messages(win, WM_COMMAND, WM_COMMAND);
  ASSERT_FALSE(cmds.empty());
  // The low word of lParam is the handle and the high word the code, as in 16-bit Windows; Win32
  // puts the code into wParam instead.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(cmds.back().lParam)), edit.value);
  char small[3];
  // Three bytes hold two characters and the terminating zero, which the returned length leaves
  // out.
  EXPECT_EQ(GetWindowText(edit, small, sizeof small), 2);
  EXPECT_STREQ(small, "x\xe9");
}

TEST_F(ControlTest, EditSelectionReplacementAndCharacters) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "hello");
  // Start greater than end selects backwards; EM_GETSEL reports start <= end.
  SendMessage(edit, EM_SETSEL, 1, MAKELPARAM(4, 1));
  // The result packs the start into the low word and the end into the high word.
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 1);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sel)), 4);
  SendMessage(edit, WM_CHAR, '^', 1); // replaces the selection like typing
  // Positions 1 to 4 cover "ell", so only the first and last letters remain around the new
  // character.
  EXPECT_EQ(Text(edit), "h^o");
  // Selects just the '^', which stands at index 1.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 2));
  SendMessage(edit, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("[caret]"));
  EXPECT_EQ(Text(edit), "h[caret]o");
  sel = SendMessage(edit, EM_GETSEL, 0, 0);
  // The selection collapses behind the inserted text: start 1 plus the 7 characters of "[caret]"
  // gives 8.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 8);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sel)), 8);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF)); // to the end
  sel = SendMessage(edit, EM_GETSEL, 0, 0);
  // The end is cut to the text length: 1 + 7 + 1 = 9.
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sel)), 9);
  SendMessage(edit, WM_CHAR, 8, 1); // Backspace deletes the selection
  EXPECT_EQ(Text(edit), "");
  // One change each for the typed character, the replacement and the Backspace; moving the
  // selection counts for nothing.
  EXPECT_EQ(Count(EN_CHANGE), 3);
}

TEST_F(ControlTest, EditLimitRefusesAndReports) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  // Puts the caret behind "abc", so the typed characters are appended.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
  for (char c : std::string("defg")) SendMessage(edit, WM_CHAR, static_cast<BYTE>(c), 1);
  EXPECT_EQ(Text(edit), "abcde");
  // With 3 of 5 places taken, 'd' and 'e' fit, and 'f' and 'g' are refused with one notification
  // each.
  EXPECT_EQ(Count(EN_MAXTEXT), 2);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "abcde"); // no room at all
  // Replacing "ab" frees two places, so 'X' and 'Y' go in and 'Z' is dropped.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "XYcde"); // as much as fits
}

// An edit that takes Unicode characters gives and takes its text as UTF-8: every
// character, also those code page 1252 lacks; positions and the limit count its bytes.
TEST_F(ControlTest, UnicodeEditExchangesUtf8) {
  // Starts empty, so the switch to Unicode has no earlier text to convert.
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "");
  SetWindowUnicodeChars(edit, TRUE);
  SendMessage(edit, WM_CHAR, '/', 1);
  SendMessage(edit, WM_CHAR, 0x65E5, 1);  // 日
  SendMessage(edit, WM_CHAR, 0xE9, 1);    // é
  SendMessage(edit, WM_CHAR, 0x1F600, 1); // 😀
  EXPECT_EQ(Text(edit), "/\xe6\x97\xa5\xc3\xa9\xf0\x9f\x98\x80");
  // The four characters take 1 + 3 + 2 + 4 = 10 bytes.
  EXPECT_EQ(GetWindowTextLength(edit), 10);
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 10) << "the caret after the last byte";
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 6));                         // the é
  SendMessage(edit, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("\xce\xbb")); // λ
  EXPECT_EQ(Text(edit), "/\xe6\x97\xa5\xce\xbb\xf0\x9f\x98\x80");
  sel = SendMessage(edit, EM_GETSEL, 0, 0);
  // The two-byte replacement began at byte 4, so the caret ends at 6.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 6);
  SetWindowText(edit, "Gr\xc3\xbc\xc3\x9f");
  EXPECT_EQ(Text(edit), "Gr\xc3\xbc\xc3\x9f");
  // The limit counts bytes: a character that does not fit whole is refused.
  SendMessage(edit, EM_LIMITTEXT, 8, 0);
  // The text is 6 bytes long and the caret is at its end. A three-byte character would make 9,
  // over the limit of 8, while the two-byte one sent afterwards makes exactly 8.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 6));
  SendMessage(edit, WM_CHAR, 0x65E5, 1);
  EXPECT_EQ(Text(edit), "Gr\xc3\xbc\xc3\x9f");
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  SendMessage(edit, WM_CHAR, 0xE9, 1);
  EXPECT_EQ(Text(edit), "Gr\xc3\xbc\xc3\x9f\xc3\xa9");
  // Switched back, the same characters are 1252 again ('?' where 1252 has none).
  SetWindowUnicodeChars(edit, FALSE);
  EXPECT_EQ(Text(edit), "Gr\xfc\xdf\xe9");
  SetWindowUnicodeChars(edit, TRUE);
  SetWindowText(edit, "\xe6\x97\xa5");
  SetWindowUnicodeChars(edit, FALSE);
  // The three bytes are one character, so they give one '?' and not three.
  EXPECT_EQ(Text(edit), "?");
}

TEST_F(ControlTest, EditWithoutAutoScrollStopsAtItsWidth) {
  // The edit is 40 pixels wide, too narrow for forty 'W's. How many fit depends on the font, so
  // the checks only ask for some but not all, and for at least one refusal.
  HWND edit = MakeEdit(0, "", 40);
  for (int i = 0; i < 40; ++i) SendMessage(edit, WM_CHAR, 'W', 1);
  std::string t = Text(edit);
  EXPECT_GT(t.size(), 0u);
  EXPECT_LT(t.size(), 40u);
  EXPECT_GE(Count(EN_MAXTEXT), 1);
  // Same width, but with ES_AUTOHSCROLL the text may run past the edge, so all 40 characters are
  // taken.
  HWND wide = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 40, 40, 24, win,
                           HMENU(162), HINSTANCE(), nullptr);
  for (int i = 0; i < 40; ++i) SendMessage(wide, WM_CHAR, 'W', 1);
  EXPECT_EQ(Text(wide).size(), 40u);
}

TEST_F(ControlTest, EditKeysPassThroughTheQueueFirst) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "");
  SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Count(EN_SETFOCUS), 1);
  SimulateKey(edit, 'K', "k", 0);
  // The key waits in the queue for the program's loop; the control has not seen it.
  MSG msg;
  // PM_NOREMOVE leaves the key in the queue, so the Pump below can still deliver it.
  ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, edit);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('K'));
  EXPECT_EQ(Text(edit), "");
  Pump();
  EXPECT_EQ(Text(edit), "k");
  // Key code 0 stands for a character without a virtual key; its UTF-8 text arrives in the edit as
  // the single 1252 byte 0xE9.
  SimulateKey(edit, 0, "\xc3\xa9", 0);
  SimulateKey(edit, 'X', "x", 0);
  Pump();
  EXPECT_EQ(Text(edit), "k\xe9x");
  // Left moves the caret from behind 'x' to between 0xE9 and 'x', so Backspace removes 0xE9 and
  // leaves the caret at 1.
  SimulateKey(edit, VK_LEFT, "", 0);
  SimulateKey(edit, VK_BACK, "\b", 0);
  Pump();
  EXPECT_EQ(Text(edit), "kx");
  // Shift+Home extends the selection from 1 back to 0, so the Delete that follows removes just the
  // 'k'.
  SimulateKey(edit, VK_HOME, "", TEST_MOD_SHIFT);
  Pump();
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 0);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sel)), 1);
  SimulateKey(edit, VK_DELETE, "\x7f", 0);
  Pump();
  EXPECT_EQ(Text(edit), "x");

  // A loop that takes a key for itself keeps it from the control.
  SimulateKey(edit, 'Q', "q", 0);
  // The 'Q' key-down is taken from the queue but neither translated nor dispatched, so no
  // character message is made from it. Its other messages pass as usual.
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
    if (msg.message != WM_KEYDOWN || msg.wParam != static_cast<WPARAM>('Q')) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  EXPECT_EQ(Text(edit), "x");
}

TEST_F(ControlTest, EditFocusNotificationsAndFocusReturn) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "");
  // Drops the messages from creating the edit, so the counts below cover the focus changes alone.
  Log.clear();
  SetFocus(edit);
  std::vector<Logged> kill = Messages(win, WM_KILLFOCUS, WM_KILLFOCUS);
  ASSERT_EQ(kill.size(), 1u);
  // WM_KILLFOCUS names the window that gains the focus, and WM_SETFOCUS the one that loses it;
  // both are the edit here.
  EXPECT_EQ(kill[0].wParam, ToParam(edit));
  EXPECT_EQ(Count(EN_SETFOCUS), 1);
  SetFocus(win);
  EXPECT_EQ(Count(EN_KILLFOCUS), 1);
  std::vector<Logged> set = Messages(win, WM_SETFOCUS, WM_SETFOCUS);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].wParam, ToParam(edit));
  // A destroyed child with the focus hands it back to its parent.
  SetFocus(edit);
  // Cleared after the edit took the focus, so the one WM_SETFOCUS found below comes from the
  // destruction.
  Log.clear();
  DestroyWindow(edit);
  EXPECT_EQ(GetFocus(), win);
  EXPECT_EQ(Messages(win, WM_SETFOCUS, WM_SETFOCUS).size(), 1u);
}

TEST_F(ControlTest, EditFontIsRemembered) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "");
  HFONT font =
      CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, DefaultFixedFace());
  SendMessage(edit, WM_SETFONT, ToParam(font), TRUE);
  // The edit gives back the very handle it was given.
  EXPECT_EQ(FromParam<HFONT>(static_cast<WPARAM>(SendMessage(edit, WM_GETFONT, 0, 0))), font);
  // The edit goes first, because it still refers to the font.
  DestroyWindow(edit);
  DeleteObject(font);
}

TEST_F(ControlTest, MultiLineEditCountsLineEndsAsTwo) {
  HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 100, win,
                           HMENU(EDIT_ID), HINSTANCE(), nullptr);
  SetWindowText(edit, "a\r\nbc");
  EXPECT_EQ(Text(edit), "a\r\nbc");
  // 'a', CR, LF, 'b' and 'c' make 5, with the line end counted as two characters.
  EXPECT_EQ(GetWindowTextLength(edit), 5);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 4, 0), 1);
  // Position 4 lies between 'b' and 'c'.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 4));
  SendMessage(edit, WM_CHAR, 'x', 1);
  EXPECT_EQ(Text(edit), "a\r\nbxc");
  // The single character 13 inserts both CR and LF.
  SendMessage(edit, WM_CHAR, 13, 1);
  EXPECT_EQ(Text(edit), "a\r\nbx\r\nc");
}

TEST_F(ControlTest, ParentMayDestroyTheEditInsideItsNotification) {
  // As the command line closes itself when Backspace empties it.
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "x");
  // Captures edit by reference, so the hook follows whatever handle the variable holds later. It
  // runs inside the edit's own change notification, which means the edit is destroyed while it is
  // still handling the key.
  Hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_COMMAND && wParam == EDIT_ID && HIWORD(static_cast<std::uintptr_t>(lParam)) == EN_CHANGE &&
        GetWindowTextLength(edit) == 0)
      DestroyWindow(edit);
    return std::nullopt;
  };
  SetFocus(edit);
  // The caret must stand behind the 'x' for Backspace to empty the edit.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 1));
  SimulateKey(edit, VK_BACK, "\b", 0);
  Pump();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), win);
  ProcessQtEvents();
  HWND second = MakeEdit(ES_AUTOHSCROLL, "y");
  // Points the hook at the second edit; without this it would keep asking for the length of the
  // destroyed one.
  edit = second;
  SendMessage(second, EM_SETSEL, 0, MAKELPARAM(0, 1));
  // 24 is the Ctrl+X character. It is sent directly, so the edit is already gone when SendMessage
  // returns.
  SendMessage(second, WM_CHAR, 24, 1); // cut empties it too
  EXPECT_FALSE(IsWindow(second));
  ProcessQtEvents();
}

// ---------------------------------------------------------------------------------------
// ScrollBar

class ScrollBarTest : public UserTest {
protected:
  void SetUp() override {
    // The base comes first, since the bar is created as a child of its window.
    UserTest::SetUp();
    bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 380, 0, 16, 280, win, HMENU(),
                       HINSTANCE(), nullptr);
    ASSERT_TRUE(bar);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 40, TRUE);
    Pump();
    // Drops what creating and setting up the bar logged, so Scrolls starts out empty.
    Log.clear();
  }
  // Turns the logged WM_VSCROLL messages into pairs of scroll code and position, oldest first. The
  // position is in the low word of lParam and the bar's handle in the high word, and each message
  // is checked to come from this bar.
  std::vector<std::pair<WPARAM, int>> Scrolls() const {
    std::vector<std::pair<WPARAM, int>> out;
    for (const Logged &l : Messages(win, WM_VSCROLL, WM_VSCROLL)) {
      EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(l.lParam)), bar.value);
      out.emplace_back(l.wParam, LOWORD(static_cast<std::uintptr_t>(l.lParam)));
    }
    return out;
  }
  HWND bar;
};

TEST_F(ScrollBarTest, PositionIsClampedToTheRange) {
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  // The return value is the previous position, 40, and not the clamped new one.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
  SetScrollPos(bar, SB_CTL, -3, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  SetScrollPos(bar, SB_CTL, 90, TRUE);
  // Narrowing the range pulls the position along, from 90 to 50.
  SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
  // Starting at -1 shows that the call writes both values, as neither is expected to be -1.
  int lo = -1;
  int hi = -1;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
  SetScrollRange(bar, SB_CTL, 0, 32000, FALSE);
  SetScrollPos(bar, SB_CTL, 32000, FALSE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 32000);
}

TEST_F(ScrollBarTest, KeysOnTheBarSendCodesToTheParent) {
  SetFocus(bar);
  SimulateKey(bar, VK_NEXT, "", 0);
  SimulateKey(bar, VK_UP, "", 0);
  SimulateKey(bar, VK_HOME, "", 0);
  SimulateKey(bar, VK_END, "", 0);
  Pump();
  // Four keys give eight messages, as each code is followed by its own SB_ENDSCROLL. The position
  // stays 40 throughout because nothing here answers by calling SetScrollPos.
  std::vector<std::pair<WPARAM, int>> expected = {{SB_PAGEDOWN, 40},  {SB_ENDSCROLL, 40}, {SB_LINEUP, 40},
                                                  {SB_ENDSCROLL, 40}, {SB_TOP, 40},       {SB_ENDSCROLL, 40},
                                                  {SB_BOTTOM, 40},    {SB_ENDSCROLL, 40}};
  EXPECT_EQ(Scrolls(), expected);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40); // the program moves the thumb, not the bar
}

TEST_F(ScrollBarTest, ClickingTheArrowsAndTrackSendsLineAndPageCodes) {
  // The bar is 280 pixels high, so y = 275 falls on the arrow at its bottom end and y = 4 on the
  // one at its top.
  SimulateMouseDown(bar, VK_LBUTTON, 8, 275, 0); // the down arrow
  SimulateMouseUp(bar, VK_LBUTTON, 8, 275, 0);
  SimulateMouseDown(bar, VK_LBUTTON, 8, 4, 0); // the up arrow
  SimulateMouseUp(bar, VK_LBUTTON, 8, 4, 0);
  Pump();
  std::vector<std::pair<WPARAM, int>> s = Scrolls();
  std::vector<std::pair<WPARAM, int>> expected = {
      {SB_LINEDOWN, 40}, {SB_ENDSCROLL, 40}, {SB_LINEUP, 40}, {SB_ENDSCROLL, 40}};
  EXPECT_EQ(s, expected); // each click ends once, at its release
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  Log.clear();
  // At position 40 of 100 the thumb is well above y = 250, and the arrow begins further down.
  SimulateMouseDown(bar, VK_LBUTTON, 8, 250, 0); // the track below the thumb
  SimulateMouseUp(bar, VK_LBUTTON, 8, 250, 0);
  Pump();
  s = Scrolls();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front().first, SB_PAGEDOWN);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsAtItsPosition) {
  SetScrollPos(bar, SB_CTL, 0, TRUE); // the thumb just below the up arrow
  // Four pixels below the up arrow, so the press lands on the thumb, which touches the arrow at
  // position 0.
  int top = GetSystemMetrics(SM_CYVSCROLL) + 4;
  SimulateMouseDown(bar, VK_LBUTTON, 8, top, 0);
  SimulateMouseMove(bar, 8, top + 60, 0);
  SimulateMouseMove(bar, 8, top + 120, 0);
  SimulateMouseUp(bar, VK_LBUTTON, 8, top + 120, 0);
  Pump();
  std::vector<std::pair<WPARAM, int>> s = Scrolls();
  // At least one SB_THUMBTRACK, then the closing SB_THUMBPOSITION and SB_ENDSCROLL.
  ASSERT_GE(s.size(), 3u);
  int tracked = -1;
  // Stops before the last two entries, which are checked on their own below.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    EXPECT_EQ(s[i].first, SB_THUMBTRACK);
    // Strictly greater, so a repeated position would fail too; the start at -1 lets the first one
    // be 0.
    EXPECT_GT(s[i].second, tracked); // moving down
    tracked = s[i].second;
  }
  EXPECT_EQ(s[s.size() - 2].first, SB_THUMBPOSITION);
  // The final position must equal the last tracked one, so the release causes no jump.
  EXPECT_EQ(s[s.size() - 2].second, tracked);
  EXPECT_GT(tracked, 0);
  EXPECT_LE(tracked, 100);
  EXPECT_EQ(s.back().first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0); // until the program takes the position
  SetScrollPos(bar, SB_CTL, tracked, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), tracked);
}

TEST_F(ScrollBarTest, DisabledBarSendsNothing) {
  EnableWindow(bar, FALSE);
  // The same spot sends SB_LINEDOWN when the bar is enabled.
  SimulateMouseDown(bar, VK_LBUTTON, 8, 275, 0);
  SimulateMouseUp(bar, VK_LBUTTON, 8, 275, 0);
  Pump();
  EXPECT_TRUE(Scrolls().empty());
}
} // namespace

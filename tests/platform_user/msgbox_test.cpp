// Message boxes (scripted answers, the default answer when nobody can answer, our own
// loop underneath, the owner disabled and its focus given back), beeps, cursors, metrics.
#include "tests/platform_user/fixture.h"

#include <string>

namespace {
// Exercises message boxes without a user, then beeps, cursors, metrics and system colours. Answers
// are queued ahead, each MessageBox call here takes the next one, and a log keeps what was asked
// and answered: IDNO goes to the first box, IDCANCEL to the second, and the count left falls from
// 1 to 0. With no script, a display where nobody can answer yields the default button. A box runs
// its own message loop, so posted messages, painting and a quit request are all met inside it.
// Scripts, counters and colours outlive a single call, so tests reset or restore them.
TEST_F(UserTest, ScriptedAnswerIsReturnedAndLogged) {
  MessageBoxResetLog();
  MessageBoxScriptAnswer(IDNO);
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(MessageBox(win, "Save changes to \xe9t\xe9.txt?", "Olmar", MB_YESNOCANCEL | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(MessageBoxScriptLeft(), 1);
  EXPECT_EQ(MessageBox(win, "second", nullptr, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxScriptLeft(), 0);
  const std::vector<MessageBoxRecord> &log = MessageBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].owner, win);
  EXPECT_EQ(log[0].title, "Olmar");
  EXPECT_EQ(log[0].text, "Save changes to \xe9t\xe9.txt?");
  EXPECT_EQ(log[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(log[0].answer, IDNO);
  EXPECT_EQ(log[1].title, "Error"); // the default caption
  MessageBoxResetLog();
  EXPECT_TRUE(MessageBoxLog().empty());
}

// Pairs the style bits of a box with the button that must come back when no answer is scripted.
struct DefaultCase {
  UINT type;
  int answer;
};

class DefaultAnswer : public UserTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultAnswer, IsTheDefaultButtonWhenNobodyCanAnswer) {
  // No answer is queued here, so on a display with a user the box would wait for a click.
  if (!NobodyCanAnswer()) GTEST_SKIP() << "a user could answer on this display";
  EXPECT_EQ(MessageBox(win, "text", "Olmar", GetParam().type), GetParam().answer);
}

// The last row asks for the third button of a box that has only one; the default then falls back
// to the first, IDOK.
INSTANTIATE_TEST_SUITE_P(Types, DefaultAnswer,
                         ::testing::Values(DefaultCase{MB_OK, IDOK}, DefaultCase{MB_OKCANCEL, IDOK},
                                           DefaultCase{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                                           DefaultCase{MB_YESNO | MB_ICONEXCLAMATION, IDYES},
                                           DefaultCase{MB_YESNO | MB_DEFBUTTON2, IDNO},
                                           DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                                           DefaultCase{MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
                                           DefaultCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
                                           DefaultCase{MB_OK | MB_DEFBUTTON3, IDOK}));

TEST_F(UserTest, BoxRunsOurLoopWithTheOwnerDisabled) {
  bool inBox = false;
  bool postedSeenInBox = false;
  bool ownerDisabledInBox = false;
  Hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 9 && inBox) {
      postedSeenInBox = true;
      ownerDisabledInBox = !IsWindowEnabled(hwnd);
    }
    return std::nullopt;
  };
  SetFocus(win);
  // Posted before the box opens and not pumped by the test, so only the loop inside MessageBox can
  // deliver it. The inBox flag keeps a delivery at another time from counting.
  PostMessage(win, WM_USER + 9, 0, 0);
  RECT r{0, 0, 10, 10};
  InvalidateRect(win, &r, FALSE);
  // The paint request is still pending at this point, so clearing the log does not lose the
  // WM_PAINT counted below.
  Log.clear();
  inBox = true;
  MessageBoxScriptAnswer(IDOK);
  int answer = MessageBox(win, "busy", "Olmar", MB_OK);
  inBox = false;
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(postedSeenInBox);
  EXPECT_TRUE(ownerDisabledInBox);
  EXPECT_EQ(Messages(win, WM_PAINT, WM_PAINT).size(), 1u); // painting flowed underneath
  EXPECT_TRUE(IsWindowEnabled(win));
  EXPECT_EQ(GetFocus(), win);
  // The owner is disabled first (wParam 0) and enabled again at the end (wParam 1).
  std::vector<Logged> enables = Messages(win, WM_ENABLE, WM_ENABLE);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
  // The focus went away with the disabling and came back after.
  std::vector<Logged> focus = Messages(win, WM_SETFOCUS, WM_KILLFOCUS);
  // WM_SETFOCUS and WM_KILLFOCUS are neighbouring values, so the range catches both, and the order
  // in the log shows loss before return.
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].msg, WM_KILLFOCUS);
  EXPECT_EQ(focus[1].msg, WM_SETFOCUS);
}

TEST_F(UserTest, QuitInsideABoxEndsItAndIsKept) {
  PostQuitMessage(3);
  MessageBoxScriptAnswer(IDYES); // not reached before the quit
  int answer = MessageBox(win, "q", "Olmar", MB_YESNOCANCEL);
  EXPECT_EQ(answer, IDCANCEL); // the quit ends the box as Cancel would
  // The scripted IDYES was not used up; left in place, it would answer the next box.
  MessageBoxClearScript();
  MSG msg;
  bool quit = false;
  // Other messages may come out ahead of the quit, so up to 100 are taken. Finding WM_QUIT with
  // its code 3 proves that the box put the request back for the outer loop.
  for (int i = 0; i < 100 && !quit; ++i)
    quit = PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE) && msg.message == WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(UserTest, BeepsAreCounted) {
  // The counter is global, so it starts from zero here whatever beeped earlier.
  MessageBeepCount = 0;
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_EQ(LastBeepType, MB_ICONEXCLAMATION);
  MessageBeep(0);
  EXPECT_EQ(MessageBeepCount, 2);
  EXPECT_EQ(LastBeepType, 0u);
}

TEST_F(UserTest, CursorsAndTheDisplayCount) {
  HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
  HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
  HCURSOR beam = LoadCursor(HINSTANCE(), MAKEINTRESOURCE(IDC_IBEAM));
  HCURSOR sizing = LoadCursor(HINSTANCE(), IDC_SIZENWSE);
  for (HCURSOR c : {arrow, wait, beam, sizing}) EXPECT_TRUE(c);
  EXPECT_NE(arrow, wait);
  EXPECT_NE(beam, sizing);
  // Loading the same shape twice gives the same handle, so handles can be compared to tell shapes
  // apart; an unknown number gives null.
  EXPECT_EQ(LoadCursor(HINSTANCE(), IDC_WAIT), wait);
  EXPECT_FALSE(LoadCursor(HINSTANCE(), 12345));
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(GetCursor(), wait);
  SetCursor(arrow);
  // The display count is shared, and the calls balance: +1, -1, -1, +1 leaves it where it was.
  int base = ShowCursor(TRUE);
  EXPECT_EQ(ShowCursor(FALSE), base - 1);
  EXPECT_EQ(ShowCursor(FALSE), base - 2);
  ShowCursor(TRUE);
}

TEST_F(UserTest, MetricsAndColoursComeFromTheDesktop) {
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYMENU), 0);
  EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
  // An unknown index gives 0 and is not an error.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
  // A program's override reaches every top-level window as WM_SYSCOLORCHANGE.
  COLORREF old = GetSysColor(COLOR_BTNFACE);
  int index = COLOR_BTNFACE;
  COLORREF c = RGB(1, 2, 3);
  SetSysColors(1, &index, &c);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), c);
  EXPECT_EQ(Messages(win, WM_SYSCOLORCHANGE, WM_SYSCOLORCHANGE).size(), 1u);
  HDC dc = GetDC(win);
  RECT r{0, 0, 4, 4};
  // Painting with the system brush and reading the pixel back shows that the brush follows the
  // override, not just GetSysColor.
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 1, 1), c);
  ReleaseDC(win, dc);
  // The override reaches beyond this window, so the old colour is put back for whatever runs next.
  SetSysColors(1, &index, &old);
}
} // namespace

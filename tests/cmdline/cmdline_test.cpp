// The command-line field of the running editor under the offscreen platform: keys go
// through the real Qt event path, the pump's look at the field's keys, the "Edit" control
// and the main window procedure; Tab completes, Ctrl+V quotes, Enter runs the line and
// Escape or Ctrl+C drop it; the completion menu is answered through the real popup.
#include "app/pump.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "platform/user_menu_internal.h"
#include "platform/user_test.h"
#include "shell/startup.h"
#include "store/textpos.h"
#include "tests/support/editortest.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the helper window does when the completion menu is open.
std::vector<ShownMenuItem> SeenItems; // the items of the popup that was open
// The position counts separators too: among "data/", "docs/", a separator and "dx&&y", the last
// item is 3.
int ChoosePosition = -1;              // the item to click, -1 to close the menu
constexpr UINT ANSWER_TIMER = 7;
// Timer ticks that found no menu; TabIntoMenu sets it back to 0 before each Tab.
int AnswerTicks = 0;

// The window procedure that answers a popup menu while the Tab that opened it is still being
// handled. TabIntoMenu arms the timer, and the result comes back through SeenItems and the menu's
// own effect on the field.
LRESULT HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == ANSWER_TIMER) {
    // Looks every few milliseconds until the menu is open (or gives up after a while).
    SeenItems.clear();
    HMENU menu = ShownPopupMenu();
    // Ticks count only while no menu is open. The first 199 leave the timer running; the 200th,
    // after about a second at 5 ms, falls through and ends the wait with SeenItems empty.
    if (!menu && ++AnswerTicks < 200) return 0;
    // The timer stops before the answer, because a further tick would clear the SeenItems the test
    // is about to compare.
    KillTimer(hwnd, ANSWER_TIMER);
    // The items are copied before the click or the close, while the menu is still there to be
    // read.
    if (menu) ShownMenuItems(menu, &SeenItems);
    if (menu && ChoosePosition >= 0) SimulateMenuClick(menu, ChoosePosition);
    else CloseAllMenus();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Runs the editor on f.txt in a directory of its own, with a hidden helper window whose timer can
// answer the completion menu.
class CommandLineTest : public EditorTest {
protected:
  void SetUp() override {
    work = TestDir() + "/cmdline";
    // The directory is emptied first, since the expected completions depend on exactly these
    // names: "rea" must fit only readme.txt, and "d" both data/ and docs/.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work + "/docs");
    std::filesystem::create_directories(work + "/data");
    // Relative names, those typed in ":e" and ":cd" lines included, are looked up from here.
    ASSERT_EQ(chdir(work.c_str()), 0);
    ASSERT_TRUE(WriteWholeFile("readme.txt", "x\n"));
    ASSERT_TRUE(WriteWholeFile("f.txt", "alpha\nbeta\ngamma\n"));
    StartWith("f.txt");
    Key(VK_ESCAPE, 0, "\x1b"); // the editor may start in insert mode
    // A window class is registered once per process, while SetUp runs again for every test.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = HelperProc;
      wc.hInstance = hInst;
      wc.lpszClassName = "ExcmdMenuHelper";
      RegisterClass(&wc);
      registered = true;
    }
    helper =
        CreateWindow("ExcmdMenuHelper", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), hInst, nullptr);
    // These are globals and would otherwise carry over the last test's choice and items.
    ChoosePosition = -1;
    SeenItems.clear();
  }
  void TearDown() override {
    if (helper) DestroyWindow(helper);
    EditorTest::TearDown();
  }

  // Keys go where the focus is: to the field while it is open, to the main window once it has
  // closed. So one Key call serves both states.
  HWND Target() const { return GetFocus() ? GetFocus() : MainWindow; }
  using EditorTest::Key;
  // The caller passes the text the key event carries, also for control keys, such as "\x16" for
  // Ctrl+V. Draining before the return lets a test check the result at once.
  void Key(int vk, UINT mods, const char *text) {
    SimulateKey(Target(), vk, text, mods);
    Drain();
  }
  // Gives an empty string when the field is closed, so tests that need it open check
  // CommandLineWindow as well.
  std::string Field() const {
    char text[CMDLINE_SIZE] = "";
    if (CommandLineWindow) GetWindowText(CommandLineWindow, text, sizeof text);
    return text;
  }
  // EM_GETSEL packs the selection's start in the low word and its end in the high word; with
  // nothing selected the start is the caret. A closed field gives -1.
  int Caret() const {
    return CommandLineWindow ? LOWORD(static_cast<DWORD>(SendMessage(CommandLineWindow, EM_GETSEL, 0, 0)))
                             : -1;
  }
  // Tab with the completion menu open: the helper looks at it and answers.
  void TabIntoMenu(int choose) {
    ChoosePosition = choose;
    AnswerTicks = 0;
    // The timer has to run before the Tab is sent, because the test itself cannot act until the
    // menu is answered.
    SetTimer(helper, ANSWER_TIMER, 5, nullptr);
    SimulateKey(Target(), VK_TAB, "\t", 0);
    Drain();
    // Stops the timer if the helper has not done so, so that no late tick reaches the next step.
    KillTimer(helper, ANSWER_TIMER);
  }
  std::vector<std::string> SeenTexts() const {
    std::vector<std::string> texts;
    for (const ShownMenuItem &item : SeenItems) texts.push_back(item.separator ? "-" : item.text);
    return texts;
  }

  std::string work;
  HWND helper;
};

TEST_F(CommandLineTest, ColonOpensTheFieldOverTheMessageField) {
  Type(":");
  ASSERT_TRUE(CommandLineWindow);
  EXPECT_EQ(Field(), ":");
  EXPECT_EQ(Caret(), 1);
  EXPECT_EQ(GetFocus(), CommandLineWindow);
  EXPECT_EQ(GetParent(CommandLineWindow), MainWindow);
  EXPECT_EQ(GetDlgCtrlID(CommandLineWindow), CMDLINE_ID);
  char cls[16] = "";
  GetClassName(CommandLineWindow, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  RECT r;
  GetWindowRect(CommandLineWindow, &r);
  POINT origin{r.left, r.top};
  ScreenToClient(MainWindow, &origin);
  EXPECT_EQ(origin.x, StatusFields[FIELD_MESSAGE].x + 1);
  EXPECT_EQ(origin.y, StatusLineTop() + 5);
  EXPECT_EQ(r.right - r.left, StatusFields[FIELD_MESSAGE].width - 1);
  EXPECT_EQ(r.bottom - r.top, CommandLineHeight);
  EXPECT_EQ(static_cast<WPARAM>(SendMessage(CommandLineWindow, WM_GETFONT, 0, 0)), ToParam(StatusFont))
      << "the status line's font";
  // Longer than the field's limit on purpose: of the 400 letters only 278 fit behind the colon,
  // which makes 279.
  std::string longLine(400, 'a');
  SendMessage(CommandLineWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(":"));
  // In this form of EM_SETSEL lParam holds start and end, so (1, 1) is a caret behind the colon
  // with nothing selected.
  SendMessage(CommandLineWindow, EM_SETSEL, 0, MAKELPARAM(1, 1));
  SendMessage(CommandLineWindow, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(longLine.c_str()));
  EXPECT_EQ(Field().size(), 279u) << "the field holds at most 279 characters";
}

TEST_F(CommandLineTest, EnterRunsTheLineAndClosesTheField) {
  Type(":set ts=3");
  ASSERT_TRUE(CommandLineWindow);
  Key(VK_RETURN, 0, "\r");
  EXPECT_FALSE(CommandLineWindow);
  EXPECT_EQ(TabStop, 3);
  EXPECT_EQ(GetFocus(), MainWindow);
  Type("/gam");
  Key(VK_RETURN, 0, "\r");
  EXPECT_FALSE(CommandLineWindow);
  TextPos at = Cursor;
  // Lines count from 0: alpha is 0, beta 1 and gamma 2.
  EXPECT_EQ(PosLine(&at), 2u) << "a search line moves the cursor to the match";
}

TEST_F(CommandLineTest, EscapeCtrlCAndEmptyingDropTheLine) {
  OptionValue before = TabStop;
  Type(":set ts=5");
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_FALSE(CommandLineWindow);
  Type(":set ts=6");
  Key('C', TEST_MOD_CTRL, "\x03");
  EXPECT_FALSE(CommandLineWindow);
  EXPECT_EQ(TabStop, before);
  Type(":");
  ASSERT_TRUE(CommandLineWindow);
  // The colon is the only character, so one Backspace empties the field.
  Key(VK_BACK, 0, "\b");
  EXPECT_FALSE(CommandLineWindow) << "deleting the whole text closes the field";
}

// Ctrl+Break closes the field like Escape; while a completion runs, it and Ctrl+C only ask
// the completion to stop, and a second Tab is swallowed.
TEST_F(CommandLineTest, BreakKeysDuringACompletion) {
  Type(":set ts=7");
  ASSERT_TRUE(CommandLineWindow);
  MSG msg;
  // The message is built by hand and given straight to the filter, so its return value can be
  // checked: true means the key is swallowed.
  msg.hwnd = CommandLineWindow;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_CANCEL;
  // Set by hand to stand for a completion in progress; no real one runs in this test.
  CompletionRunning = true;
  InterruptRequest = false;
  EXPECT_TRUE(FilterCommandLineMessage(&msg));
  EXPECT_TRUE(InterruptRequest);
  msg.wParam = VK_TAB;
  EXPECT_TRUE(FilterCommandLineMessage(&msg));
  EXPECT_EQ(Field(), ":set ts=7") << "no completion inside a running one";
  CompletionRunning = false;
  InterruptRequest = false;
  // Anything the two swallowed keys might have queued is handled here, before the check that the
  // field is still open.
  Drain();
  EXPECT_TRUE(CommandLineWindow) << "nothing closed the field";
  msg.wParam = VK_CANCEL;
  // The test never dispatches this message, so the closing seen below comes from the filter call,
  // at the latest through what the Drain handles.
  EXPECT_FALSE(FilterCommandLineMessage(&msg)) << "the key goes on to the field";
  Drain();
  EXPECT_FALSE(CommandLineWindow);
  EXPECT_NE(TabStop, 7) << "Ctrl+Break drops the line";
}

// One line to type and the field's text after Tab; the length of that text is also the expected
// caret position.
struct TabCase {
  const char *typed;
  const char *after;
};

TEST_F(CommandLineTest, TabCompletesInTheField) {
  // Each line has a single candidate, so Tab puts it in without a menu. After a search pattern Tab
  // has nothing to complete and enters a quoted tab, "\%09".
  const TabCase cases[] = {
      {":wri", ":write "},         {":su", ":substitute/"},   {":ver", ":version"},
      {":set ts", ":set ts="},     {":s/a/b/g", ":s/a/b/gc"}, {"/abc", "/abc\\%09"},
      {":e rea", ":e readme.txt"}, {":cd do", ":cd docs/"},
  };
  for (const TabCase &c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    ASSERT_TRUE(CommandLineWindow);
    Key(VK_TAB, 0, "\t");
    EXPECT_EQ(Field(), c.after);
    EXPECT_EQ(Caret(), static_cast<int>(std::string(c.after).size()));
    // Drops the line, so the next case opens a fresh field.
    Key(VK_ESCAPE, 0, "\x1b");
  }
}

TEST_F(CommandLineTest, TabWithoutCandidatesBeepsAndKeepsTheText) {
  Type(":s/a/b/x");
  // The beep counter runs on through the test, so only its growth is compared.
  int beeps = MessageBeepCount;
  Key(VK_TAB, 0, "\t");
  EXPECT_EQ(Field(), ":s/a/b/x");
  EXPECT_GT(MessageBeepCount, beeps);
  EXPECT_EQ(LastBeepType, MB_ICONEXCLAMATION);
  Key(VK_ESCAPE, 0, "\x1b");
  Type(":wri");
  // Selects offsets 1 to 3, the "wr" of ":wri"; the same text without a selection completes to
  // ":write ".
  SendMessage(CommandLineWindow, EM_SETSEL, 0, MAKELPARAM(1, 3));
  beeps = MessageBeepCount;
  Key(VK_TAB, 0, "\t");
  EXPECT_EQ(Field(), ":wri") << "a selection is not completed";
  EXPECT_GT(MessageBeepCount, beeps);
}

TEST_F(CommandLineTest, CtrlVQuotesTheNextCharacter) {
  Type(":s/a");
  Key('V', TEST_MOD_CTRL, "\x16");
  EXPECT_EQ(Field(), ":s/a^") << "a selected caret mark waits for the character";
  // After Ctrl+V the Tab is taken as a character instead of starting a completion, and its quoted
  // form replaces the mark.
  Key(VK_TAB, 0, "\t");
  EXPECT_EQ(Field(), ":s/a\\%09");
  Key('V', TEST_MOD_CTRL, "\x16");
  // A printable character needs no escape and replaces the mark as itself.
  Type("b");
  EXPECT_EQ(Field(), ":s/a\\%09b");
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_FALSE(CommandLineWindow);
}

TEST_F(CommandLineTest, MenuOffersSeveralCandidatesAndTakesTheChoice) {
  Type(":s");
  // Position 1 is the second item, "substitute/".
  TabIntoMenu(1);
  EXPECT_EQ(SeenTexts(), (std::vector<std::string>{"set ", "substitute/"}));
  EXPECT_EQ(Field(), ":substitute/");
  Key(VK_ESCAPE, 0, "\x1b");
  Type(":cd d");
  TabIntoMenu(-1);
  EXPECT_EQ(SeenTexts(), (std::vector<std::string>{"data/", "docs/"})) << "directories only";
  EXPECT_EQ(Field(), ":cd d") << "closing the menu keeps the text";
  // The same text completes again after a closed menu, this time taking the first item.
  TabIntoMenu(0);
  EXPECT_EQ(Field(), ":cd data/");
}

// The number of items decides the path: several must open a menu, a single one goes straight into
// the field.
struct MenuCase {
  const char *typed;
  std::vector<std::string> items;
};

TEST_F(CommandLineTest, MenuCasesThroughTheField) {
  ASSERT_TRUE(WriteWholeFile("a#b", "x\n"));
  const MenuCase cases[] = {
      {":set ta", {"tabstop=", "tags="}},
      {":set noa", {"noautoindent", "noautowrite"}},
      {":s/a/b/", {"c", "g"}},
      {":!d", {"data/", "docs/"}},
      {":!ec", {"echo"}},
  };
  for (const MenuCase &c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    ASSERT_TRUE(CommandLineWindow);
    if (c.items.size() > 1) {
      TabIntoMenu(-1);
      EXPECT_EQ(SeenTexts(), c.items);
      EXPECT_EQ(Field(), c.typed);
    } else {
      Key(VK_TAB, 0, "\t");
      // The first two characters stay and the item replaces the rest: ":!ec" gives ":!" and
      // "echo". A new single-item case must have its completed word start at offset 2.
      EXPECT_EQ(Field(), std::string(c.typed).substr(0, 2) + c.items[0]);
    }
    Key(VK_ESCAPE, 0, "\x1b");
  }
  Type(":e a");
  Key(VK_TAB, 0, "\t");
  EXPECT_EQ(Field(), ":e a##b") << "\"#\" is doubled for the ex argument";
  Key(VK_RETURN, 0, "\r");
  EXPECT_FALSE(CommandLineWindow);
  EXPECT_STREQ(CurrentName, "a#b") << "the doubled \"#\" reads back as the file's own name";
}

TEST_F(CommandLineTest, MenuSeparatesKindsAndShowsAmpersands) {
  ASSERT_TRUE(WriteWholeFile("dx&y", "x\n"));
  Type(":e d");
  // The separator takes position 2, so 3 clicks the file behind it.
  TabIntoMenu(3);
  // The item's menu text doubles "&" (shown as one "&", not as a mnemonic).
  EXPECT_EQ(SeenTexts(), (std::vector<std::string>{"data/", "docs/", "-", "dx&&y"}));
  // The field gets the file's real name with one "&"; the doubling belongs to the menu text alone.
  EXPECT_EQ(Field(), ":e dx&y");
}

} // namespace

// The search and replace dialog in the running editor (its real window procedure and pump
// under the offscreen platform): the pattern each combination of check boxes makes, what
// Replace and Replace All write, the faults of a stale or hand-made selection, the keys of
// the dialog, Ctrl+Tab, the kept position and check boxes, and Cancel during Replace All.
#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/modes.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "search/dialog.h"
#include "search/regex.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "tests/support/editortest.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class SearchDialogTest : public EditorTest {
protected:
  void SetUp() override {
    ClearArgs(); // a file list of an earlier test would name the file to edit
    MessageBoxResetLog();
    MessageBoxClearScript();
  }
  void TearDown() override {
    if (SearchDialog) SendMessage(SearchDialog, WM_COMMAND, IDCANCEL, 0);
    Modified = false; // the next test's start must not ask about this text
    EditorTest::TearDown();
    ResetSearchDialogState();
    SearchBoxPlaced = false;
    magic = 1;
    ignorecase = 0;
    wrapscan = 0;
    SetCharSetMode(CHARSET_ANSI, 0);
  }
  void Open(const std::string &bytes) {
    ClearArgs();
    ASSERT_TRUE(WriteWholeFile("text.txt", bytes));
    StartWith("text.txt");
    Type("\x1b");
  }
  void OpenDialog() {
    PostMessage(MainWindow, WM_COMMAND, IDM_SEARCH, 0);
    Drain();
    ASSERT_TRUE(SearchDialog);
  }
  void Set(int id, bool on) { CheckDlgButton(SearchDialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
  void Press(int id) {
    SendMessage(SearchDialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    Drain();
  }
  // The settings of one search, written into the dialog's controls.
  struct Settings {
    const char *search;
    bool regex = false;
    bool hex = false;
    bool word = false;
    bool matchCase = true;
    bool up = false;
    bool wrap = true;
  };
  void Fill(const Settings &s) {
    SetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, s.search);
    Drain();
    Set(CTL_SEARCH_REGEX, s.regex);
    Set(CTL_SEARCH_HEX, s.hex);
    Set(CTL_SEARCH_WHOLE_WORD, s.word);
    Set(CTL_SEARCH_MATCH_CASE, s.matchCase);
    Set(CTL_SEARCH_WRAP, s.wrap);
    CheckRadioButton(SearchDialog, CTL_SEARCH_DOWN, CTL_SEARCH_UP, s.up ? CTL_SEARCH_UP : CTL_SEARCH_DOWN);
  }
  // Keys for the editor: its window is made active and given the focus first.
  void Edit(const std::string &keys) {
    SetActiveWindow(MainWindow);
    SetFocus(MainWindow);
    Type(keys);
  }
  void EditKey(int vk, unsigned mods = 0) {
    SetActiveWindow(MainWindow);
    SetFocus(MainWindow);
    Key(vk, mods);
  }
  std::string LastBox() const { return MessageBoxLog().empty() ? "" : MessageBoxLog().back().text; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(SearchDialog, id)) != 0; }
};

TEST_F(SearchDialogTest, EachCombinationFindsWhatItMeans) {
  struct Case {
    const char *what;
    const char *text;
    Settings settings;
    int magicOn;
    long at;         // the selected match's offset, -1 for the message
    long length;     // its length
    const char *box; // the message box text when nothing is selected
  };
  auto S = [](const char *search) { return Settings{search}; };
  auto with = [](Settings s, auto change) {
    change(s);
    return s;
  };
  const Case cases[] = {
      {"literal a.b*, magic", "axbb aab a.b* end", S("a.b*"), 1, 9, 4, nullptr},
      {"literal a.b*, nomagic", "axbb aab a.b* end", S("a.b*"), 0, 9, 4, nullptr},
      {"whole word", "concatenate cat", with(S("cat"), [](Settings &s) { s.word = true; }), 1, 12, 3,
       nullptr},
      {"not a whole word", "concatenate", with(S("cat"), [](Settings &s) { s.word = true; }), 1, -1, 0,
       "String not found"},
      {"hexadecimal pairs", "xxABy", with(S("41 42"), [](Settings &s) { s.hex = true; }), 1, 2, 2, nullptr},
      {"a lone digit", "x\x04y", with(S("4"), [](Settings &s) { s.hex = true; }), 1, 1, 1, nullptr},
      {"bad hexadecimal", "xxAB", with(S("4G"), [](Settings &s) { s.hex = true; }), 1, -1, 0,
       "Illegal hexadecimal input"},
      {"slash searching down", "a/b?c", S("/"), 1, 1, 1, nullptr},
      {"slash searching up", "a/b?c", with(S("/"), [](Settings &s) { s.up = true; }), 1, 1, 1, nullptr},
      {"question mark up", "a/b?c", with(S("?"), [](Settings &s) { s.up = true; }), 1, 3, 1, nullptr},
      {"question mark down", "a/b?c", S("?"), 1, 3, 1, nullptr},
      {"bracket, expressions", "xyzb", with(S("[ab]"), [](Settings &s) { s.regex = true; }), 1, 3, 1,
       nullptr},
      {"bracket, expressions, nomagic", "xyzb", with(S("[ab]"), [](Settings &s) { s.regex = true; }), 0, 3, 1,
       nullptr},
      {"bracket, literal", "xa[ab]y", S("[ab]"), 1, 2, 4, nullptr},
      {"dot, expressions", "-xyz", with(S("x.z"), [](Settings &s) { s.regex = true; }), 1, 1, 3, nullptr},
      {"dollar, expressions", "ab\nab", with(S("b$"), [](Settings &s) { s.regex = true; }), 1, 1, 1, nullptr},
      {"dollar, literal", "ab\na$b", S("$b"), 1, 4, 2, nullptr},
      {"caret, expressions", "ab\nbc", with(S("^b"), [](Settings &s) { s.regex = true; }), 1, 3, 1, nullptr},
      {"caret, literal", "a^b", S("^b"), 1, 1, 2, nullptr},
      {"byte escape, expressions", "xyA", with(S("\\%41"), [](Settings &s) { s.regex = true; }), 1, 2, 1,
       nullptr},
      {"byte escape, literal", "A \\%41", S("\\%41"), 1, 2, 4, nullptr},
      {"match case", "CAT cat", S("cat"), 1, 4, 3, nullptr},
      {"any case", "CAT cat", with(S("cat"), [](Settings &s) { s.matchCase = false; }), 1, 0, 3, nullptr},
      {"nothing found", "abc", S("zzz"), 1, -1, 0, "String not found"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    magic = c.magicOn;
    OpenDialog();
    Fill(c.settings);
    MessageBoxResetLog();
    MessageBoxScriptAnswer(IDOK);
    Press(IDOK);
    if (c.at >= 0) {
      EXPECT_EQ(SelectionLength, static_cast<DWORD>(c.length));
      EXPECT_EQ(SelectionOffset, static_cast<DWORD>(c.at));
      EXPECT_TRUE(MessageBoxLog().empty()) << LastBox();
    } else {
      EXPECT_EQ(SelectionLength, 0u);
      EXPECT_EQ(LastBox(), c.box);
      ASSERT_FALSE(MessageBoxLog().empty());
      EXPECT_EQ(MessageBoxLog().back().owner, SearchDialog) << "the box is the dialog's";
    }
    MessageBoxClearScript();
    TearDown();
    quit_ = false;
  }
}

// Replace All and a run of Find Next and Replace over the same text write the same bytes.
TEST_F(SearchDialogTest, ReplaceAndReplaceAllWriteTheSameBytes) {
  struct Case {
    const char *what;
    const char *text;
    const char *search;
    const char *replacement;
    bool regex;
    int magicOn;
    WORD charset;
    bool hex;
    const char *after;
  };
  const Case cases[] = {
      {"a slash", "cat dog cat\n", "cat", "a/b", false, 1, CHARSET_ANSI, false, "a/b dog a/b\n"},
      {"& literal, magic", "cat dog cat\n", "cat", "R&D", false, 1, CHARSET_ANSI, false, "R&D dog R&D\n"},
      {"& literal, nomagic", "cat dog cat\n", "cat", "R&D", false, 0, CHARSET_ANSI, false, "R&D dog R&D\n"},
      {"& the match, magic", "cat dog cat\n", "cat", "R&D", true, 1, CHARSET_ANSI, false,
       "RcatD dog RcatD\n"},
      {"& the match, nomagic", "cat dog cat\n", "cat", "R&D", true, 0, CHARSET_ANSI, false,
       "RcatD dog RcatD\n"},
      {"a group", "cat dog cat\n", "\\(ca\\)t", "<\\1>", true, 1, CHARSET_ANSI, false, "<ca> dog <ca>\n"},
      {"a backslash, literal", "cat dog\n", "cat", "a\\b", false, 1, CHARSET_ANSI, false, "a\\b dog\n"},
      {"hexadecimal with a line end", "x-x\n", "78", "41 0d 0a", false, 1, CHARSET_ANSI, true,
       "A\r\n-A\r\n\n"},
      {"a letter in DOS", "cat\n", "cat", "\xe4", false, 1, CHARSET_DOS, false, "\x84\n"},
      {"a blank in EBCDIC", "\x83\x81\xa3\n", "cat", "a b", false, 1, CHARSET_EBCDIC, false,
       "\x81\x40\x82\n"},
      // UTF-8: the dialog's text is UTF-8, also for characters 1252 lacks.
      {"CJK to Greek in UTF-8", "\xe6\x97\xa5\xe6\x9c\xac x \xe6\x97\xa5\n", "\xe6\x97\xa5", "\xce\xbb",
       false, 1, CHARSET_UTF8, false, "\xce\xbb\xe6\x9c\xac x \xce\xbb\n"},
      {"a letter in UTF-8", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9\n", "\xc3\xa9", "\xc3\xa8", true, 1, CHARSET_UTF8,
       false, "caf\xc3\xa8 \xc3\xa8t\xc3\xa8\n"},
  };
  for (const Case &c : cases) {
    for (bool all : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (all ? ", Replace All" : ", Find Next and Replace"));
      Open(c.text);
      magic = c.magicOn;
      if (c.charset != CHARSET_ANSI) SetCharSetMode(c.charset, 0);
      OpenDialog();
      Settings settings{c.search, c.regex, c.hex};
      settings.wrap = false; // Find Next stops at the end of the text
      Fill(settings);
      Press(CTL_SEARCH_REPLACE_MORE);
      SetDlgItemText(SearchDialog, CTL_SEARCH_REPLACE_WITH, c.replacement);
      if (all) {
        Press(CTL_SEARCH_REPLACE_ALL);
      } else {
        MessageBoxScriptAnswer(IDOK); // "String not found" ends the run
        for (int i = 0; i < 10 && MessageBoxLog().empty(); ++i) {
          Press(IDOK);
          if (SelectionLength) Press(CTL_SEARCH_REPLACE);
          if (i == 0 && !MessageBoxLog().empty()) ADD_FAILURE() << LastBox();
        }
        MessageBoxClearScript();
      }
      EXPECT_EQ(Text(), c.after);
      EXPECT_EQ(TotalLineEnds, static_cast<DWORD>(std::count(c.after, c.after + std::strlen(c.after), '\n')))
          << "the line count follows the inserted line ends";
      // One undo step per command: Replace All as a whole; each Replace on its own.
      Edit("u");
      if (all) EXPECT_EQ(Text(), c.text);
      else EXPECT_NE(Text(), c.after);
      MessageBoxResetLog();
      TearDown();
      quit_ = false;
    }
  }
}

// A selection is replaced only when the pattern matches exactly it: after ":e" of another
// file (the groups' marks pointed into the old text) or with a hand-made selection, Replace
// searches instead.
TEST_F(SearchDialogTest, ReplaceActsAsFindNextOnASelectionThatIsNoMatch) {
  ASSERT_TRUE(WriteWholeFile("other.txt", "zzz foobar end\n"));
  Open("foobar one\n");
  OpenDialog();
  Fill(Settings{"\\(foo\\)bar", true});
  Press(CTL_SEARCH_REPLACE_MORE);
  SetDlgItemText(SearchDialog, CTL_SEARCH_REPLACE_WITH, "\\1");
  Press(IDOK);
  ASSERT_EQ(SelectionLength, 6u);
  Edit(":e! other.txt\r");
  ASSERT_EQ(Text(), "zzz foobar end\n");
  Edit("0");
  EditKey(VK_RIGHT, TEST_MOD_SHIFT);
  EditKey(VK_RIGHT, TEST_MOD_SHIFT);
  EditKey(VK_RIGHT, TEST_MOD_SHIFT); // "zzz" selected by hand
  ASSERT_EQ(SelectionLength, 3u);
  Press(CTL_SEARCH_REPLACE);
  EXPECT_EQ(Text(), "zzz foobar end\n") << "nothing replaced";
  EXPECT_EQ(SelectionOffset, 4u) << "the next match is selected instead";
  EXPECT_EQ(SelectionLength, 6u);
  Press(CTL_SEARCH_REPLACE);
  EXPECT_EQ(Text(), "zzz foo end\n") << "the real match is replaced with its group";
}

TEST_F(SearchDialogTest, TheSelectionOrTheWordBecomesTheSearchString) {
  Open("xABC yy word\n");
  Type("l");
  for (int i = 0; i < 3; ++i) Key(VK_RIGHT, TEST_MOD_SHIFT);
  OpenDialog();
  char text[SEARCH_STRING_SIZE];
  GetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
  EXPECT_STREQ(text, "ABC");
  EXPECT_TRUE(Enabled(CTL_SEARCH_REPLACE_MORE)) << "a selection can be replaced";
  EXPECT_TRUE(Enabled(IDOK));
  Press(IDCANCEL);

  // In the hexadecimal digits of hexadecimal mode: the bytes as pairs.
  Edit("\x1b:set hexmode\r");
  ASSERT_TRUE(HexMode);
  Edit("0l");
  for (int i = 0; i < 3; ++i) EditKey(VK_RIGHT, TEST_MOD_SHIFT);
  ASSERT_EQ(SelectionLength, 3u);
  OpenDialog();
  GetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
  EXPECT_STREQ(text, "41 42 43");
  EXPECT_EQ(IsDlgButtonChecked(SearchDialog, CTL_SEARCH_HEX), static_cast<UINT>(BST_CHECKED));
  Press(IDCANCEL);
  Edit("\x1b:set nohexmode\r");

  // Without a selection: the word at the cursor; an empty string leaves Find Next off.
  Edit("$");
  OpenDialog();
  GetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
  EXPECT_STREQ(text, "word");
  SetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, "");
  Drain();
  EXPECT_FALSE(Enabled(IDOK));
  SetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, "y");
  Drain();
  EXPECT_TRUE(Enabled(IDOK));
}

// In a UTF-8 text the selection or the word is shown as its characters (not its bytes as
// 1252) and Find Next finds them.
TEST_F(SearchDialogTest, Utf8SelectionAndWordBecomeTheSearchString) {
  Open("caf\xc3\xa9 x caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n");
  SetCharSetMode(CHARSET_UTF8, 0);
  Edit("3l");
  Key(VK_RIGHT, TEST_MOD_SHIFT);
  ASSERT_EQ(SelectionLength, 2u) << "the whole é";
  OpenDialog();
  char text[SEARCH_STRING_SIZE];
  GetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
  EXPECT_STREQ(text, "\xc3\xa9");
  Press(IDOK);
  EXPECT_EQ(SelectionOffset, 11u);
  EXPECT_EQ(SelectionLength, 2u);
  Press(IDCANCEL);
  Edit("\x1b$");
  OpenDialog();
  GetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
  EXPECT_STREQ(text, "\xe6\x97\xa5\xe6\x9c\xac") << "the word of CJK letters, whole";
  Fill(Settings{"caf\xc3\xa9"});
  Edit("0l");
  Press(IDOK);
  EXPECT_EQ(SelectionOffset, 8u);
  EXPECT_EQ(SelectionLength, 5u);
}

// The position and the check boxes last from one opening to the next, without drift.
TEST_F(SearchDialogTest, ReopeningKeepsThePlaceAndTheCheckBoxes) {
  Open("one two\n");
  OpenDialog();
  SetWindowPos(SearchDialog, HWND(), 310, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Drain();
  Set(CTL_SEARCH_REGEX, true);
  Set(CTL_SEARCH_WHOLE_WORD, true);
  Set(CTL_SEARCH_MATCH_CASE, false);
  Fill(Settings{"two", true, false, true, false});
  Press(IDOK);
  RECT before;
  GetWindowRect(SearchDialog, &before);
  Press(IDCANCEL);
  ASSERT_FALSE(SearchDialog);
  EXPECT_TRUE(SearchBoxPlaced);
  for (int round = 0; round < 3; ++round) {
    OpenDialog();
    RECT after;
    GetWindowRect(SearchDialog, &after);
    EXPECT_EQ(after.left, before.left) << "round " << round;
    EXPECT_EQ(after.top, before.top) << "round " << round;
    EXPECT_EQ(IsDlgButtonChecked(SearchDialog, CTL_SEARCH_REGEX), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(SearchDialog, CTL_SEARCH_WHOLE_WORD), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(SearchDialog, CTL_SEARCH_MATCH_CASE), static_cast<UINT>(BST_UNCHECKED));
    SendMessage(SearchDialog, WM_CLOSE, 0, 0);
    Drain();
  }
}

TEST_F(SearchDialogTest, TheDialogsSearchGoesOnWithNAndF3) {
  Open("cat one cat two cat three\n");
  OpenDialog();
  Fill(Settings{"cat"});
  Press(IDOK);
  EXPECT_EQ(SelectionOffset, 0u) << "the cat at the cursor";
  EditKey(VK_F3);
  EXPECT_EQ(SelectionOffset, 8u) << "F3 passes the selected match";
  EXPECT_EQ(SelectionLength, 3u);
  Edit("\x1bn");
  EXPECT_EQ(PosOffset(&Cursor), 16u) << "n goes on with the same pattern";
}

TEST_F(SearchDialogTest, F3WithoutAPatternOpensTheDialog) {
  Open("text\n");
  ResetPatternState();
  EditKey(VK_F3);
  EXPECT_TRUE(SearchDialog);
  Press(IDCANCEL);
  EditKey(VK_F3, TEST_MOD_SHIFT);
  EXPECT_TRUE(SearchDialog);
}

// Keys: Enter in the search string is Find Next, Alt+letter a check box, Esc closes; keys
// in the main window still go to the editor; Ctrl+Tab goes back and forth.
TEST_F(SearchDialogTest, KeysGoThroughTheEditorsPump) {
  Open("alpha beta alpha\n");
  OpenDialog();
  HWND edit = GetDlgItem(SearchDialog, CTL_SEARCH_FIND_WHAT);
  SetFocus(edit);
  SetDlgItemText(SearchDialog, CTL_SEARCH_FIND_WHAT, "beta");
  Drain();
  Type("\r");
  EXPECT_EQ(SelectionOffset, 6u) << "Enter pressed Find Next";
  ASSERT_TRUE(SearchDialog);
  UINT before = IsDlgButtonChecked(SearchDialog, CTL_SEARCH_MATCH_CASE);
  SetFocus(edit);
  SimulateKey(edit, 'C', "c", TEST_MOD_ALT);
  Drain();
  EXPECT_NE(IsDlgButtonChecked(SearchDialog, CTL_SEARCH_MATCH_CASE), before) << "Alt+C toggled match case";

  Key(VK_TAB, TEST_MOD_CTRL);
  EXPECT_EQ(GetActiveWindow(), MainWindow) << "Ctrl+Tab from the dialog";
  SetFocus(MainWindow);
  Type("\x1b$x");
  EXPECT_EQ(Text(), "alpha beta alph\n") << "keys in the main window edit the text";
  Key(VK_TAB, TEST_MOD_CTRL);
  EXPECT_EQ(GetActiveWindow(), SearchDialog) << "Ctrl+Tab from the main window";

  SetFocus(GetDlgItem(SearchDialog, CTL_SEARCH_FIND_WHAT));
  Type("\x1b");
  EXPECT_FALSE(SearchDialog) << "Esc closed the dialog";
}

// Cancel while Replace All runs interrupts the substitution inside its pump; the dialog is
// gone and one undo brings the whole text back.
TEST_F(SearchDialogTest, CancelStopsReplaceAllAndOneUndoRestores) {
  std::string text;
  for (int i = 0; i < 400000; ++i) text += "cat and dog\n";
  Open(text);
  OpenDialog();
  Fill(Settings{"cat"});
  Press(CTL_SEARCH_REPLACE_MORE);
  SetDlgItemText(SearchDialog, CTL_SEARCH_REPLACE_WITH, "bird");
  PostMessage(SearchDialog, WM_COMMAND, IDCANCEL, 0); // taken by the substitution's pump
  SendMessage(SearchDialog, WM_COMMAND, CTL_SEARCH_REPLACE_ALL, 0);
  Drain();
  EXPECT_FALSE(SearchDialog) << "Cancel closed the dialog";
  std::string after = Text();
  EXPECT_NE(after, text) << "some were replaced";
  EXPECT_NE(after.find("cat and dog"), std::string::npos) << "not all were replaced";
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Interrupt");
  Edit("u");
  EXPECT_EQ(Text(), text);
}

TEST_F(SearchDialogTest, AReplacementTooLongForTheCommandReplacesNothing) {
  Open("cat\n");
  OpenDialog();
  Fill(Settings{"cat"});
  Press(CTL_SEARCH_REPLACE_MORE);
  // 200 slashes need 400 characters once escaped: more than the command holds.
  SetDlgItemText(SearchDialog, CTL_SEARCH_REPLACE_WITH, std::string(200, '/').c_str());
  MessageBoxScriptAnswer(IDOK);
  Press(CTL_SEARCH_REPLACE_ALL);
  EXPECT_EQ(Text(), "cat\n");
  EXPECT_EQ(LastBox(), "Replacement too long for the command: nothing replaced");
}

} // namespace

// Typing into a UTF-8 text through the real Qt key path: keys with their text, text an
// input method commits (compose sequences, dead keys, CJK), in UTF-8 mode and, for
// comparison, in ANSI mode where the same keys give code page 1252.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/modes.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "shell/menus.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Utf8TypingTest : public AppTest {
protected:
  void SetUp() override {
    setenv("LC_CTYPE", "C.UTF-8", 1);
    WriteProfileString(ProfileSection, "DefaultInsert", "No"); // start in command mode
  }
  void TearDown() override {
    setenv("LC_CTYPE", "C", 1);
    AppTest::TearDown();
  }
  // i, then é from a key of its own, € with AltGr, ü from a dead key (committed by the
  // input method), 日 and 😀 from an input method, then Esc.
  void TypeCharacters() {
    Type("i");
    SimulateKey(MainWindow, VK_OEM_7, "\xc3\xa9", 0);
    SimulateKey(MainWindow, 'E', "\xe2\x82\xac", TEST_MOD_CTRL | TEST_MOD_ALT);
    SimulateText(MainWindow, "\xc3\xbc");
    SimulateText(MainWindow, "\xe6\x97\xa5\xf0\x9f\x98\x80");
    Drain();
    Type("\x1b");
  }
};

TEST_F(Utf8TypingTest, KeysAndInputMethodsGiveUtf8Bytes) {
  ASSERT_TRUE(WriteWholeFile("lf.txt", "\n"));
  Start("lf.txt");
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  TypeCharacters();
  EXPECT_EQ(Text(), "\xc3\xa9\xe2\x82\xac\xc3\xbc\xe6\x97\xa5\xf0\x9f\x98\x80\n");
}

TEST_F(Utf8TypingTest, AnsiModeStillTypesCodePage1252) {
  ASSERT_TRUE(WriteWholeFile("ansi.txt", "\xe9\n")); // not UTF-8: ANSI mode
  Start("ansi.txt");
  ASSERT_EQ(CharSetMode, CHARSET_ANSI);
  TypeCharacters();
  // 日 and 😀 have no 1252 form.
  EXPECT_EQ(Text(), "\xe9\x80\xfc??\xe9\n");
}

TEST_F(Utf8TypingTest, SwitchingTheModeSwitchesWhatKeysGive) {
  ASSERT_TRUE(WriteWholeFile("ansi.txt", "\xe9\n"));
  Start("ansi.txt");
  ASSERT_EQ(CharSetMode, CHARSET_ANSI);
  SendMessage(MainWindow, WM_COMMAND, 316, 0); // Options, UTF-8
  Drain();
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  Type("i");
  SimulateKey(MainWindow, VK_OEM_7, "\xc3\xa9", 0);
  Drain();
  Type("\x1b");
  EXPECT_EQ(Text(), "\xc3\xa9\xe9\n");
}

// A name typed on the command line is UTF-8 in a UTF-8 locale: ":e Grüße.txt" opens the
// file the file manager shows under that name, and the caption shows it.
TEST_F(Utf8TypingTest, TypedFileNamesAreUtf8) {
  const std::string name = "Gr\xc3\xbc\xc3\x9f"
                           "e.txt";
  ASSERT_TRUE(WriteWholeFile(name, "umlaut\n"));
  ASSERT_TRUE(WriteWholeFile("start.txt", "x\n"));
  Start("start.txt");
  Type(":e Gr");
  SimulateKey(GetFocus(), VK_OEM_1, "\xc3\xbc", 0);
  SimulateKey(GetFocus(), VK_OEM_4, "\xc3\x9f", 0);
  Drain();
  Type("e.txt\r");
  EXPECT_EQ(std::string(CurrentName), name);
  EXPECT_EQ(Text(), "umlaut\n");
  EXPECT_NE(Caption().find("Gr\xfc\xdf"
                           "e.txt"),
            std::string::npos)
      << Caption();
  // The File menu's recent entries show it the same way.
  HMENU file = GetSubMenu(GetMenu(MainWindow), 0);
  InitMenuPopup(0, file);
  bool found = false;
  for (int i = 0; i < GetMenuItemCount(file); ++i) {
    char text[300] = "";
    GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MENU_BYPOSITION);
    found = found || std::string(text).find("Gr\xfc\xdf"
                                            "e.txt") != std::string::npos;
  }
  EXPECT_TRUE(found) << "a recent entry shows the name";
}

// The command line of a UTF-8 text takes every character, also those code page 1252
// lacks: typed or committed there they reach the command as UTF-8 (a search, a
// substitution with Greek letters and ignorecase, a file name in CJK), and the pattern
// shown again by "n" reads as typed where 1252 has the characters.
TEST_F(Utf8TypingTest, CommandLineTakesCharactersCodePage1252Lacks) {
  const std::string name = "\xe6\x97\xa5\xe6\x9c\xac.txt"; // 日本.txt
  ASSERT_TRUE(WriteWholeFile(name, "nihon\n"));
  ASSERT_TRUE(WriteWholeFile(
      "start.txt",
      "ab \xe6\x97\xa5\xe6\x9c\xac \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 caf\xc3\xa9 \xc3\xa9\n"));
  Start("start.txt");
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  Type("/");
  SimulateText(GetFocus(), "\xe6\x9c\xac"); // 本
  Drain();
  Type("\r");
  EXPECT_EQ(PosOffset(&Cursor), 6u) << "the cursor on 本";
  // ":s/ΛΌΓ/λογ/" with ignorecase: the Greek capitals find the small letters.
  Type(":set ic\r");
  Type(":s/");
  SimulateText(GetFocus(), "\xce\x9b\xce\x8c\xce\x93"); // ΛΌΓ
  Type("/");
  SimulateText(GetFocus(), "\xce\xbb\xce\xbf\xce\xb3"); // λογ
  Drain();
  Type("/\r");
  EXPECT_EQ(Text(),
            "ab \xe6\x97\xa5\xe6\x9c\xac \xce\xbb\xce\xbf\xce\xb3\xce\xbf\xcf\x82 caf\xc3\xa9 \xc3\xa9\n");
  Type(":set noic\r");
  // "/é" then "n": the message field shows the pattern as typed.
  Type("/");
  SimulateText(GetFocus(), "\xc3\xa9");
  Drain();
  Type("\r");
  Type("n");
  EXPECT_EQ(Message(), "/\xe9");
  Type(":e ");
  SimulateText(GetFocus(), "\xe6\x97\xa5\xe6\x9c\xac");
  Drain();
  Type(".txt\r");
  EXPECT_EQ(std::string(CurrentName), name);
  EXPECT_EQ(Text(), "nihon\n");
}

// The File list shows UTF-8 names as the caption does (1252 where it has the characters,
// "\XX" escapes for the rest), and still edits the one chosen.
std::vector<std::string> ListedNames;
void CALLBACK ReadFileList(HWND, UINT, UINT id, DWORD) {
  HWND dialog = FindWindow(nullptr, "Olmar - List of Files");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(HWND(), id);
  HWND list = GetDlgItem(dialog, CTL_FILE_LIST_LIST);
  ListedNames.clear();
  for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char text[300] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    ListedNames.push_back(text);
  }
  SimulateKey(list, VK_DOWN, "", 0);
  SimulateKey(list, VK_RETURN, "\r", 0);
}

TEST_F(Utf8TypingTest, FileListShowsUtf8Names) {
  const std::string first = "Gr\xc3\xbc\xc3\x9f"
                            "e.txt";
  const std::string second = "\xe6\x97\xa5\xe6\x9c\xac.txt";
  ASSERT_TRUE(WriteWholeFile(first, "umlaut\n"));
  ASSERT_TRUE(WriteWholeFile(second, "nihon\n"));
  Start(first + " " + second);
  ASSERT_EQ(std::string(CurrentName), first);
  SetTimer(HWND(), 0, 50, ReadFileList);
  PostMessage(MainWindow, WM_COMMAND, 107, 0); // File, File List
  Drain();
  ASSERT_EQ(ListedNames.size(), 2u);
  EXPECT_EQ(ListedNames[0], "Gr\xfc\xdf"
                            "e.txt");
  EXPECT_EQ(ListedNames[1], "\\E6\\97\\A5\\E6\\9C\\AC.txt");
  EXPECT_EQ(std::string(CurrentName), second) << "the chosen entry is edited under its own name";
  EXPECT_EQ(Text(), "nihon\n");
}

// Ctrl+V on the command line of a UTF-8 text: a character is typed as itself (its UTF-8
// bytes), a control character still as its byte value.
TEST_F(Utf8TypingTest, QuotedCharactersOnAUtf8CommandLine) {
  ASSERT_TRUE(WriteWholeFile("q.txt", "x y\n"));
  Start("q.txt");
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  Type(":s/x/");
  Key('V', TEST_MOD_CTRL);
  SimulateKey(GetFocus(), VK_OEM_7, "\xc3\xa9", 0);
  Key('V', TEST_MOD_CTRL);
  Key(VK_TAB);
  Drain();
  Type("/\r");
  EXPECT_EQ(Text(), "\xc3\xa9\t y\n");
}

// In ANSI mode the command line stays code page 1252.
TEST_F(Utf8TypingTest, AnsiModeCommandLineStaysCodePage1252) {
  ASSERT_TRUE(WriteWholeFile("ansi.txt", "caf\xe9 x\n")); // not UTF-8: ANSI mode
  Start("ansi.txt");
  ASSERT_EQ(CharSetMode, CHARSET_ANSI);
  Type(":s/");
  SimulateText(GetFocus(), "\xc3\xa9"); // é: 1252 e9
  Type("/");
  SimulateText(GetFocus(), "\xe6\x97\xa5"); // 日: 1252 lacks it
  Drain();
  Type("/\r");
  EXPECT_EQ(Text(), "caf? x\n");
}

} // namespace

// The clipboard and the PRIMARY selection of a UTF-8 text with another program, xclip, on
// an Xvfb display: a copy of this test program runs the editor there (Utf8ClipRole); the
// test puts text on the clipboard or PRIMARY with xclip and reads the editor's back.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/selection.h"
#include "display/modes.h"
#include "platform/user.h"
#include "shell/clipboard.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int IDM_COPY = 112, IDM_PASTE = 113;

// a é, ff (not UTF-8), 日
const std::string CLIP_TEXT = "a\xc3\xa9\xff\xe6\x97\xa5\n";

void Menu(int command) { SendMessage(MainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0); }

class Utf8ClipRole : public DesktopTest {
protected:
  // Waits for the test's file name, running the editor meanwhile.
  bool Await(const std::string &path) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!FileExists(path)) {
      if (std::chrono::steady_clock::now() > end) return false;
      RunFor(20);
    }
    return true;
  }
};

TEST_F(Utf8ClipRole, Editor) {
  const char *dir = std::getenv("OLMAR_CLIP_DIR");
  if (!dir) GTEST_SKIP() << "the editor of Utf8Xclip.ExactBytesBothWays";
  std::string shared = dir;
  setenv("LC_CTYPE", "C.UTF-8", 1);
  Start(CLIP_TEXT);
  SetCharSetMode(CHARSET_UTF8, CHARSET_REPAINT | CHARSET_TOOLBAR); // ff makes it not a UTF-8 file: chosen
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  SetSelection(PosAtOffset(0), 0, 7);
  Menu(IDM_COPY);
  RunFor(200);
  ASSERT_TRUE(WriteWholeFile(shared + "/copied", ""));
  ASSERT_TRUE(Await(shared + "/offered"));
  ClearSelection();
  SetCursor(PosAtOffset(0));
  Menu(IDM_PASTE);
  RunFor(100);
  ASSERT_TRUE(WriteWholeFile(shared + "/text", Text()));
  // ANSI mode converts as before: the same bytes leave as 1252 characters.
  SetCharSetMode(CHARSET_ANSI, CHARSET_REPAINT);
  constexpr DWORD PASTED = 19; // the bytes of the pasted text before the old ones
  SetSelection(PosAtOffset(PASTED), PASTED, 3);
  Menu(IDM_COPY);
  RunFor(200);
  ASSERT_TRUE(WriteWholeFile(shared + "/copied-ansi", ""));
  Await(shared + "/quit");
}

// The PRIMARY half: the selection offered, then another program's PRIMARY pasted.
TEST_F(Utf8ClipRole, PrimaryEditor) {
  const char *dir = std::getenv("OLMAR_CLIP_DIR");
  if (!dir) GTEST_SKIP() << "the editor of Utf8Xclip.PrimaryExactBytesBothWays";
  std::string shared = dir;
  setenv("LC_CTYPE", "C.UTF-8", 1);
  Start(CLIP_TEXT);
  SetCharSetMode(CHARSET_UTF8, CHARSET_REPAINT | CHARSET_TOOLBAR);
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  SetSelection(PosAtOffset(0), 0, 7);
  OfferPrimarySelection();
  RunFor(200);
  ASSERT_TRUE(WriteWholeFile(shared + "/copied", ""));
  ASSERT_TRUE(Await(shared + "/offered"));
  ClearSelection();
  SetCursor(PosAtOffset(0));
  ASSERT_EQ(PastePrimarySelection(), 1);
  RunFor(100);
  ASSERT_TRUE(WriteWholeFile(shared + "/text", Text()));
  SetCharSetMode(CHARSET_ANSI, CHARSET_REPAINT);
  constexpr DWORD PASTED = 19;
  SetSelection(PosAtOffset(PASTED), PASTED, 3);
  OfferPrimarySelection();
  RunFor(200);
  ASSERT_TRUE(WriteWholeFile(shared + "/copied-ansi", ""));
  Await(shared + "/quit");
}

// xclip's output of a selection (clipboard or primary) on display.
std::string ClipOut(const std::string &display, const std::string &selection = "clipboard") {
  std::string command = "DISPLAY=" + display + " xclip -o -selection " + selection;
  std::string out;
  if (FILE *f = popen(command.c_str(), "r")) {
    char buffer[256];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    pclose(f);
  }
  return out;
}

// Runs one editor role and checks the bytes that went out and came in through selection.
void CheckBothWays(const std::string &role, const std::string &selection) {
  std::string shared = TestDir() + "/utf8clip-" + selection;
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  std::string display;
  int server = StartXvfb(&display);
  ASSERT_GT(server, 0);
  int editor = Spawn({SelfPath(), "--gtest_filter=Utf8ClipRole." + role},
                     {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_CLIP_DIR=" + shared});
  std::string out, ansiOut, text;
  bool copied = WaitForFile(shared + "/copied", 30);
  if (copied) {
    out = ClipOut(display, selection);
    // Another program's text: xclip keeps serving it in the background until it is replaced.
    std::string command =
        "printf 'Gr\\303\\274\\303\\237e \\346\\227\\245\\346\\234\\254 \\360\\237\\230\\200' | DISPLAY=" +
        display + " xclip -selection " + selection + " -i";
    EXPECT_EQ(std::system(command.c_str()), 0);
    usleep(200000);
    WriteWholeFile(shared + "/offered", "");
  }
  bool pasted = copied && WaitForFile(shared + "/text", 30);
  if (pasted) {
    usleep(100000);
    ReadWholeFile(shared + "/text", text);
  }
  if (pasted && WaitForFile(shared + "/copied-ansi", 30)) ansiOut = ClipOut(display, selection);
  WriteWholeFile(shared + "/quit", "");
  waitpid(editor, nullptr, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(copied);
  EXPECT_EQ(out, "a\xc3\xa9\xef\xbf\xbd\xe6\x97\xa5") << "the UTF-8 bytes, ff as U+FFFD";
  ASSERT_TRUE(pasted);
  EXPECT_EQ(text, "Gr\xc3\xbc\xc3\x9f"
                  "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80" +
                      CLIP_TEXT)
      << "another program's text arrives as its UTF-8 bytes";
  EXPECT_EQ(ansiOut, "a\xc3\x83\xc2\xa9") << "in ANSI mode c3 a9 are the 1252 characters they always were";
}

TEST(Utf8Xclip, ExactBytesBothWays) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xclip", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and xclip are needed";
  CheckBothWays("Editor", "clipboard");
}

TEST(Utf8Xclip, PrimaryExactBytesBothWays) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xclip", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and xclip are needed";
  CheckBothWays("PrimaryEditor", "primary");
}

} // namespace

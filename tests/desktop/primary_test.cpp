// The PRIMARY selection of X with the built editor on an Xvfb display: text selected with
// Shift and a motion key is what xclip reads from PRIMARY, and a middle click pastes what
// xclip put there, at the click, as one undo step.
#include "tests/desktop/desktoptest.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Lines() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line" + std::to_string(100 + i) + " of the text\n";
  return text;
}

class PrimarySelection : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *tool : {"/usr/bin/xdotool", "/usr/bin/xclip", "/usr/bin/Xvfb"})
      if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is needed";
    server = StartXvfb(&display);
    ASSERT_GT(server, 0);
    ASSERT_TRUE(WriteWholeFile("p.txt", Lines()));
    ASSERT_TRUE(WriteWholeFile("primary.ini", "[Dorv's Olmar]\nDefaultInsert=No\n"));
    editor = Spawn({OLMAR_EXE, "p.txt"}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                          "OLMAR_PROFILE=" + TestDir() + "/work/primary.ini"});
    ASSERT_GT(editor, 0);
    // The main window, once it is mapped, gets the keyboard.
    for (int i = 0; i < 200 && window.empty(); ++i) {
      window = Output("xdotool search --onlyvisible --name 'p\\.txt' | head -1");
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear";
    X("windowfocus --sync " + window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    if (editor > 0) {
      kill(editor, SIGKILL);
      waitpid(editor, nullptr, 0);
    }
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  std::string Output(const std::string &command) {
    std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE *p = popen(full.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void X(const std::string &arguments) {
    std::string command = "DISPLAY=" + display + " xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Types an ex command and waits for the file it writes.
  std::string WriteAndRead(const std::string &name) {
    std::remove(name.c_str());
    X("type --delay 30 ':w " + name + "'");
    X("key Return");
    std::string bytes;
    for (int i = 0; i < 200 && !ReadWholeFile(name, bytes); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return bytes;
  }
  // Polls PRIMARY until it holds want (or a few seconds pass); what it held last.
  std::string PrimaryUntil(const std::string &want) {
    std::string got;
    for (int i = 0; i < 100; ++i) {
      got = Output("xclip -o -selection primary");
      if (got == want) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return got;
  }
  std::string display, window;
  int server = 0, editor = 0;
};

TEST_F(PrimarySelection, ASelectionIsOfferedAndAMiddleClickPastesIt) {
  // Line 2, then Shift+End selects the rest of it.
  X("key Down Home shift+End");
  EXPECT_EQ(PrimaryUntil("line101 of the text"), "line101 of the text");

  // Another program takes PRIMARY; the middle click in the text pastes its text there.
  ASSERT_EQ(
      std::system(("printf 'XY\\nZ' | DISPLAY=" + display + " xclip -l 3 -i -selection primary").c_str()), 0);
  EXPECT_EQ(PrimaryUntil("XY\nZ"), "XY\nZ");
  std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
  int height = 0;
  if (std::size_t at = geometry.find("HEIGHT="); at != std::string::npos)
    height = std::stoi(geometry.substr(at + 7));
  ASSERT_GT(height, 100) << geometry;
  X("mousemove --window " + window + " 40 " + std::to_string(height / 2) + " click 2");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  X("key Escape");
  std::string pasted = WriteAndRead("pasted.txt");
  std::string original = Lines();
  std::size_t at = pasted.find("XY\nZ");
  ASSERT_NE(at, std::string::npos) << pasted;
  EXPECT_EQ(pasted.substr(0, at) + pasted.substr(at + 4), original) << "only the PRIMARY text was added";
  EXPECT_GT(at, original.find("line103")) << "at the click in the middle of the window, not at the cursor";

  // One undo takes the whole paste back.
  X("key Escape u");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(WriteAndRead("undone.txt"), original);
}

} // namespace

// The clipboard between two processes on one X display (Xvfb): text with NUL bytes copied
// in one instance pastes every byte into another, and other programs read the text up to
// the NUL as their own characters. The test starts Xvfb and two copies of this test
// program, which play the two instances (InstanceRole below; it does nothing by itself).
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "platform/user_clipboard_test.h"
#include "platform/user_test.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string Copied("caf\xe9\0z", 6); // what the first instance selects and copies

class InstanceRole : public DesktopTest {};

// One of the two instances; only when started by the test below.
TEST_F(InstanceRole, CopyOrPaste) {
  const char *role = std::getenv("OLMAR_CLIPBOARD_ROLE");
  const char *dir = std::getenv("OLMAR_CLIPBOARD_DIR");
  if (!role || !dir)
    GTEST_SKIP() << "an instance of InstancesTest.ClipboardCarriesEveryByteToAnotherInstance";
  std::string shared = dir;
  if (std::string(role) == "copy") {
    Start(Copied, true);
    SetSelection(PosAtOffset(0), 0, static_cast<DWORD>(Copied.size()));
    MessageBoxScriptAnswer(IDOK);
    Key(VK_INSERT, TEST_MOD_CTRL);
    ASSERT_TRUE(WriteWholeFile(shared + "/copied", ""));
    // The clipboard's owner must live while the other instance reads it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!FileExists(shared + "/pasted") && std::chrono::steady_clock::now() < end) RunFor(20);
  } else {
    Start("<>", true);
    FollowCursor(PosAtOffset(1));
    Key(VK_INSERT, TEST_MOD_SHIFT);
    ASSERT_TRUE(WriteWholeFile(shared + "/system", ClipboardSystemText()));
    ASSERT_TRUE(WriteWholeFile(shared + "/result", Text()));
    ASSERT_TRUE(WriteWholeFile(shared + "/pasted", ""));
  }
}

TEST(InstancesTest, ClipboardCarriesEveryByteToAnotherInstance) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  std::string self = SelfPath();
  ASSERT_FALSE(self.empty());
  std::string shared = TestDir() + "/shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  std::string display;
  pid_t server = StartXvfb(&display);
  ASSERT_GT(server, 0) << "Xvfb did not start";
  std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                  "OLMAR_CLIPBOARD_DIR=" + shared};
  std::vector<std::string> copyEnv = env, pasteEnv = env;
  copyEnv.push_back("OLMAR_CLIPBOARD_ROLE=copy");
  pasteEnv.push_back("OLMAR_CLIPBOARD_ROLE=paste");
  std::vector<std::string> args = {self, "--gtest_filter=InstanceRole.CopyOrPaste"};
  pid_t copier = Spawn(args, copyEnv);
  bool copied = WaitForFile(shared + "/copied", 30);
  pid_t paster = copied ? Spawn(args, pasteEnv) : -1;
  bool pasted = copied && WaitForFile(shared + "/pasted", 30);
  int status = 0;
  if (paster > 0) waitpid(paster, &status, 0);
  waitpid(copier, nullptr, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(copied) << "the first instance did not copy";
  ASSERT_TRUE(pasted) << "the second instance did not paste";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string result, system;
  ASSERT_TRUE(ReadWholeFile(shared + "/result", result));
  ASSERT_TRUE(ReadWholeFile(shared + "/system", system));
  EXPECT_EQ(result, "<" + Copied + ">") << "every byte, the NUL and what follows it included";
  EXPECT_EQ(system, "caf\xc3\xa9") << "other programs read the text up to the NUL, in their characters";
}

} // namespace

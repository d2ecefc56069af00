// The main of every test program. Each test process gets a private directory for its
// profile, runtime files and temporary files, so tests never touch the user's settings
// and parallel runs never share a page file or a socket.
#include "platform/user.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string PrivateDir;

void MakeDir(const std::string &path) { mkdir(path.c_str(), 0700); }

void RemoveTree(const std::string &path) {
  std::string command = "rm -rf '" + path + "'";
  if (std::system(command.c_str()) != 0) {
    // Nothing to do: a leftover folder in the temporary area is harmless.
  }
}
} // namespace

const std::string &TestDir() { return PrivateDir; }

int main(int argc, char **argv) {
  const char *base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/olmar-test-XXXXXX";
  char *made = mkdtemp(templ.data());
  if (!made) {
    perror("mkdtemp");
    return 2;
  }
  PrivateDir = made;
  MakeDir(PrivateDir + "/config");
  MakeDir(PrivateDir + "/runtime");
  MakeDir(PrivateDir + "/tmp");
  MakeDir(PrivateDir + "/work");
  setenv("XDG_CONFIG_HOME", (PrivateDir + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (PrivateDir + "/runtime").c_str(), 1);
  setenv("OLMAR_PROFILE", (PrivateDir + "/config/win.ini").c_str(), 1);
  setenv("TMPDIR", (PrivateDir + "/tmp").c_str(), 1);
  setenv("TMP", (PrivateDir + "/tmp").c_str(), 1);
  setenv("TEMP", (PrivateDir + "/tmp").c_str(), 1);
  // Every position's offset is also computed the long way and compared (the program run
  // by the end-to-end tests inherits this).
  setenv("OLMAR_VERIFY_OFFSETS", "1", 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The character type is that of the C locale, so texts are not edited as UTF-8 unless a
  // test chooses a UTF-8 locale; LC_ALL's language is kept as LC_MESSAGES.
  if (const char *all = std::getenv("LC_ALL"); all && *all) {
    setenv("LC_MESSAGES", all, 1);
    unsetenv("LC_ALL");
  }
  setenv("LC_CTYPE", "C", 1);
  if (chdir((PrivateDir + "/work").c_str()) != 0) {
    perror("chdir");
    return 2;
  }

  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // What the tests left (windows, the clipboard's block) goes as at the program's end.
  ReleaseUserObjects();
  if (!std::getenv("OLMAR_KEEP_TEST_DIR")) RemoveTree(PrivateDir);
  return result;
}

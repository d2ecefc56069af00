// What "cmake --install" puts in place, installed into a private prefix: the program,
// the desktop entry, the icons, the man page and the AppStream data, each checked by the
// tool a distribution checks it with.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Id is the base name of the desktop entry, the metainfo file and the icons, and the Icon line of
// the entry must carry the same value.
constexpr char Id[] = "org.olmar.Olmar";

// The install runs once for the whole suite, so its results live in static members. The tests only
// read the installed tree.
class Installed : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Prefix = TestDir() + "/prefix";
    // A file left from an earlier run could otherwise satisfy a check although the install no
    // longer puts it there.
    std::filesystem::remove_all(Prefix);
    std::string command =
        "cmake --install '" OLMAR_BINARY_DIR "' --prefix '" + Prefix + "' >install.log 2>&1";
    InstallStatus = std::system(command.c_str());
  }
  void SetUp() override {
    std::string log;
    ReadWholeFile("install.log", log);
    // A fatal failure in SetUp makes gtest skip the test body, so a failed install shows its own
    // log instead of a trail of missing files.
    ASSERT_EQ(InstallStatus, 0) << log;
  }
  // Gives the tool's exit code, or -1 when it did not exit normally, for instance on a signal.
  // Each run overwrites tool.log, so ToolLog tells about the latest run alone.
  static int Run(const std::string &command) {
    int status = std::system((command + " >tool.log 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string ToolLog() {
    std::string log;
    ReadWholeFile("tool.log", log);
    return log;
  }
  static std::string Prefix;
  static int InstallStatus;
};
std::string Installed::Prefix;
int Installed::InstallStatus = -1;

TEST_F(Installed, TheProgramRunsFromBin) {
  EXPECT_EQ(Run("'" + Prefix + "/bin/olmar' --version"), 0) << ToolLog();
  // rfind with position 0 can match at the very start only, which makes this a prefix test.
  EXPECT_EQ(ToolLog().rfind("olmar ", 0), 0u) << ToolLog();
}

TEST_F(Installed, TheDesktopEntryIsValidAndStartsTheProgramOnFiles) {
  std::string file = Prefix + "/share/applications/" + Id + ".desktop";
  ASSERT_EQ(Run("desktop-file-validate '" + file + "'"), 0) << ToolLog();
  // The validator can exit with 0 and still print warnings, hence the separate demand for empty
  // output.
  EXPECT_EQ(ToolLog(), "") << "warnings or hints";
  std::string entry;
  ASSERT_TRUE(ReadWholeFile(file, entry));
  // The newlines at both ends force whole-line matches, so a longer key or value that merely
  // contains the text does not count.
  const std::string lines[] = {"\nExec=olmar %F\n", "\nGenericName=Text Editor\n", "\nTerminal=false\n",
                               "\nCategories=Utility;TextEditor;\n", std::string("\nIcon=") + Id + "\n"};
  for (const std::string &line : lines) EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (const char *type :
       {"text/plain;", "text/x-csrc;", "text/x-c++src;", "text/x-python;", "text/x-shellscript;"})
    EXPECT_NE(entry.find(type), std::string::npos) << type;
}

TEST_F(Installed, TheMetainfoIsValid) {
  std::string file = Prefix + "/share/metainfo/" + Id + ".metainfo.xml";
  EXPECT_EQ(Run("appstreamcli validate --no-net --explain '" + file + "'"), 0) << ToolLog();
}

// A PNG file's width and height from its header; 0 x 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::string &bytes) {
  // 24 bytes reach through the 8-byte signature, the chunk length and type, and the two 4-byte
  // sizes at offsets 16 and 20.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](std::size_t at) {
    // The casts stop bytes from 0x80 up from being sign-extended into the higher ones. The bytes
    // 0, 0, 1, 0 give 256.
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

TEST_F(Installed, TheIconComesInEveryHicolorSize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    std::string file = Prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                       "/apps/" + Id + ".png";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes)) << file;
    EXPECT_EQ(PngSize(bytes), std::make_pair(size, size));
  }
  std::string svg;
  ASSERT_TRUE(ReadWholeFile(Prefix + "/share/icons/hicolor/scalable/apps/" + Id + ".svg", svg));
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  EXPECT_NE(svg.find("<rect "), std::string::npos);
}

// groff reads the page without a warning, and the page tells what the usage text tells.
TEST_F(Installed, TheManPageReadsCleanly) {
  std::string file = Prefix + "/share/man/man1/olmar.1";
  // With -z groff prints no page, so whatever lands in the log is a diagnostic.
  ASSERT_EQ(Run("groff -man -ww -z '" + file + "'"), 0) << ToolLog();
  EXPECT_EQ(ToolLog(), "");
  // This run replaces the log with the rendered page. The -P options keep out escapes and
  // overstriking, which would break up the words searched for below.
  ASSERT_EQ(Run("MANWIDTH=80 groff -man -Tutf8 -P-cbou '" + file + "'"), 0);
  std::string text = ToolLog();
  for (const char *part : {"+command", "-R", "--help", "--version", "NewFileLineEnd", "OLMAR_PROFILE",
                           "SHELL", "EXIT STATUS", "win.ini"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

} // namespace

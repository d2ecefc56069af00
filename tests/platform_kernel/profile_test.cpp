// The profile: reading, writing, deleting, odd spacing, quoting, a missing file, values
// from the system, atomic replacement and two processes writing at once.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Tests reading and writing settings in an INI-style file named by OLMAR_PROFILE. The fixture
// points that variable at one path and unlinks the file, so a test begins without a profile and
// writes its own where it needs one. Get() asks through the profile calls while File() reads the
// raw bytes, which lets a test compare what is reported with what is stored. Several tests put a
// link, a FIFO or another kind of file at the path, or change the locale, printer and home
// variables that supply values the file lacks.
class Profile : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    path = TestDir() + "/config/win.ini";
    setenv("OLMAR_PROFILE", path.c_str(), 1);
    unlink(path.c_str());
  }
  void TearDown() override { ResetFaults(); }
  std::string Get(const char *section, const char *key, const char *def = "<none>") {
    char buf[300];
    GetProfileString(section, key, def, buf, sizeof buf);
    return buf;
  }
  // Bypasses the profile calls, so layout, comments and spacing can be checked byte for byte.
  std::string File() {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  std::string path;
};

// TabStop appears in two sections with different values, 8 and 3, so a lookup that ignored
// sections would show. Its first line also has blanks around the name and the equals sign and ends
// in a carriage return.
const char Sample[] = "; settings\n"
                      "[Dorv's Olmar]\n"
                      "FontSize=12\n"
                      "  TabStop   =   8  \r\n"
                      "Header=\"  Page %d  \"\n"
                      "Empty=\n"
                      "X-Position=-4\n"
                      "Garbage=12abc\n"
                      "Word=abc\n"
                      "\n"
                      "[Intl]\n"
                      "sDecimal=,\n"
                      "[Other]\n"
                      "TabStop=3\n";

TEST_F(Profile, ReadsValuesWithOddSpacingQuotesAndAnyCase) {
  ASSERT_TRUE(WriteWholeFile(path, Sample));
  EXPECT_EQ(Get("Dorv's Olmar", "FontSize"), "12");
  EXPECT_EQ(Get("dorv's olmar", "tabstop"), "8") << "names match without regard to case";
  EXPECT_EQ(Get("Dorv's Olmar", "Header"), "  Page %d  ") << "quotes keep the blanks";
  EXPECT_EQ(Get("Dorv's Olmar", "Empty"), "") << "present but empty is not the default";
  EXPECT_EQ(Get("Dorv's Olmar", "Missing"), "<none>");
  EXPECT_EQ(Get("No Such Section", "FontSize", "dflt"), "dflt");
  EXPECT_EQ(Get("intl", "sDecimal"), ",") << "[intl] and [Intl] are one section";
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "TabStop", 99), 8);
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "X-Position", 0), -4);
  // Reading stops at the first character that is not a digit, so 12abc gives 12. Text without a
  // leading number gives 0, as Word does; the default is for missing keys.
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "Garbage", 99), 12);
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "Word", 99), 0);
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "Nope", 99), 99);
  EXPECT_EQ(GetProfileInt("Other", "TabStop", 0), 3) << "keys belong to their section";
  char small[4];
  // Four bytes hold three characters and the NUL, and the result counts the three.
  EXPECT_EQ(GetProfileString("Dorv's Olmar", "Header", "", small, sizeof small), 3);
  EXPECT_STREQ(small, "  P") << "truncated to the buffer";
}

TEST_F(Profile, ListsTheKeysOfASection) {
  ASSERT_TRUE(WriteWholeFile(path, Sample));
  char buf[200];
  // A null key asks for the names in the section, each ended by a NUL, with one more NUL after the
  // last. TabStop and its NUL make 8 bytes; the ninth ends the list.
  int n = GetProfileString("Other", nullptr, "", buf, sizeof buf);
  EXPECT_EQ(n, 8) << "the bytes copied without the final NUL";
  // The explicit length is needed because a string built from the literal alone would stop at the
  // first NUL.
  EXPECT_EQ(std::string(buf, 9), std::string("TabStop\0\0", 9));
}

TEST_F(Profile, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
  EXPECT_EQ(Get("Dorv's Olmar", "FontSize", "10"), "10");
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "FontSize", 10), 10);
  // The first write must create any missing directories on this path as well as the file.
  std::string nested = TestDir() + "/config/new/dir/win.ini";
  setenv("OLMAR_PROFILE", nested.c_str(), 1);
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "FontSize", "14"));
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "FontSize", 10), 14);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(nested, bytes));
  EXPECT_EQ(bytes, "[Dorv's Olmar]\nFontSize=14\n");
}

TEST_F(Profile, WritesReplaceAddAndDeleteKeepingTheRestOfTheFile) {
  ASSERT_TRUE(WriteWholeFile(path, Sample));
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "tabstop", "4"));
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "NewKey", "v"));
  // A null value deletes the key, and deleting one that is not there also succeeds. A null key, as
  // used for Other below, deletes the whole section.
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "Empty", nullptr));
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "NotThere", nullptr));
  ASSERT_TRUE(WriteProfileString("Other", nullptr, nullptr));
  ASSERT_TRUE(WriteProfileString("windows", "device", "PDF,pdf,/tmp/x.pdf"));
  // A replaced line takes the new spelling of the key and loses its old spacing and carriage
  // return. A new key goes after the last key of its section, before the blank line; a new section
  // goes to the end after a blank line.
  EXPECT_EQ(File(), "; settings\n"
                    "[Dorv's Olmar]\n"
                    "FontSize=12\n"
                    "tabstop=4\n"
                    "Header=\"  Page %d  \"\n"
                    "X-Position=-4\n"
                    "Garbage=12abc\n"
                    "Word=abc\n"
                    "NewKey=v\n"
                    "\n"
                    "[Intl]\n"
                    "sDecimal=,\n"
                    "\n"
                    "[windows]\n"
                    "device=PDF,pdf,/tmp/x.pdf\n");
  EXPECT_EQ(Get("Dorv's Olmar", "Empty"), "<none>");
  EXPECT_EQ(Get("Other", "TabStop"), "<none>");
}

TEST_F(Profile, EveryValueReadsBackAsWritten) {
  // Values that clash with the file's own syntax: outer blanks, quotes, an equals sign, a comment
  // mark, a section header, bytes above 127 and a lone tab.
  const char *values[] = {
      "", " lead", "trail ", "\"quoted\"", "a=b", "; not a comment", "[x]", "caf\xe9 \xab\xbb", "\t"};
  int i = 0;
  for (const char *value : values) {
    std::string key = "K" + std::to_string(i++);
    ASSERT_TRUE(WriteProfileString("S", key.c_str(), value)) << value;
    EXPECT_EQ(Get("S", key.c_str()), value);
  }
}

TEST_F(Profile, BadNamesAndValuesAreRefusedAndLeaveTheFile) {
  ASSERT_TRUE(WriteWholeFile(path, Sample));
  // Each of these would be read back as something else: a line break starts a new line, and the
  // key a=b with value v would become key a with value b=v.
  EXPECT_FALSE(WriteProfileString("S", "K", "two\nlines"));
  EXPECT_FALSE(WriteProfileString("S", "a=b", "v"));
  EXPECT_FALSE(WriteProfileString("S", "[k", "v"));
  EXPECT_FALSE(WriteProfileString("S", " ", "v"));
  EXPECT_FALSE(WriteProfileString("S]", "k", "v"));
  EXPECT_FALSE(WriteProfileString(nullptr, "k", "v"));
  FailNext(FAULT_PROFILE_WRITE, 1, EIO);
  EXPECT_FALSE(WriteProfileString("S", "k", "v"));
  // Checked after all seven refusals, so none of them may have changed a byte, including the
  // injected write error.
  EXPECT_EQ(File(), Sample);
}

TEST_F(Profile, AWriteRenamesAFlushedCopyIntoPlace) {
  ASSERT_TRUE(WriteWholeFile(path, Sample));
  // A mode other than the usual 0644 of a new file, so that a copied mode can be told from a
  // default one.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "FontSize", "13"));
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file replaced the old one";
  EXPECT_EQ(after.st_mode & 0777, 0640u) << "the mode is kept";
  // The last dot in the pattern needs one more character after win.ini, so the profile itself is
  // not counted. grep reports failure when it counts 0, which is why the result of system() is
  // ignored.
  std::string leftovers = "ls -a '" + TestDir() + "/config' | grep -c 'win.ini.' > '" + TestDir() + "/count'";
  (void)std::system(leftovers.c_str());
  std::string count;
  ReadWholeFile(TestDir() + "/count", count);
  EXPECT_EQ(count, "0\n") << "no temporary file is left";

  // Unchanged values write nothing.
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "FontSize", "13"));
  struct stat again;
  ASSERT_EQ(stat(path.c_str(), &again), 0);
  // The same inode shows that no new copy was renamed into place.
  EXPECT_EQ(again.st_ino, after.st_ino);

  // A profile that is a symbolic link stays a link; the file it names changes.
  std::string real = TestDir() + "/config/real.ini";
  ASSERT_EQ(rename(path.c_str(), real.c_str()), 0);
  ASSERT_EQ(symlink(real.c_str(), path.c_str()), 0);
  ASSERT_TRUE(WriteProfileString("Dorv's Olmar", "FontSize", "15"));
  struct stat link;
  // lstat looks at the link itself; stat would report on real.ini.
  ASSERT_EQ(lstat(path.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(GetProfileInt("Dorv's Olmar", "FontSize", 0), 15);
}

TEST_F(Profile, ReadsSeeChangesMadeByOthers) {
  ASSERT_TRUE(WriteProfileString("S", "k", "one"));
  EXPECT_EQ(Get("S", "k"), "one");
  // Written without the profile calls, so contents remembered from the read above would still
  // answer one.
  ASSERT_TRUE(WriteWholeFile(path, "[S]\nk=two, longer\n"));
  EXPECT_EQ(Get("S", "k"), "two, longer") << "the file changed under us";
}

TEST_F(Profile, TwoProcessesWritingLoseNoKeys) {
  constexpr int KEYS = 40;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // Both children change the same file at once. A write has to keep the other keys, so without
    // taking turns one child could put back a copy that lacks the other's newest key.
    children[c] = fork();
    if (children[c] == 0) {
      for (int i = 0; i < KEYS; ++i) {
        std::string key = "P" + std::to_string(c) + "K" + std::to_string(i);
        // _exit ends the child without running exit handlers or flushing output buffers inherited
        // from the parent, so the test runner's work is not done twice.
        if (!WriteProfileString("Shared", key.c_str(), key.c_str())) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Looks for all 80 keys, 40 from each child, once both have ended.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < KEYS; ++i) {
      std::string key = "P" + std::to_string(c) + "K" + std::to_string(i);
      EXPECT_EQ(Get("Shared", key.c_str()), key);
    }
}

// LANGUAGE's first entry comes before the locale, as in GNU programs, except in the C locale.
TEST_F(Profile, LanguageListComesBeforeTheLocale) {
  // Only the first entry of LANGUAGE counts: fr:de gives fra. If that entry is empty, as in :fr,
  // the locale decides and es_ES gives esn. With LANG set to C or C.UTF-8 the list is ignored and
  // the result is enu.
  struct Row {
    const char *language, *lang, *expect;
  } rows[] = {
      {"fr:de", "de_DE.UTF-8", "fra"}, {"de_AT:fr", "en_US.UTF-8", "deu"}, {"es", "C", "enu"},
      {"es", "C.UTF-8", "enu"},        {"", "de_DE.UTF-8", "deu"},         {":fr", "es_ES.UTF-8", "esn"},
      {"en_GB", "fr_FR.UTF-8", "eng"}};
  // Both variables outrank LANG and would hide the values set in the rows.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Row &row : rows) {
    setenv("LANGUAGE", row.language, 1);
    setenv("LANG", row.lang, 1);
    EXPECT_EQ(Get("intl", "sLanguage"), row.expect) << row.language << " " << row.lang;
  }
  unsetenv("LANGUAGE");
}

TEST_F(Profile, LanguageAndPrinterComeFromTheSystemWhenAbsent) {
  // An empty LC_ALL counts as unset and leaves the choice to LANG; otherwise it wins, so fr_CA
  // beats de_DE. The country matters for English, enu against eng, and an unknown language such as
  // xx gives its own two letters.
  struct Row {
    const char *lcAll, *lang, *expect;
  } rows[] = {{"", "de_DE.UTF-8", "deu"},
              {"fr_CA.UTF-8", "de_DE", "fra"},
              {"", "es_ES@euro", "esn"},
              {"", "en_US.UTF-8", "enu"},
              {"", "en_GB.UTF-8", "eng"},
              {"", "C.UTF-8", "enu"},
              {"", "", "enu"},
              {"", "pl_PL", "plk"},
              {"", "xx_YY", "xx"}};
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  for (const Row &row : rows) {
    setenv("LC_ALL", row.lcAll, 1);
    setenv("LANG", row.lang, 1);
    EXPECT_EQ(Get("intl", "sLanguage"), row.expect) << row.lcAll << " " << row.lang;
  }
  ASSERT_TRUE(WriteProfileString("intl", "sLanguage", "esp"));
  EXPECT_EQ(Get("Intl", "sLanguage"), "esp") << "a stored value wins";

  setenv("PRINTER", "office", 1);
  EXPECT_EQ(Get("windows", "device"), "office,CUPS,office");
  // With PRINTER and LPDEST gone, the lookup falls through to the lpoptions file under HOME.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  setenv("HOME", (TestDir() + "/config").c_str(), 1);
  ASSERT_EQ(mkdir((TestDir() + "/config/.cups").c_str(), 0700), 0);
  ASSERT_TRUE(
      WriteWholeFile(TestDir() + "/config/.cups/lpoptions", "Dest other\nDefault laser/duplex sides=two\n"));
  // Taken from the Default line, not from Dest, and without the part after the slash.
  EXPECT_EQ(Get("windows", "device"), "laser,CUPS,laser");
  ASSERT_TRUE(WriteProfileString("windows", "device", ""));
  EXPECT_EQ(Get("windows", "device"), "") << "a stored empty value disables printing";
}
} // namespace

namespace {

// A profile that is not a regular file of a sane size (a FIFO, a link to a device of
// zeros, a huge file) is neither read nor written: the program runs with its defaults.
TEST_F(Profile, OnlyARegularFileOfASaneSizeIsReadOrWritten) {
  struct Case {
    const char *title;
    // The lambdas capture nothing, so they convert to plain function pointers and get the path as
    // an argument.
    void (*make)(const std::string &path);
  } cases[] = {
      {"fifo", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
      {"directory", [](const std::string &p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
      {"two megabytes",
       [](const std::string &p) {
         // 2 << 20 is 2097152 filler bytes after a valid setting. A reader that took just the
         // start of the file would find 12 instead of reporting the default.
         ASSERT_TRUE(WriteWholeFile(p, "[Dorv's Olmar]\nFontSize=12\n" + std::string(2 << 20, ';')));
       }},
  };
  for (const Case &c : cases) {
    // Clears what the previous case left: unlink does not remove a directory and rmdir removes
    // nothing else, so one of the two is expected to fail.
    unlink(path.c_str());
    rmdir(path.c_str());
    c.make(path);
    struct stat before, after;
    // lstat does not follow the link to /dev/zero, so the checks below compare the link itself.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    EXPECT_EQ(Get("Dorv's Olmar", "FontSize"), "<none>") << c.title;
    EXPECT_EQ(GetProfileInt("Dorv's Olmar", "FontSize", 7), 7) << c.title;
    EXPECT_FALSE(WriteProfileString("Dorv's Olmar", "FontSize", "14")) << c.title;
    ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.title;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.title << " was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode) << c.title;
    EXPECT_EQ(after.st_size, before.st_size) << c.title;
  }
  unlink(path.c_str());
  // SetUp calls unlink only, which could not clear a directory left at this path.
  rmdir(path.c_str());
  struct stat zero;
  ASSERT_EQ(stat("/dev/zero", &zero), 0);
  // The device must still be a character device after the write attempt through the link.
  EXPECT_TRUE(S_ISCHR(zero.st_mode));
}

// A profile with a second hard link is written in place: both names keep showing it.
TEST_F(Profile, AHardLinkedProfileKeepsItsLinks) {
  ASSERT_TRUE(WriteWholeFile(path, "[Dorv's Olmar]\nFontSize=12\n"));
  std::string other = TestDir() + "/config/shared.ini";
  // A name left from an earlier run would make link() fail.
  unlink(other.c_str());
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  EXPECT_TRUE(WriteProfileString("Dorv's Olmar", "FontSize", "14"));
  EXPECT_TRUE(WriteProfileString("Dorv's Olmar", "TabStop", "4"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(other, bytes));
  // Read through the second name, so the new bytes must have gone into the shared file.
  EXPECT_EQ(bytes, "[Dorv's Olmar]\nFontSize=14\nTabStop=4\n");
  struct stat a, b;
  ASSERT_EQ(stat(path.c_str(), &a), 0);
  ASSERT_EQ(stat(other.c_str(), &b), 0);
  // Renaming a new copy into place would give path another inode and leave the second name with
  // the old contents.
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(a.st_nlink, 2u);
  // Removing the last line makes the text shorter. Without cutting the file, the old TabStop=4
  // line would remain at its end.
  EXPECT_TRUE(WriteProfileString("Dorv's Olmar", "TabStop", nullptr));
  ASSERT_TRUE(ReadWholeFile(other, bytes));
  EXPECT_EQ(bytes, "[Dorv's Olmar]\nFontSize=14\n") << "a shorter profile is cut to its length";
  unlink(other.c_str());
}

} // namespace

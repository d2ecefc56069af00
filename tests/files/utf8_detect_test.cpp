// The character-set mode chosen when a file is read: UTF-8 for valid UTF-8 files in a
// UTF-8 locale, the one-byte mode otherwise, through the real read loop and page store.
#include "display/modes.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "tests/support/storetext.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the environment's character type for the life of the object.
class LocaleScope {
public:
  explicit LocaleScope(const char *ctype) { setenv("LC_CTYPE", ctype, 1); }
  ~LocaleScope() { setenv("LC_CTYPE", "C", 1); }
};

class Utf8DetectTest : public testing::Test {
protected:
  void SetUp() override {
    MessageBoxClearScript();
    Modified = false;
    CurrentName[0] = 0;
    DetectUtf8 = true;
    ClearArgs();
    SetCharSetMode(CHARSET_ANSI, 0);
    NewUntitledText(HWND(), false);
  }
  void TearDown() override {
    DetectUtf8 = true;
    SetCharSetMode(CHARSET_ANSI, 0);
  }
};

const std::string Pages(int count, const std::string &unit) {
  std::string s;
  while (s.size() < static_cast<std::size_t>(count) * PAGE_SIZE) s += unit;
  return s;
}

TEST_F(Utf8DetectTest, ModeChosenByTheBytesAndTheLocale) {
  struct Case {
    const char *what;
    std::string bytes;
    WORD inUtf8Locale; // the mode chosen in a UTF-8 locale
  } cases[] = {
      {"ASCII", "plain text\nof two lines\n", CHARSET_UTF8},
      {"empty", "", CHARSET_UTF8},
      {"valid UTF-8", "Caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\n", CHARSET_UTF8},
      {"code page 1252", "Caf\xe9 na\xefve\n", CHARSET_ANSI},
      {"overlong form", "a\xc0\xafz\n", CHARSET_ANSI},
      {"surrogate", "a\xed\xa0\x80z\n", CHARSET_ANSI},
      {"above U+10FFFF", "a\xf4\x90\x80\x80z\n", CHARSET_ANSI},
      {"sequence cut at the end", "abc\xe6\x97", CHARSET_ANSI},
      // A sequence across the edge of the first two pages is whole.
      {"sequence over a page edge", std::string(PAGE_SIZE - 1, 'a') + "\xe6\x97\xa5\n", CHARSET_UTF8},
      {"valid for three pages, invalid later",
       Pages(3, "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n") + "late \xe9 byte\n", CHARSET_ANSI},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteWholeFile("detect.txt", c.bytes));
    for (const char *locale : {"C.UTF-8", "C"}) {
      LocaleScope scope(locale);
      SetCharSetMode(CHARSET_ANSI, 0);
      ASSERT_TRUE(ReadTextFile("detect.txt", false)) << c.what;
      WORD expected = std::string(locale) == "C" ? CHARSET_ANSI : c.inUtf8Locale;
      EXPECT_EQ(CharSetMode, expected) << c.what << " in " << locale;
      EXPECT_EQ(StoredBytes(), c.bytes) << c.what << ": the bytes stay the file's own";
    }
  }
}

// A file that is not UTF-8 gets the one-byte mode last in force, not always ANSI; the
// profile key turns the check off.
TEST_F(Utf8DetectTest, InvalidFilesKeepTheOneByteModeAndTheKeyTurnsItOff) {
  LocaleScope scope("C.UTF-8");
  ASSERT_TRUE(WriteWholeFile("utf8.txt", "\xc3\xa9t\xc3\xa9\n"));
  ASSERT_TRUE(WriteWholeFile("dos.txt", "\x84\x94\x81\n"));
  SetCharSetMode(CHARSET_DOS, 0);
  ASSERT_TRUE(ReadTextFile("dos.txt", false));
  EXPECT_EQ(CharSetMode, CHARSET_DOS);
  ASSERT_TRUE(ReadTextFile("utf8.txt", false));
  EXPECT_EQ(CharSetMode, CHARSET_UTF8);
  ASSERT_TRUE(ReadTextFile("dos.txt", false));
  EXPECT_EQ(CharSetMode, CHARSET_DOS);

  DetectUtf8 = false;
  ASSERT_TRUE(ReadTextFile("utf8.txt", false));
  EXPECT_EQ(CharSetMode, CHARSET_DOS);
  // The user's choice holds for this file only.
  SetCharSetMode(CHARSET_UTF8, 0);
  ASSERT_TRUE(ReadTextFile("utf8.txt", false));
  EXPECT_EQ(CharSetMode, CHARSET_DOS);
}

TEST_F(Utf8DetectTest, NewTextsStartInUtf8ModeInAUtf8Locale) {
  {
    LocaleScope scope("C.UTF-8");
    ASSERT_TRUE(NewUntitledText(HWND(), false));
    EXPECT_EQ(CharSetMode, CHARSET_UTF8);
    EXPECT_FALSE(ReadTextFile("not-there.txt", false));
    EXPECT_EQ(CharSetMode, CHARSET_UTF8) << "a new file";
  }
  ASSERT_TRUE(NewUntitledText(HWND(), false));
  EXPECT_EQ(CharSetMode, CHARSET_ANSI) << "in the C locale";
}

TEST_F(Utf8DetectTest, WritingChangesNoByte) {
  LocaleScope scope("C.UTF-8");
  const std::string bytes = "\xef\xbb\xbf"
                            "BOM kept \xc3\xa9\r\nno BOM added\n";
  ASSERT_TRUE(WriteWholeFile("bom.txt", bytes));
  ASSERT_TRUE(ReadTextFile("bom.txt", false));
  ASSERT_EQ(CharSetMode, CHARSET_UTF8);
  ASSERT_TRUE(WriteCurrent(""));
  std::string back;
  ASSERT_TRUE(ReadWholeFile("bom.txt", back));
  EXPECT_EQ(back, bytes);
}

} // namespace

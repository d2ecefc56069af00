// The profile section: value formats, the start-up loader, the page writers, the recent
// files and the language choice, on the real profile file of this test process.
#include "app/app.h"
#include "excmd/options.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "shell/mainproc.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Reads a key straight from the profile, past the settings code. A key that is absent comes back
// as "<missing>", which lets a test tell a deleted key from one stored empty.
std::string Value(const char *key) {
  char text[300];
  GetProfileString(ProfileSection, key, "<missing>", text, sizeof text);
  return text;
}

// A null value deletes the key, which is how the tests produce a missing setting and how they
// clean up after themselves.
void Set(const char *key, const char *value) { WriteProfileString(ProfileSection, key, value); }

TEST(ProfileFormats, FlagsAcceptTheirSpellings) {
  struct Case {
    const char *value;
    bool expected;
  };
  // The default handed in below is true, so the rows expecting false prove that the stored text
  // was used. Only the nullptr row, which deletes the key, gets its true from the default.
  const Case cases[] = {{"Yes", true}, {"true", true}, {"1", true},    {"Y", true},    {"T", true},
                        {"no", false}, {"0", false},   {"off", false}, {nullptr, true}};
  for (const Case &c : cases) {
    Set("SomeFlag", c.value);
    EXPECT_EQ(ReadProfileFlag("SomeFlag", true), c.expected) << (c.value ? c.value : "(missing)");
  }
}

TEST(ProfileFormats, CNumbersAreDecimalHexadecimalOrOctal) {
  Set("N", "0x400");
  EXPECT_EQ(ReadProfileCNumber("N", 5), 1024);
  // The leading zero makes this octal: 1 * 8 + 0 = 8, where a decimal reading would give 10. The
  // hexadecimal case above is 4 * 256 = 1024.
  Set("N", "010");
  EXPECT_EQ(ReadProfileCNumber("N", 5), 8);
  // A negative number is a value like any other here; it must not be taken for a failed read and
  // replaced by the default 5.
  Set("N", "-1");
  EXPECT_EQ(ReadProfileCNumber("N", 5), -1);
  Set("N", nullptr);
  EXPECT_EQ(ReadProfileCNumber("N", 5), 5);
}

TEST(ProfileFormats, FontAttributesRoundTrip) {
  LOGFONT lf{};
  ParseFontAttributes("700,i,s", &lf);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_FALSE(lf.lfUnderline);
  EXPECT_TRUE(lf.lfStrikeOut);
  char text[24];
  FormatFontAttributes(lf, text);
  EXPECT_STREQ(text, "700,i,s");
  // lf still holds italic and strikeout from the first call. Italic must come out false although
  // an "i" follows the "x", so a call clears the old flags instead of adding to them.
  ParseFontAttributes("400,u,x,i", &lf); // the first other letter ends the list
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_FALSE(lf.lfItalic);
}

TEST(LoadSettings, ReadsTheTableAndFallsBackOutsideTheLimits) {
  Set("ReadOnly", "true");
  Set("PageThreshold", "0x400");
  Set("UndoLimit", "010");
  Set("TabStop", "0"); // outside the option's limits: the default
  Set("ShiftWidth", "3");
  Set("IgnoreCase", "No");
  Set("TextColor", "0x0000ff");
  Set("BackgroundColor", nullptr);
  Set("SearchBox-X", "120");
  Set("SearchBox-Y", "33");
  Set("FontName", "Courier");
  Set("FontAttributes", "700");
  // Starts from the opposite value, so the 1 expected below can only come from the profile.
  readonly = 0;
  LoadSettings();
  EXPECT_EQ(readonly, 1);
  EXPECT_EQ(PageThreshold, 1024);
  EXPECT_EQ(UndoLimit, 8);
  EXPECT_EQ(TabStop, 8);
  EXPECT_EQ(ShiftWidth, 3);
  EXPECT_EQ(ignorecase, 0);
  EXPECT_EQ(TextColor, 0x0000ffu);
  // A colour without a stored value sets its bit in ColourDefaults, and a stored one clears it.
  // The two colours were set up above to show one case each.
  EXPECT_TRUE(ColourDefaults & CD_BACKGROUND);
  EXPECT_FALSE(ColourDefaults & CD_TEXT);
  EXPECT_TRUE(SearchBoxPlaced);
  EXPECT_EQ(SearchBoxY, 33);
  EXPECT_EQ(TextLogFont.lfWeight, 700);
  EXPECT_STREQ(TextLogFont.lfFaceName, "Courier");
  // A negative lfHeight asks for a character height and a positive one for a cell height, so the
  // sign matters as much as the size.
  EXPECT_LT(TextLogFont.lfHeight, 0); // 10 points at the screen's resolution
}

// Stored rectangles far larger than the desktop or far off it are brought onto it; one
// that fits stays as stored.
TEST(LoadSettings, TheWindowRectangleIsKeptOnTheDesktop) {
  // The virtual screen spans all monitors and its origin may be negative, so the expected
  // positions are built from left and top and not from zero.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int minWidth = GetSystemMetrics(SM_CXMINTRACK), minHeight = GetSystemMetrics(SM_CYMINTRACK);
  // The last case ends at left + 230 and top + 140, and the second is 150 high; a desktop of at
  // least this size holds them without any adjustment of their size.
  ASSERT_GT(width, 300);
  ASSERT_GT(height, 200);
  const int fitX = left + 30, fitY = top + 40;
  // Size is limited first, then position. In the second row the width is cut to the desktop's,
  // which leaves only left for x, while the height of 150 fits and y is pulled back to top +
  // height - 150. In the third row -5 and 0 are raised to the minimum tracking size.
  struct Case {
    std::string x, y, w, h;
    int wantX, wantY, wantW, wantH;
  } cases[] = {
      {"10", "20", "30000000", "30000000", left, top, width, height},
      {"-900000000", "900000000", "1000000", "150", left, top + height - 150, width, 150},
      {"0", "0", "-5", "0", std::max(0, left), std::max(0, top), minWidth, minHeight},
      {std::to_string(fitX), std::to_string(fitY), "200", "100", fitX, fitY, 200, 100},
  };
  for (const Case &c : cases) {
    Set("X-Position", c.x.c_str());
    Set("Y-Position", c.y.c_str());
    Set("Width", c.w.c_str());
    Set("Height", c.h.c_str());
    LoadSettings();
    EXPECT_EQ(WindowWidth, c.wantW) << c.w;
    EXPECT_EQ(WindowHeight, c.wantH) << c.h;
    EXPECT_EQ(WindowX, c.wantX) << c.x;
    EXPECT_EQ(WindowY, c.wantY) << c.y;
  }
  // The profile outlives the test, so the keys are deleted to keep later loads from picking up the
  // last rectangle.
  for (const char *key : {"X-Position", "Y-Position", "Width", "Height"}) Set(key, nullptr);
}

TEST(PageWriters, ColoursFollowingTheSystemAreDeleted) {
  // With only CD_TEXT set, the text colour follows the system and the background is a colour of
  // its own. The stale TextColor and Bitmap keys stored below must be removed, not merely left
  // unwritten.
  ColourDefaults = CD_TEXT;
  TextColor = 0x123456;
  BackgroundColor = 0x00ff00;
  BitmapFile[0] = 0;
  Set("TextColor", "0x000001");
  Set("Bitmap", "old.bmp");
  SaveColours();
  EXPECT_EQ(Value("TextColor"), "<missing>");
  EXPECT_EQ(Value("BackgroundColor"), "0x00ff00");
  EXPECT_EQ(Value("Bitmap"), "<missing>");
}

TEST(PageWriters, FilesAndDisplayPagesWriteTheirKeys) {
  LowerCaseFnames = true;
  // Tags is released with free, so its replacement has to come from the malloc family too, hence
  // strdup.
  std::free(Tags);
  Tags = strdup("tags");
  TabStop = 4;
  HexLineNumbers = true;
  SaveFilesPage();
  SaveDisplayPage();
  EXPECT_EQ(Value("LowerCaseFnames"), "Yes");
  EXPECT_EQ(Value("Tags"), "<missing>"); // the default is not written
  EXPECT_EQ(Value("TabStop"), "4");
  EXPECT_EQ(Value("HexModeLineNumber"), "hexadecimal");
}

TEST(PrintSettings, RoundTripThroughTheProfile) {
  LoadPrintSettings();
  Print.borderLeft = 11;
  Print.orientationSet = true;
  // Landscape and double column are stored together as the single word DoubleColumn, from which
  // the load must restore all three flags.
  Print.landscape = true;
  Print.doubleColumn = true;
  Print.fontSize1 = -40;
  Print.fontSize2 = 120;
  std::strcpy(Print.font.lfFaceName, "Courier");
  Print.font.lfItalic = 1;
  std::strcpy(Print.footer, "");
  SavePrintSettings();
  EXPECT_EQ(Value("PrintOrientation"), "DoubleColumn");
  EXPECT_EQ(Value("PrintFontAttributes"), "400,i");
  // Blanking Print ensures that the values checked below come from the profile.
  // ForgetPrintSettings has to come before the load for the profile to be read again.
  Print = PrintSettings{};
  ForgetPrintSettings();
  LoadPrintSettings();
  EXPECT_EQ(Print.borderLeft, 11);
  EXPECT_TRUE(Print.doubleColumn && Print.landscape && Print.orientationSet);
  EXPECT_EQ(Print.fontSize1, -40);
  EXPECT_EQ(Print.fontSize2, 120);
  EXPECT_STREQ(Print.font.lfFaceName, "Courier");
  EXPECT_TRUE(Print.font.lfItalic);
  EXPECT_STREQ(Print.footer, ""); // an empty footer stays empty
}

TEST(RecentFiles, SeventhFileReplacesTheLeastRecentAndReuseMovesToFront) {
  // Six files fill the list, so the order is then 5, 4, 3, 2, 1, 0, most recent first. Adding
  // file6 takes the slot of file0, and adding file3 again gives 3, 6, 5, 4, 2, 1 with the count
  // still six.
  for (int i = 0; i < 6; ++i) {
    std::string name = "file" + std::to_string(i) + ".txt";
    AddRecentFile(name.c_str());
  }
  int order[6];
  ASSERT_EQ(ReadRecentOrder(order), 6);
  char name[300];
  ASSERT_TRUE(ReadRecentKey(order[0], false, name, sizeof name));
  EXPECT_STREQ(name, "file5.txt");
  int oldest = order[5];
  AddRecentFile("file6.txt");
  ReadRecentOrder(order);
  EXPECT_EQ(order[0], oldest); // the least recently used slot is reused
  AddRecentFile("file3.txt");
  ReadRecentOrder(order);
  ReadRecentKey(order[0], false, name, sizeof name);
  EXPECT_STREQ(name, "file3.txt");
  EXPECT_EQ(ReadRecentOrder(order), 6);
  // Names keep their case: another spelling is another file.
  AddRecentFile("FILE3.TXT");
  ReadRecentOrder(order);
  ReadRecentKey(order[0], false, name, sizeof name);
  EXPECT_STREQ(name, "FILE3.TXT");
  ReadRecentKey(order[1], false, name, sizeof name);
  EXPECT_STREQ(name, "file3.txt");
}

TEST(Language, TheProfileOrTheSystemChoosesTheBase) {
  // The system's language is German and the profile's own is French. Passing true skips the
  // profile's choice and gives the German base 7000; false honours it and gives 12000.
  WriteProfileString("intl", "sLanguage", "deu");
  Set("Language", "FR");
  EXPECT_EQ(SystemLanguageBase(false), 12000);
  EXPECT_EQ(SystemLanguageBase(true), 7000);
  // A null language removes the choice, so the system's German applies again.
  SaveLanguage(nullptr);
  EXPECT_EQ(SystemLanguageBase(false), 7000);
  SaveLanguage("es");
  EXPECT_EQ(SystemLanguageBase(false), 10000);
}

// The default rectangle (40, 60, 400, 300) was chosen for 640 x 480: it keeps that part of
// the available screen area.
TEST(WindowPlacement, TheDefaultRectangleIsScaledToTheScreen) {
  // Each axis is scaled by itself: for 1920 x 1080, x is 40 * 1920 / 640 = 120 and y is 60 * 1080
  // / 480 = 135. If either size is zero or negative neither axis is scaled, so -5 x 768 keeps y at
  // 60 and not 96.
  struct Case {
    int width, height;              // the available area
    int x, y, windowWidth, height2; // the rectangle
  } cases[] = {
      {640, 480, 40, 60, 400, 300},  {1280, 1024, 80, 128, 800, 640},    {1920, 1080, 120, 135, 1200, 675},
      {1024, 768, 64, 96, 640, 480}, {3840, 2160, 240, 270, 2400, 1350}, {320, 240, 20, 30, 200, 150},
      {0, 0, 40, 60, 400, 300},      {-5, 768, 40, 60, 400, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    RECT r = ScaledDefaultWindow(c.width, c.height);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(r.right - r.left, c.windowWidth);
    EXPECT_EQ(r.bottom - r.top, c.height2);
  }
}

// Stored values are used as stored; only what is missing takes the scaled default.
TEST(WindowPlacement, StoredValuesAreUsedAsStored) {
  RECT scaled = ScaledDefaultWindow(GetSystemMetrics(SM_CXFULLSCREEN),
                                    GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  // On a screen 640 wide the scaled left edge would equal the unscaled 40, and the test could not
  // tell the two apart.
  ASSERT_NE(scaled.left, 40) << "the offscreen screen is not 640 x 480";
  Set("X-Position", nullptr);
  Set("Y-Position", "7");
  Set("Width", "333");
  Set("Height", nullptr);
  LoadSettings();
  EXPECT_EQ(WindowX, scaled.left);
  EXPECT_EQ(WindowY, 7);
  EXPECT_EQ(WindowWidth, 333);
  EXPECT_EQ(WindowHeight, scaled.bottom - scaled.top);
  Set("Y-Position", nullptr);
  Set("Width", nullptr);
}

TEST(WindowPlacement, WrittenOnlyAfterAChange) {
  Set("Width", nullptr);
  // The flag alone decides whether anything is written; the placement variables are not compared
  // with the stored ones.
  PositionChanged = false;
  Maximized = false;
  SaveWindowPlacement();
  EXPECT_EQ(Value("Width"), "<missing>");
  PositionChanged = true;
  WindowX = 10;
  WindowY = 20;
  WindowWidth = 500;
  WindowHeight = 400;
  SaveWindowPlacement();
  EXPECT_EQ(Value("Width"), "500");
  EXPECT_EQ(Value("X-Position"), "10");
  EXPECT_EQ(Value("Maximized"), "No");
}

} // namespace

TEST(PrintSettings, TheDefaultFooterIsInTheInterfaceLanguage) {
  // A profile that holds another language's default footer (every permanent save writes
  // the footer) prints in the language of the interface; a footer of the user's own stays.
  int savedBase = LanguageBase;
  LanguageBase = LANG_GERMAN_BASE;
  struct Case {
    const char *stored;
    const char *loaded;
  };
  // The first two rows are the English and Spanish defaults, and both turn into the German one.
  // The escape \xe1 ends before the "g", which is no hexadecimal digit.
  for (const Case &c : {Case{"Page &p", "Seite &p"}, Case{"P\xe1gina &p", "Seite &p"},
                        Case{"Blatt &p von &n", "Blatt &p von &n"}, Case{"", ""}}) {
    WriteProfileString(ProfileSection, "PrintFooter", c.stored);
    ForgetPrintSettings();
    LoadPrintSettings();
    EXPECT_STREQ(Print.footer, c.loaded) << c.stored;
  }
  // EXPECT_STREQ does not leave the function when it fails, so the global language is restored in
  // either case.
  LanguageBase = savedBase;
}

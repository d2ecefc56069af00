// The Print page (page setup): margins shown and typed in the units and with the decimal
// separator of [Intl] or the locale, the orientation radios and the separator line, the
// header and footer, the permanent store, and the printer font chooser.
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "print/print.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PrintPage : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    std::remove((TestDir() + "/config/win.ini").c_str());
    for (const char *v : {"LC_ALL", "LC_MEASUREMENT", "LC_NUMERIC", "LANG"}) unsetenv(v);
    ForgetPrintSettings();
  }
  void TearDown() override {
    SettingsTest::TearDown();
    for (const char *v : {"LC_ALL", "LC_MEASUREMENT", "LC_NUMERIC", "LANG"}) unsetenv(v);
  }
  HWND Page() const { return PageAt(PAGE_PRINT); }
  std::string Field(int id) const {
    char text[100];
    GetDlgItemText(Page(), id, text, sizeof text);
    return text;
  }
  bool Checked(int id) const { return IsDlgButtonChecked(Page(), id) == BST_CHECKED; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Page(), id)); }
  // Clicks a check box or radio button on its box (a click beyond its text misses it).
  void ClickBox(int id, HWND dialog = HWND()) {
    HWND control = GetDlgItem(dialog ? dialog : Page(), id);
    RECT r;
    GetClientRect(control, &r);
    SimulateMouseDown(control, VK_LBUTTON, 5, r.bottom / 2, 0);
    SimulateMouseUp(control, VK_LBUTTON, 5, r.bottom / 2, 0);
    Drain();
  }
  void OpenPage() {
    Open(109);
    ASSERT_EQ(CurrentPage, PAGE_PRINT);
    ASSERT_TRUE(Page());
  }
};

// What the margin fields show: [Intl] from the profile (in either case of the section's
// name), else from the locale.
struct ShownCase {
  const char *title;
  const char *measure, *decimal;  // [intl] values written (null: none)
  const char *locale;             // LC_ALL (null: none)
  std::vector<std::string> shown; // left, top, right, bottom
  const char *unit;               // the unit labels
};
const ShownCase ShownCases[] = {
    {"metric with a full stop", "0", ".", nullptr, {"2.0", "2.5", "2.0", "2.5"}, "cm"},
    {"inches with a full stop", "1", ".", nullptr, {"0.8", "1.0", "0.8", "1.0"}, "inch"},
    {"metric with a comma", "0", ",", nullptr, {"2,0", "2,5", "2,0", "2,5"}, "cm"},
    {"de_DE", nullptr, nullptr, "de_DE.UTF-8", {"2,0", "2,5", "2,0", "2,5"}, "cm"},
    {"en_US", nullptr, nullptr, "en_US.UTF-8", {"0.8", "1.0", "0.8", "1.0"}, "inch"},
    {"en_GB is metric", nullptr, nullptr, "en_GB.UTF-8", {"2.0", "2.5", "2.0", "2.5"}, "cm"},
    {"C", nullptr, nullptr, "C", {"2.0", "2.5", "2.0", "2.5"}, "cm"},
};

TEST_F(PrintPage, MarginsShownInTheUnitsOfTheSystem) {
  for (const ShownCase &c : ShownCases) {
    std::remove((TestDir() + "/config/win.ini").c_str());
    if (c.measure) { ASSERT_TRUE(WriteProfileString("intl", "iMeasure", c.measure)); }
    if (c.decimal) { ASSERT_TRUE(WriteProfileString("INTL", "sDecimal", c.decimal)); }
    if (c.locale) setenv("LC_ALL", c.locale, 1);
    else unsetenv("LC_ALL");
    OpenPage();
    std::vector<std::string> shown = {Field(1066), Field(1067), Field(1068), Field(1069)};
    EXPECT_EQ(shown, c.shown) << c.title;
    for (int id = 1073; id <= 1076; ++id) EXPECT_EQ(Field(id), c.unit) << c.title << " " << id;
    ClickFrame(IDCANCEL);
    ASSERT_FALSE(SettingsDialog);
  }
}

// What a typed margin becomes (in 1/50 inch).
struct TypedCase {
  const char *measure, *decimal, *typed;
  int stored;
};
const TypedCase TypedCases[] = {
    {"0", ".", "2.5", 50}, {"1", ".", "0.8", 40}, {"1", ".", "1", 50},        {"0", ".", "2,5", 500},
    {"0", ",", "2,5", 50}, {"0", ".", "", 0},     {"0", ".", "abc", 0},       {"0", ".", "1.25", 25},
    {"0", ".", "x3y", 60}, {"1", ".", "0.01", 1}, {"0", ".", "32999", 65980}, // the number stops growing once
                                                                              // past 3200
};

TEST_F(PrintPage, TypedMarginsAreStoredInFiftiethsOfAnInch) {
  for (const TypedCase &c : TypedCases) {
    ASSERT_TRUE(WriteProfileString("Intl", "iMeasure", c.measure));
    ASSERT_TRUE(WriteProfileString("Intl", "sDecimal", c.decimal));
    OpenPage();
    SetField(1066, c.typed);
    ClickFrame(IDOK);
    EXPECT_FALSE(SettingsDialog);
    EXPECT_EQ(Print.borderLeft, c.stored)
        << c.typed << " with " << c.decimal << (*c.measure == '1' ? " inch" : " cm");
  }
}

// The separator line is enabled only while "Double column" is chosen; choosing another
// orientation unchecks it.
TEST_F(PrintPage, RadioRulesForTheSeparatorLine) {
  OpenPage();
  EXPECT_TRUE(Checked(1086)) << "no orientation stored: Use default";
  EXPECT_FALSE(Enabled(1081));
  ClickBox(1072);
  EXPECT_TRUE(Checked(1072));
  EXPECT_TRUE(Enabled(1081));
  EXPECT_FALSE(Checked(1081));
  ClickBox(1081);
  EXPECT_TRUE(Checked(1081));
  ClickBox(1070);
  EXPECT_TRUE(Checked(1070));
  EXPECT_FALSE(Checked(1081));
  EXPECT_FALSE(Enabled(1081));
  ClickBox(1072);
  EXPECT_TRUE(Enabled(1081));
  EXPECT_FALSE(Checked(1081)) << "enabled again, unchecked";
  ClickBox(1081);
  ClickFrame(IDOK);
  EXPECT_TRUE(Print.doubleColumn && Print.landscape && Print.orientationSet && Print.frame[2]);

  // A separator line stored without double column shows checked but disabled.
  Print.doubleColumn = false;
  OpenPage();
  EXPECT_TRUE(Checked(1071)) << "landscape";
  EXPECT_TRUE(Checked(1081));
  EXPECT_FALSE(Enabled(1081));
  ClickFrame(IDCANCEL);
}

// The orientation as stored permanently: "Use default" deletes the key.
TEST_F(PrintPage, PermanentStoreOfTheOrientation) {
  struct Row {
    int radio;
    const char *stored; // null: no key
  };
  const Row rows[] = {{1071, "Landscape"}, {1070, "Portrait"}, {1072, "DoubleColumn"}, {1086, nullptr}};
  for (const Row &row : rows) {
    OpenPage();
    ClickBox(row.radio);
    ClickBox(CTL_SETTINGS_PERMANENT, SettingsDialog);
    ClickFrame(IDOK);
    ASSERT_FALSE(SettingsDialog);
    if (row.stored) {
      EXPECT_EQ(ProfileKey("PrintOrientation"), row.stored);
    } else {
      EXPECT_FALSE(HasProfileKey("PrintOrientation"));
    }
    EXPECT_EQ(Print.orientationSet, row.stored != nullptr);
  }
  EXPECT_EQ(ProfileKey("PrintBorderLeft"), "40");
}

// Header and footer: cleared fields leave none; a field takes at most 80 characters; Cancel
// takes nothing.
TEST_F(PrintPage, HeaderAndFooter) {
  OpenPage();
  EXPECT_EQ(Field(1077), "&n");
  EXPECT_EQ(Field(1078), "Page &p");
  SetField(1077, "");
  SetField(1078, "");
  SetField(1066, "5.0");
  ClickFrame(IDCANCEL);
  EXPECT_STREQ(Print.header, "&n");
  EXPECT_EQ(Print.borderLeft, 40);
  OpenPage();
  SetField(1077, "");
  SetField(1078, "");
  ClickFrame(IDOK);
  EXPECT_STREQ(Print.header, "");
  EXPECT_STREQ(Print.footer, "");
  OpenPage();
  SetFocus(GetDlgItem(Page(), 1077));
  Type(std::string(85, 'h'));
  EXPECT_EQ(Field(1077), std::string(80, 'h'));
  ClickFrame(IDOK);
  EXPECT_EQ(std::string(Print.header), std::string(80, 'h'));
}

// "Change font..." runs the chooser on the printer's families, titled "Font (Printing)";
// the font chosen is the printer font at once and stays when the dialog is cancelled.
TEST_F(PrintPage, PrinterFontChosenBeforeCancelStays) {
  OpenPage();
  EXPECT_EQ(Field(1085), "") << "no face chosen yet";
  FontDialogResetLog();
  FontDialogAnswer a;
  a.face = "DejaVu Serif";
  a.points = 12;
  FontDialogScriptAnswer(a);
  ClickPage(1084);
  ASSERT_EQ(FontDialogLog().size(), 1u);
  EXPECT_EQ(FontDialogLog()[0].title, "Font (Printing)");
  EXPECT_TRUE(FontDialogLog()[0].printer);
  EXPECT_EQ(FontDialogLog()[0].points, 10) << "starts at 10 points";
  EXPECT_EQ(FontDialogLog()[0].dpi, 1200) << "the PDF device's resolution";
  EXPECT_EQ(Field(1085), "DejaVu Serif,  12 pt.");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  ClickFrame(IDCANCEL);
  EXPECT_STREQ(Print.font.lfFaceName, "DejaVu Serif");
  EXPECT_EQ(Print.fontSize2, 120);
  EXPECT_EQ(Print.fontSize1, -MulDiv(12, 1200, 72));
  OpenPage();
  EXPECT_EQ(Field(1085), "DejaVu Serif,  12 pt.");
  ClickFrame(IDCANCEL);

  // The job prints in that font.
  ASSERT_TRUE(WriteWholeFile("f.txt", "serif text\n"));
  std::string printer = "PDF,PDF," + TestDir() + "/work/font.pdf";
  ASSERT_TRUE(ParsePrinterSpec(printer.c_str(), static_cast<int>(printer.size())));
  PrintDirect(MainWindow);
  std::string fonts;
  FILE *pipe = popen("pdffonts font.pdf 2>/dev/null", "r");
  ASSERT_TRUE(pipe);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) fonts += buffer;
  pclose(pipe);
  EXPECT_NE(fonts.find("DejaVuSerif"), std::string::npos) << fonts;
}

} // namespace

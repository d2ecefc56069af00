// The font chooser of the platform layer: its hook, the families and sizes of the screen
// and of a printer, and the record it gives back, answered through its controls.
#include "tests/platform_dialog/dialog_fixture.h"

#include "platform/commdlg.h"
#include "platform/commdlg_test.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the font chooser without a user: a test scripts an answer, calls ChooseFont, then checks
// the log of what the chooser offered and the LOGFONT and CHOOSEFONT it filled in. The answer has
// to be scripted before the call, because ChooseFont returns only when the chooser is finished.
// Hooks are plain functions, so they share their title, counters and texts with the tests through
// globals. The fixture resets the log and the script before each test.
std::string HookTitle;
int HookInits = 0;
LPARAM HookData = 0;

// At WM_INITDIALOG lParam points to the caller's CHOOSEFONT, which is how lCustData reaches the
// hook. Other messages get FALSE, which leaves them to the chooser.
UINT TitleHook(HWND chooser, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  ++HookInits;
  HookData = reinterpret_cast<const CHOOSEFONT *>(lParam)->lCustData;
  SetWindowText(chooser, HookTitle.c_str());
  return TRUE;
}

int Dpi(HDC hdc) { return GetDeviceCaps(hdc, LOGPIXELSY); }

class FontChooser : public ::testing::Test {
protected:
  void SetUp() override {
    // With an empty log, entry 0 or the last entry belongs to the running test, and no unused
    // answer is left over from an earlier one.
    FontDialogResetLog();
    FontDialogClearScript();
    HookInits = 0;
    owner = MakeOwnerWindow();
  }
  void TearDown() override { DestroyWindow(owner); }
  HWND owner;
};

} // namespace

TEST_F(FontChooser, TheHookSetsTheTitleAndTheResultIsSizedForTheScreen) {
  HookTitle = "Chosen by the hook";
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Courier");
  // A negative height is the character height without internal leading. 10 points at 96 dpi are 10
  // * 96 / 72 = 13.3, so -13.
  lf.lfHeight = -MulDiv(10, 96, 72);
  CHOOSEFONT cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.Flags =
      CHOOSEFONT_SCREENFONTS | CHOOSEFONT_ENABLEHOOK | CHOOSEFONT_INITTOLOGFONTSTRUCT | CHOOSEFONT_EFFECTS;
  cf.lpfnHook = TitleHook;
  cf.lCustData = 254;
  cf.rgbColors = RGB(0, 0, 128);
  FontDialogAnswer a;
  a.points = 14;
  a.italic = 1;
  a.underline = 1;
  // An index into ChooseFontColours, not a colour value; the result is looked up in that table
  // below.
  a.colour = 9;
  FontDialogScriptAnswer(a);
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(HookInits, 1);
  EXPECT_EQ(HookData, 254);
  ASSERT_EQ(FontDialogLog().size(), 1u);
  const FontDialogRecord &r = FontDialogLog()[0];
  EXPECT_EQ(r.title, HookTitle);
  EXPECT_EQ(r.family, DefaultFixedFace()) << "Courier shows the family it is drawn with";
  EXPECT_TRUE(r.colourBox);
  EXPECT_EQ(r.colour, RGB(0, 0, 128));
  EXPECT_FALSE(r.families.empty());
  EXPECT_NE(std::find(r.families.begin(), r.families.end(), DefaultFixedFace()), r.families.end());
  HDC screen = GetDC(HWND());
  int dpi = Dpi(screen);
  ReleaseDC(HWND(), screen);
  EXPECT_EQ(r.dpi, dpi);
  EXPECT_STREQ(lf.lfFaceName, DefaultFixedFace());
  // The scripted 14 points replace the initial 10. At 96 dpi this is 18.7, rounded to -19, while
  // iPointSize holds the same size in tenths, 140.
  EXPECT_EQ(lf.lfHeight, -MulDiv(14, dpi, 72));
  EXPECT_EQ(cf.iPointSize, 140);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(cf.rgbColors, ChooseFontColours[9]);
  EXPECT_EQ(cf.nFontType, FONTTYPE_SCREEN | FONTTYPE_ITALIC);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
}

TEST_F(FontChooser, PrinterFontsAreSizedForThePrintersResolution) {
  std::string pdf = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/chooser.pdf";
  HDC ic = CreateIC(nullptr, "PDF", pdf.c_str(), nullptr);
  ASSERT_TRUE(ic);
  int dpi = Dpi(ic);
  LOGFONT lf{}; // no face yet, the size in tenths
  CHOOSEFONT cf;
  cf.hwndOwner = owner;
  cf.hDC = ic;
  cf.lpLogFont = &lf;
  // Tenths of a point. With a zero lfHeight and no size in the scripted answer, the chooser starts
  // from these 12 points and also returns them.
  cf.iPointSize = 120;
  cf.Flags = CHOOSEFONT_PRINTERFONTS | CHOOSEFONT_INITTOLOGFONTSTRUCT;
  cf.rgbColors = RGB(1, 2, 3);
  FontDialogAnswer a;
  a.bold = 1;
  a.strikeOut = 1;
  FontDialogScriptAnswer(a);
  ASSERT_TRUE(ChooseFont(&cf));
  const FontDialogRecord &r = FontDialogLog().back();
  EXPECT_TRUE(r.printer);
  EXPECT_EQ(r.dpi, dpi);
  EXPECT_EQ(r.points, 12);
  EXPECT_FALSE(r.colourBox) << "no colour box without the effects flag";
  // Uses the printer's resolution, not the screen's: at 600 dpi 12 points would be -100, at 96 dpi
  // only -16.
  EXPECT_EQ(lf.lfHeight, -MulDiv(12, dpi, 72));
  EXPECT_EQ(cf.iPointSize, 120);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(cf.rgbColors, RGB(1, 2, 3)) << "the colour stays without the colour box";
  EXPECT_EQ(cf.nFontType, FONTTYPE_PRINTER | FONTTYPE_BOLD);
  DeleteDC(ic);
}

TEST_F(FontChooser, CancelEscapeAndABadRecordLeaveTheFontAlone) {
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Helv");
  lf.lfHeight = -13;
  LOGFONT kept = lf;
  CHOOSEFONT cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.Flags = CHOOSEFONT_SCREENFONTS | CHOOSEFONT_INITTOLOGFONTSTRUCT;
  // The answer asks for 30 points, so a chooser that wrote its result back despite being cancelled
  // would change lfHeight from -13.
  for (int finish : {FONT_FINISH_CANCEL, FONT_FINISH_ESCAPE}) {
    FontDialogAnswer a;
    a.points = 30;
    a.finish = finish;
    FontDialogScriptAnswer(a);
    EXPECT_FALSE(ChooseFont(&cf)) << finish;
    EXPECT_EQ(lf.lfHeight, kept.lfHeight) << finish;
    EXPECT_STREQ(lf.lfFaceName, kept.lfFaceName) << finish;
  }
  // Enter in the list of families is the chooser's OK.
  FontDialogAnswer a;
  a.points = 30;
  a.finish = FONT_FINISH_ENTER;
  FontDialogScriptAnswer(a);
  EXPECT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(cf.iPointSize, 300);
  CHOOSEFONT bad;
  // The size field no longer matches the structure, so the call is refused although the font
  // pointer is valid. Neither this call nor the next has a scripted answer, as no chooser should
  // open.
  bad.lStructSize = 4;
  bad.lpLogFont = &lf;
  EXPECT_FALSE(ChooseFont(&bad));
  CHOOSEFONT none;
  EXPECT_FALSE(ChooseFont(&none));
}

TEST_F(FontChooser, FixedPitchOnlyOffersOnlyFixedFamiliesAndTheirNamesFitTheRecord) {
  LOGFONT lf{};
  CHOOSEFONT cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.Flags = CHOOSEFONT_SCREENFONTS | CHOOSEFONT_FIXEDPITCHONLY;
  FontDialogAnswer a;
  // Cancelling is enough here, since the families offered are logged whatever the outcome.
  a.finish = FONT_FINISH_CANCEL;
  FontDialogScriptAnswer(a);
  ChooseFont(&cf);
  const FontDialogRecord &r = FontDialogLog().back();
  EXPECT_NE(std::find(r.families.begin(), r.families.end(), DefaultFixedFace()), r.families.end());
  EXPECT_EQ(std::find(r.families.begin(), r.families.end(), "DejaVu Sans"), r.families.end());
  // Strictly less, because lfFaceName has LF_FACESIZE characters including the terminating null.
  for (const std::string &f : r.families) EXPECT_LT(f.size(), static_cast<std::size_t>(LF_FACESIZE)) << f;
}

namespace {
std::vector<std::string> SeenTexts;
// Stores the caption first and the Cancel button's text second, the order in which the test lists
// its expected pair.
UINT RecordingHook(HWND chooser, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  char text[80];
  GetWindowText(chooser, text, sizeof text);
  SeenTexts.push_back(text);
  GetDlgItemText(chooser, IDCANCEL, text, sizeof text);
  SeenTexts.push_back(text);
  return TRUE;
}
} // namespace

TEST_F(FontChooser, ItsTextsFollowTheLanguageOfTheMenus) {
  // Like the message boxes and the file dialogs: the language the program chose for its
  // menus (SetSystemTextLanguage), whatever the system's own language says.
  struct Row {
    UINT base;            // the menus' language
    const char *language; // [intl] sLanguage, the system's
    const char *caption;
    const char *cancel;
  };
  // Each row gives the system a different language from the menus, so a chooser that followed
  // sLanguage would show the wrong texts in every row.
  const Row rows[] = {{LANG_BASE_ENGLISH, "deu", "Font", "Cancel"},
                      {LANG_BASE_GERMAN, "enu", "Schriftart", "Abbrechen"},
                      {LANG_BASE_SPANISH, "fra", "Fuente", "Cancelar"},
                      {LANG_BASE_FRENCH, "esn", "Police", "Annuler"}};
  for (const Row &r : rows) {
    SetSystemTextLanguage(r.base);
    WriteProfileString("intl", "sLanguage", r.language);
    // The hook appends, so without this the second row would compare four texts with two.
    SeenTexts.clear();
    LOGFONT lf{};
    CHOOSEFONT cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = CHOOSEFONT_SCREENFONTS | CHOOSEFONT_ENABLEHOOK;
    cf.lpfnHook = RecordingHook;
    FontDialogAnswer a;
    a.finish = FONT_FINISH_CANCEL;
    FontDialogScriptAnswer(a);
    ChooseFont(&cf);
    EXPECT_EQ(SeenTexts, (std::vector<std::string>{r.caption, r.cancel})) << r.base;
  }
  // Both settings outlive the test and would change the texts seen by later ones. Writing a null
  // string removes the sLanguage entry.
  SetSystemTextLanguage(LANG_BASE_ENGLISH);
  WriteProfileString("intl", "sLanguage", nullptr);
}

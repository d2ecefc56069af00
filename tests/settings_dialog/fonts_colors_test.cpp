// The Fonts, Colors and Language pages through the real dialog, with the font chooser,
// the colour chooser and the file dialog they open answered through those dialogs.
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "display/fonts.h"
#include "display/screenrows.h"
#include "platform/commdlg.h"
#include "platform/commdlg_test.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Vertical pixels per logical inch of the screen, the factor between points and pixels in the font
// checks below. The device context is released before returning because it is borrowed from the
// system.
int ScreenDpi() {
  HDC screen = GetDC(HWND());
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(HWND(), screen);
  return dpi;
}

} // namespace

TEST_F(SettingsTest, TheFontChooserIsTitledByTheHookAndStartsFromTheMappedFamily) {
  StartWith("");
  // The dialog opens on the page in CurrentPage, so it has to be set before Open.
  CurrentPage = PAGE_FONTS;
  Open();
  struct Row {
    int button;
    const char *title;
  };
  for (Row r : {Row{1144, "Font (Text Mode)"}, Row{1145, "Font (Hexadecimal Mode)"}}) {
    // Emptying the log for each row lets the size check below count just the chooser this click
    // opened.
    FontDialogResetLog();
    FontDialogAnswer a;
    a.finish = FONT_FINISH_CANCEL;
    // The answer is queued before the click because the chooser has already run and closed when
    // ClickPage returns.
    FontDialogScriptAnswer(a);
    ClickPage(r.button);
    ASSERT_EQ(FontDialogLog().size(), 1u) << r.title;
    const FontDialogRecord &rec = FontDialogLog()[0];
    EXPECT_EQ(rec.title, r.title);
    EXPECT_FALSE(rec.printer);
    EXPECT_EQ(rec.dpi, ScreenDpi());
    // "Courier" of the profile shows the fixed-pitch family it is drawn with.
    EXPECT_EQ(rec.family, DefaultFixedFace()) << r.title;
    EXPECT_EQ(rec.points, 10) << r.title;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)))
        << "a cancelled chooser changes nothing";
  }
}

TEST_F(SettingsTest, AWorkingCopyWithoutAFaceStartsAsFixedsys12) {
  StartWith("");
  // Blanked before Open, since the dialog edits a working copy of the settings and would not see a
  // later change.
  TextLogFont.lfFaceName[0] = 0;
  CurrentPage = PAGE_FONTS;
  Open();
  FontDialogResetLog();
  FontDialogAnswer a;
  a.finish = FONT_FINISH_CANCEL;
  FontDialogScriptAnswer(a);
  ClickPage(1144);
  ASSERT_EQ(FontDialogLog().size(), 1u);
  EXPECT_EQ(FontDialogLog()[0].family, DefaultFixedFace());
  // A cell height of 12 pixels: its em height in points.
  LOGFONT fixedsys{};
  std::strcpy(fixedsys.lfFaceName, "Fixedsys");
  // A positive height means the whole cell, including internal leading, whereas point sizes
  // measure the cell without it. The font is therefore created and measured to find its em height.
  fixedsys.lfHeight = 12;
  HFONT font = CreateFontIndirect(&fixedsys);
  HDC screen = GetDC(HWND());
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRIC tm;
  GetTextMetrics(screen, &tm);
  // The old font goes back into the device context first, because a font must not be deleted while
  // it is selected.
  SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  DeleteObject(font);
  // Pixels become points by 72 / dpi: an em height of 8 pixels at 96 dpi gives 6 points. The
  // result is never below 1.
  EXPECT_EQ(FontDialogLog()[0].points,
            std::max(1, MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, ScreenDpi())));
}

TEST_F(SettingsTest, TheColourBoxIsOfferedOnlyForTheSixteenColours) {
  struct Row {
    COLORREF text;
    bool box;
  };
  // The box can only show an exact match, so 0x000001 and 0xC0C0C1, each one step from a basic
  // colour, must go without it.
  const Row rows[] = {{0x000000, true},  {0x800080, true},  {0xC0C0C0, true}, {0xFFFFFF, true},
                      {0x123456, false}, {0x000001, false}, {0xC0C0C1, false}};
  for (const Row &r : rows) {
    StartWith("");
    TextColor = r.text;
    // The text colour must count as one of its own; with the bit set it would follow the system
    // and the row's value would not matter.
    ColourDefaults &= static_cast<BYTE>(~CD_TEXT);
    CurrentPage = PAGE_FONTS;
    Open();
    FontDialogResetLog();
    FontDialogAnswer a;
    a.colour = 9; // red, when the box is there
    FontDialogScriptAnswer(a);
    ClickPage(1144);
    ASSERT_EQ(FontDialogLog().size(), 1u);
    EXPECT_EQ(FontDialogLog()[0].colourBox, r.box) << std::hex << r.text;
    ClickFrame(IDOK);
    // COLORREF keeps red in the lowest byte, so 0x0000FF is red. Without the box the scripted
    // colour has nothing to act on, and OK must leave the text colour exactly as it was, not round
    // it to a basic one.
    EXPECT_EQ(TextColor, r.box ? COLORREF(0x0000FF) : r.text) << std::hex << r.text;
    // Each row needs a fresh editor, so the fixture is torn down by hand and quit_ is cleared for
    // the next start. The framework calls TearDown once more after the last row, so it has to bear
    // a second call.
    TearDown();
    quit_ = false;
  }
}

TEST_F(SettingsTest, ANewFontChangesTheRowHeightAndTheRowTableOnApplyAndIsStoredWhenPermanent) {
  StartWith("");
  // Outside hex mode RowHeight is the text font's row height, which the comparison with
  // TextRowHeight below relies on.
  ASSERT_FALSE(HexMode);
  int oldHeight = RowHeight, oldRows = RowCount;
  HFONT oldFont = TextFont;
  CurrentPage = PAGE_FONTS;
  Open();
  FontDialogAnswer a;
  a.points = 24;
  a.bold = 1;
  FontDialogScriptAnswer(a);
  ClickPage(1144);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  EXPECT_EQ(RowHeight, oldHeight) << "nothing changes before Apply";
  char label[80];
  GetDlgItemText(PageAt(PAGE_FONTS), 1146, label, sizeof label);
  EXPECT_EQ(std::string(label), std::string(DefaultFixedFace()) + ",  24 pt.");
  // Permanent has to be chosen before Apply, since it decides whether Apply also writes the
  // profile keys checked at the end.
  ClickFrame(CTL_SETTINGS_PERMANENT);
  ClickFrame(CTL_SETTINGS_APPLY);
  EXPECT_GT(RowHeight, oldHeight);
  EXPECT_EQ(RowHeight, TextRowHeight);
  EXPECT_LT(RowCount, oldRows);
  EXPECT_NE(TextFont, oldFont);
  // Points become a negative character height: 24 points at 96 dpi give -(24 * 96 / 72) = -32.
  EXPECT_EQ(TextLogFont.lfHeight, -MulDiv(24, ScreenDpi(), 72));
  EXPECT_EQ(TextLogFont.lfWeight, FW_BOLD);
  EXPECT_EQ(ProfileKey("FontName"), DefaultFixedFace());
  // The profile holds the height in pixels with its sign, "-32" at 96 dpi, and not the point size.
  EXPECT_EQ(ProfileKey("FontSize"), std::to_string(TextLogFont.lfHeight));
  EXPECT_EQ(ProfileKey("FontAttributes"), "700");
  // Every row of the table starts where the one above it ended, at the new height.
  for (int i = 0; i + 1 < RowCount; ++i) EXPECT_EQ(RowTop(i + 1, true) - RowTop(i, true), RowHeight) << i;
}

TEST_F(SettingsTest, CancelDropsAChosenFontAndEnterOrEscInTheChooserReachItsOwnButtons) {
  StartWith("");
  HFONT font = TextFont;
  int height = RowHeight;
  // A copy, not a reference, so that the height can be compared after the dialog has worked on its
  // own version.
  LOGFONT described = TextLogFont;
  CurrentPage = PAGE_FONTS;
  Open();
  FontDialogAnswer a;
  a.points = 20;
  a.finish = FONT_FINISH_ESCAPE; // the chooser's own Cancel
  FontDialogScriptAnswer(a);
  ClickPage(1144);
  EXPECT_TRUE(SettingsDialog) << "Esc in the chooser does not reach the settings";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  // The same answer is reused with its 20 points, so the only difference from the first round is
  // the key that closes the chooser.
  a.finish = FONT_FINISH_ENTER; // the chooser's own OK
  FontDialogScriptAnswer(a);
  ClickPage(1144);
  EXPECT_TRUE(SettingsDialog) << "Enter in the chooser does not reach the settings";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  ClickFrame(IDCANCEL);
  EXPECT_EQ(TextFont, font);
  EXPECT_EQ(RowHeight, height);
  EXPECT_EQ(TextLogFont.lfHeight, described.lfHeight);
}

TEST_F(SettingsTest, AColourFromTheFontChooserIsTheTextSlotOnTheColorsPage) {
  StartWith("");
  TextColor = 0;
  CurrentPage = PAGE_COLORS;
  Open();
  HWND colors = PageAt(PAGE_COLORS);
  // Gives slot 17, the text colour, the focus and so makes it the current square. Control ids of
  // the squares are 1027 plus the slot.
  SendMessage(colors, WM_NEXTDLGCTL, ToParam(GetDlgItem(colors, 1027 + 17)), TRUE);
  Key(VK_TAB, TEST_MOD_CTRL); // to Fonts
  FontDialogAnswer a;
  a.colour = 12; // blue
  FontDialogScriptAnswer(a);
  ClickPage(1144);
  // The Colors page is hidden but still exists, and its radio button must already follow the
  // choice made on the Fonts page.
  EXPECT_EQ(IsDlgButtonChecked(colors, 1050), BST_CHECKED) << "slot 17 is now a basic colour";
  ClickFrame(IDOK);
  // Blue is the high byte of a COLORREF.
  EXPECT_EQ(TextColor, 0xFF0000u);
  EXPECT_FALSE(ColourDefaults & CD_TEXT);
}

// ---- Colors -------------------------------------------------------------------------------

TEST_F(SettingsTest, ArrowKeysMoveBetweenTheSquaresByTheTables) {
  // The offsets for slots 0 to 22, as the squares are laid out.
  const int left[23] = {0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                        -1, -1, -1, -1, 0,  3,  -2, -2, -2, -2, -1};
  // Entries are added to the slot, and 0 means the key does nothing. Among the editable squares,
  // right from 20 gives 20 - 3 = 17, and left from 17 gives 17 + 3 = 20, so the two keys undo each
  // other there.
  const int right[23] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2, -3, 1, 0};
  // Slots 0 to 7 lie above 8 to 15. Up from the upper row goes to the bottom of the column before:
  // from 1 it is 1 + 7 = 8. Slot 0 has no such column and stays.
  const int up[23] = {0, 7, 7, 7, 7, 7, 7, 7, -8, -8, -8, -8, -8, -8, -8, -8, 0, -1, -1, -1, -1, -1, -1};
  // The reverse of up: from 8, at the bottom of the first column, down goes to 8 - 7 = 1, the top
  // of the next one. The walk ends at slot 15, and that of the editable squares at 22.
  const int down[23] = {8, 8, 8, 8, 8, 8, 8, 8, -7, -7, -7, -7, -7, -7, -7, 0, 1, 1, 1, 1, 1, 1, 0};
  struct Key4 {
    int vk;
    const int *moves;
  };
  StartWith("");
  CurrentPage = PAGE_COLORS;
  Open();
  HWND page = PageAt(PAGE_COLORS);
  for (Key4 k : {Key4{VK_LEFT, left}, Key4{VK_RIGHT, right}, Key4{VK_UP, up}, Key4{VK_DOWN, down}}) {
    for (int slot = 0; slot < 23; ++slot) {
      // The focus is moved by message because a click on one of the first sixteen squares would
      // also assign its colour to the current slot.
      SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1027 + slot)), TRUE);
      ASSERT_EQ(FocusId(), 1027 + slot);
      Key(k.vk);
      EXPECT_EQ(FocusId() - 1027, slot + k.moves[slot]) << "key " << k.vk << " from slot " << slot;
    }
  }
}

TEST_F(SettingsTest, AnEditableSquareShowsWhatItsSlotIs) {
  StartWith("");
  // Slots 16 and 17 follow the system, so their radio button is 1051 whatever colour is stored.
  // The others show 1050 for a basic colour and 1052 for one of their own.
  ColourDefaults = CD_BACKGROUND | CD_TEXT;
  SelectedBackground = 0x808000; // a basic colour
  SelectedText = 0x123456;       // none
  ShowMatchBackground = 0x010101;
  EolColor = 0x000080;
  BitmapFile[0] = 0;
  CurrentPage = PAGE_COLORS;
  Open();
  HWND page = PageAt(PAGE_COLORS);
  struct Row {
    int slot;
    int radio;
    const char *system;
    bool systemButton;
  };
  // Slots 16 to 19 have a system colour to fall back on; 20 and 22 have none, so their label is
  // empty and the system button disabled.
  const Row rows[] = {
      {16, 1051, "COLOR_WINDOW", true},
      {17, 1051, "COLOR_WINDOWTEXT", true},
      {18, 1050, "COLOR_HIGHLIGHT", true},
      {19, 1052, "COLOR_HIGHLIGHTTEXT", true},
      {20, 1052, "", false},
      {22, 1050, "", false},
  };
  for (const Row &r : rows) {
    SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1027 + r.slot)), TRUE);
    char label[40];
    GetDlgItemText(page, 1153, label, sizeof label);
    EXPECT_STREQ(label, r.system) << r.slot;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, 1051)) != 0, r.systemButton) << r.slot;
    EXPECT_EQ(IsDlgButtonChecked(page, r.radio), BST_CHECKED) << r.slot;
    // The bitmap controls belong to the background alone, so they are enabled only while slot 16
    // is current.
    for (int id : {1053, 1152, 1062})
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, id)) != 0, r.slot == 16) << r.slot;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(IsWindowVisible(GetDlgItem(page, 1055 + i)) != 0, 16 + i == r.slot);
    // Only the current square is a tab stop.
    for (int s = 16; s < 23; ++s)
      EXPECT_EQ((GetWindowLong(GetDlgItem(page, 1027 + s), GWL_STYLE) & WS_TABSTOP) != 0, s == r.slot);
  }
}

TEST_F(SettingsTest, CancelAfterApplyKeepsWhatWasAppliedAndDropsTheRest) {
  StartWith("");
  ColourDefaults = 0;
  BackgroundColor = 0xFFFFFF;
  CurrentPage = PAGE_COLORS;
  Open();
  ClickPage(1027 + 4); // slot 16 takes 0x800000
  ClickFrame(CTL_SETTINGS_APPLY);
  EXPECT_EQ(BackgroundColor, 0x800000u);
  ColorDialogResetLog();
  ColorDialogAnswer c;
  // Not one of the sixteen basic colours, so the page has to switch to radio button 1052.
  c.color = 0x102030;
  ColorDialogScriptAnswer(c);
  ClickPage(1154); // "Choose..."
  ASSERT_EQ(ColorDialogLog().size(), 1u);
  EXPECT_EQ(ColorDialogLog()[0].initial, 0x800000u) << "the chooser starts from the slot's colour";
  EXPECT_EQ(IsDlgButtonChecked(PageAt(PAGE_COLORS), 1052), BST_CHECKED);
  EXPECT_EQ(BackgroundColor, 0x800000u) << "not yet applied";
  // Cancel goes back to the last Apply and not to the white the dialog was opened with.
  ClickFrame(IDCANCEL);
  EXPECT_EQ(BackgroundColor, 0x800000u);
}

TEST_F(SettingsTest, BrowseTakesTheBitmapNameAsItIsAndCancelForgetsIt) {
  StartWith("");
  BitmapFile[0] = 0;
  std::string name = TestDir() + "/work/Sky.BMP";
  // A 2 x 2 picture of 24 bits.
  std::string bmp =
      std::string("BM") + std::string(4, '\0') + std::string(4, '\0') + "\x36" + std::string(3, '\0');
  // The file size: 14 bytes of file header, 40 of info header and 16 of pixels make 70. The pixels
  // start at 14 + 40 = 54, the 0x36 above.
  bmp[2] = 70;
  std::string info(40, '\0');
  // Header size 40, width 2, height 2, one plane, 24 bits per pixel; each value fits the low byte
  // of its little-endian field.
  info[0] = 40, info[4] = 2, info[8] = 2, info[12] = 1, info[14] = 24;
  // A row of two pixels takes 6 bytes and is padded to 8, so two rows need 16. With every byte
  // equal, neither the order of the colours nor that of the rows affects the preview check.
  bmp += info + std::string(16, '\x40');
  ASSERT_TRUE(WriteWholeFile(name, bmp));
  CurrentPage = PAGE_COLORS;
  Open();
  FileDialogResetLog();
  FileDialogAnswer f;
  f.name = name;
  FileDialogScriptAnswer(f);
  ClickPage(1062);
  ASSERT_EQ(FileDialogLog().size(), 1u);
  EXPECT_EQ(FileDialogLog()[0].title, "Select Background Bitmap");
  ASSERT_FALSE(FileDialogLog()[0].filters.empty());
  EXPECT_EQ(FileDialogLog()[0].filters[0], "Bitmap Files (*.bmp;*.dib)");
  HWND page = PageAt(PAGE_COLORS);
  char shown[300];
  GetDlgItemText(page, 1152, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), name) << "the name keeps its case";
  EXPECT_EQ(IsDlgButtonChecked(page, 1053), BST_CHECKED);
  // The preview inside the frame 1151 shows the picture (every pixel 0x404040).
  HWND preview;
  EnumChildWindows(
      page,
      [](HWND h, LPARAM found) -> BOOL {
        // The lambda captures nothing, as it must convert to a plain callback pointer, so the
        // window it finds travels back through the LPARAM.
        char name[40];
        GetClassName(h, name, sizeof name);
        if (std::string(name) != "Olmar - BitmapPreview") return TRUE;
        *reinterpret_cast<HWND *>(found) = h;
        // FALSE ends the enumeration at the first match, while TRUE above lets it go on.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&preview));
  ASSERT_TRUE(preview);
  // The preview must have painted before its pixel is read from the screen.
  UpdateWindow(preview);
  Drain();
  RECT box;
  GetClientRect(preview, &box);
  EXPECT_EQ(ScreenPixel(preview, box.right / 2, box.bottom / 2), RGB(0x40, 0x40, 0x40));
  EXPECT_STREQ(BitmapFile, "") << "not before OK";
  ClickFrame(IDCANCEL);
  EXPECT_STREQ(BitmapFile, "");
  // The second round makes the same choice but ends with OK, which shows that the first one was
  // lost only through Cancel.
  Open();
  f.name = name;
  FileDialogScriptAnswer(f);
  ClickPage(1062);
  ClickFrame(CTL_SETTINGS_PERMANENT);
  ClickFrame(IDOK);
  EXPECT_EQ(std::string(BitmapFile), name);
  EXPECT_EQ(ProfileKey("Bitmap"), name);
}

// ---- Language -----------------------------------------------------------------------------

TEST_F(SettingsTest, ApplyAfterChoosingGermanClosesTheDialogAndReopensItInGerman) {
  StartWith("");
  ASSERT_EQ(LanguageBase, LANG_ENGLISH_BASE);
  CurrentPage = PAGE_LANGUAGE;
  Open();
  // The texts of an open dialog do not change language in place; a new window replaces it, and the
  // old handle is kept to show that.
  HWND old = SettingsDialog;
  ClickPage(1096);
  ClickFrame(CTL_SETTINGS_APPLY);
  ASSERT_TRUE(SettingsDialog);
  EXPECT_NE(SettingsDialog, old);
  EXPECT_EQ(LanguageBase, LANG_GERMAN_BASE);
  char caption[80];
  GetWindowText(SettingsDialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Olmar - Einstellungen");
  EXPECT_STREQ(SettingsPages[PAGE_DISPLAY].label, "Anzeige");
  EXPECT_STREQ(SettingsPages[PAGE_LANGUAGE].label, "Sprache");
  EXPECT_EQ(CurrentPage, PAGE_LANGUAGE);
  EXPECT_EQ(IsDlgButtonChecked(PageAt(PAGE_LANGUAGE), 1096), BST_CHECKED);
  char menu[40];
  GetMenuString(GetMenu(MainWindow), 0, menu, sizeof menu, MENU_BYPOSITION);
  EXPECT_STREQ(menu, "&Datei");
  EXPECT_FALSE(IsWindowEnabled(MainWindow)) << "the reopened dialog holds the main window";
  // German's Alt letters reach the frame: "ÜDT" (Übernehmen, Dauerhaft, Temporär).
  AltKey('D');
  // Permanent is now checked by the keyboard, and this is why the OK below writes the language to
  // the profile.
  EXPECT_EQ(IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_PERMANENT), BST_CHECKED);
  // Back to English, which also keeps the German texts from reaching later tests.
  ClickPage(1093);
  ClickFrame(IDOK);
  EXPECT_EQ(LanguageBase, LANG_ENGLISH_BASE);
  EXPECT_EQ(ProfileKey("Language"), "en");
  EXPECT_FALSE(SettingsDialog);
}

TEST_F(SettingsTest, ADoubleClickOnAnEditableSquareOpensTheColourChooserOnItsColour) {
  StartWith("");
  ColourDefaults = 0;
  SelectedBackground = 0x405060;
  CurrentPage = PAGE_COLORS;
  Open();
  HWND page = PageAt(PAGE_COLORS);
  HWND square = GetDlgItem(page, 1027 + 18);
  ColorDialogResetLog();
  ColorDialogAnswer c;
  c.color = 0x00FF00; // a basic colour
  ColorDialogScriptAnswer(c);
  // The order in which Windows reports a double click: press, release, double click in place of
  // the second press, release. The single click at the start must not open a chooser of its own,
  // so the log has to hold one entry.
  SimulateMouseDown(square, VK_LBUTTON, 3, 3, 0);
  SimulateMouseUp(square, VK_LBUTTON, 3, 3, 0);
  SimulateMouseDoubleClick(square, VK_LBUTTON, 3, 3, 0);
  SimulateMouseUp(square, VK_LBUTTON, 3, 3, 0);
  Drain();
  ASSERT_EQ(ColorDialogLog().size(), 1u);
  EXPECT_EQ(ColorDialogLog()[0].initial, 0x405060u);
  // What counts is the colour and not where it came from: a basic colour picked in the chooser is
  // shown as a basic one.
  EXPECT_EQ(IsDlgButtonChecked(page, 1050), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  ClickFrame(IDOK);
  EXPECT_EQ(SelectedBackground, 0x00FF00u);
}

TEST_F(SettingsTest, ChoosingGermanPrintsTheDefaultFooterInGerman) {
  StartWith("");
  // Loaded before the language changes, so Print already holds the English footer and the change
  // itself has to replace it.
  LoadPrintSettings();
  ASSERT_STREQ(Print.footer, "Page &p");
  CurrentPage = PAGE_LANGUAGE;
  Open();
  ClickPage(1096);
  ClickFrame(CTL_SETTINGS_PERMANENT);
  ClickFrame(IDOK);
  ASSERT_EQ(LanguageBase, LANG_GERMAN_BASE);
  EXPECT_STREQ(Print.footer, "Seite &p");
}

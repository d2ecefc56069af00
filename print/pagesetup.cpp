// Page setup: the Print page of the settings dialog. Margins are shown and typed in
// centimetres or inches as [Intl] "iMeasure" says, with the separator of "sDecimal"; the
// settings take the page's values on OK, Apply or the permanent store, except the printer
// font, which the font chooser changes at once (and which stays when the dialog is then
// cancelled).
#include "print/print.h"

#include "display/status.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/dialog.h"
#include "settings/settings.h"

#include <cstring>

// Fills the Print page from the stored settings, reads it back when the user accepts, and runs the
// font chooser. PrintPageHandler directs this: WM_INITDIALOG goes to InitPage, accepting commands
// go to TakeControls, and the rest keep dependent controls in step. Margins are held in 1/50 inch;
// ShowMeasure and ParseMeasure convert them to and from text using the unit and separator that
// InitPage reads, so InitPage has to run before either of them.
short MeasureInches;
char DecimalSeparator = '.';

namespace {

constexpr int TEMPLATE_LIMIT = 80;  // characters of a header or footer
constexpr int MEASURE_TEXT = 83;    // a margin field: at most 82 characters
// Checked before each digit, so the number ends at 32009 at most (3200 * 10 + 9) and cannot
// overflow.
constexpr int MEASURE_GUARD = 3200; // number and divisor stop growing beyond this
// Rounded from 19.685, which makes a tenth of a centimetre exactly 2 units.
constexpr int UNITS_PER_CM = 20;    // 1/50 inch per centimetre (as the setting counts)
constexpr int UNITS_PER_INCH = 50;  // 1/50 inch per inch
constexpr int DEVICE_TEXT = 83;     // [windows] "device": at most 82 characters

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void ShowFontLabel(HWND page) {
  char label[LF_FACESIZE + 24] = "";
  // The size is kept in tenths of a point, so 120 shows as 12 and 105 as 10. Without a face name
  // the label is cleared.
  if (Print.font.lfFaceName[0]) wsprintf(label, "%s,  %d pt.", Print.font.lfFaceName, Print.fontSize2 / 10);
  SetDlgItemText(page, CTL_PAGE_PRINT_FONT_NAME, label);
}

void ReadTemplate(HWND page, int id, char *stored, int size) {
  char text[MEASURE_TEXT];
  GetDlgItemText(page, id, text, sizeof text);
  // Text longer than the stored field is cut to size - 1 characters.
  if (std::strcmp(text, stored) != 0) lstrcpyn(stored, text, size);
}

// Copies the whole page into Print; nothing is written to the permanent store here.
void TakeControls(HWND page) {
  Print.numbers = Checked(page, CTL_PAGE_PRINT_NUMBERS);
  Print.borderLeft = ParseMeasure(page, CTL_PAGE_PRINT_LEFT);
  Print.borderTop = ParseMeasure(page, CTL_PAGE_PRINT_TOP);
  Print.borderRight = ParseMeasure(page, CTL_PAGE_PRINT_RIGHT);
  Print.borderBottom = ParseMeasure(page, CTL_PAGE_PRINT_BOTTOM);
  Print.frame[0] = Checked(page, CTL_PAGE_PRINT_BORDER);
  Print.frame[1] = Checked(page, CTL_PAGE_PRINT_BOXED);
  Print.frame[2] = Checked(page, CTL_PAGE_PRINT_SEPARATOR);
  // Default layout means no orientation is set at all. Otherwise anything but portrait counts as
  // landscape, double column included, which matches what InitPage sets for two columns.
  if (Checked(page, CTL_PAGE_PRINT_DEFAULT_LAYOUT)) {
    Print.orientationSet = false;
    Print.landscape = false;
  } else {
    Print.orientationSet = true;
    Print.landscape = !Checked(page, CTL_PAGE_PRINT_PORTRAIT);
  }
  Print.doubleColumn = Checked(page, CTL_PAGE_PRINT_DOUBLE_COLUMN);
  ReadTemplate(page, CTL_PAGE_PRINT_HEADER, Print.header, sizeof Print.header);
  ReadTemplate(page, CTL_PAGE_PRINT_FOOTER, Print.footer, sizeof Print.footer);
}

void InitPage(HWND page) {
  LoadPrintSettings();
  MeasureInches = static_cast<short>(GetProfileInt("Intl", "iMeasure", 0));
  // Room for one character and the end mark, so only the first character of the setting is taken.
  char separator[2];
  GetProfileString("Intl", "sDecimal", ".", separator, sizeof separator);
  DecimalSeparator = separator[0] ? separator[0] : '.';
  char inch[STRING_SIZE];
  // The labels are replaced only for inches; their ids must be consecutive for the loop to reach
  // all four.
  if (MeasureInches && LoadMessageString(IDS_INCH, inch, sizeof inch))
    for (int id = CTL_PAGE_PRINT_LEFT_UNIT; id <= CTL_PAGE_PRINT_BOTTOM_UNIT; ++id)
      SetDlgItemText(page, id, inch);
  ShowMeasure(page, CTL_PAGE_PRINT_LEFT, Print.borderLeft);
  ShowMeasure(page, CTL_PAGE_PRINT_TOP, Print.borderTop);
  ShowMeasure(page, CTL_PAGE_PRINT_RIGHT, Print.borderRight);
  ShowMeasure(page, CTL_PAGE_PRINT_BOTTOM, Print.borderBottom);
  // Two columns imply landscape. With one column the separator box is disabled, as there is
  // nothing to separate.
  if (Print.doubleColumn) {
    CheckDlgButton(page, CTL_PAGE_PRINT_DOUBLE_COLUMN, BST_CHECKED);
    Print.landscape = true;
  } else {
    EnableWindow(GetDlgItem(page, CTL_PAGE_PRINT_SEPARATOR), FALSE);
    CheckDlgButton(page,
                   Print.orientationSet
                       ? (Print.landscape ? CTL_PAGE_PRINT_LANDSCAPE : CTL_PAGE_PRINT_PORTRAIT)
                       : CTL_PAGE_PRINT_DEFAULT_LAYOUT,
                   BST_CHECKED);
  }
  SetDlgItemText(page, CTL_PAGE_PRINT_HEADER, Print.header);
  SetDlgItemText(page, CTL_PAGE_PRINT_FOOTER, Print.footer);
  SendDlgItemMessage(page, CTL_PAGE_PRINT_HEADER, EM_LIMITTEXT, TEMPLATE_LIMIT, 0);
  SendDlgItemMessage(page, CTL_PAGE_PRINT_FOOTER, EM_LIMITTEXT, TEMPLATE_LIMIT, 0);
  CheckDlgButton(page, CTL_PAGE_PRINT_NUMBERS, Print.numbers ? BST_CHECKED : BST_UNCHECKED);
  ShowFontLabel(page);
  CheckDlgButton(page, CTL_PAGE_PRINT_BORDER, Print.frame[0] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, CTL_PAGE_PRINT_BOXED, Print.frame[1] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, CTL_PAGE_PRINT_SEPARATOR, Print.frame[2] ? BST_CHECKED : BST_UNCHECKED);
}

// The printer's information context: the print state's printer, else the default one.
HDC PrinterIC() {
  if (PrintDialog.hDevNames)
    if (const auto *base = static_cast<const char *>(GlobalLock(PrintDialog.hDevNames))) {
      const auto *dn = reinterpret_cast<const DEVNAMES *>(base);
      HDC ic =
          CreateIC(base + dn->wDriverOffset, base + dn->wDeviceOffset, base + dn->wOutputOffset, nullptr);
      // Unlocked only after CreateIC, because the three names it is given lie inside the block.
      GlobalUnlock(PrintDialog.hDevNames);
      return ic;
    }
  char text[DEVICE_TEXT], device[DEVICE_TEXT], driver[DEVICE_TEXT], port[DEVICE_TEXT];
  GetProfileString("windows", "device", "", text, sizeof text);
  // Returns the device before the driver, while CreateIC takes the driver first.
  SplitDeviceText(text, device, driver, port, sizeof device);
  return CreateIC(driver, device, port, nullptr);
}

// Works on a copy of the font, so cancelling the chooser leaves the settings as they were.
void ChangeFont(HWND page) {
  HDC ic = PrinterIC();
  if (!ic) return; // no printer: nothing changes
  HWND focus = GetFocus();
  LOGFONT lf = Print.font;
  // Tenths of a point, 10 pt when no size is set yet.
  int size = Print.fontSize2 > 0 ? Print.fontSize2 : 100;
  // 720 is 72 points per inch times ten. A size of 100 at 600 pixels per inch gives 100 * 600 /
  // 720, rounded to 83; the minus sign asks for character height rather than cell height.
  if (!Print.fontSize1) lf.lfHeight = -MulDiv(size, GetDeviceCaps(ic, LOGPIXELSY), 720);
  CHOOSEFONT cf;
  cf.hwndOwner = page;
  cf.hDC = ic;
  cf.lpLogFont = &lf;
  cf.iPointSize = size;
  cf.Flags = CHOOSEFONT_PRINTERFONTS | CHOOSEFONT_ENABLEHOOK | CHOOSEFONT_INITTOLOGFONTSTRUCT;
  cf.nFontType = FONTTYPE_PRINTER;
  cf.lCustData = IDS_FONT_PRINT;
  cf.lpfnHook = CHOOSEFONTHOOK;
  BOOL chosen = ChooseFont(&cf);
  // Puts the focus back where it was before the chooser opened, if that window still exists.
  if (IsWindow(focus)) SetFocus(focus);
  if (chosen) {
    Print.font = lf;
    Print.fontSize1 = lf.lfHeight;
    Print.fontSize2 = cf.iPointSize;
    EnableApply();
  }
  DeleteDC(ic);
  ShowFontLabel(page);
}

} // namespace

// Shows one decimal and cuts off the rest. In centimetres 50 gives 50 / 20 = 2 and (50 / 2) % 10 =
// 5, so "2.5"; in inches 65 gives 65 / 50 = 1 and (65 / 5) % 10 = 3, so "1.3".
void ShowMeasure(HWND page, int control, int value) {
  short v = static_cast<short>(value);
  int whole = MeasureInches ? v / UNITS_PER_INCH : v / UNITS_PER_CM;
  int digit = MeasureInches ? (v / 5) % 10 : (v / 2) % 10;
  char separator[2] = {DecimalSeparator, '\0'};
  char text[24];
  wsprintf(text, "%d%s%d", whole, separator, digit);
  SetDlgItemText(page, control, text);
}

// Collects the digits as one whole number and counts the decimals in the divisor. "2.5" in
// centimetres gives 25 and 10, and 25 * 20 / 10 = 50. Characters other than digits and the
// separator are skipped, and an empty field gives 0.
int ParseMeasure(HWND page, int control) {
  char text[MEASURE_TEXT];
  GetDlgItemText(page, control, text, sizeof text);
  int number = 0, divisor = 0;
  for (const char *c = text; *c && number <= MEASURE_GUARD && divisor <= MEASURE_GUARD; ++c) {
    if (*c >= '0' && *c <= '9') {
      number = number * 10 + (*c - '0');
      // The divisor is 0 until the separator is met, so digits before it do not count as decimals.
      if (divisor) divisor *= 10;
    } else if (*c == DecimalSeparator) {
      divisor = 1;
    }
  }
  if (divisor == 0) divisor = 1;
  return MulDiv(number, MeasureInches ? UNITS_PER_INCH : UNITS_PER_CM, divisor);
}

// Returns TRUE for every WM_COMMAND, known or not, and FALSE for other messages except
// WM_INITDIALOG.
BOOL PrintPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitPage(page);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  int command = FrameCommand(wParam, lParam);
  if (command == IDOK || command == CTL_SETTINGS_APPLY || command == ID_STORE) {
    TakeControls(page);
    PageAccepted = true;
    if (command == ID_STORE) SavePrintSettings();
    return TRUE;
  }
  // Cancel also sets PageAccepted but leaves the controls unread.
  if (command == IDCANCEL) {
    PageAccepted = true;
    return TRUE;
  }
  switch (LOWORD(wParam)) {
  case CTL_PAGE_PRINT_PORTRAIT:
  case CTL_PAGE_PRINT_LANDSCAPE:
  case CTL_PAGE_PRINT_DEFAULT_LAYOUT:
    // The separator line belongs to two columns, so choosing a one-column layout clears and
    // disables its box.
    CheckDlgButton(page, CTL_PAGE_PRINT_SEPARATOR, BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, CTL_PAGE_PRINT_SEPARATOR), FALSE);
    return TRUE;
  case CTL_PAGE_PRINT_DOUBLE_COLUMN:
    EnableWindow(GetDlgItem(page, CTL_PAGE_PRINT_SEPARATOR), TRUE);
    return TRUE;
  case CTL_PAGE_PRINT_CHANGE_FONT:
    // The notification code is read from the high word of lParam; other notifications do not open
    // the chooser.
    if (HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED) ChangeFont(page);
    return TRUE;
  default: return TRUE;
  }
}

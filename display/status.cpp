// The status line: its seven fields, their layout and painting, and the fields that
// follow the cursor (line, column, per cent).
//
// Layout, from the right: the column, line, per-cent, Num, Caps and command fields are
// placed leftwards from the available right edge; the message field takes what is left.
// When the window is too narrow the fields are hidden in this order: Caps and Num, the
// per cent, line and column, the command; the message field always stays.
#include "display/status.h"

#include "app/app.h"
#include "command/desktopkeys.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/session.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/charclass.h"

#include <cstdio>
#include <cstring>

StatusField StatusFields[STATUS_FIELD_SLOTS];
StatusStyle StatusStyles[STATUS_STYLES] = {
    {RGB(0, 0, 0), true},       // ordinary messages, indicators, position fields
    {RGB(128, 128, 128), true}, // a finished command
    {RGB(255, 0, 0), true},     // errors
    {RGB(0, 128, 0), true},     // progress and echo texts
    {RGB(0, 0, 0), false},      // toolbar button descriptions
};
int StatusLineHeight = DEFAULT_STATUS_HEIGHT;
HFONT StatusFont;
bool ErrorBeepSuppressed = false;
HWND MessageBoxOwner;
int CommandLineHeight = 0;
int ErrorBeepCount = 0;
int ErrorMessageCount = 0;

namespace {

constexpr int INDICATOR_SIZE = 10;                    // "Num" and "Caps" buffers
constexpr int NUMBER_TEXT_SIZE = 24;                  // line, column and per-cent texts
constexpr int GRIP_ROOM = 15;                         // pixels kept at the right for the size grip
// The line format stops growing at nine digits. Larger numbers still print in full, because the
// count in the format is a minimum width.
constexpr std::uint64_t DIGIT_LIMIT_CAP = 1000000000; // digits stop growing at 10^9

// Sample texts whose widths set the fields' widths (field 2 and 3 use the indicators).
constexpr const char *FIELD_SAMPLES[STATUS_FIELDS] = {
    "nnnnnnnnnnnnnnnnnnnn", "c 999 FW", nullptr, nullptr, "--100%--", nullptr, nullptr};
static_assert(sizeof FIELD_SAMPLES / sizeof FIELD_SAMPLES[0] == STATUS_FIELDS);

// The order in which fields are hidden when the window is too narrow, in groups.
struct HideStep {
  int first; // first field of the group
  int last;  // last field of the group
};
constexpr HideStep HIDE_ORDER[] = {{FIELD_CAPS, FIELD_NUM},
                                   {FIELD_PERCENT, FIELD_PERCENT},
                                   {FIELD_LINE, FIELD_COLUMN},
                                   {FIELD_COMMAND, FIELD_COMMAND}};
static_assert(sizeof HIDE_ORDER / sizeof HIDE_ORDER[0] == 4);

char CommandBuffer[COMMAND_FIELD_SIZE];        // the command field's text
bool CommandActive = false;                    // the last SetCommandField was pending
char CapsText[INDICATOR_SIZE];                 // string 903
constexpr const char CHARSET_TEXT[] = "UTF-8"; // the text of FIELD_CHARSET
constexpr int CHARSET_GAP = 4;                 // pixels between it and the command field
constexpr int MESSAGE_ROOM_LEAST = 60;         // the message field keeps at least this much
char NumText[INDICATOR_SIZE];                  // string 902
char PercentText[NUMBER_TEXT_SIZE] = "--100%--";
char LineText[NUMBER_TEXT_SIZE] = "00001";
char ColumnText[NUMBER_TEXT_SIZE] = "001";
char LineFormat[8] = "%05lu";   // built from LineDigits
char ColumnFormat[8] = "%03lu"; // built from ColumnDigits
int LineDigits = 5;
std::uint64_t LineLimit = 100000;
int ColumnDigits = 3;
std::uint64_t ColumnLimit = 1000;
constexpr std::uint32_t NOT_SHOWN = 0xFFFFFFFF; // no value shown yet
std::uint32_t ShownLine = NOT_SHOWN;
std::uint32_t ShownTotal = NOT_SHOWN;
std::uint32_t ShownPercent = NOT_SHOWN;
std::uint32_t ShownColumn = NOT_SHOWN;
bool LaidOut = false; // the first layout has run

bool NormalState() { return !MainWindow || !IsZoomed(MainWindow); }
bool NewLookNormal() { return NewLook() && NormalState(); }

void LoadIndicatorTexts() {
  if (LoadMessageString(IDS_CAPS, CapsText, INDICATOR_SIZE) == 0) std::strcpy(CapsText, "Caps");
  if (LoadMessageString(IDS_NUM, NumText, INDICATOR_SIZE) == 0) std::strcpy(NumText, "Num");
}

// Measures the samples in the status font; sets StatusLineHeight. widths get extent + 5.
void MeasureSamples(int widths[STATUS_FIELDS]) {
  char line[NUMBER_TEXT_SIZE], column[NUMBER_TEXT_SIZE];
  std::snprintf(line, sizeof line, LineFormat, 0UL);
  std::snprintf(column, sizeof column, ColumnFormat, 0UL);
  const char *samples[STATUS_FIELDS] = {
      FIELD_SAMPLES[0], FIELD_SAMPLES[1], CapsText, NumText, FIELD_SAMPLES[4], line, column};
  HDC hdc = GetDC(MainWindow);
  HGDIOBJ old = hdc && StatusFont ? SelectObject(hdc, StatusFont) : HGDIOBJ();
  bool measured = false;
  for (int n = 0; n < STATUS_FIELDS; ++n) {
    SIZE size;
    if (hdc && GetTextExtentPoint(hdc, samples[n], static_cast<int>(std::strlen(samples[n])), &size)) {
      widths[n] = size.cx + 5;
      if (!measured) StatusLineHeight = size.cy + (NewLookNormal() ? 7 : 9);
      measured = true;
    } else {
      widths[n] = static_cast<int>(std::strlen(samples[n])) * 7 + 5;
    }
  }
  if (!measured) StatusLineHeight = DEFAULT_STATUS_HEIGHT;
  if (hdc) {
    if (old) SelectObject(hdc, old);
    ReleaseDC(MainWindow, hdc);
  }
}

// Hides field groups until the sum of (width + 6) fits the client width.
void HideFieldsToFit(int widths[STATUS_FIELDS]) {
  int sum = 0;
  for (int n = 0; n < STATUS_FIELDS; ++n) sum += widths[n] + 6;
  for (const HideStep &step : HIDE_ORDER) {
    if (ClientRect.right >= sum) break;
    for (int n = step.first; n <= step.last; ++n) {
      sum -= widths[n] + 6;
      widths[n] = 0;
    }
  }
}

void PlaceFields(const int widths[STATUS_FIELDS], int available) {
  int edge = available;
  for (int n = STATUS_FIELDS - 1; n >= 1; --n) {
    StatusFields[n].width = widths[n];
    if (widths[n] == 0) continue;
    StatusFields[n].x = edge - widths[n];
    edge -= widths[n] + (n == FIELD_PERCENT || n == FIELD_CAPS ? 9 : 4);
  }
  int left = NewLookNormal() ? 0 : 6;
  // The character-set field, in UTF-8 mode, takes its room from the message field.
  StatusField &charset = StatusFields[FIELD_CHARSET];
  charset.width = 0;
  if (CharSetMode == CHARSET_UTF8 && widths[FIELD_COMMAND] > 0) {
    int width = static_cast<int>(std::strlen(CHARSET_TEXT)) * 7 + 5;
    HDC hdc = GetDC(MainWindow);
    HGDIOBJ old = hdc && StatusFont ? SelectObject(hdc, StatusFont) : HGDIOBJ();
    SIZE size;
    if (hdc && GetTextExtentPoint(hdc, CHARSET_TEXT, static_cast<int>(std::strlen(CHARSET_TEXT)), &size))
      width = size.cx + 5;
    if (hdc) {
      if (old) SelectObject(hdc, old);
      ReleaseDC(MainWindow, hdc);
    }
    if (edge - width - CHARSET_GAP - left >= MESSAGE_ROOM_LEAST) {
      charset.width = width;
      charset.x = edge - width;
      charset.centred = 1;
      charset.style = STYLE_NORMAL;
      charset.text = CHARSET_TEXT;
      edge -= width + CHARSET_GAP;
    }
  }
  StatusFields[FIELD_MESSAGE].x = left;
  StatusFields[FIELD_MESSAGE].width = edge - left > 1 ? edge - left : 1;
}

void SetInitialTexts() {
  // The low bit of GetKeyState is the key's toggle state, not whether it is held down.
  SetLockIndicator(FIELD_CAPS, GetKeyState(VK_CAPITAL) & 1);
  SetLockIndicator(FIELD_NUM, GetKeyState(VK_NUMLOCK) & 1);
  // These are static buffers that UpdatePositionFields rewrites in place, so the pointers stay
  // valid.
  StatusFields[FIELD_PERCENT].text = PercentText;
  StatusFields[FIELD_LINE].text = LineText;
  StatusFields[FIELD_COLUMN].text = ColumnText;
}

int FieldTextWidth(HDC hdc, const char *text) {
  SIZE size;
  if (!GetTextExtentPoint(hdc, text, static_cast<int>(std::strlen(text)), &size)) return 0;
  return size.cx;
}

void DrawLine(HDC hdc, int x1, int y1, int x2, int y2) {
  // LineTo leaves out the end point. That is why the size grip aims its diagonals at right + 1.
  MoveTo(hdc, x1, y1);
  LineTo(hdc, x2, y2);
}

// A sunken box: shadow at the top and left, highlight at the bottom and right.
void DrawSunkenBox(HDC hdc, int left, int top, int right, int bottom, HPEN shadow, HPEN light) {
  HGDIOBJ old = SelectObject(hdc, shadow);
  DrawLine(hdc, left, bottom - 1, left, top);
  DrawLine(hdc, left, top, right, top);
  SelectObject(hdc, light);
  DrawLine(hdc, right, top + 1, right, bottom);
  DrawLine(hdc, right, bottom, left, bottom);
  SelectObject(hdc, old);
}

void DrawSizeGrip(HDC hdc, HPEN shadow, HPEN light) {
  int inset = NewLook() ? 0 : 2;
  int right = ClientRect.right - 1 - inset;
  int bottom = ClientRect.bottom - 1 - inset;
  // Draws three pairs of diagonals, 5 pixels apart. Their reach is 12, 7 and 2 pixels with the new
  // look; otherwise the corner moves in by 2 and the reach is 14, 9 and 4.
  for (int pair = 0; pair < 3; ++pair) {
    int reach = 12 - pair * 5 + inset;
    SelectObject(hdc, shadow);
    DrawLine(hdc, right - reach, bottom, right + 1, bottom - reach - 1);
    SelectObject(hdc, light);
    DrawLine(hdc, right - reach + 1, bottom, right + 1, bottom - reach);
  }
}

void PaintField(HDC hdc, int n, HPEN shadow, HPEN light) {
  StatusField &field = StatusFields[n];
  int top = StatusLineTop();
  const StatusStyle &style = StatusStyles[field.style];
  if (style.frame) {
    int bottom = ClientRect.bottom - (NewLookNormal() ? 1 : 3);
    DrawSunkenBox(hdc, field.x, top + 4, field.x + field.width, bottom - 1, shadow, light);
  }
  if (!field.text || !field.text[0]) return;
  IntersectClipRect(hdc, 0, 0, field.x + field.width, ClientRect.bottom);
  int width = FieldTextWidth(hdc, field.text);
  int x = field.x + 3;
  int free = field.width - 5 - width;
  if (field.centred && free > 1) x += free / 2;
  SetTextColor(hdc, style.color);
  TextOut(hdc, x, top + 5, field.text, static_cast<int>(std::strlen(field.text)));
  field.drawnWidth = width;
}

bool FieldMeetsRect(const StatusField &field, const RECT *rect) {
  // Touching edges count as meeting, since the frame's right line is drawn at x + width itself.
  return field.width > 0 && field.x <= rect->right && field.x + field.width >= rect->left;
}

void InvalidateField(int n, bool frameChanged) {
  const StatusField &field = StatusFields[n];
  if (!MainWindow || field.width == 0) return;
  int top = StatusLineTop() + 5;
  RECT r{field.x + 1, top, field.x + field.width, top + CommandLineHeight};
  if (frameChanged) {
    r.left -= 1;
    r.top -= 1;
    r.right += 1;
    r.bottom += 1;
  }
  RepaintStrip(&r);
}

// After an error message: the pointer and tooltips are brought up to date.
void RefreshPointerAfterMessage() {
  if (!MainWindow || !GetSystemMetrics(SM_MOUSEPRESENT)) return;
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(MainWindow, &pt);
  PostMessage(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

// Grows the digit counts for line and column; true when a count changed.
bool GrowDigits(std::uint32_t line, std::uint32_t column) {
  bool changed = false;
  // A wider column also widens the line number, as long as LineLimit is below 100 times the new
  // ColumnLimit. Column 1000 raises ColumnDigits to 4 and ColumnLimit to 10000; LineLimit, 100000,
  // is below 1000000, so LineDigits becomes 6. Digit counts do not shrink here when the numbers
  // get smaller.
  while (column >= ColumnLimit && ColumnDigits < 10) {
    ++ColumnDigits;
    ColumnLimit *= 10;
    if (LineLimit < DIGIT_LIMIT_CAP && LineLimit < 100 * ColumnLimit) {
      ++LineDigits;
      LineLimit *= 10;
    }
    changed = true;
  }
  while (line >= LineLimit && LineLimit < DIGIT_LIMIT_CAP) {
    ++LineDigits;
    LineLimit *= 10;
    changed = true;
  }
  if (changed) {
    std::snprintf(LineFormat, sizeof LineFormat, "%%0%dlu", LineDigits);
    std::snprintf(ColumnFormat, sizeof ColumnFormat, "%%0%dlu", ColumnDigits);
  }
  return changed;
}

std::uint32_t Percentage(std::uint32_t line, std::uint32_t total) {
  if (total == 0) return 0;
  if (line <= 0x7FFFFFFFu / 100) return line * 100 / total;
  return line / (total / 100);
}

} // namespace

int StatusLineTop() { return ClientRect.bottom - StatusLineHeight; }

void CreateStatusFont() {
  if (StatusFont) return;
  HDC screen = GetDC(HWND());
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(HWND(), screen);
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(10, dpi, 72);
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Helv");
  StatusFont = CreateFontIndirect(&lf);
}

void ReleaseStatusFont() {
  if (StatusFont) DeleteObject(StatusFont);
  StatusFont = HFONT();
}

void LayoutStatusLine() {
  int available = ClientRect.right - (NewLookNormal() ? 4 : 6);
  if (available <= 0) return;
  if (NormalState()) available -= GRIP_ROOM;
  if (!CapsText[0]) LoadIndicatorTexts();
  int widths[STATUS_FIELDS];
  MeasureSamples(widths);
  StatusFields[FIELD_COMMAND].centred = 1;
  StatusFields[FIELD_PERCENT].centred = 1;
  HideFieldsToFit(widths);
  PlaceFields(widths, available);
  CommandLineHeight = StatusLineHeight - (NewLookNormal() ? 6 : 8);
  if (!LaidOut) {
    LaidOut = true;
    SetInitialTexts();
  }
}

void PaintStatusLine(HDC hdc, const RECT *rect) {
  int top = StatusLineTop();
  RECT face{rect->left, top + 2, rect->right, ClientRect.bottom};
  HBRUSH faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(hdc, &face, faceBrush);
  DeleteObject(faceBrush);
  HGDIOBJ oldFont = StatusFont ? SelectObject(hdc, StatusFont) : HGDIOBJ();
  SetBkMode(hdc, TRANSPARENT);
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldPen = SelectObject(hdc, shadow);
  DrawLine(hdc, rect->left, top, rect->right, top);
  SelectObject(hdc, light);
  DrawLine(hdc, rect->left, top + 1, rect->right, top + 1);
  if (NormalState()) DrawSizeGrip(hdc, shadow, light);
  // From the right to the left (each field narrows the clip to its right edge): the
  // character-set field stands between the command and the message field.
  constexpr int PAINT_ORDER[STATUS_FIELD_SLOTS] = {FIELD_COLUMN, FIELD_LINE,    FIELD_PERCENT, FIELD_NUM,
                                                   FIELD_CAPS,   FIELD_COMMAND, FIELD_CHARSET, FIELD_MESSAGE};
  for (int n : PAINT_ORDER)
    if (FieldMeetsRect(StatusFields[n], rect)) PaintField(hdc, n, shadow, light);
  SelectObject(hdc, oldPen);
  DeleteObject(shadow);
  DeleteObject(light);
  if (oldFont) SelectObject(hdc, oldFont);
}

void SetStatusField(int field, const char *text, int style) {
  if (field < 0 || field >= STATUS_FIELDS || style < 0 || style >= STATUS_STYLES) return;
  bool frameChanged = StatusStyles[StatusFields[field].style].frame != StatusStyles[style].frame;
  StatusFields[field].text = text;
  StatusFields[field].style = style;
  InvalidateField(field, frameChanged);
  if (field != FIELD_MESSAGE) return;
  // Nobody sees the status line in a headless run: its errors go to standard error.
  if (style == STYLE_ERROR) ++ErrorMessageCount;
  if (style == STYLE_ERROR && text && *text && HeadlessRun()) WriteToStandardError(text);
  if (style == STYLE_ERROR && !ErrorBeepSuppressed) {
    MessageBeep(MB_ICONEXCLAMATION);
    ++ErrorBeepCount;
  }
  DestroyFieldTip();
  RefreshPointerAfterMessage();
}

void SetCommandField(const char *text, bool active) {
  bool changed = false;
  // A null text keeps the old one, so that just the style can change from pending to finished.
  // Longer texts are cut to 63 characters, and the NUL is set by hand because strncpy does not add
  // one when it fills its limit.
  if (text && std::strcmp(text, CommandBuffer) != 0) {
    std::strncpy(CommandBuffer, text, COMMAND_FIELD_SIZE - 1);
    CommandBuffer[COMMAND_FIELD_SIZE - 1] = '\0';
    changed = true;
  }
  // The pointer test catches the first call after a start or reset, when the field does not yet
  // refer to CommandBuffer even if text and state are unchanged.
  if (changed || active != CommandActive || StatusFields[FIELD_COMMAND].text != CommandBuffer)
    SetStatusField(FIELD_COMMAND, CommandBuffer, active ? STYLE_NORMAL : STYLE_FINISHED);
  CommandActive = active;
}

void ShowCharSetField() {
  bool shown = StatusFields[FIELD_CHARSET].width > 0;
  if (shown == (CharSetMode == CHARSET_UTF8)) return;
  LayoutStatusLine();
  if (MainWindow) {
    RECT r{0, StatusLineTop() + 2, ClientRect.right, ClientRect.bottom};
    InvalidateRect(MainWindow, &r, TRUE);
  }
}

void SetLockIndicator(int field, bool on) {
  if (!CapsText[0]) LoadIndicatorTexts();
  const char *text = field == FIELD_CAPS ? CapsText : NumText;
  SetStatusField(field, on ? text : "", STYLE_NORMAL);
}

void UpdatePositionFields(std::uint32_t line, std::uint32_t column, std::uint32_t total) {
  // Must come before any formatting, since it may rebuild LineFormat and ColumnFormat. The fields
  // then need new widths, and everything from the frames down is repainted.
  if (GrowDigits(line, column)) {
    LayoutStatusLine();
    if (MainWindow) {
      RECT r{0, StatusLineTop() + 4, ClientRect.right, ClientRect.bottom};
      InvalidateRect(MainWindow, &r, TRUE);
    }
    // Forces line and column to be printed again with the new number of leading zeros, even if
    // their values are the same.
    ShownLine = ShownColumn = NOT_SHOWN;
  }
  // A changed total alone also gets here, because the percentage depends on it.
  if (line != ShownLine || total != ShownTotal) {
    std::snprintf(LineText, sizeof LineText, LineFormat, static_cast<unsigned long>(line));
    std::uint32_t percent = Percentage(line, total);
    if (percent != ShownPercent || total != ShownTotal) {
      std::snprintf(PercentText, sizeof PercentText, "--%lu%%--", static_cast<unsigned long>(percent));
      SetStatusField(FIELD_PERCENT, PercentText, STYLE_NORMAL);
      ShownPercent = percent;
    }
    SetStatusField(FIELD_LINE, LineText, STYLE_NORMAL);
    ShownLine = line;
    ShownTotal = total;
  }
  if (column != ShownColumn) {
    std::snprintf(ColumnText, sizeof ColumnText, ColumnFormat, static_cast<unsigned long>(column));
    SetStatusField(FIELD_COLUMN, ColumnText, STYLE_NORMAL);
    ShownColumn = column;
  }
}

void ReloadStatusTexts() {
  // Both buffers are refilled in place, so an indicator that is on shows the new text through its
  // existing pointer. The layout below then fits the widths to the new texts.
  LoadIndicatorTexts();
  if (StatusFields[FIELD_CAPS].text && StatusFields[FIELD_CAPS].text[0])
    StatusFields[FIELD_CAPS].text = CapsText;
  int oldBottom = ClientRect.bottom;
  LayoutStatusLine();
  AdaptToHeight(oldBottom, ClientRect.bottom);
}

std::string StatusFieldText(int field) {
  if (field == FIELD_CHARSET && StatusFields[field].width == 0) return std::string();
  if (field < 0 || field >= STATUS_FIELD_SLOTS || !StatusFields[field].text) return std::string();
  return StatusFields[field].text;
}

int StatusFieldStyle(int field) {
  // A field number out of range gives STYLE_NORMAL, which keeps the table index in
  // StatusFieldColor valid.
  return field >= 0 && field < STATUS_FIELDS ? StatusFields[field].style : STYLE_NORMAL;
}

COLORREF StatusFieldColor(int field) { return StatusStyles[StatusFieldStyle(field)].color; }

void ResetStatusLine() {
  for (StatusField &field : StatusFields) field = StatusField{};
  CommandBuffer[0] = '\0';
  CommandActive = false;
  std::strcpy(PercentText, "--100%--");
  std::strcpy(LineText, "00001");
  std::strcpy(ColumnText, "001");
  std::strcpy(LineFormat, "%05lu");
  std::strcpy(ColumnFormat, "%03lu");
  LineDigits = 5;
  LineLimit = 100000;
  ColumnDigits = 3;
  ColumnLimit = 1000;
  ShownLine = ShownTotal = ShownPercent = ShownColumn = NOT_SHOWN;
  LaidOut = false;
  CapsText[0] = NumText[0] = '\0';
  ErrorBeepSuppressed = false;
  ErrorBeepCount = 0;
  MessageBoxOwner = HWND();
}

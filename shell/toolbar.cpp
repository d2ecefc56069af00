// Painting the toolbar strip from its bitmap sheet, pressing its buttons with the mouse,
// and the tooltips that name a button after the pointer rests on it.
//
// The sheet (bitmap 100) holds every button's images at its table x: the normal image at
// y 0, the pressed one at y 21 and the disabled one at y 42. The columns at x 362 and 386
// hold the checked-and-pressed and checked-and-disabled images of the three toggles,
// one toggle per row.
#include "shell/toolbar.h"

#include "app/pump.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/dialog.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int SHEET_ROW_WIDTH = 363; // the row of normal (or disabled) images copied at once
constexpr int PRESSED_Y = 21;
constexpr int DISABLED_Y = 42;
constexpr int CHECKED_PRESSED_X = 362;
constexpr int CHECKED_DISABLED_X = 386;
constexpr int FIRST_TOGGLE = BTN_ANSI; // toggles 10, 11, 12 use rows 0, 1, 2 of those columns
constexpr UINT TOOLTIP_TIMER = 101;
constexpr UINT REST_DELAY = 500;  // before the first tooltip
constexpr UINT NEXT_DELAY = 20;   // moving on to the next button with a tip shown
constexpr UINT SHOWN_TIME = 5000; // how long a tip stays
constexpr COLORREF TIP_TEXT = RGB(0, 0, 0);
constexpr COLORREF TIP_BACKGROUND = 0xC0FFFF;
constexpr int TIP_BELOW_POINTER = 19;

// A new button moves the tip to WAITING, the timer moves it to SHOWN, and leaving the buttons
// returns it to IDLE. HIDDEN follows a mouse press: the tip stays away while the pointer remains
// on that same button.
enum TipState { TIP_IDLE = 0, TIP_WAITING = 1, TIP_SHOWN = 2, TIP_HIDDEN = 3 };

HPEN HighlightPen, ShadowPen;
HBRUSH FaceBrush;
HBITMAP Sheet;

bool TextsLoaded;
// The button table points into these buffers, so they must outlive each use of a tooltip or
// description; a reload overwrites them in place.
char TooltipTexts[256];        // string 905, cut at the commas
char DescriptionTexts[3][256]; // strings 906 to 908

int TipStateNow = TIP_IDLE;
int TipButton = BUTTON_NONE;
UINT TipDelay = REST_DELAY;
HWND TipWindow;
HFONT TipFont;

// While this is not BUTTON_NONE, ToolbarMouse claims each mouse message and DestroyTipWindow
// leaves the capture alone.
int HeldButton = BUTTON_NONE; // the button that holds the capture
std::string SavedMessage;     // the message field while a button is held
int SavedStyle;

// Cuts text at its commas and hands out the pieces to count buttons from first.
void DealTexts(char *text, int first, int count, bool tooltips) {
  char *p = text;
  for (int i = first; i < first + count; ++i) {
    char *piece = p;
    while (*p && *p != ',') ++p;
    // At the end of the text p stays on the terminator, so the remaining buttons get empty
    // strings, not null: "New,Open" dealt to three buttons gives "New", "Open" and "".
    if (*p) *p++ = '\0';
    (tooltips ? ToolbarButtons[i].tooltip : ToolbarButtons[i].description) = piece;
  }
}

void LoadTexts() {
  if (TextsLoaded) return;
  LoadString(hInst, static_cast<UINT>(IDS_TOOLTIPS + LanguageBase), TooltipTexts, sizeof TooltipTexts);
  DealTexts(TooltipTexts, 0, TOOLBAR_BUTTONS, true);
  // The three description strings cover buttons 0 to 6, 7 to 9 and 10 to 12. The counts must add
  // up to TOOLBAR_BUTTONS, or some button keeps a null description.
  static const int first[3] = {0, 7, 10}, count[3] = {7, 3, 3};
  for (int i = 0; i < 3; ++i) {
    LoadString(hInst, static_cast<UINT>(IDS_DESCRIPTIONS + i + LanguageBase), DescriptionTexts[i],
               sizeof DescriptionTexts[i]);
    DealTexts(DescriptionTexts[i], first[i], count[i], false);
  }
  TextsLoaded = true;
}

// The index test keeps the row computed in DrawButtonImage from going negative, since the checked
// images exist only from FIRST_TOGGLE on.
bool IsCheckedToggle(int i) {
  const ToolbarButton &b = ToolbarButtons[i];
  return b.partner != BUTTON_NONE && b.checked && i >= FIRST_TOGGLE;
}

// The sheet with the system's button colours in place of palette entries 0, 4, 7, 8, 15.
HBITMAP MakeSheet() {
  const BinaryResource *res = FindBitmapResource(RES_TOOLBAR_BITMAP);
  if (res && res->size >= 1000) {
    // The palette is changed in a private copy, so the resource keeps its own colours and a later
    // colour change starts from them again.
    std::vector<BYTE> copy(res->bytes, res->bytes + res->size);
    auto *info = reinterpret_cast<BITMAPINFO *>(copy.data());
    const BITMAPINFOHEADER &h = info->bmiHeader;
    // A zero biClrUsed means the full palette for the depth: 4 bits give 16 entries. With a
    // 40-byte header the pixels then start at 40 + 16 * 4 = 104.
    DWORD colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0u);
    std::size_t bitsAt = h.biSize + colours * sizeof(RGBQUAD);
    // Entry 15 is written below, so a smaller palette must not get here; it falls through to the
    // plain bitmap, whose colours are not replaced.
    if (colours >= 16 && bitsAt < copy.size()) {
      static const struct {
        int entry, colour;
      } replace[] = {{0, COLOR_WINDOWFRAME},
                     {4, COLOR_BTNTEXT},
                     {7, COLOR_BTNFACE},
                     {8, COLOR_BTNSHADOW},
                     {15, COLOR_BTNHIGHLIGHT}};
      auto *table = reinterpret_cast<RGBQUAD *>(copy.data() + h.biSize);
      for (const auto &r : replace) {
        COLORREF c = GetSysColor(r.colour);
        table[r.entry].rgbBlue = GetBValue(c);
        table[r.entry].rgbGreen = GetGValue(c);
        table[r.entry].rgbRed = GetRValue(c);
        table[r.entry].rgbReserved = 0;
      }
      HDC screen = GetDC(HWND());
      HBITMAP made = CreateDIBitmap(screen, &h, CBM_INIT, copy.data() + bitsAt, info, DIB_RGB_COLORS);
      ReleaseDC(HWND(), screen);
      if (made) return made;
    }
  }
  return LoadBitmap(hInst, RES_TOOLBAR_BITMAP);
}

// Clearing the handles makes a second call harmless, and the null FaceBrush is what tells
// PaintToolbar to create everything again.
void DeleteObjects() {
  if (HighlightPen) DeleteObject(HighlightPen);
  if (ShadowPen) DeleteObject(ShadowPen);
  if (FaceBrush) DeleteObject(FaceBrush);
  if (Sheet) DeleteObject(Sheet);
  HighlightPen = HPEN();
  ShadowPen = HPEN();
  FaceBrush = HBRUSH();
  Sheet = HBITMAP();
}

// Copies a piece of the sheet to the strip.
void CopyFromSheet(HDC hdc, HDC sheetDc, int toX, int toY, int width, int fromX, int fromY) {
  BitBlt(hdc, toX, toY, width, BUTTON_HEIGHT, sheetDc, fromX, fromY, SRCCOPY);
}

// The image of button i as the table and the busy level say.
void DrawButtonImage(HDC hdc, HDC sheetDc, int i) {
  const ToolbarButton &b = ToolbarButtons[i];
  bool greyed = b.disabled || BusyLevel >= 2;
  int toX = b.x + BUTTON_LEFT;
  if (IsCheckedToggle(i) && b.shownDown) {
    // Toggle 12, for example, takes row (12 - 10) * 21 = 42 of the checked columns. A toggle held
    // down but not yet checked uses the ordinary pressed image instead.
    int row = (i - FIRST_TOGGLE) * PRESSED_Y;
    CopyFromSheet(hdc, sheetDc, toX, ButtonTop(), b.width, greyed ? CHECKED_DISABLED_X : CHECKED_PRESSED_X,
                  row);
  } else {
    CopyFromSheet(hdc, sheetDc, toX, ButtonTop(), b.width, b.x,
                  greyed ? DISABLED_Y : (b.shownDown ? PRESSED_Y : 0));
  }
}

// LineTo leaves out the end point, so right is exclusive, as in a RECT. The old pen goes back
// because a pen still selected into a DC cannot be deleted properly.
void HLine(HDC hdc, HGDIOBJ pen, int y, int left, int right) {
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveTo(hdc, left, y);
  LineTo(hdc, right, y);
  SelectObject(hdc, old);
}

// Right and bottom edges are exclusive, and the gaps between groups belong to no button: Print
// ends at 72 + 12 + 24 = 108 and Cut starts at 118, so x 108 to 117 gives BUTTON_NONE.
int ButtonAt(int x, int y) {
  if (y < ButtonTop() || y >= ButtonTop() + BUTTON_HEIGHT) return BUTTON_NONE;
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    const ToolbarButton &b = ToolbarButtons[i];
    if (x >= b.x + BUTTON_LEFT && x < b.x + BUTTON_LEFT + b.width) return i;
  }
  return BUTTON_NONE;
}

// The handle is cleared before DestroyWindow, so messages sent during destruction find no tip. The
// capture taken by ShowTip is given up here, unless a pressed button now needs it.
void DestroyTipWindow() {
  if (TipWindow) {
    HWND w = TipWindow;
    TipWindow = HWND();
    DestroyWindow(w);
  }
  if (HeldButton == BUTTON_NONE && GetCapture() == MainWindow && MainWindow) ReleaseCapture();
}

// Setting a timer that already runs restarts it, so each pointer move over a waiting button
// postpones its tip and each move under a shown tip prolongs it.
void StartTipTimer(UINT ms) {
  if (MainWindow) SetTimer(MainWindow, TOOLTIP_TIMER, ms, nullptr);
}

void StopTipTimer() {
  if (MainWindow) KillTimer(MainWindow, TOOLTIP_TIMER);
}

// Needs a valid TipButton, which TooltipTimer checks first. If there is no text or no window, the
// state stays TIP_WAITING and the next pointer move starts the timer again.
void ShowTip() {
  LoadTexts();
  const char *text = ToolbarButtons[TipButton].tooltip;
  if (!text || !*text) return;
  if (!TipFont) {
    HDC screen = GetDC(HWND());
    // Eight points in pixels; the minus sign asks for character height without internal leading.
    // At 96 dpi, 8 * 96 / 72 rounds to 11, giving -11.
    int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(HWND(), screen);
    TipFont = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  }
  HDC screen = GetDC(HWND());
  HGDIOBJ old = TipFont ? SelectObject(screen, TipFont) : HGDIOBJ();
  SIZE size{};
  GetTextExtentPoint(screen, text, lstrlen(text), &size);
  if (old) SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  POINT p;
  GetCursorPos(&p);
  HWND tip =
      CreateWindowEx(WS_EX_TOOLWINDOW, "Olmar - ToolTip", text, WS_POPUP | WS_BORDER, p.x,
                     p.y + TIP_BELOW_POINTER, size.cx + 7, size.cy + 4, MainWindow, HMENU(), hInst, nullptr);
  if (!tip) return;
  // TooltipProc reads these four values back: text colour, background, font and the text's y. The
  // window class needs 16 extra bytes for them, and they must be set before the window is shown
  // and paints.
  SetWindowLong(tip, 0, static_cast<LONG>(TIP_TEXT));
  SetWindowLong(tip, 4, static_cast<LONG>(TIP_BACKGROUND));
  SetWindowLong(tip, 8, static_cast<LONG>(TipFont.value));
  SetWindowLong(tip, 12, 1);
  TipWindow = tip;
  ShowWindow(tip, SW_SHOWNA);
  // With the capture the main window also hears of moves outside itself, so the tip can go when
  // the pointer leaves.
  SetCapture(MainWindow);
  TipStateNow = TIP_SHOWN;
  StartTipTimer(SHOWN_TIME);
}

// Pointer moves in the strip with no button held.
void TrackTooltip(int x, int y) {
  int b = ButtonAt(x, y);
  // Reaching a gap also counts as leaving, so the next button waits the full REST_DELAY again.
  if (b == BUTTON_NONE) {
    if (TipStateNow != TIP_IDLE) {
      DestroyTipWindow();
      StopTipTimer();
      TipDelay = REST_DELAY;
      TipStateNow = TIP_IDLE;
    }
    TipButton = BUTTON_NONE;
    return;
  }
  if (b != TipButton) {
    bool wasShown = TipStateNow == TIP_SHOWN;
    DestroyTipWindow();
    TipButton = b;
    // The short delay lasts for further buttons too, until the pointer leaves the buttons or
    // HideTooltip resets it.
    if (wasShown) TipDelay = NEXT_DELAY;
    TipStateNow = TIP_WAITING;
    StartTipTimer(TipDelay);
    return;
  }
  // TIP_HIDDEN is left out on purpose: after a click, moving about on the same button does not
  // bring its tip back.
  if (TipStateNow == TIP_IDLE || TipStateNow == TIP_WAITING) {
    TipStateNow = TIP_WAITING;
    StartTipTimer(TipDelay);
  } else if (TipStateNow == TIP_SHOWN) {
    StartTipTimer(SHOWN_TIME);
  }
}

// Shows the button pressed, swaps its description into the message field and takes the capture, so
// that the release arrives wherever it happens. ReleaseButton undoes the message, the capture and
// the hidden command line.
void PressButton(int b) {
  ToolbarButtons[b].shownDown = true;
  RedrawButton(b);
  if (HeldButton != BUTTON_NONE) return;
  LoadTexts();
  // The message must be copied before SetStatusField replaces it with the description.
  SavedMessage = StatusFieldText(0);
  SavedStyle = StatusFieldStyle(0);
  if (CommandLineWindow) {
    ShowWindow(CommandLineWindow, SW_HIDE);
    SetFocus(MainWindow);
  }
  const char *description = ToolbarButtons[b].description;
  SetStatusField(0, description ? description : "", 4);
  HeldButton = b;
  SetCapture(MainWindow);
}

// Only a release over the held button, with no long operation running, carries out the command; in
// other cases the button just returns to its resting look.
void ReleaseButton(int x, int y) {
  int b = HeldButton;
  ToolbarButton &button = ToolbarButtons[b];
  bool over = ButtonAt(x, y) == b;
  if (over && button.shownDown && BusyLevel == 0) {
    // Posted, not sent, so the command runs only after the check flags, the capture and the
    // message field have been settled below.
    PostMessage(MainWindow, WM_COMMAND, static_cast<WPARAM>(button.command), 0);
    if (button.partner == b) {
      button.checked = !button.checked;
    } else if (button.partner != BUTTON_NONE) {
      // For a radio pair, releasing DOS while ANSI is checked checks DOS, then unchecks ANSI and
      // draws it raised. Releasing the one already checked leaves it checked.
      ToolbarButton &partner = ToolbarButtons[button.partner];
      button.checked = true;
      partner.checked = false;
      partner.shownDown = false;
      RedrawButton(button.partner);
    }
  }
  // A plain button comes up; a toggle shows its check.
  button.shownDown = button.partner != BUTTON_NONE && button.checked;
  RedrawButton(b);
  // Cleared before the capture, focus and message calls, so whatever they set off finds no button
  // held.
  HeldButton = BUTTON_NONE;
  ReleaseCapture();
  if (CommandLineWindow) {
    ShowWindow(CommandLineWindow, SW_SHOW);
    SetFocus(CommandLineWindow);
  }
  bool was = ErrorBeepSuppressed;
  ErrorBeepSuppressed = true;
  // Static, so the pointer handed to SetStatusField remains valid after this function returns.
  static std::string restored;
  restored = SavedMessage;
  SetStatusField(0, restored.c_str(), SavedStyle);
  ErrorBeepSuppressed = was;
}

} // namespace

bool ToolbarButtonHeld() { return HeldButton != BUTTON_NONE; }

void ForgetToolbarTexts() { TextsLoaded = false; }

// Called on first paint and to take up new system colours. The old objects are deleted first so
// their handles do not leak; without a main window the new ones are made but nothing is
// invalidated.
void RecolourToolbar() {
  DeleteObjects();
  HighlightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  ShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  Sheet = MakeSheet();
  RecolourSettings();
  if (!MainWindow) return;
  RECT client;
  GetClientRect(MainWindow, &client);
  RECT strip{0, 0, client.right, ToolbarHeight()};
  InvalidateRect(MainWindow, &strip, FALSE);
  RECT status{0, StatusLineTop(), client.right, client.bottom};
  InvalidateRect(MainWindow, &status, FALSE);
}

// The tip window goes first because it paints with TipFont, which is deleted afterwards.
void ReleaseToolbar() {
  DestroyTipWindow();
  DeleteObjects();
  if (TipFont) DeleteObject(TipFont);
  TipFont = HFONT();
  TipStateNow = TIP_IDLE;
  TipButton = BUTTON_NONE;
  HeldButton = BUTTON_NONE;
}

// Only the left and right of rect limit the background and lines; their full height is drawn each
// time. Loading the texts here is what makes ForgetToolbarTexts take effect at the next paint.
void PaintToolbar(HDC hdc, const RECT *rect) {
  LoadTexts();
  if (!FaceBrush) RecolourToolbar();
  int top = ToolbarHeight();
  RECT fill{rect->left, 1, rect->right, top - 2};
  FillRect(hdc, &fill, FaceBrush);
  if (NewLook()) {
    HLine(hdc, ShadowPen, 0, rect->left, rect->right);
    HLine(hdc, HighlightPen, 1, rect->left, rect->right);
  } else {
    HLine(hdc, HighlightPen, 0, rect->left, rect->right);
  }
  HLine(hdc, ShadowPen, top - 2, rect->left, rect->right);
  HLine(hdc, GetStockObject(BLACK_PEN), top - 1, rect->left, rect->right);
  if (!Sheet) return;
  HDC sheetDc = CreateCompatibleDC(hdc);
  if (!sheetDc) return;
  HGDIOBJ old = SelectObject(sheetDc, Sheet);
  // One copy draws the whole row, normal or greyed; the loop then repaints only buttons that
  // differ from it. At busy level 2 disabled buttons already look right, so only those shown down
  // are drawn again.
  CopyFromSheet(hdc, sheetDc, BUTTON_LEFT, ButtonTop(), SHEET_ROW_WIDTH, 0, BusyLevel >= 2 ? DISABLED_Y : 0);
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    const ToolbarButton &b = ToolbarButtons[i];
    if (b.shownDown || (b.disabled && BusyLevel < 2)) DrawButtonImage(hdc, sheetDc, i);
  }
  // The sheet must leave the memory DC, or a later DeleteObject on it would fail.
  SelectObject(sheetDc, old);
  DeleteDC(sheetDc);
}

// A held button takes precedence over position: its messages count as used even outside the strip.
// The coordinates are signed, so a captured pointer above the window gives a negative y.
bool ToolbarMouse(UINT message, WPARAM, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  if (HeldButton != BUTTON_NONE) {
    if (message == WM_MOUSEMOVE) {
      bool over = ButtonAt(p.x, p.y) == HeldButton;
      ToolbarButton &b = ToolbarButtons[HeldButton];
      // Sliding off the held button raises it and sliding back presses it again, redrawing only
      // when that changes.
      if (over != b.shownDown) {
        b.shownDown = over;
        RedrawButton(HeldButton);
      }
    } else if (message == WM_LBUTTONUP) {
      ReleaseButton(p.x, p.y);
    }
    return true;
  }
  bool inStrip = p.y >= 0 && p.y < ToolbarHeight();
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    if (!inStrip) return false;
    int b = ButtonAt(p.x, p.y);
    // Making b current with its tip hidden keeps the tip from popping up again over the button
    // just clicked.
    HideTooltip(b);
    if (BusyLevel) {
      MessageBeep(0);
      return true;
    }
    if (b != BUTTON_NONE && !ToolbarButtons[b].disabled) PressButton(b);
    return true;
  }
  case WM_MOUSEMOVE:
    if (inStrip) {
      TrackTooltip(p.x, p.y);
      return true;
    }
    // The point (-1, -1) lies on no button, so this takes the leaving branch, which removes the
    // tip and stops the timer.
    if (TipStateNow != TIP_IDLE) TrackTooltip(-1, -1);
    return false;
  default: return inStrip;
  }
}

void TooltipTimer() {
  if (TipStateNow == TIP_WAITING) {
    // Windows timers repeat, so the wait is ended by hand. The real pointer position is then
    // checked, since the pointer may have left without a move message reaching the strip.
    StopTipTimer();
    POINT p;
    GetCursorPos(&p);
    if (MainWindow) ScreenToClient(MainWindow, &p);
    if (GetFocus() == MainWindow && !(GetKeyState(VK_LBUTTON) & 0x8000) && TipButton != BUTTON_NONE &&
        ButtonAt(p.x, p.y) == TipButton) {
      ShowTip();
    } else {
      TipStateNow = TIP_IDLE;
    }
    return;
  }
  // After SHOWN_TIME the current button becomes BUTTON_NONE, so the next move over the same button
  // counts as a new arrival and waits REST_DELAY again.
  if (TipStateNow == TIP_SHOWN) HideTooltip(BUTTON_NONE);
  else StopTipTimer();
}

void HideTooltip(int button) {
  DestroyTipWindow();
  StopTipTimer();
  TipDelay = REST_DELAY;
  TipButton = button;
  TipStateNow = button == BUTTON_NONE ? TIP_IDLE : TIP_HIDDEN;
}

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_ERASEBKGND: {
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLong(hwnd, 4)));
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(FromParam<HDC>(wParam), &r, brush);
    DeleteObject(brush);
    // Nonzero tells Windows that the background is already erased.
    return 1;
  }
  // Hands the focus straight back, so a tip never keeps the keyboard from the main window.
  case WM_SETFOCUS:
    if (MainWindow) SetFocus(MainWindow);
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // As large as TooltipTexts, so no tooltip piece is cut.
    char text[256];
    int length = GetWindowText(hwnd, text, sizeof text);
    SetTextColor(hdc, static_cast<COLORREF>(GetWindowLong(hwnd, 0)));
    SetBkMode(hdc, TRANSPARENT);
    HFONT font = FromParam<HFONT>(static_cast<WPARAM>(GetWindowLong(hwnd, 8)));
    HGDIOBJ old = font ? SelectObject(hdc, font) : HGDIOBJ();
    TextOut(hdc, 2, static_cast<int>(GetWindowLong(hwnd, 12)), text, length);
    if (old) SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
    return 0;
  }
  default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

namespace {

// The window paints the strip through PaintToolbar; long operations grey it at busy level 2
// and draw it again at their end.
[[maybe_unused]] const bool ToolbarPumped = [] {
  ToolbarPainter = PaintToolbar;
  PumpClient.repaintToolbar = [] {
    if (!MainWindow) return;
    RECT strip{0, 0, ClientRect.right, ToolbarHeight()};
    RepaintStrip(&strip);
  };
  return true;
}();

} // namespace

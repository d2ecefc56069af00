// The Colors page: 16 fixed basic colours (slots 0 to 15) and the 7 colours of the text
// (slots 16 to 22: background, text, selection background and text, matched bracket
// background and text, line-end marks), each a square of "Olmar - ColorCtrl" whose window
// text starts with its slot in hexadecimal. Slots 16 to 19 may follow a system colour
// (a bit each in the mask, as ColourDefaults keeps them); slot 16 may be a bitmap.
//
// The page works on copies; OK, Apply and 1012 make them the live colours. The values at
// opening (then at each Apply) are kept so that Cancel can put them back.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "display/background.h"
#include "display/paint.h"
#include "display/status.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int SLOTS = 23;
constexpr int FIRST_EDITABLE = 16;
constexpr int EDITABLE = 7;
constexpr int FOLLOWING = 4; // slots 16 to 19 may follow the system
constexpr int NAME_SIZE = 260;

// Notifications of a square to the page (WM_COMMAND, high word of lParam).
constexpr WORD SQUARE_FOCUS = 0x7001;  // it got the focus
constexpr WORD SQUARE_DOUBLE = 0x7002; // double click
constexpr WORD SQUARE_CLICK = 0x7003;  // a click on a square that has the focus already

constexpr COLORREF BasicColours[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
constexpr int SystemIndexes[FOLLOWING] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
                                          COLOR_HIGHLIGHTTEXT};
constexpr const char *SystemNames[FOLLOWING] = {"COLOR_WINDOW", "COLOR_WINDOWTEXT", "COLOR_HIGHLIGHT",
                                                "COLOR_HIGHLIGHTTEXT"};

// The arrow keys: the offset to the next square for each slot (0: no move).
constexpr signed char LeftMoves[SLOTS] = {0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, 0,  3,  -2, -2, -2, -2, -1};
constexpr signed char RightMoves[SLOTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1,  1, 1, 1,
                                           1, 1, 1, 0, 2, 2, 2, 2, -3, 1, 0};
constexpr signed char UpMoves[SLOTS] = {0,  7,  7,  7,  7, 7,  7,  7,  -8, -8, -8, -8,
                                        -8, -8, -8, -8, 0, -1, -1, -1, -1, -1, -1};
constexpr signed char DownMoves[SLOTS] = {8,  8,  8,  8, 8, 8, 8, 8, -7, -7, -7, -7,
                                          -7, -7, -7, 0, 1, 1, 1, 1, 1,  1,  0};

// The live colours of slots 16 to 22.
COLORREF *const LiveColours[EDITABLE] = {&BackgroundColor, &TextColor,           &SelectedBackground,
                                         &SelectedText,    &ShowMatchBackground, &ShowMatchText,
                                         &EolColor};

// The page's state.
struct ColourSet {
  COLORREF colours[EDITABLE] = {}; // slots 16 to 22
  BYTE mask = 0;                   // bit n: slot 16 + n follows the system colour
  char bitmap[NAME_SIZE] = "";     // the background bitmap ("" none)
};
ColourSet Work;  // what the page shows
ColourSet Saved; // what Cancel puts back
bool Applied;    // Apply was used since the page opened
int CurrentSlot = FIRST_EDITABLE;
HWND ThePage; // the page while it exists
COLORREF CustomColours[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                              0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
HWND PreviewWindow; // the picture inside the frame 1151
constexpr const char *PREVIEW_CLASS = "Olmar - BitmapPreview";

void Shrink(RECT *r, int by) {
  r->left += by;
  r->top += by;
  r->right -= by;
  r->bottom -= by;
}

COLORREF SlotColour(int slot) {
  if (slot < FIRST_EDITABLE) return BasicColours[slot];
  return Work.colours[slot - FIRST_EDITABLE];
}

int SlotOfSquare(HWND square) {
  char text[8];
  GetWindowText(square, text, sizeof text);
  return static_cast<int>(std::strtol(text, nullptr, 16));
}

HWND Square(int slot) { return GetDlgItem(ThePage, CTL_PAGE_COLORS_FIRST_SQUARE + slot); }

void InvalidateSlot(int slot) {
  if (HWND s = Square(slot)) InvalidateRect(s, nullptr, TRUE);
}

bool Follows(int slot) {
  int bit = slot - FIRST_EDITABLE;
  return bit >= 0 && bit < FOLLOWING && (Work.mask & (1u << bit));
}

void SetFollows(int slot, bool on) {
  int bit = slot - FIRST_EDITABLE;
  if (bit < 0 || bit >= FOLLOWING) return;
  if (on) Work.mask |= static_cast<BYTE>(1u << bit);
  else Work.mask &= static_cast<BYTE>(~(1u << bit));
}

// The page's bitmap, shown in the preview box through the background's preview slot.
void SetBitmap(const char *name) {
  lstrcpyn(Work.bitmap, name, sizeof Work.bitmap);
  SetBackgroundPreview(BACKGROUND_PREVIEW, Work.bitmap);
  if (PreviewWindow) InvalidateRect(PreviewWindow, nullptr, TRUE);
}

// The slot takes a colour of its own: it no longer follows the system, nor (slot 16)
// shows a bitmap.
void TakeColour(int slot, COLORREF colour) {
  Work.colours[slot - FIRST_EDITABLE] = colour & 0xFFFFFF;
  SetFollows(slot, false);
  if (slot == FIRST_EDITABLE) SetBitmap("");
  InvalidateSlot(slot);
}

int BasicMatch(COLORREF colour) {
  for (int i = 15; i >= 0; --i)
    if (BasicColours[i] == (colour & 0xFFFFFF)) return i;
  return -1;
}

// Checks the radio button that describes the current slot.
void ShowSlotKind() {
  int slot = CurrentSlot;
  int id = slot == FIRST_EDITABLE && Work.bitmap[0] ? CTL_PAGE_COLORS_BITMAP
           : Follows(slot)                          ? CTL_PAGE_COLORS_SYSTEM
           : BasicMatch(SlotColour(slot)) >= 0      ? CTL_PAGE_COLORS_BASIC
                                                    : CTL_PAGE_COLORS_USER;
  CheckRadioButton(ThePage, CTL_PAGE_COLORS_BASIC, CTL_PAGE_COLORS_BITMAP, id);
}

void SelectSlot(int slot) {
  if (slot != CurrentSlot) {
    HWND old = Square(CurrentSlot);
    SetWindowLong(old, GWL_STYLE, GetWindowLong(old, GWL_STYLE) & ~static_cast<LONG>(WS_TABSTOP));
    ShowWindow(GetDlgItem(ThePage, CTL_PAGE_COLORS_FIRST_FRAME + CurrentSlot - FIRST_EDITABLE), SW_HIDE);
  }
  HWND now = Square(slot);
  SetWindowLong(now, GWL_STYLE, GetWindowLong(now, GWL_STYLE) | static_cast<LONG>(WS_TABSTOP));
  ShowWindow(GetDlgItem(ThePage, CTL_PAGE_COLORS_FIRST_FRAME + slot - FIRST_EDITABLE), SW_SHOW);
  CurrentSlot = slot;
  int bit = slot - FIRST_EDITABLE;
  bool system = bit < FOLLOWING;
  SetDlgItemText(ThePage, CTL_PAGE_COLORS_SYSTEM_NAME, system ? SystemNames[bit] : "");
  EnableWindow(GetDlgItem(ThePage, CTL_PAGE_COLORS_SYSTEM), system);
  for (int id :
       {CTL_PAGE_COLORS_BITMAP, CTL_PAGE_COLORS_PREVIEW, CTL_PAGE_COLORS_NAME, CTL_PAGE_COLORS_BROWSE})
    EnableWindow(GetDlgItem(ThePage, id), slot == FIRST_EDITABLE);
  ShowSlotKind();
}

void ChooseSlotColour(int slot) {
  CHOOSECOLOR cc;
  cc.hwndOwner = ThePage;
  cc.rgbResult = SlotColour(slot);
  cc.lpCustColors = CustomColours;
  cc.Flags = CHOOSECOLOR_RGBINIT | CHOOSECOLOR_PREVENTFULLOPEN;
  HWND focus = GetFocus();
  BOOL ok = ChooseColor(&cc);
  if (IsWindow(focus)) SetFocus(focus);
  if (!ok) return;
  TakeColour(slot, cc.rgbResult);
  ShowSlotKind();
  EnableApply();
}

void Browse() {
  char title[STRING_SIZE], filter[STRING_SIZE + 2];
  LoadMessageString(IDS_BITMAP_TITLE, title, sizeof title);
  int n = LoadMessageString(IDS_FILTER_BITMAP, filter, STRING_SIZE);
  for (int i = 0; i < n; ++i)
    if (filter[i] == ',') filter[i] = 0;
  filter[n] = filter[n + 1] = 0;
  char dir[NAME_SIZE];
  if (Work.bitmap[0]) lstrcpyn(dir, Work.bitmap, sizeof dir);
  else GetModuleFileName(hInst, dir, sizeof dir);
  if (char *slash = std::strrchr(dir, '/')) *slash = 0;
  else lstrcpyn(dir, ".", sizeof dir);
  char name[NAME_SIZE] = "";
  OPENFILENAME ofn;
  ofn.hwndOwner = ThePage;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrInitialDir = dir;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  HWND focus = GetFocus();
  BOOL ok = GetOpenFileName(&ofn);
  if (IsWindow(focus)) SetFocus(focus);
  if (!ok) return;
  // The name keeps its case: it names a file.
  SetDlgItemText(ThePage, CTL_PAGE_COLORS_NAME, name);
  SetBitmap(name);
  CheckRadioButton(ThePage, CTL_PAGE_COLORS_BASIC, CTL_PAGE_COLORS_BITMAP, CTL_PAGE_COLORS_BITMAP);
  EnableApply();
}

void FocusBasicSquare(int slot) {
  HWND square = Square(slot);
  SendMessage(ThePage, WM_NEXTDLGCTL, ToParam(square), TRUE);
}

void OnRadio(int id) {
  int slot = CurrentSlot;
  switch (id) {
  case CTL_PAGE_COLORS_BASIC: {
    SetFollows(slot, false);
    if (slot == FIRST_EDITABLE) SetBitmap("");
    int match = BasicMatch(SlotColour(slot));
    FocusBasicSquare(match >= 0 ? match : 0);
    break;
  }
  case CTL_PAGE_COLORS_SYSTEM:
    if (slot - FIRST_EDITABLE >= FOLLOWING) break;
    SetFollows(slot, true);
    if (slot == FIRST_EDITABLE) SetBitmap("");
    Work.colours[slot - FIRST_EDITABLE] = GetSysColor(SystemIndexes[slot - FIRST_EDITABLE]);
    InvalidateSlot(slot);
    break;
  case CTL_PAGE_COLORS_USER:
    SetFollows(slot, false);
    if (slot == FIRST_EDITABLE) SetBitmap("");
    SendMessage(ThePage, WM_NEXTDLGCTL, ToParam(GetDlgItem(ThePage, CTL_PAGE_COLORS_CHOOSE)), TRUE);
    break;
  case CTL_PAGE_COLORS_BITMAP: {
    char name[NAME_SIZE];
    GetDlgItemText(ThePage, CTL_PAGE_COLORS_NAME, name, sizeof name);
    SetBitmap(name);
    if (name[0]) SetFollows(slot, false);
    SendMessage(ThePage, WM_NEXTDLGCTL, ToParam(GetDlgItem(ThePage, CTL_PAGE_COLORS_BROWSE)), TRUE);
    if (!name[0]) ShowSlotKind(); // no name: the button that describes the slot again
    break;
  }
  default: break;
  }
}

void OnSquare(HWND square, WORD code) {
  int slot = SlotOfSquare(square);
  if (slot >= FIRST_EDITABLE) {
    if (code == SQUARE_FOCUS) SelectSlot(slot);
    else if (code == SQUARE_DOUBLE) ChooseSlotColour(slot);
    return;
  }
  // A basic square: the current slot takes its colour.
  CheckRadioButton(ThePage, CTL_PAGE_COLORS_BASIC, CTL_PAGE_COLORS_BITMAP, CTL_PAGE_COLORS_BASIC);
  if (PagesBeingCreated == 0) EnableApply();
  TakeColour(CurrentSlot, BasicColours[slot]);
}

void CopyLive(ColourSet &set) {
  for (int i = 0; i < EDITABLE; ++i) set.colours[i] = *LiveColours[i];
  set.mask = static_cast<BYTE>(ColourDefaults & 0x0F);
  lstrcpyn(set.bitmap, BitmapFile, sizeof set.bitmap);
}

void MakeLive(const ColourSet &set) {
  if (std::strcmp(set.bitmap, BitmapFile) != 0) {
    lstrcpyn(BitmapFile, set.bitmap, sizeof BitmapFile);
    ReleaseBackground(BACKGROUND_TEXT); // read again at the next erase
  }
  for (int i = 0; i < EDITABLE; ++i) *LiveColours[i] = set.colours[i];
  ColourDefaults = static_cast<BYTE>((ColourDefaults & ~0x0F) | set.mask);
  ReleasePaintObjects(); // the selection brush is made again from the new colour
  if (MainWindow) InvalidateRect(MainWindow, nullptr, TRUE);
}

// The preview: the page's bitmap through the background's preview slot, or the plain face
// when there is none (or it cannot be shown). A window of our own inside the frame 1151,
// which as a standard control draws itself.
LRESULT PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  if (!Work.bitmap[0] || !PaintBackground(hdc, BACKGROUND_PREVIEW, &r, 0))
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(hwnd, &ps);
  return 0;
}

void MakePreviewWindow(HWND page) {
  WNDCLASS existing;
  if (!GetClassInfo(hInst, PREVIEW_CLASS, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = PreviewProc;
    wc.hInstance = hInst;
    wc.lpszClassName = PREVIEW_CLASS;
    RegisterClass(&wc);
  }
  HWND frame = GetDlgItem(page, CTL_PAGE_COLORS_PREVIEW);
  RECT r;
  GetWindowRect(frame, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(page, &corner);
  PreviewWindow = CreateWindow(PREVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, corner.x + 1, corner.y + 1,
                               r.right - r.left - 2, r.bottom - r.top - 2, page, HMENU(), hInst, nullptr);
}

void Init(HWND page) {
  ThePage = page;
  Applied = false;
  CopyLive(Work);
  if (TextColourPending) {
    Work.colours[1] = PendingTextColour;
    SetFollows(FIRST_EDITABLE + 1, false);
  }
  Saved = Work;
  CurrentSlot = FIRST_EDITABLE;
  SetDlgItemText(page, CTL_PAGE_COLORS_NAME, Work.bitmap);
  SetBackgroundPreview(BACKGROUND_PREVIEW, Work.bitmap);
  MakePreviewWindow(page);
  SelectSlot(FIRST_EDITABLE);
}

bool Apply(int command) {
  MakeLive(Work);
  Saved = Work;
  if (command == CTL_SETTINGS_APPLY) Applied = true;
  if (command == ID_STORE) SaveColours();
  return true;
}

void Cancel() {
  if (Applied || std::strcmp(Saved.bitmap, BitmapFile) != 0 || std::strcmp(Work.bitmap, Saved.bitmap) != 0)
    MakeLive(Saved);
}

// Draws a square in its slot's colour, framed; the focused one with a focus rectangle.
void PaintSquare(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT inner = r;
  Shrink(&inner, 1);
  HBRUSH brush = CreateSolidBrush(SlotColour(SlotOfSquare(hwnd)));
  FillRect(hdc, &inner, brush);
  DeleteObject(brush);
  if (GetFocus() == hwnd) {
    Shrink(&inner, 1);
    DrawFocusRect(hdc, &inner);
  }
  EndPaint(hwnd, &ps);
}

void Notify(HWND square, WORD code) {
  HWND parent = GetParent(square);
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(square)), MAKELPARAM(square.value, code));
}

} // namespace

LRESULT COLORPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PAINT: PaintSquare(hwnd); return 0;
  case WM_GETDLGCODE: return DLGC_WANTARROWS;
  case WM_SETFOCUS:
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, SQUARE_FOCUS);
    return 0;
  case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
  case WM_LBUTTONDOWN:
    if (GetFocus() == hwnd) Notify(hwnd, SQUARE_CLICK);
    else SendMessage(GetParent(hwnd), WM_NEXTDLGCTL, ToParam(hwnd), TRUE);
    return 0;
  case WM_LBUTTONDBLCLK: Notify(hwnd, SQUARE_DOUBLE); return 0;
  case WM_KEYDOWN: {
    const signed char *moves = wParam == static_cast<WPARAM>(VK_LEFT)    ? LeftMoves
                               : wParam == static_cast<WPARAM>(VK_RIGHT) ? RightMoves
                               : wParam == static_cast<WPARAM>(VK_UP)    ? UpMoves
                               : wParam == static_cast<WPARAM>(VK_DOWN)  ? DownMoves
                                                                         : nullptr;
    int slot = SlotOfSquare(hwnd);
    if (!moves || slot < 0 || slot >= SLOTS || moves[slot] == 0) return 0;
    HWND next = GetDlgItem(GetParent(hwnd), CTL_PAGE_COLORS_FIRST_SQUARE + slot + moves[slot]);
    if (next) SendMessage(GetParent(hwnd), WM_NEXTDLGCTL, ToParam(next), TRUE);
    return 0;
  }
  default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RefreshTextColourSlot() {
  if (!ThePage || !IsWindow(ThePage)) return;
  Work.colours[1] = PendingTextColour;
  SetFollows(FIRST_EDITABLE + 1, false);
  InvalidateSlot(FIRST_EDITABLE + 1);
  if (CurrentSlot == FIRST_EDITABLE + 1) ShowSlotKind();
}

BOOL ColorsPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: Init(page); return TRUE;
  case WM_DESTROY:
    ThePage = HWND();
    PreviewWindow = HWND();
    ReleaseBackground(BACKGROUND_PREVIEW);
    return FALSE;
  case WM_COMMAND: {
    int id = LOWORD(wParam);
    WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
    if (int command = FrameCommand(wParam, lParam)) {
      if (command == IDCANCEL) Cancel();
      else Apply(command);
      PageAccepted = true;
      return TRUE;
    }
    if (id >= CTL_PAGE_COLORS_FIRST_SQUARE && id < CTL_PAGE_COLORS_FIRST_SQUARE + SLOTS &&
        (code == SQUARE_FOCUS || code == SQUARE_DOUBLE || code == SQUARE_CLICK)) {
      OnSquare(FromParam<HWND>(static_cast<std::uintptr_t>(lParam)), code);
      return TRUE;
    }
    if (code == BN_CLICKED) {
      if (id >= CTL_PAGE_COLORS_BASIC && id <= CTL_PAGE_COLORS_BITMAP) OnRadio(id);
      else if (id == CTL_PAGE_COLORS_CHOOSE) ChooseSlotColour(CurrentSlot);
      else if (id == CTL_PAGE_COLORS_BROWSE) Browse();
      return TRUE;
    }
    return FALSE;
  }
  default: return FALSE;
  }
}

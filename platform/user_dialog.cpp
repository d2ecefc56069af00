// The dialog manager: dialogs built from templates (modal through our own loop, modeless,
// and modeless children inside another dialog), the dialog window procedure and its
// default handling (default id, focus kept across activation, Esc and close as IDCANCEL),
// dialog units, and the functions on dialog items.
//
// Dialog units: a horizontal unit is a quarter of the dialog font's average character
// width (the mean width of the 52 letters), a vertical unit an eighth of its height.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/session.h"
#include "platform/user_dialog_internal.h"

#include <QtWidgets/QWidget>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {
// One font per face and size, shared by every dialog that names it and never deleted
// (controls keep the handle they were given).
HFONT DialogFont(const char *face, WORD points) {
  static std::map<std::pair<std::string, WORD>, HFONT> fonts;
  // A null face shares the entry of the empty name. The size is part of the key as given, so 0 and
  // 8 points are separate entries although both produce an 8 point font.
  auto key = std::make_pair(std::string(face ? face : ""), points);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  HDC screen = GetDC(HWND());
  int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(HWND(), screen);
  // The negative height asks for a character height rather than a cell height. For 8 points at 96
  // pixels per inch, 8 * 96 / 72 is 10.67, which MulDiv rounds to 11.
  HFONT font = CreateFont(-MulDiv(points ? points : 8, ppi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0,
                          0, 0, VARIABLE_PITCH | FF_SWISS, key.first.c_str());
  fonts[key] = font;
  return font;
}

// The base units of a font: average width of the letters, and the character height.
void BaseUnits(HFONT font, int *x, int *y) {
  *x = 4;
  *y = 8;
  // If no device context or measurement is to be had, the 4 and 8 set above remain, and with them
  // one dialog unit is exactly one pixel.
  HDC dc = GetDC(HWND());
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size;
  TEXTMETRIC tm;
  // This divides the width of 52 letters by 52 with rounding to the nearest pixel: a width of 338
  // gives 338 / 26 = 13, then (13 + 1) / 2 = 7, where the true mean is 6.5.
  if (GetTextExtentPoint(dc, letters, 52, &size) && size.cx > 0) *x = (size.cx / 26 + 1) / 2;
  if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) *y = tm.tmHeight;
  // The font must be deselected before the context is released, as the handle goes on being used
  // elsewhere.
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
}

// MulDiv rounds instead of truncating: with baseX 7, 50 units are 87.5 pixels and become 88.
int ToPixelsX(const DialogState *s, int units) { return MulDiv(units, s->baseX, 4); }
int ToPixelsY(const DialogState *s, int units) { return MulDiv(units, s->baseY, 8); }

// A template named by number (MAKEINTRESOURCE) or by "#number".
const DialogResource *TemplateByName(LPCSTR name) {
  auto v = reinterpret_cast<std::uintptr_t>(name);
  if (!name) return nullptr;
  // This test has to come before name[0] is read, because a number packed into the pointer is not
  // an address.
  if (IS_INTRESOURCE_VALUE(v)) return FindDialogTemplate(static_cast<UINT>(v));
  // The whole rest of the string must be a decimal number that fits 16 bits: "#120" finds template
  // 120, while "#", "#12x" and "#70000" give null, as does a name without the mark.
  if (name[0] == '#') {
    char *end = nullptr;
    errno = 0;
    unsigned long n = std::strtoul(name + 1, &end, 10);
    if (errno == 0 && end != name + 1 && *end == 0 && n <= 0xFFFF)
      return FindDialogTemplate(static_cast<UINT>(n));
  }
  return nullptr;
}

// DS_CONTROL alone is enough to make the template a child, even if WS_CHILD is not set;
// BuildDialog then adds that style itself.
bool IsChildTemplate(const DialogResource *t) { return (t->style & (WS_CHILD | DS_CONTROL)) != 0; }

// Qt's focus follows ours inside a dialog that has just been shown or activated (a
// focus given while the dialog was hidden reached only our records).
void SyncQtFocus(HWND dialog) {
  // Nothing happens unless our focus is on a visible control inside this dialog, so the call never
  // pulls Qt's focus in from another window.
  Window *f = FindWindowRecord(GetFocus());
  if (f && f->client && IsChild(dialog, f->handle) && f->client->isVisible() && !f->client->hasFocus())
    f->client->setFocus(Qt::OtherFocusReason);
}

// The first control Tab reaches, or 0.
HWND FirstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, HWND(), FALSE); }

// Builds the dialog window and its controls, sends WM_INITDIALOG and sets the focus.
// The dialog is left hidden; 0 on failure.
HWND BuildDialog(HINSTANCE inst, const DialogResource *t, HWND owner, DLGPROC proc, LPARAM init, bool modal,
                 bool ownerDisabled) {
  if (!t) return HWND();
  EnsureDialogClass();
  bool child = IsChildTemplate(t);
  // A child dialog has nowhere to live without its parent, whereas a top-level one may have no
  // owner.
  if (child && !IsWindow(owner)) return HWND();
  // The unique_ptr frees the state on the way out if the window can't be created. Once the window
  // exists, ownership passes to its record.
  auto holder = std::make_unique<DialogState>();
  DialogState *s = holder.get();
  s->modal = modal;
  s->ownerDisabled = ownerDisabled;
  s->font = DialogFont(t->fontName, t->pointSize);
  BaseUnits(s->font, &s->baseX, &s->baseY);

  int x = ToPixelsX(s, t->x), y = ToPixelsY(s, t->y);
  int cx = ToPixelsX(s, t->cx), cy = ToPixelsY(s, t->cy);
  // WS_VISIBLE is dropped so that the dialog does not appear while its controls are still being
  // made. RunModeless reads the flag from the template to decide whether to show it afterwards.
  DWORD style = t->style & ~WS_VISIBLE;
  if (child) {
    style = (style | WS_CHILD) & ~WS_POPUP;
  } else {
    style &= ~WS_CHILD;
    // Centring uses the owner's top-level window, or the screen when there is no owner: an owner
    // from 100 to 500 and a dialog 200 wide give x = 100 + (400 - 200) / 2 = 200.
    if (t->style & DS_CENTER) {
      RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      if (owner) GetWindowRect(TopLevelOf(owner), &around);
      x = around.left + (around.right - around.left - cx) / 2;
      y = around.top + (around.bottom - around.top - cy) / 2;
    } else if (!(t->style & DS_ABSALIGN) && owner) {
      POINT origin{0, 0};
      ClientToScreen(TopLevelOf(owner), &origin);
      x += origin.x;
      y += origin.y;
    }
  }
  DWORD exStyle = (t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  HWND dialog = CreateWindowEx(exStyle, DIALOG_CLASS_NAME, t->caption, style, x, y, cx, cy, owner, HMENU(),
                               inst, nullptr);
  // The record is looked up rather than assumed, since a failed creation leaves no window to
  // attach the state to.
  Window *w = FindWindowRecord(dialog);
  if (!w) return HWND();
  // From here the window owns the state and WM_NCDESTROY deletes it, so the failure paths below
  // only have to destroy the window.
  w->control = holder.release();
  w->font = s->font;
  if (w->frame && modal && owner) w->frame->setWindowModality(Qt::WindowModal);

  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogControlResource &c = t->controls[i];
    // For a child window the menu argument carries the control's id, which GetDlgItem later
    // searches for.
    HWND h = CreateWindowEx(WS_EX_NOPARENTNOTIFY, c.className, c.text, c.style | WS_CHILD, ToPixelsX(s, c.x),
                            ToPixelsY(s, c.y), ToPixelsX(s, c.cx), ToPixelsY(s, c.cy), dialog, HMENU(c.id),
                            inst, nullptr);
    if (!h) { // an unknown class fails the whole dialog, as a missing control would break it
      DestroyWindow(dialog);
      return HWND();
    }
    SendMessage(h, WM_SETFONT, ToParam(s->font), FALSE);
    // Sending a message can run code that destroys the dialog, so its existence is checked before
    // the next control is created in it.
    if (!IsWindow(dialog)) return HWND();
  }
  if (!(w = FindWindowRecord(dialog))) return HWND();
  // The procedure is attached only now, so it sees none of the messages of the creation; until
  // this point DialogWindowProc goes straight to the default handling. WM_INITDIALOG below
  // therefore finds all controls in place.
  w->dialogProc = proc;
  for (HWND h : ChildrenOf(dialog))
    if (ButtonKind(FindWindowRecord(h)) == BS_DEFPUSHBUTTON) {
      // Only the first default push button counts. Without one hasDefId stays false, which keeps
      // an id of 0 distinct from having no default.
      s->defId = static_cast<WORD>(GetDlgCtrlID(h));
      s->hasDefId = true;
      break;
    }
  HWND first = FirstTabItem(dialog);
  // A true answer asks for the focus to go to the first control; a false one means the procedure
  // has placed it itself. The procedure may also have destroyed the dialog or that control, hence
  // both checks.
  if (SendMessage(dialog, WM_INITDIALOG, ToParam(first), init) && IsWindow(dialog) && IsWindow(first))
    FocusDialogControl(first);
  return IsWindow(dialog) ? dialog : HWND();
}

// A button's text without its mnemonic marks ("&Y: Replace" as "Y: Replace").
std::string PlainButtonText(HWND button) {
  char text[256];
  GetWindowText(button, text, sizeof text);
  std::string plain;
  for (const char *c = text; *c; ++c) {
    // A doubled mark stands for a real ampersand and a single one is dropped: "Save && E&xit"
    // becomes "Save & Exit". A lone mark at the end disappears as well.
    if (*c == '&') {
      if (c[1] != '&') continue;
      ++c;
    }
    plain += *c;
  }
  return plain;
}

// A modal dialog in a headless run: nobody can answer it, so it takes its default button at
// once (Cancel when it has none, or the default does not end it), as a message box takes its
// default answer, and standard error says what was answered.
int AnswerHeadless(HWND dialog) {
  char caption[256];
  GetWindowText(dialog, caption, sizeof caption);
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // DM_GETDEFID puts DC_HASDEFID in the high word only if there is a default id; otherwise IDOK is
  // tried before IDCANCEL.
  int ids[2] = {HIWORD(def) == DC_HASDEFID ? static_cast<int>(LOWORD(def)) : IDOK, IDCANCEL};
  for (int id : ids) {
    // The state is fetched anew each time, because the command sent in the previous round may have
    // ended or destroyed the dialog.
    DialogState *s = DialogStateOf(dialog);
    if (!s || s->ended) break;
    HWND button = GetDlgItem(dialog, id);
    // A missing or disabled button could not have been pressed by a user either, so the next
    // candidate is tried.
    if (!button || !IsWindowEnabled(button)) continue;
    std::string line = std::string(caption) + ": \"" + PlainButtonText(button) + "\" (no display to answer)";
    WriteToStandardError(line.c_str());
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button.value, BN_CLICKED));
  }
  DialogState *s = DialogStateOf(dialog);
  if (s && s->ended) return s->result;
  WriteToStandardError((std::string(caption) + ": closed without an answer (no display)").c_str());
  return -1;
}

// Runs a modal dialog until EndDialog; the owner is disabled meanwhile.
int RunModal(HINSTANCE inst, const DialogResource *t, HWND owner, DLGPROC proc, LPARAM init) {
  if (!t) return -1;
  HWND top = TopLevelOf(owner);
  // The owner is disabled, and later enabled, only if it was enabled on entry. A dialog opened
  // over an owner that another dialog has already disabled must not enable it when it closes.
  bool disabled = top && IsWindowEnabled(top);
  if (disabled) EnableWindow(top, FALSE);
  HWND dialog = BuildDialog(inst, t, top, proc, init, true, disabled);
  int result = -1;
  if (dialog && HeadlessRun()) {
    DialogState *s = DialogStateOf(dialog);
    // The procedure may have called EndDialog during WM_INITDIALOG; that result stands and no
    // button is pressed.
    result = s && s->ended ? s->result : AnswerHeadless(dialog);
  } else if (dialog) {
    DialogState *s = DialogStateOf(dialog);
    // A dialog that ended during WM_INITDIALOG is never shown, and the loop below is not entered
    // for it.
    if (s && !s->ended) {
      ShowWindow(dialog, SW_SHOW);
      // If the procedure left the focus outside the dialog, the first tab stop gets it now;
      // otherwise the keyboard would still belong to another window.
      if (HWND focus = GetFocus(); !IsChild(dialog, focus))
        if (HWND first = FirstTabItem(dialog)) FocusDialogControl(first);
      SyncQtFocus(dialog);
    }
    MSG msg;
    bool quit = false;
    // The state is looked up again in every round, since any dispatched message may destroy the
    // window and the state with it. If that happens without EndDialog, the result stays -1.
    while ((s = DialogStateOf(dialog)) != nullptr && !s->ended) {
      // The peek leaves the message in the queue for GetMessage and only tells whether the loop is
      // about to wait.
      if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (top && !(t->style & DS_NOIDLEMSG))
          SendMessage(top, WM_ENTERIDLE, 0, static_cast<LPARAM>(dialog.value));
        // The owner's WM_ENTERIDLE handler may end or destroy the dialog. Without this check
        // GetMessage could go on waiting for a dialog that is already over.
        if ((s = DialogStateOf(dialog)) == nullptr || s->ended) break;
      }
      if (!GetMessage(&msg, HWND(), 0, 0)) {
        quit = true;
        result = -1;
        PostQuitMessage(static_cast<int>(msg.wParam)); // the program's loop sees it too
        break;
      }
      // Messages that IsDialogMessage has dealt with, such as Tab or Esc, must not be dispatched a
      // second time.
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    if (!quit && (s = DialogStateOf(dialog)) != nullptr) result = s->result;
  }
  // EndDialog has usually enabled the owner already. This also covers a dialog that failed to
  // build, was destroyed directly or was left through WM_QUIT, and it comes before the destruction
  // so that the owner can take the activation.
  if (disabled) EnableWindow(top, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (top && IsWindowVisible(top)) SetActiveWindow(top);
  return result;
}

// The caller gets the handle even if the procedure called EndDialog during WM_INITDIALOG; the
// dialog then stays hidden, and destroying it is up to the caller.
HWND RunModeless(HINSTANCE inst, const DialogResource *t, HWND owner, DLGPROC proc, LPARAM init) {
  HWND dialog = BuildDialog(inst, t, owner, proc, init, false, false);
  if (!dialog) return HWND();
  DialogState *s = DialogStateOf(dialog);
  if ((t->style & WS_VISIBLE) && s && !s->ended) {
    ShowWindow(dialog, SW_SHOW);
    SyncQtFocus(dialog);
  }
  return dialog;
}

// Returns 0 also when the default id names no existing control.
HWND DefaultButton(HWND dialog, DialogState *s) {
  if (s->hasDefId) return GetDlgItem(dialog, s->defId);
  return HWND();
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState *s = DialogStateOf(hwnd);
  // There is no state before BuildDialog attaches it or after WM_NCDESTROY has deleted it;
  // messages at those times get the ordinary window handling.
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
  case DM_GETDEFID: return s->hasDefId ? MAKELONG(s->defId, DC_HASDEFID) : 0;
  case DM_SETDEFID: {
    // The old button has to be found before defId is overwritten, because DefaultButton reads that
    // field.
    HWND old = DefaultButton(hwnd, s);
    s->defId = static_cast<WORD>(wParam);
    s->hasDefId = true;
    HWND now = GetDlgItem(hwnd, static_cast<int>(static_cast<WORD>(wParam)));
    // Only push buttons change their look: the old one loses the default style and the new one
    // gains it. Other kinds keep their style, though their id is still recorded as the default.
    if (old && old != now && ButtonKind(FindWindowRecord(old)) == BS_DEFPUSHBUTTON)
      SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (now && ButtonKind(FindWindowRecord(now)) == BS_PUSHBUTTON)
      SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
  }
  case WM_CLOSE: {
    HWND cancel = GetDlgItem(hwnd, IDCANCEL);
    // Closing counts as pressing Cancel. A disabled Cancel button blocks it, while a dialog
    // without one still receives IDCANCEL, with a null control handle.
    if (!cancel || IsWindowEnabled(cancel))
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
    return 0;
  }
  case WM_SETFOCUS: {
    HWND lost = FromParam<HWND>(wParam);
    // A dialog does not keep the focus for itself. It goes back to the control that just lost it,
    // else to the one remembered at the last deactivation, else to the first tab stop, skipping
    // remembered controls that are hidden or gone.
    HWND target = IsChild(hwnd, lost) && IsWindowVisible(lost)                   ? lost
                  : IsChild(hwnd, s->lastFocus) && IsWindowVisible(s->lastFocus) ? s->lastFocus
                                                                                 : FirstTabItem(hwnd);
    if (target) FocusDialogControl(target);
    return 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(wParam) == WA_INACTIVE) {
      // The old value is kept if the focus is already outside the dialog, so the last control used
      // inside it is still remembered.
      if (HWND focus = GetFocus(); IsChild(hwnd, focus)) s->lastFocus = focus;
    } else if (!IsChild(hwnd, GetFocus())) {
      HWND target =
          IsChild(hwnd, s->lastFocus) && IsWindowVisible(s->lastFocus) ? s->lastFocus : FirstTabItem(hwnd);
      if (target) FocusDialogControl(target);
    }
    SyncQtFocus(hwnd);
    return 0;
  case WM_NEXTDLGCTL: {
    HWND target;
    // A nonzero low word of lParam means that wParam is the control itself; otherwise wParam is a
    // direction, with nonzero for the previous tab stop.
    if (LOWORD(static_cast<std::uintptr_t>(lParam))) target = FromParam<HWND>(wParam);
    else target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
    // A handle from outside the dialog is ignored.
    if (target && IsChild(hwnd, target)) FocusDialogControl(target);
    return 0;
  }
  case WM_GETFONT: return static_cast<LRESULT>(ToParam(s->font));
  case WM_SETFONT:
    s->font = FromParam<HFONT>(wParam);
    // The units follow the new font, so MapDialogRect gives other results from now on; existing
    // controls are neither moved nor given the font.
    BaseUnits(s->font, &s->baseX, &s->baseY);
    return 0;
  case WM_NCDESTROY: {
    if (Window *w = FindWindowRecord(hwnd)) {
      delete static_cast<DialogControl *>(w->control);
      // With the pointer cleared, DialogStateOf returns null for the rest of the window's life and
      // cannot hand out the deleted state.
      w->control = nullptr;
      w->dialogProc = nullptr;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Messages whose answer is the dialog procedure's own return value, not DWL_MSGRESULT.
bool AnswersDirectly(UINT msg) { return msg == WM_INITDIALOG || msg == WM_CTLCOLOR; }

// The class is recognised by its procedure. DialogStateOf needs this before it casts the control
// pointer, as other window classes may use that field for their own data.
bool IsOurDialog(const Window *w) {
  const WindowClass *c = ClassOf(w);
  return c && c->proc == DialogWindowProc;
}
} // namespace

void EnsureDialogClass() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DialogWindowProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = DIALOG_CLASS_NAME;
  WNDCLASS existing;
  // A class that is already registered counts as success. If registration fails, done stays false
  // and the next call tries again.
  done = GetClassInfo(HINSTANCE(), DIALOG_CLASS_NAME, &existing) || RegisterClass(&wc) != 0;
}

// Returns null for a handle that is gone, for other windows and for a dialog without state.
// Callers should fetch the pointer again after sending a message, since the state dies with the
// window.
DialogState *DialogStateOf(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->control || !IsOurDialog(w)) return nullptr;
  auto *d = static_cast<DialogControl *>(w->control);
  return d->kind == ControlKind::Dialog ? static_cast<DialogState *>(d) : nullptr;
}

LRESULT DialogCodeOf(HWND hwnd, MSG *msg) {
  LRESULT code = SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
  // An edit control that answers 0 is given the usual codes of its class, so it still receives
  // characters and arrows and has its text selected on focus. A multi-line one also wants all
  // keys, including Enter.
  if (code == 0) {
    const WindowClass *c = ClassOf(FindWindowRecord(hwnd));
    if (c && c->control == ControlKind::Edit) {
      code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (FindWindowRecord(hwnd)->style & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
    }
  }
  return code;
}

void FocusDialogControl(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  SetFocus(hwnd);
  // A control of a dialog not yet shown: Qt is told too, or on activation it would give
  // its focus to the widget that had it before and take ours along.
  if (Window *w = FindWindowRecord(hwnd); w && w->client && GetFocus() == hwnd && !w->client->hasFocus())
    w->client->setFocus(Qt::OtherFocusReason);
  // Controls that report a selection get their whole text selected, so that typing replaces it;
  // start 0 and end 0xFFFF are packed into lParam.
  if (DialogCodeOf(hwnd, nullptr) & DLGC_HASSETSEL) SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (DLGPROC proc = w->dialogProc) {
    BOOL handled = proc(hwnd, msg, wParam, lParam);
    // The procedure may have destroyed the window, so the old pointer is replaced before anything
    // is read through it.
    w = FindWindowRecord(hwnd);
    if (msg == WM_NCDESTROY) // the dialog's record goes whatever the procedure answered
      return w ? DefaultDialogHandling(hwnd, msg, wParam, lParam) : 0;
    // For most messages the procedure's return value only says whether it handled the message, and
    // the real answer is in dialogResult. If the record is gone, the return value is all that is
    // left.
    if (handled) return AnswersDirectly(msg) || !w ? handled : w->dialogResult;
    if (!w) return 0;
  }
  return DefaultDialogHandling(hwnd, msg, wParam, lParam);
}

// ---- creating and ending --------------------------------------------------------------

int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(inst, name, owner, proc, 0);
}
int DialogBox(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc) {
  return DialogBoxParam(inst, id, owner, proc, 0);
}
int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  // A name that matches no template becomes null, and RunModal answers -1 without touching the
  // owner.
  return RunModal(inst, TemplateByName(name), owner, proc, init);
}
int DialogBoxParam(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc, LPARAM init) {
  return RunModal(inst, FindDialogTemplate(id), owner, proc, init);
}
int DialogBoxIndirectParam(HINSTANCE inst, const DialogResource *templ, HWND owner, DLGPROC proc,
                           LPARAM init) {
  return RunModal(inst, templ, owner, proc, init);
}

HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(inst, name, owner, proc, 0);
}
HWND CreateDialog(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc) {
  return CreateDialogParam(inst, id, owner, proc, 0);
}
HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  const DialogResource *t = TemplateByName(name);
  return t ? RunModeless(inst, t, owner, proc, init) : HWND();
}
HWND CreateDialogParam(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc, LPARAM init) {
  const DialogResource *t = FindDialogTemplate(id);
  return t ? RunModeless(inst, t, owner, proc, init) : HWND();
}
HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogResource *templ, HWND owner, DLGPROC proc,
                               LPARAM init) {
  return templ ? RunModeless(inst, templ, owner, proc, init) : HWND();
}

// Ending only marks and hides the dialog. A modal one is destroyed by RunModal once its loop sees
// the mark; a modeless one remains until someone destroys it. The state is marked first, because
// the calls below can run other code.
BOOL EndDialog(HWND dialog, int result) {
  DialogState *s = DialogStateOf(dialog);
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  if (s->modal) {
    // The owner is enabled before the dialog goes, so the activation returns to it.
    if (Window *w = FindWindowRecord(dialog); w && w->owner && s->ownerDisabled) EnableWindow(w->owner, TRUE);
    PostMessage(HWND(), WM_NULL, 0, 0); // wakes the dialog's loop
  }
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// ---- dialog items ---------------------------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
  // Only direct children are searched and the first match wins. Ids are compared as 16 bits, so -1
  // finds a control whose id is stored as 65535.
  for (HWND h : ChildrenOf(dialog))
    if (static_cast<WORD>(FindWindowRecord(h)->id) == static_cast<WORD>(id)) return h;
  return HWND();
}

int GetDlgCtrlID(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  // Top-level windows have no control id and give 0.
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return FALSE;
  SetWindowText(h, text);
  return TRUE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  // The buffer is emptied first, so the caller has a valid string even if the control does not
  // exist.
  if (buffer && size > 0) buffer[0] = 0;
  HWND h = GetDlgItem(dialog, id);
  if (!h) return 0;
  return static_cast<UINT>(GetWindowText(h, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits print differently: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
  std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL *ok, BOOL isSigned) {
  // ok is set to TRUE only on the two successful ways out, which lets the caller tell a real 0
  // from a failure.
  if (ok) *ok = FALSE;
  char text[64];
  HWND h = GetDlgItem(dialog, id);
  if (!h) return 0;
  int len = GetWindowText(h, text, sizeof text);
  // A text that fills the buffer may have been cut off, and its beginning must not be taken for
  // the number.
  if (len >= static_cast<int>(sizeof text) - 1) return 0; // longer than any number
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // A sign is accepted only for signed reading; "-5" read as unsigned fails at the digit test
  // below.
  if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Checking after every digit keeps v far below the limit of 64 bits, however many digits
    // follow.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Only blanks may follow the digits: "12 " is 12, but "12a" is an error.
  if (*p) return 0;
  if (isSigned) {
    // The negative range reaches one further than the positive one: -2147483648 is accepted and
    // 2147483648 is not. The negation is done in 64 bits, where it cannot overflow.
    if ((!negative && v > static_cast<unsigned long long>(INT_MAX)) ||
        (negative && v > static_cast<unsigned long long>(INT_MAX) + 1))
      return 0;
    long long sv = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (ok) *ok = TRUE;
    return static_cast<UINT>(static_cast<int>(sv));
  }
  if (ok) *ok = TRUE;
  return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return FALSE;
  SendMessage(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h ? static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

// Every control with an id from first to last is set, so the previous choice is cleared in the
// same pass. If check lies outside the range, all of them end up unchecked.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return FALSE;
  for (HWND h : ChildrenOf(dialog)) {
    int id = static_cast<int>(FindWindowRecord(h)->id);
    if (id >= first && id <= last) SendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SendMessage(h, msg, wParam, lParam) : 0;
}

// All four edges are scaled as positions from dialog units to pixels, in place. For a window that
// is not one of our dialogs the rectangle stays unchanged.
void MapDialogRect(HWND dialog, RECT *rect) {
  DialogState *s = DialogStateOf(dialog);
  if (!s || !rect) return;
  rect->left = ToPixelsX(s, rect->left);
  rect->right = ToPixelsX(s, rect->right);
  rect->top = ToPixelsY(s, rect->top);
  rect->bottom = ToPixelsY(s, rect->bottom);
}

LONG GetDialogBaseUnits() {
  static LONG units = 0;
  if (!units) {
    // The application object has to exist before the font is measured. The result is kept, with
    // the horizontal unit in the low word and the vertical one in the high word.
    EnsureGuiApp();
    int x, y;
    BaseUnits(HFONT(GetStockObject(SYSTEM_FONT)), &x, &y);
    units = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
  }
  return units;
}

LONG GetDialogLong(HWND dialog, int index) { return GetWindowLong(dialog, index); }

// ---- walking the controls ------------------------------------------------------------

namespace {
// This looks at the control's own style bit and not at whether it is on screen, so BuildDialog can
// find the first tab stop while the dialog is still hidden.
bool Reachable(HWND h) {
  Window *w = FindWindowRecord(h);
  return w && (w->style & WS_VISIBLE) && w->enabled;
}
} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> kids = ChildrenOf(dialog);
  int n = static_cast<int>(kids.size());
  if (!n) return HWND();
  // The control may lie deeper, for instance inside a child dialog; the walk starts from the
  // direct child that contains it.
  HWND from = control ? DirectChildOf(dialog, control) : HWND();
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<std::size_t>(i)] == from) at = i;
  // Without a starting control the walk begins just outside the list, so the first step lands on
  // index 0 going forward and on n - 1 going back.
  int start = at < 0 ? (previous ? n : -1) : at;
  for (int k = 1; k <= n; ++k) {
    // The second modulo keeps the index from going negative: with n = 5, stepping back from 0
    // gives (-1 % 5 + 5) % 5 = 4. As k runs up to n, the starting control itself is tried last.
    int i = ((start + (previous ? -k : k)) % n + n) % n;
    HWND h = kids[static_cast<std::size_t>(i)];
    if (Reachable(h) && (FindWindowRecord(h)->style & WS_TABSTOP)) return h;
  }
  return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> kids = ChildrenOf(dialog);
  HWND from = DirectChildOf(dialog, control);
  int n = static_cast<int>(kids.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<std::size_t>(i)] == from) at = i;
  // Unlike the Tab search, a group search needs a starting control, because the group is defined
  // by its place in the list.
  if (at < 0) return HWND();
  // The group: from the nearest WS_GROUP control at or before it to the next WS_GROUP one.
  int first = at;
  while (first > 0 && !(FindWindowRecord(kids[static_cast<std::size_t>(first)])->style & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(FindWindowRecord(kids[static_cast<std::size_t>(last)])->style & WS_GROUP)) ++last;
  int size = last - first;
  for (int k = 1; k < size; ++k) {
    // The step wraps inside the group: with first = 3, size = 3 and at = 5, going forward gives 3
    // + (2 + 1) % 3 = 3, and going back from 3 gives 5.
    int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
    if (Reachable(kids[static_cast<std::size_t>(i)])) return kids[static_cast<std::size_t>(i)];
  }
  // With no other reachable control in the group, the starting one is returned.
  return from;
}

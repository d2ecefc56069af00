// IsDialogMessage: the keyboard of a dialog. Every message for the dialog or one of its
// descendants is taken: the dialog keys are handled here, the rest is translated and
// dispatched. A control keeps a key it asks for through WM_GETDLGCODE.
//
// Tab / Shift+Tab: the next / previous WS_TABSTOP control (visible and enabled, wrapping).
// Arrows: the next / previous control of the WS_GROUP group; an automatic radio button
// reached this way is clicked. Enter: a focused push button is clicked, otherwise the
// default id (DM_GETDEFID, IDOK when none) is sent as WM_COMMAND BN_CLICKED. Esc: IDCANCEL.
// Alt+letter, and a plain letter when the focused control takes no characters: the
// control whose text carries "&letter" — a label or group box passes the focus to the
// control after it, a push button is clicked, a check box or radio button gets the focus
// and is clicked, anything else gets the focus.
#include "platform/kernel.h"
#include "platform/user_dialog_internal.h"

namespace {
bool Reachable(HWND h) {
  Window *w = FindWindowRecord(h);
  return w && (w->style & WS_VISIBLE) && w->enabled;
}

void ClickDefault(HWND dialog) {
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def))
                                                                   : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button.value, BN_CLICKED));
}

void Cancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(button.value, BN_CLICKED));
}

// The control after a label: the next visible, enabled control that is no label.
HWND ControlAfter(HWND dialog, HWND label) {
  std::vector<HWND> kids = ChildrenOf(dialog);
  bool past = false;
  for (HWND h : kids) {
    if (h == label) {
      past = true;
      continue;
    }
    if (past && Reachable(h) && !(DialogCodeOf(h, nullptr) & DLGC_STATIC)) return h;
  }
  return HWND();
}

// Finds and acts on the control carrying the mnemonic ch; false when none does.
bool Mnemonic(HWND dialog, int ch, HWND focus) {
  ch = AnsiLowerChar(ch);
  std::vector<HWND> kids = ChildrenOf(dialog);
  int n = static_cast<int>(kids.size());
  HWND from = DirectChildOf(dialog, focus);
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<std::size_t>(i)] == from) at = i;
  for (int k = 1; k <= n; ++k) {
    HWND h = kids[static_cast<std::size_t>((at + k) % n)];
    Window *w = FindWindowRecord(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    LRESULT code = DialogCodeOf(h, nullptr);
    bool label = (code & DLGC_STATIC) != 0;
    const WindowClass *c = ClassOf(w);
    if (c && c->control == ControlKind::Static && (w->style & SS_NOPREFIX)) continue;
    if (c && c->control == ControlKind::Edit) continue; // an edit's text is its contents
    if (MnemonicOf(w->text) != ch) continue;
    if (label) {
      if (HWND next = ControlAfter(dialog, h)) FocusDialogControl(next);
      return true;
    }
    if (!w->enabled) continue;
    DWORD kind = ButtonKind(w);
    if (IsPushKind(kind)) {
      SendMessage(h, BM_CLICK_PRIVATE, 0, 0);
    } else if (kind != 0xFFFF) {
      FocusDialogControl(h);
      SendMessage(h, BM_CLICK_PRIVATE, 0, 0);
    } else {
      FocusDialogControl(h);
    }
    return true;
  }
  return false;
}

void Dispatch(MSG *msg) {
  TranslateMessage(msg);
  DispatchMessage(msg);
}
} // namespace

BOOL IsDialogMessage(HWND dialog, MSG *msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  HWND focus = GetFocus();
  if (!IsChild(dialog, focus)) focus = HWND();
  switch (msg->message) {
  case WM_KEYDOWN: {
    int vk = static_cast<int>(msg->wParam);
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_LEFT && vk != VK_RIGHT &&
        vk != VK_UP && vk != VK_DOWN)
      break;
    LRESULT code = focus ? DialogCodeOf(msg->hwnd, msg) : 0;
    if (code & DLGC_WANTALLKEYS) break;
    switch (vk) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) break;
      if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)) FocusDialogControl(next);
      return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) || !focus) break;
      HWND next = GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
      if (next && next != DirectChildOf(dialog, focus)) {
        FocusDialogControl(next);
        if (ButtonKind(FindWindowRecord(next)) == BS_AUTORADIOBUTTON)
          SendMessage(next, BM_CLICK_PRIVATE, 0, 0);
      }
      return TRUE;
    }
    case VK_RETURN:
      if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
        SendMessage(focus, BM_CLICK_PRIVATE, 0, 0);
        return TRUE;
      }
      ClickDefault(dialog);
      return TRUE;
    case VK_ESCAPE: Cancel(dialog); return TRUE;
    default: break;
    }
    break;
  }
  case WM_SYSCHAR:
    if (Mnemonic(dialog, static_cast<int>(msg->wParam & 0xFF), focus)) return TRUE;
    break;
  case WM_CHAR: {
    BYTE ch = static_cast<BYTE>(msg->wParam & 0xFF);
    if (ch < ' ') break;
    LRESULT code = focus ? DialogCodeOf(focus, msg) : 0;
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
    if (Mnemonic(dialog, ch, focus)) return TRUE;
    break;
  }
  default: break;
  }
  Dispatch(msg);
  return TRUE;
}

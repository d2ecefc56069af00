// Input translation: Qt key, mouse and wheel events become queued messages with Windows
// virtual-key codes and code page 1252 characters; focus, capture and the pointer
// position.
//
// Keys. The virtual key comes from Qt's key code through one table (punctuation through
// its US-layout key, so Shift+1 is still the "1" key). The characters a key-down makes
// travel with the queued WM_KEYDOWN and become WM_CHAR/WM_SYSCHAR in TranslateMessage:
// Ctrl+letter is the control code, Ctrl+[ \ ] ^ _ 27 .. 31, Ctrl+@ NUL, Ctrl+Backspace
// DEL, Ctrl+Enter LF, Ctrl+Break character 3, Ctrl+Tab nothing; keys that are not
// character keys (cursor block, function keys, Delete) make none. Alt combinations and
// F10 are system keys; AltGr is not (its characters are ordinary text, and the key state
// shows Ctrl and Alt held, as the system reports it). Qt's auto-repeat releases are
// dropped, so a held key gives repeated key-downs with the previous-state bit and one
// key-up.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

bool ReplayingInput = false;

namespace {
constexpr int VK_OTHER = 0xDF; // a character key no other code names (national letters)

struct KeyMapping {
  int qt;   // Qt::Key
  int vk;   // virtual key
  bool ext; // an extended key (cursor block, right-hand keys)
};

constexpr KeyMapping KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Clear, VK_CLEAR, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_AltGr, VK_MENU, true},
    {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, true},
    {Qt::Key_PageDown, VK_NEXT, true},
    {Qt::Key_End, VK_END, true},
    {Qt::Key_Home, VK_HOME, true},
    {Qt::Key_Left, VK_LEFT, true},
    {Qt::Key_Up, VK_UP, true},
    {Qt::Key_Right, VK_RIGHT, true},
    {Qt::Key_Down, VK_DOWN, true},
    {Qt::Key_Select, VK_SELECT, false},
    {Qt::Key_Print, VK_SNAPSHOT, true},
    {Qt::Key_Execute, VK_EXECUTE, false},
    {Qt::Key_Insert, VK_INSERT, true},
    {Qt::Key_Delete, VK_DELETE, true},
    {Qt::Key_Help, VK_HELP, false},
    {Qt::Key_Super_L, VK_LWIN, true},
    {Qt::Key_Super_R, VK_RWIN, true},
    {Qt::Key_Menu, VK_APPS, true},
    {Qt::Key_NumLock, VK_NUMLOCK, true},
    {Qt::Key_ScrollLock, VK_SCROLL, false},
    {Qt::Key_Cancel, VK_CANCEL, true},
    // Punctuation by the US key that carries it.
    {Qt::Key_Exclam, '1', false},
    {Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
    {Qt::Key_Semicolon, VK_OEM_1, false},
    {Qt::Key_Colon, VK_OEM_1, false},
    {Qt::Key_Equal, VK_OEM_PLUS, false},
    {Qt::Key_Plus, VK_OEM_PLUS, false},
    {Qt::Key_Comma, VK_OEM_COMMA, false},
    {Qt::Key_Less, VK_OEM_COMMA, false},
    {Qt::Key_Minus, VK_OEM_MINUS, false},
    {Qt::Key_Underscore, VK_OEM_MINUS, false},
    {Qt::Key_Period, VK_OEM_PERIOD, false},
    {Qt::Key_Greater, VK_OEM_PERIOD, false},
    {Qt::Key_Slash, VK_OEM_2, false},
    {Qt::Key_Question, VK_OEM_2, false},
    {Qt::Key_QuoteLeft, VK_OEM_3, false},
    {Qt::Key_AsciiTilde, VK_OEM_3, false},
    {Qt::Key_BracketLeft, VK_OEM_4, false},
    {Qt::Key_BraceLeft, VK_OEM_4, false},
    {Qt::Key_Backslash, VK_OEM_5, false},
    {Qt::Key_Bar, VK_OEM_5, false},
    {Qt::Key_BracketRight, VK_OEM_6, false},
    {Qt::Key_BraceRight, VK_OEM_6, false},
    {Qt::Key_Apostrophe, VK_OEM_7, false},
    {Qt::Key_QuoteDbl, VK_OEM_7, false},
    {Qt::Key_Dead_Acute, VK_OEM_7, false},
    {Qt::Key_Dead_Grave, VK_OEM_3, false},
    {Qt::Key_Dead_Circumflex, '6', false},
    {Qt::Key_Dead_Tilde, VK_OEM_3, false},
    {Qt::Key_Dead_Diaeresis, VK_OEM_7, false},
};

// Keypad keys by their Qt code with the keypad modifier.
int KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
  case Qt::Key_Asterisk: return VK_MULTIPLY;
  case Qt::Key_Plus: return VK_ADD;
  case Qt::Key_Minus: return VK_SUBTRACT;
  case Qt::Key_Period:
  case Qt::Key_Comma: return VK_DECIMAL;
  case Qt::Key_Slash: return VK_DIVIDE;
  default: return 0;
  }
}

// The keys whose key-down makes characters (the others never do, whatever Qt's text).
bool IsCharacterKey(int vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE))
    return true;
  if ((vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_102) || vk == VK_OTHER)
    return true;
  return vk == VK_SPACE || vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ||
         vk == VK_CANCEL;
}

bool AltGrHeld(Qt::KeyboardModifiers mods) { return (mods & Qt::GroupSwitchModifier) != 0; }

bool ShiftOf(const std::array<BYTE, VK_COUNT> &k) { return (k[VK_SHIFT] & 0x80) != 0; }
bool CtrlOf(const std::array<BYTE, VK_COUNT> &k) { return (k[VK_CONTROL] & 0x80) != 0; }
bool AltOf(const std::array<BYTE, VK_COUNT> &k) { return (k[VK_MENU] & 0x80) != 0; }

void SetDown(std::array<BYTE, VK_COUNT> &k, int vk, bool down) {
  BYTE &s = k[static_cast<std::size_t>(vk)];
  s = static_cast<BYTE>(down ? (s | 0x80) : (s & ~0x80));
}

// Modifier state from Qt's view of the event (the modifier key's own event excepted:
// its press and release are the truth for it).
void TakeModifiers(std::array<BYTE, VK_COUNT> &k, Qt::KeyboardModifiers mods, int ownVk) {
  bool altGr = AltGrHeld(mods);
  if (ownVk != VK_SHIFT) SetDown(k, VK_SHIFT, (mods & Qt::ShiftModifier) != 0);
  if (ownVk != VK_CONTROL) SetDown(k, VK_CONTROL, (mods & Qt::ControlModifier) != 0 || altGr);
  if (ownVk != VK_MENU) SetDown(k, VK_MENU, (mods & Qt::AltModifier) != 0 || altGr);
}

bool AltDownAlone = false; // Alt went down and no other key since
bool AltGrDown = false;    // the AltGr key is held (its Alt and Ctrl are not a system chord)

// The window that takes keys now: the focus window when it lives in the same top-level
// window as the widget's, else the widget's own window.
Window *KeyTarget(Window *w) {
  Window *f = FindWindowRecord(FocusWindow);
  if (f && w && TopLevelOf(f->handle) == TopLevelOf(w->handle)) return f;
  return w;
}

std::string ControlChars(int vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 1));
  switch (vk) {
  case VK_OEM_4: return "\x1b";
  case VK_OEM_5: return "\x1c";
  case VK_OEM_6: return "\x1d";
  case '6': return shift ? "\x1e" : "";
  case VK_OEM_MINUS: return shift ? "\x1f" : "";
  case '2': return shift ? std::string(1, '\0') : "";
  case VK_BACK: return "\x7f";
  case VK_RETURN: return "\n";
  case VK_CANCEL: return "\x03";
  case VK_ESCAPE: return "\x1b";
  case VK_SPACE: return " ";
  default: return "";
  }
}

// A key's text as UTF-8 (for a window that takes Unicode characters).
std::string PlainUtf8(const QString &text) {
  std::string out;
  for (char32_t point : text.toUcs4())
    if (point >= 0x20 && point != 0x7F) out += QString::fromUcs4(&point, 1).toUtf8().toStdString();
  return out;
}

std::string PlainChars(int vk, const QString &text, bool unicode) {
  switch (vk) {
  case VK_BACK: return "\b";
  case VK_TAB: return "\t";
  case VK_RETURN: return "\r";
  case VK_ESCAPE: return "\x1b";
  default: break;
  }
  if (unicode) return PlainUtf8(text);
  std::string out;
  for (QChar ch : text) {
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
      continue; // Qt's own control characters: ours come from the key
    int b = UnicodeToAnsi(ch.unicode());
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}

LPARAM KeyLParam(int vk, bool ext, quint32 scan, bool alt, bool repeat, bool release) {
  std::uintptr_t l = 1;
  l |= static_cast<std::uintptr_t>(scan & 0xFF) << 16;
  if (ext) l |= 0x01000000u;
  if (alt && vk != VK_MENU) l |= 0x20000000u;
  if (alt && vk == VK_MENU && !release) l |= 0x20000000u;
  if (repeat || release) l |= 0x40000000u;
  if (release) l |= 0x80000000u;
  return static_cast<LPARAM>(l);
}

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Caps Lock and Num Lock as the X server has them (its modifier state before this key:
// Lock is 0x02, Num Lock conventionally Mod2 0x10), so a lock switched before the program
// started or while another program had the keyboard still shows right.
void SyncLockToggles(std::array<BYTE, VK_COUNT> &k, const QKeyEvent *e) {
  static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  if (!x11 || !e->spontaneous()) return; // only the window system's own events carry its state
  quint32 state = e->nativeModifiers();
  auto set = [&k](int vk, bool on) {
    BYTE &b = k[static_cast<std::size_t>(vk)];
    b = static_cast<BYTE>(on ? (b | 0x01) : (b & ~0x01));
  };
  set(VK_CAPITAL, (state & 0x02) != 0);
  set(VK_NUMLOCK, (state & 0x10) != 0);
}

QPoint LastPointer;       // screen position of the last mouse event (or SetCursorPos)
bool HavePointer = false; // one was seen
} // namespace

int VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods, bool *extended) {
  if (extended) *extended = false;
  if (mods & Qt::KeypadModifier) {
    if (int vk = KeypadKey(key)) return vk;
  }
  if (key == Qt::Key_Pause && (mods & Qt::ControlModifier)) {
    if (extended) *extended = true;
    return VK_CANCEL; // Ctrl+Break (X reports the Pause key with Ctrl)
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  for (const KeyMapping &m : KeyTable)
    if (m.qt == key) {
      if (extended) *extended = m.ext && !((mods & Qt::KeypadModifier) && key != Qt::Key_Enter);
      return m.vk;
    }
  if (key > 0x20 && key < 0x1000000) return VK_OTHER; // a national letter or symbol key
  return 0;
}

int QtKeyFromVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  switch (vk) {
  case VK_MULTIPLY: return Qt::Key_Asterisk;
  case VK_ADD: return Qt::Key_Plus;
  case VK_SUBTRACT: return Qt::Key_Minus;
  case VK_DECIMAL: return Qt::Key_Period;
  case VK_DIVIDE: return Qt::Key_Slash;
  default: break;
  }
  for (const KeyMapping &m : KeyTable)
    if (m.vk == vk) return m.qt;
  return Qt::Key_unknown;
}

bool TranslateKeyEvent(Window *w, QKeyEvent *e, bool press) {
  if (!w) return false;
  bool extended = false;
  int vk = VirtualKeyFromQt(e->key(), e->modifiers(), &extended);
  if (!vk && e->key() == 0 && !e->text().isEmpty()) vk = VK_OTHER;
  if (!vk) return true;                         // a key the system has no code for: taken, nothing queued
  if (!press && e->isAutoRepeat()) return true; // the repeat's release: one key-up comes at the end
  std::array<BYTE, VK_COUNT> &keys = AsyncKeyState();
  if (e->key() == Qt::Key_AltGr) AltGrDown = press;
  bool altGr = AltGrDown || AltGrHeld(e->modifiers());
  TakeModifiers(keys, e->modifiers(), vk);
  if (altGr && vk != VK_MENU) {
    SetDown(keys, VK_CONTROL, true);
    SetDown(keys, VK_MENU, true);
  }
  SyncLockToggles(keys, e);
  bool wasDown = (keys[static_cast<std::size_t>(vk)] & 0x80) != 0;
  if (press) {
    if (!wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL))
      keys[static_cast<std::size_t>(vk)] ^= 0x01;
    SetDown(keys, vk, true);
    if (vk == VK_CONTROL) SetDown(keys, VK_CONTROL, true);
  } else {
    SetDown(keys, vk, false);
  }
  if (vk == VK_MENU && press && !wasDown) AltDownAlone = true;
  else if (press && vk != VK_MENU) AltDownAlone = false;

  Window *target = KeyTarget(w);
  if (!target || !WindowTakesInput(target)) return true; // a disabled window drops its keys
  if (MenuBarModeKey(target, vk, press, e->text())) {
    if (!press) AltDownAlone = false;
    return true;
  }
  bool alt = AltOf(keys) && !altGr;
  bool ctrl = CtrlOf(keys) && !altGr;
  bool shift = ShiftOf(keys);
  bool system = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !altGr);
  quint32 scan = e->nativeScanCode() >= 8 ? e->nativeScanCode() - 8 : 0;
  bool repeat = press && (e->isAutoRepeat() || wasDown);

  QueuedMessage qm;
  qm.msg.hwnd = target->handle;
  if (press) {
    qm.msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  } else if (vk == VK_MENU) {
    // Alt released after another key is a plain key-up, so it does not open the menu.
    qm.msg.message = AltDownAlone && !altGr ? WM_SYSKEYUP : WM_KEYUP;
    AltDownAlone = false;
  } else {
    qm.msg.message = system ? WM_SYSKEYUP : WM_KEYUP;
  }
  qm.msg.wParam = static_cast<WPARAM>(vk);
  qm.msg.lParam = KeyLParam(vk, extended, scan, alt, repeat, !press);
  qm.msg.time = GetTickCount(); // one clock for every message (Qt's stamps are the window system's)
  if (press && IsCharacterKey(vk)) {
    if (ctrl && !alt) qm.chars = vk == VK_TAB ? std::string() : ControlChars(vk, shift);
    else qm.chars = PlainChars(vk, e->text(), target->unicodeChars);
    if (vk == VK_CANCEL) qm.chars.assign(1, '\x03'); // (a literal here trips a false -Wrestrict in GCC 12)
    qm.sysChar = system;
  }
  qm.hasKeyState = true;
  qm.keyState = keys;
  PostInput(qm);
  return true;
}

void TranslateCommittedText(Window *w, const QString &text) {
  Window *target = KeyTarget(w);
  if (!target || !WindowTakesInput(target)) return;
  for (char32_t point : text.toUcs4()) {
    int b = target->unicodeChars ? static_cast<int>(point)
            : point < 0x10000    ? UnicodeToAnsi(static_cast<char16_t>(point))
                                 : -1;
    QueuedMessage qm;
    qm.msg.hwnd = target->handle;
    qm.msg.message = WM_CHAR;
    qm.msg.wParam = static_cast<WPARAM>(b < 0 ? '?' : b);
    qm.msg.lParam = 1;
    qm.msg.time = GetTickCount();
    qm.hasKeyState = true;
    qm.keyState = AsyncKeyState();
    PostInput(qm);
  }
}

namespace {
UINT ButtonMessage(Qt::MouseButton b, int kind) { // kind 0 down, 1 up, 2 double click
  UINT base = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  return base + static_cast<UINT>(kind);
}

int ButtonVk(Qt::MouseButton b) {
  return b == Qt::RightButton ? VK_RBUTTON : b == Qt::MiddleButton ? VK_MBUTTON : VK_LBUTTON;
}

// The window a mouse event belongs to: the capture, else the window under the widget.
Window *MouseTarget(Window *w) {
  if (Window *c = FindWindowRecord(CaptureWindow)) return c;
  return w;
}

void NotePointer(const QPoint &global) {
  LastPointer = global;
  HavePointer = true;
}

// WM_MOUSEACTIVATE for a press in a window of an inactive top-level window; false when
// the click is to be eaten.
bool MouseActivate(Window *target, UINT message) {
  HWND top = TopLevelOf(target->handle);
  Window *tw = FindWindowRecord(top);
  if (!tw || top == ActiveWindow || tw->noActivate || (tw->exStyle & WS_EX_TOOLWINDOW)) return true;
  LRESULT r = SendMessage(target->handle, WM_MOUSEACTIVATE, ToParam(top),
                          MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
  if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) SetActiveWindow(top);
  return r != MA_ACTIVATEANDEAT && r != MA_NOACTIVATEANDEAT;
}
} // namespace

bool TranslateMouseEvent(Window *w, QMouseEvent *e) {
  if (!w) return false;
  if (e->type() == QEvent::MouseButtonPress) LeaveMenuBarMode(); // a click ends the bar's keyboard mode
  QPoint global = e->globalPosition().toPoint();
  NotePointer(global);
  std::array<BYTE, VK_COUNT> &keys = AsyncKeyState();
  TakeModifiers(keys, e->modifiers(), 0);
  SetDown(keys, VK_LBUTTON, (e->buttons() & Qt::LeftButton) != 0);
  SetDown(keys, VK_RBUTTON, (e->buttons() & Qt::RightButton) != 0);
  SetDown(keys, VK_MBUTTON, (e->buttons() & Qt::MiddleButton) != 0);
  Window *target = MouseTarget(w);
  if (!target || !target->client) return true;
  if (!WindowTakesInput(target) && target->handle != CaptureWindow) return true;
  QPoint local = target->client->mapFromGlobal(global);
  QueuedMessage qm;
  qm.msg.hwnd = target->handle;
  qm.msg.wParam = MouseKeyFlags(e->buttons(), e->modifiers());
  qm.msg.lParam = MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y()));
  qm.msg.time = GetTickCount(); // one clock for every message (Qt's stamps are the window system's)
  qm.msg.pt = POINT{global.x(), global.y()};
  qm.hasKeyState = true;
  qm.keyState = keys;
  switch (e->type()) {
  case QEvent::MouseMove: {
    qm.msg.message = WM_MOUSEMOVE;
    if (target->handle != CaptureWindow)
      SendMessage(target->handle, WM_SETCURSOR, ToParam(target->handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    break;
  }
  case QEvent::MouseButtonPress:
    qm.msg.message = ButtonMessage(e->button(), 0);
    SetDown(keys, ButtonVk(e->button()), true);
    qm.keyState = keys;
    if (!CaptureWindow && !MouseActivate(target, qm.msg.message)) return true;
    break;
  case QEvent::MouseButtonRelease: qm.msg.message = ButtonMessage(e->button(), 1); break;
  case QEvent::MouseButtonDblClick: {
    const WindowClass *c = ClassOf(target);
    bool dbl = c && (c->style & CS_DBLCLKS);
    UINT down = ButtonMessage(e->button(), 0);
    // Qt sends the second press and then this event; the press still queued becomes the
    // double click for classes that want one. Without the press (a bare double-click
    // event) the message is queued here.
    if (ReplaceQueuedPress(target->handle, down, dbl ? ButtonMessage(e->button(), 2) : down)) return true;
    qm.msg.message = dbl ? ButtonMessage(e->button(), 2) : down;
    break;
  }
  default: return false;
  }
  PostInput(qm);
  return true;
}

void PointerLeftWidget(Window *w) {
  Window *c = FindWindowRecord(CaptureWindow);
  if (!w || !c || !c->client || c->destroying) return;
  // Qt reports no moves outside our widgets while no button is held; the capturing
  // window (a tip that hides when the pointer goes) gets one move where the pointer is.
  POINT pt;
  GetCursorPos(&pt);
  QPoint local = c->client->mapFromGlobal(QPoint(pt.x, pt.y));
  QueuedMessage qm;
  qm.msg.hwnd = c->handle;
  qm.msg.message = WM_MOUSEMOVE;
  qm.msg.wParam = MouseKeyFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
  qm.msg.lParam = MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y()));
  qm.msg.time = GetTickCount();
  qm.msg.pt = pt;
  qm.hasKeyState = true;
  qm.keyState = AsyncKeyState();
  PostInput(qm);
}

bool TranslateWheelEvent(Window *w, QWheelEvent *e) {
  if (!w) return false;
  QPoint global = e->globalPosition().toPoint();
  NotePointer(global);
  int delta = e->angleDelta().y();
  if (delta == 0) delta = e->angleDelta().x();
  if (delta == 0) return true;
  Window *target = KeyTarget(w); // the wheel goes to the focus window, as the system sends it
  if (Window *c = FindWindowRecord(CaptureWindow)) target = c;
  if (!target || !WindowTakesInput(target)) return true;
  if (e->inverted()) delta = -delta;
  QueuedMessage qm;
  qm.msg.hwnd = target->handle;
  qm.msg.message = WM_MOUSEWHEEL;
  WORD rotation = static_cast<WORD>(static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)));
  qm.msg.wParam =
      static_cast<WPARAM>(MAKELONG(rotation, static_cast<WORD>(MouseKeyFlags(e->buttons(), e->modifiers()))));
  qm.msg.lParam = MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y()));
  qm.msg.time = GetTickCount();
  qm.msg.pt = POINT{global.x(), global.y()};
  qm.hasKeyState = true;
  qm.keyState = AsyncKeyState();
  PostInput(qm);
  return true;
}

// ---------------------------------------------------------------------------------------
// Focus

namespace {
void GiveQtFocus(Window *w) {
  if (!w || !w->client) return;
  if (w->client->isVisible() && !w->client->hasFocus()) w->client->setFocus(Qt::OtherFocusReason);
}
} // namespace

HWND SetFocus(HWND hwnd) {
  HWND old = FocusWindow;
  if (hwnd == old) return old;
  Window *w = FindWindowRecord(hwnd);
  if (hwnd && (!w || w->destroying)) return HWND();
  if (w) {
    HWND top = TopLevelOf(hwnd);
    if (top != ActiveWindow) {
      Window *tw = FindWindowRecord(top);
      if (tw && tw->frame && tw->visible && !tw->noActivate && !(tw->exStyle & WS_EX_TOOLWINDOW))
        SetActiveWindow(top); // may set the focus itself (WM_ACTIVATE)
      if (FocusWindow == hwnd) return old;
      old = FocusWindow;
    }
  }
  if (Window *ow = FindWindowRecord(old); ow && !ow->destroying) {
    SendMessage(old, WM_KILLFOCUS, ToParam(hwnd), 0);
    if (FocusWindow != old) return old; // the handler moved the focus itself
  }
  if (hwnd && !FindWindowRecord(hwnd)) return old;
  FocusWindow = hwnd;
  if (w) {
    GiveQtFocus(w);
    SendMessage(hwnd, WM_SETFOCUS, ToParam(old), 0);
  }
  return old;
}

HWND GetFocus() { return FindWindowRecord(FocusWindow) ? FocusWindow : HWND(); }

void FocusChangedByQt(Window *w, bool gained) {
  if (!w || !gained || w->destroying || FocusWindow == w->handle) return;
  if (w->control) // a control the user clicked takes the focus, as the system's do
    SetFocus(w->handle);
  else if (Window *f = FindWindowRecord(FocusWindow);
           f && f->client && TopLevelOf(f->handle) == TopLevelOf(w->handle))
    GiveQtFocus(f); // Qt moved its focus on its own: ours stays, and Qt follows it
  else if (!FocusWindow && !(w->style & WS_CHILD)) SetFocus(w->handle);
}

void ForgetWindowInput(HWND hwnd) {
  if (CaptureWindow == hwnd) CaptureWindow = HWND();
  if (FocusWindow == hwnd) {
    FocusWindow = HWND();
    Window *w = FindWindowRecord(hwnd);
    Window *p = w && (w->style & WS_CHILD) ? FindWindowRecord(w->parent) : nullptr;
    if (p && !p->destroying && DestroyDepth > 0)
      SetFocus(p->handle); // the focus goes back to the parent of a child destroyed
  }
}

// ---------------------------------------------------------------------------------------
// Capture and pointer

HWND SetCapture(HWND hwnd) {
  HWND old = GetCapture();
  if (FindWindowRecord(hwnd)) CaptureWindow = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  CaptureWindow = HWND();
  return TRUE;
}

HWND GetCapture() { return FindWindowRecord(CaptureWindow) ? CaptureWindow : HWND(); }

BOOL GetCursorPos(POINT *pt) {
  if (!pt) return FALSE;
  EnsureGuiApp();
  QPoint p = (GuiIsOffscreen() && HavePointer) ? LastPointer : QCursor::pos();
  *pt = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  EnsureGuiApp();
  NotePointer(QPoint(x, y));
  if (!GuiIsOffscreen()) QCursor::setPos(x, y);
  return TRUE;
}

UINT GetDoubleClickTime() {
  EnsureGuiApp();
  return static_cast<UINT>(QApplication::doubleClickInterval());
}

UINT SetDoubleClickTime(UINT ms) {
  EnsureGuiApp();
  UINT old = GetDoubleClickTime();
  QApplication::setDoubleClickInterval(static_cast<int>(ms ? ms : 500));
  return old;
}

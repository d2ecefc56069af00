// The message queue: posted and input messages, WM_QUIT, synthesised WM_PAINT and WM_TIMER,
// sending, dispatching and key translation.
//
// Retrieval order: the posted queue (PostMessage, and the characters TranslateMessage
// makes), then the input queue (keys and mouse as Qt delivered them), then WM_QUIT, then
// WM_PAINT for a visible window with an update region (not removed: BeginPaint validates),
// then WM_TIMER for the due timer that fired first (one per timer however long it was
// due). Qt events are turned into input messages whenever the queue is looked at, and
// GetMessage waits inside Qt's event loop, so every loop of ours keeps Qt alive.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"
#include "platform/user_menu_internal.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimerEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <vector>

namespace {
std::deque<QueuedMessage> Posted;
std::deque<QueuedMessage> Input;
bool QuitPending = false;
int QuitCode = 0;
// Time and position of the last message removed by GetMessage or PeekMessage, written by Stamp.
DWORD LastMessageTime = 0;
DWORD LastMessagePos = 0;
// Key state as of the last retrieved message that carried one, which is what GetKeyState reports;
// AsyncKeys is kept apart for GetAsyncKeyState.
std::array<BYTE, VK_COUNT> SyncKeys{};
std::array<BYTE, VK_COUNT> AsyncKeys{};
QueuedMessage LastKey; // the last key-down retrieved, for TranslateMessage

struct Timer {
  HWND hwnd;                       // owner window (0: a thread timer)
  UINT id = 0;                     // its id
  UINT message = WM_TIMER;         // WM_TIMER, or WM_CARETBLINK for the caret
  TIMERPROC proc = nullptr;        // callback instead of the window procedure
  int qtId = 0;                    // Qt's timer
  bool pending = false;            // fired and not yet retrieved
  unsigned long long firedSeq = 0; // order of firing
};
std::vector<Timer> Timers;
unsigned long long FireCounter = 0;
constexpr UINT THREAD_TIMER_FIRST = 0x7F00; // ids given to timers without a window

// Qt's event only marks the timer as fired; no program code runs from here. Further expiries are
// ignored until TakeTimer clears the mark, and the sequence number keeps the first one's place.
class TimerHost : public QObject {
protected:
  void timerEvent(QTimerEvent *e) override {
    for (Timer &t : Timers)
      if (t.qtId == e->timerId() && !t.pending) {
        t.pending = true;
        t.firedSeq = ++FireCounter;
      }
  }
};
// Created on first use, after the application object exists, and kept for the rest of the run.
TimerHost *Host() {
  static TimerHost *host = nullptr;
  if (!host) {
    EnsureGuiApp();
    host = new TimerHost;
  }
  return host;
}

// Both limits zero mean no filtering; otherwise the range includes both ends.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool ForWindow(HWND target, HWND filter) { return !filter || target == filter || IsChild(filter, target); }

// With wait set this blocks until Qt has something to process, so callers first check that no
// message is available already.
void PumpQt(bool wait) {
  EnsureGuiApp();
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  // deleteLater() needs this: no QEventLoop::exec() is at the bottom of our stack.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool IsKeyboardMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
         message == WM_CHAR || message == WM_SYSCHAR;
}

// The characters of a key message for a window that takes code points (UTF-8 in chars)
// or 1252 bytes, when they were made for the other kind.
void Recode(QueuedMessage &qm, bool unicode) {
  if (qm.msg.message == WM_CHAR || qm.msg.message == WM_SYSCHAR) {
    WPARAM c = qm.msg.wParam;
    if (unicode) {
      qm.msg.wParam = c < 0x100 ? AnsiToUnicode(static_cast<BYTE>(c)) : c;
    } else {
      int b = c < 0x10000 ? UnicodeToAnsi(static_cast<char16_t>(c)) : -1;
      qm.msg.wParam = static_cast<WPARAM>(b < 0 ? '?' : b);
    }
    return;
  }
  QString text;
  if (unicode) {
    for (char c : qm.chars) text += QChar(AnsiToUnicode(static_cast<BYTE>(c)));
    qm.chars = text.toUtf8().toStdString();
  } else {
    std::string out;
    for (QChar ch : QString::fromStdString(qm.chars)) {
      int b = UnicodeToAnsi(ch.unicode());
      out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    qm.chars = out;
  }
}

// A key goes to the window that has the focus when the key is read, not when it was
// typed, as the system's keys did: the keys typed right after ":" belong to the command
// line that ":" opens, though they arrived before it took the focus. Only within the
// top-level window the key was typed in.
QueuedMessage FollowFocus(const QueuedMessage &qm) {
  if (!IsKeyboardMessage(qm.msg.message) || qm.msg.hwnd == FocusWindow) return qm;
  Window *to = FindWindowRecord(FocusWindow);
  Window *from = FindWindowRecord(qm.msg.hwnd);
  if (!to || !from || TopLevelOf(to->handle) != TopLevelOf(from->handle) || !WindowTakesInput(to)) return qm;
  QueuedMessage moved = qm;
  moved.msg.hwnd = to->handle;
  if (to->unicodeChars != from->unicodeChars) Recode(moved, to->unicodeChars);
  return moved;
}

// While a popup menu is open it has the keyboard, so a key still queued for a window was
// typed before the popup opened and belongs to it: the letter typed right after Alt+F is
// a choice in the File popup. True when the popup took the key.
bool KeyToOpenPopup(const QueuedMessage &qm) {
  if (qm.msg.message != WM_KEYDOWN || !ShownPopupMenu()) return false;
  const Window *w = FindWindowRecord(qm.msg.hwnd);
  std::string text = qm.chars;
  if (w && !w->unicodeChars) {
    QString wide;
    for (char c : text) wide += QChar(AnsiToUnicode(static_cast<BYTE>(c)));
    text = wide.toUtf8().toStdString();
  }
  return SimulateMenuKey(static_cast<int>(qm.msg.wParam), text.c_str());
}

bool TakeFrom(std::deque<QueuedMessage> &q, MSG *msg, HWND hwnd, UINT first, UINT last, bool remove) {
  bool input = &q == &Input;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!InRange(it->msg.message, first, last)) continue;
    if (input && remove && KeyToOpenPopup(*it)) {
      q.erase(it);
      return TakeFrom(q, msg, hwnd, first, last, remove);
    }
    QueuedMessage qm = input ? FollowFocus(*it) : *it;
    if (!ForWindow(qm.msg.hwnd, hwnd)) continue;
    *msg = qm.msg;
    if (remove) {
      if (qm.hasKeyState) SyncKeys = qm.keyState;
      if (qm.msg.message == WM_KEYDOWN || qm.msg.message == WM_SYSKEYDOWN) LastKey = qm;
      q.erase(it);
    }
    return true;
  }
  return false;
}

bool TakePaint(MSG *msg, HWND hwnd, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  for (HWND h : TopLevelWindows()) {
    std::vector<HWND> pending{h};
    for (std::size_t i = 0; i < pending.size(); ++i) {
      HWND c = pending[i];
      Window *w = FindWindowRecord(c);
      if (!w) continue;
      if (!w->update.isEmpty() && ForWindow(c, hwnd) && IsWindowVisible(c)) {
        *msg = MSG{};
        msg->hwnd = c;
        msg->message = WM_PAINT;
        return true;
      }
      for (HWND k : ChildrenOf(c)) pending.push_back(k);
    }
  }
  return false;
}

bool TakeTimer(MSG *msg, HWND hwnd, UINT first, UINT last, bool remove) {
  Timer *best = nullptr;
  for (Timer &t : Timers)
    if (t.pending && InRange(t.message, first, last) && (!hwnd || ForWindow(t.hwnd, hwnd)) &&
        (!best || t.firedSeq < best->firedSeq))
      best = &t;
  if (!best) return false;
  *msg = MSG{};
  msg->hwnd = best->hwnd;
  msg->message = best->message;
  msg->wParam = best->id;
  msg->lParam = reinterpret_cast<LPARAM>(best->proc);
  if (remove) best->pending = false;
  return true;
}

bool TakeMessage(MSG *msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (TakeFrom(Posted, msg, hwnd, first, last, remove) || TakeFrom(Input, msg, hwnd, first, last, remove))
    return true;
  if (QuitPending && InRange(WM_QUIT, first, last)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(QuitCode);
    if (remove) QuitPending = false;
    return true;
  }
  return TakePaint(msg, hwnd, first, last) || TakeTimer(msg, hwnd, first, last, remove);
}

void Stamp(MSG *msg) {
  if (!msg->time) msg->time = GetTickCount();
  LastMessageTime = msg->time;
  POINT pt;
  GetCursorPos(&pt);
  if (msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) msg->pt = pt;
  LastMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
}

// The point is not compared, because Stamp may change it after TakeFrom has saved the message in
// LastKey.
bool SameMessage(const MSG &a, const MSG &b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}

// Characters of a key-down that did not come through the queue (a built MSG).
std::string CharsFromVirtualKey(WPARAM vk) {
  bool shift = (SyncKeys[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (SyncKeys[VK_CONTROL] & 0x80) != 0;
  if (vk >= 'A' && vk <= 'Z')
    return std::string(1, static_cast<char>(ctrl ? vk - 'A' + 1 : shift ? vk : vk + ('a' - 'A')));
  if (vk >= '0' && vk <= '9' && !ctrl && !shift) return std::string(1, static_cast<char>(vk));
  switch (vk) {
  case VK_SPACE: return " ";
  case VK_RETURN: return ctrl ? "\n" : "\r";
  case VK_BACK: return ctrl ? "\x7f" : "\b";
  case VK_ESCAPE: return "\x1b";
  case VK_TAB: return ctrl ? "" : "\t";
  default: return "";
  }
}
} // namespace

std::array<BYTE, VK_COUNT> &AsyncKeyState() { return AsyncKeys; }
void SetSyncKeyState(const std::array<BYTE, VK_COUNT> &state) { SyncKeys = state; }

void WakeQueue() {
  if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void PostInput(const QueuedMessage &qm) {
  // Only the newest entry is replaced, and only for the same window and wParam, so moves on either
  // side of a click stay separate and in order.
  if (qm.msg.message == WM_MOUSEMOVE && !Input.empty() && Input.back().msg.message == WM_MOUSEMOVE &&
      Input.back().msg.hwnd == qm.msg.hwnd && Input.back().msg.wParam == qm.msg.wParam) {
    Input.back() = qm; // consecutive moves merge, as the system's did
    return;
  }
  Input.push_back(qm);
  WakeQueue();
}

void RemoveMessagesFor(HWND hwnd) {
  // Keys typed for a child that goes away (the command line closed by its Enter) are
  // the top-level window's, and from there the focus window's when they are read.
  HWND top = TopLevelOf(hwnd);
  if (top && top != hwnd && FindWindowRecord(top))
    for (QueuedMessage &m : Input)
      if (m.msg.hwnd == hwnd && IsKeyboardMessage(m.msg.message)) m.msg.hwnd = top;
  auto dead = [hwnd](const QueuedMessage &m) { return m.msg.hwnd == hwnd; };
  Posted.erase(std::remove_if(Posted.begin(), Posted.end(), dead), Posted.end());
  Input.erase(std::remove_if(Input.begin(), Input.end(), dead), Input.end());
}

BOOL GetMessage(MSG *msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return FALSE;
  for (;;) {
    PumpQt(false);
    if (TakeMessage(msg, hwnd, first, last, true)) {
      Stamp(msg);
      return msg->message != WM_QUIT;
    }
    PumpQt(true);
  }
}

BOOL PeekMessage(MSG *msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  PumpQt(false);
  if (!TakeMessage(msg, hwnd, first, last, (flags & PM_REMOVE) != 0)) return FALSE;
  if (flags & PM_REMOVE) Stamp(msg);
  return TRUE;
}

BOOL WaitMessage() {
  MSG msg;
  PumpQt(false);
  while (!TakeMessage(&msg, HWND(), 0, 0, false)) PumpQt(true);
  return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignPostMessage(hwnd, message, wParam, lParam);
  if (hwnd && !FindWindowRecord(hwnd)) return FALSE;
  QueuedMessage qm;
  qm.msg.hwnd = hwnd;
  qm.msg.message = message;
  qm.msg.wParam = wParam;
  qm.msg.lParam = lParam;
  qm.msg.time = GetTickCount();
  Posted.push_back(qm);
  WakeQueue();
  return TRUE;
}

BOOL PostAppMessage(HTASK, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(HWND(), message, wParam, lParam);
}

// Quitting is a flag and not a queue entry, so messages already posted are still delivered first.
// A second call before retrieval replaces the exit code.
void PostQuitMessage(int exitCode) {
  QuitPending = true;
  QuitCode = exitCode;
  WakeQueue();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignSendMessage(hwnd, message, wParam, lParam);
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL InSendMessage() { return FALSE; }

LRESULT DispatchMessage(const MSG *msg) {
  if (!msg) return 0;
  if ((msg->message == WM_TIMER || msg->message == WM_CARETBLINK) && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, msg->message, static_cast<UINT>(msg->wParam), msg->time);
    return 0;
  }
  Window *w = FindWindowRecord(msg->hwnd);
  if (!w || !w->proc) return 0;
  if (msg->message == WM_TIMER && !msg->lParam) {
    // A timer killed after it fired delivers nothing.
    bool live = false;
    for (const Timer &t : Timers) live = live || (t.hwnd == msg->hwnd && t.id == msg->wParam);
    if (!live) return 0;
  }
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG *msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  std::string chars;
  bool sys = msg->message == WM_SYSKEYDOWN;
  if (SameMessage(LastKey.msg, *msg)) {
    chars = LastKey.chars;
    sys = LastKey.sysChar;
  } else {
    chars = CharsFromVirtualKey(msg->wParam);
  }
  // A window that takes Unicode characters gets code points (chars is UTF-8 for it).
  std::vector<WPARAM> codes;
  Window *w = FindWindowRecord(msg->hwnd);
  if (w && w->unicodeChars) {
    for (char32_t point : QString::fromStdString(chars).toUcs4()) codes.push_back(point);
  } else {
    for (char c : chars) codes.push_back(static_cast<BYTE>(c));
  }
  for (WPARAM code : codes) {
    QueuedMessage qm;
    qm.msg = *msg;
    qm.msg.message = sys ? WM_SYSCHAR : WM_CHAR;
    qm.msg.wParam = code;
    qm.hasKeyState = true;
    qm.keyState = SyncKeys;
    Posted.push_back(qm);
  }
  return TRUE;
}

DWORD GetMessageTime() { return LastMessageTime; }
DWORD GetMessagePos() { return LastMessagePos; }

std::int16_t GetKeyState(int vk) {
  if (vk < 0 || vk >= VK_COUNT) return 0;
  BYTE s = SyncKeys[static_cast<std::size_t>(vk)];
  return static_cast<std::int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

std::int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk >= VK_COUNT) return 0;
  return static_cast<std::int16_t>((AsyncKeys[static_cast<std::size_t>(vk)] & 0x80) ? 0x8000 : 0);
}

void GetKeyboardState(BYTE *states) {
  if (states) std::copy(SyncKeys.begin(), SyncKeys.end(), states);
}

void SetKeyboardState(const BYTE *states) {
  if (states) std::copy(states, states + VK_COUNT, SyncKeys.begin());
}

// ---------------------------------------------------------------------------------------
// Timers

namespace {
UINT StartTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc, UINT message) {
  if (hwnd && !FindWindowRecord(hwnd)) return 0;
  TimerHost *host = Host();
  if (!hwnd && !id) {
    id = THREAD_TIMER_FIRST;
    while (std::any_of(Timers.begin(), Timers.end(), [id](const Timer &t) { return !t.hwnd && t.id == id; }))
      ++id;
  }
  int qtId = host->startTimer(static_cast<int>(std::max(ms, 1u)), Qt::PreciseTimer);
  if (!qtId) return 0;
  for (Timer &t : Timers)
    if (t.hwnd == hwnd && t.id == id && t.message == message) {
      host->killTimer(t.qtId); // the same id restarts with the new period
      t.qtId = qtId;
      t.proc = proc;
      t.pending = false;
      return id ? id : 1;
    }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.message = message;
  t.proc = proc;
  t.qtId = qtId;
  Timers.push_back(t);
  return id ? id : 1;
}

// The pending mark goes with the record, so an expiry not yet retrieved is never delivered.
BOOL StopTimer(HWND hwnd, UINT id, UINT message) {
  for (auto it = Timers.begin(); it != Timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id && it->message == message) {
      Host()->killTimer(it->qtId);
      Timers.erase(it);
      return TRUE;
    }
  return FALSE;
}
} // namespace

UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc) {
  return StartTimer(hwnd, id, ms, proc, WM_TIMER);
}
BOOL KillTimer(HWND hwnd, UINT id) { return StopTimer(hwnd, id, WM_TIMER); }
void SetSystemTimer(HWND hwnd, UINT id, UINT ms, UINT message) { StartTimer(hwnd, id, ms, nullptr, message); }
void KillSystemTimer(HWND hwnd, UINT id) { StopTimer(hwnd, id, WM_CARETBLINK); }

void KillTimersOf(HWND hwnd) {
  for (auto it = Timers.begin(); it != Timers.end();) {
    if (it->hwnd == hwnd) {
      Host()->killTimer(it->qtId);
      it = Timers.erase(it);
    } else {
      ++it;
    }
  }
}

// Searches from the newest entry back and changes only the message number, so the press keeps its
// place, time and key state in the queue.
bool ReplaceQueuedPress(HWND hwnd, UINT down, UINT replacement) {
  for (auto it = Input.rbegin(); it != Input.rend(); ++it)
    if (it->msg.hwnd == hwnd && it->msg.message == down) {
      it->msg.message = replacement;
      return true;
    }
  return false;
}

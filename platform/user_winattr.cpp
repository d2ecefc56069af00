// Window attributes: text, enabling, window longs, relations, enumeration, lookup and
// registered message numbers.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"

#include <QtWidgets/QWidget>

#include <cstring>
#include <map>

namespace {
// Reads and changes the attributes kept in a window's record, walks the relations between windows
// and hands out registered message numbers. Calls that take a handle look up its record first and
// give a zero or null result when there is none. Text goes through messages, so the window's own
// procedure answers, while longs, words, procedure and parent are read and written straight in the
// record. EnumWindows and FindWindow go over this process's windows first and then pass on to the
// other instances.
bool ExtraInRange(const Window *w, int index, int bytes) {
  return index >= 0 && static_cast<std::size_t>(index) + bytes <= w->extra.size();
}

// Tested before the extra bytes, because these indexes are not negative and would otherwise land
// in them.
bool IsDialogLong(const Window *w, int index) {
  return w->dialogProc && (index == DWL_MSGRESULT || index == DWL_USER);
}
} // namespace

void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string when the window's procedure writes nothing.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

void SetWindowUnicodeChars(HWND hwnd, BOOL on) {
  if (Window *w = FindWindowRecord(hwnd)) w->unicodeChars = on != FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = !w->enabled;
  // An unchanged state sends no WM_ENABLE; the call then only reports what was.
  if (static_cast<bool>(enable) == w->enabled) return wasDisabled;
  w->enabled = enable != 0;
  // The style bit follows the flag, since GetWindowLong reports the one and IsWindowEnabled the
  // other.
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // Top-level windows only gate our input: Qt would grey their whole contents.
  if (!w->frame) w->client->setEnabled(enable != 0);
  // Neither a disabled window nor a child inside it may keep the keyboard focus.
  if (!enable && (FocusWindow == hwnd || IsChild(hwnd, FocusWindow))) SetFocus(HWND());
  SendMessage(hwnd, WM_ENABLE, enable != 0, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w && w->enabled;
}

// Climbs from a child to its top-level window; one disabled or dying window on the way blocks
// input. The owner of a top-level window is not asked. A null window or a broken parent chain
// gives false.
bool WindowTakesInput(const Window *w) {
  for (; w; w = FindWindowRecord(w->parent)) {
    if (!w->enabled || w->destroying) return false;
    if (!(w->style & WS_CHILD)) return true;
  }
  return false;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (IsDialogLong(w, index)) return index == DWL_MSGRESULT ? w->dialogResult : w->dialogUser;
  // With 8 extra bytes index 4 fits (4 + 4 <= 8) but index 6 does not and falls through to the
  // switch, which gives 0. The GWL_ indexes are negative, so they cannot match here.
  if (ExtraInRange(w, index, 4)) {
    LONG v;
    // Copied as bytes because the caller's offset need not be aligned for a LONG.
    std::memcpy(&v, &w->extra[static_cast<std::size_t>(index)], 4);
    return v;
  }
  switch (index) {
  case GWL_STYLE: return static_cast<LONG>(w->style);
  case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
  case GWL_ID: return static_cast<LONG>(w->id);
  case GWL_HINSTANCE: return w->inst.value;
  case GWL_HWNDPARENT: return (w->style & WS_CHILD) ? w->parent.value : w->owner.value;
  case GWL_USERDATA: return w->userData;
  default: return 0;
  }
}

// Tries the same places in the same order as GetWindowLong, so the value returned is the one being
// replaced. GWL_HWNDPARENT and GWL_HINSTANCE return their value but stay as they are.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  if (IsDialogLong(w, index)) {
    (index == DWL_MSGRESULT ? w->dialogResult : w->dialogUser) = value;
    return old;
  }
  if (ExtraInRange(w, index, 4)) {
    std::memcpy(&w->extra[static_cast<std::size_t>(index)], &value, 4);
    return old;
  }
  switch (index) {
  case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
  case GWL_EXSTYLE:
    w->exStyle = static_cast<DWORD>(value);
    if (w->frame && (w->exStyle & WS_EX_TOOLWINDOW)) w->noActivate = true;
    break;
  case GWL_ID: w->id = static_cast<UINT>(value); break;
  case GWL_USERDATA: w->userData = value; break;
  default: break;
  }
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !ExtraInRange(w, index, 2)) return 0;
  WORD v;
  std::memcpy(&v, &w->extra[static_cast<std::size_t>(index)], 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !ExtraInRange(w, index, 2)) return 0;
  WORD old = GetWindowWord(hwnd, index);
  std::memcpy(&w->extra[static_cast<std::size_t>(index)], &value, 2);
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w ? w->proc : nullptr;
}

// For subclassing: the caller keeps the returned procedure and passes messages on to it through
// CallWindowProc. A null procedure is refused and the old one stays.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !proc) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

HWND GetParent(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return HWND();
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
  Window *w = FindWindowRecord(hwnd);
  Window *p = FindWindowRecord(parent);
  if (!w || !(w->style & WS_CHILD) || !p || w->frame) return HWND();
  HWND old = w->parent;
  w->parent = parent;
  // Qt hides a widget when its parent changes, so the visible state is put back afterwards.
  bool shown = w->visible;
  w->client->setParent(p->client);
  w->client->setVisible(shown);
  return old;
}

// Siblings stand in creation order, oldest first, so GW_CHILD gives the oldest child and
// GW_HWNDNEXT the next younger window.
HWND GetWindow(HWND hwnd, UINT rel) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return HWND();
  if (rel == GW_CHILD) {
    std::vector<HWND> c = ChildrenOf(hwnd);
    return c.empty() ? HWND() : c.front();
  }
  if (rel == GW_OWNER) return (w->style & WS_CHILD) ? HWND() : w->owner;
  std::vector<HWND> sib = (w->style & WS_CHILD) ? ChildrenOf(w->parent) : TopLevelWindows();
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (rel) {
  case GW_HWNDFIRST: return sib.front();
  case GW_HWNDLAST: return sib.back();
  case GW_HWNDNEXT: return (it + 1 < sib.end()) ? *(it + 1) : HWND();
  case GW_HWNDPREV: return it > sib.begin() ? *(it - 1) : HWND();
  default: return HWND();
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) {
    std::vector<HWND> t = TopLevelWindows();
    return t.empty() ? HWND() : t.front();
  }
  return GetWindow(hwnd, GW_CHILD);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // The list is a copy and the callback may destroy windows, so each handle is checked just before
  // its turn.
  for (HWND h : TopLevelWindows())
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return EnumForeignWindows(proc, lParam) ? TRUE : FALSE; // then the other instances'
}

namespace {
// Depth first, a window before its children: with A holding A1 and a sibling B the order is A, A1,
// B. A false from the callback travels up through the levels and ends the walk.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND h : ChildrenOf(parent)) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam) || !EnumDescendants(h, proc, lParam)) return false;
  }
  return true;
}
} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  return proc && EnumDescendants(parent, proc, lParam);
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND h : TopLevelWindows()) {
    Window *w = FindWindowRecord(h);
    const WindowClass *c = ClassOf(w);
    // A null name matches any window. Class names compare without case, while the title must match
    // exactly.
    if (className && (!c || lstrcmpi(c->name.c_str(), className) != 0)) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return FindForeignWindow(className, windowName); // then the other instances'
}

namespace {
// Registered messages take 0xC000 .. 0xFFFF. The number comes from the name itself (a
// hash of its lower-case bytes), so every process gives the same text the same number;
// a collision within one process moves to the next free number.
constexpr UINT REGISTERED_FIRST = 0xC000;
constexpr UINT REGISTERED_COUNT = 0x4000;
std::map<std::string, UINT> Registered;
} // namespace

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  StartInstanceServer(); // registered messages come from other instances too
  std::string key = name;
  AnsiLowerBuff(key.data(), static_cast<UINT>(key.size()));
  if (auto it = Registered.find(key); it != Registered.end()) return it->second;
  DWORD hash = 2166136261u;
  // Bytes are taken unsigned and the product wraps at 32 bits. Other constants or another byte
  // order would give numbers that differ from those of the other processes.
  for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
  UINT slot = hash % REGISTERED_COUNT;
  // Probes upwards and wraps round: if slot 0x3FFF is taken, slot 0 (0xC000) is tried next. With
  // all slots taken the result is 0.
  for (UINT tries = 0; tries < REGISTERED_COUNT; ++tries, slot = (slot + 1) % REGISTERED_COUNT) {
    bool used = false;
    for (const auto &entry : Registered) used = used || entry.second == REGISTERED_FIRST + slot;
    if (!used) {
      Registered[key] = REGISTERED_FIRST + slot;
      return REGISTERED_FIRST + slot;
    }
  }
  return 0;
}

// Window classes, the window table, creation and destruction.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstring>
#include <memory>

// Keeps the window classes and the table of live windows, and creates and destroys windows
// together with their Qt widgets. A handle is an index into the table, whose records refer to
// their class by index and to parent and owner by handle. Creation puts the record in the table,
// makes the widgets and then sends the creation messages; destruction sends its messages first and
// removes the record last. Message handlers may destroy windows, so records are looked up again
// after a message has been sent.
HWND FocusWindow;
HWND CaptureWindow;
HWND ActiveWindow;
// Above zero while a DestroyWindow call is running; nested calls count up.
int DestroyDepth = 0;
// Raised for each window created, so a later window gets a higher stamp.
unsigned ZCounter = 0;

namespace {
// Index 0 can therefore mean "no such class". Registering may move the elements, so a pointer or
// reference into the table must not be kept across it.
std::vector<WindowClass> Classes(1); // slot 0 unused
// Owns the records, indexed by handle value, with one more slot than HWND_LAST so that the last
// handle fits. A record's address stays the same until ReleaseRecord frees it.
std::vector<std::unique_ptr<Window>> Windows(HWND_LAST + 1);
// Must hold exactly the handles that have a record: UnregisterClass uses the records without a
// null check.
std::vector<HWND> CreationOrder; // live windows, oldest first
WORD NextHandle = 1;

// Compares without case through AnsiLowerChar. The BYTE casts keep characters above 127 from
// turning negative; a null name equals nothing.
bool SameName(const std::string &a, const char *b) {
  if (!b || a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AnsiLowerChar(static_cast<BYTE>(a[i])) != AnsiLowerChar(static_cast<BYTE>(b[i]))) return false;
  return true;
}

int FindClassIndex(const char *name) {
  for (std::size_t i = 1; i < Classes.size(); ++i)
    if (SameName(Classes[i].name, name)) return static_cast<int>(i);
  return 0;
}

// Goes on from the last handle given instead of taking the lowest free one, so a freed handle is
// not reused at once. After HWND_LAST it starts again at 1, which keeps 0 as the null handle. A
// full table gives null after one round.
HWND AllocateHandle() {
  for (int tries = 0; tries < HWND_LAST; ++tries) {
    WORD h = NextHandle;
    NextHandle = NextHandle >= HWND_LAST ? 1 : NextHandle + 1;
    if (!Windows[h]) return HWND(h);
  }
  return HWND();
}

struct BuiltinClass {
  const char *name;    // class name
  WNDPROC proc;        // its procedure
  ControlKind control; // what it makes
  UINT style;          // class style
};
constexpr BuiltinClass BuiltinClasses[] = {
    {"Edit", EditProc, ControlKind::Edit, CS_DBLCLKS},
    {"ScrollBar", ScrollBarProc, ControlKind::ScrollBar, CS_DBLCLKS},
    {"Button", ButtonProc, ControlKind::Button, CS_DBLCLKS},
    {"Static", StaticProc, ControlKind::Static, 0},
    {"ListBox", ListBoxProc, ControlKind::ListBox, CS_DBLCLKS},
    {"ComboBox", ComboBoxProc, ControlKind::ComboBox, CS_DBLCLKS},
};
static_assert(std::size(BuiltinClasses) == 6, "the built-in control classes");

// Default geometry for CW_USEDEFAULT.
constexpr int DEFAULT_X = 40;
constexpr int DEFAULT_Y = 40;
constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 480;

// An owned popup (every dialog box) is a dialog to the window manager: transient for its
// owner (Qt makes a dialog with a parent transient for it), kept above it, and with only the
// title-bar buttons its style asks for; a normal window would get minimise and maximise
// buttons and could fall behind its disabled owner.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle, bool owned) {
  bool dialog = (owned && (style & WS_POPUP)) || (exStyle & WS_EX_DLGMODALFRAME);
  Qt::WindowFlags flags = dialog ? Qt::Dialog : Qt::Window;
  // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a window with
  // only a border has no title bar.
  if ((style & WS_CAPTION) != WS_CAPTION) {
    flags |= Qt::FramelessWindowHint;
  } else if (dialog) {
    // With CustomizeWindowHint Qt adds no default title-bar parts, so each wanted button is asked
    // for by its own flag.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool | Qt::WindowDoesNotAcceptFocus;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// A child gets one widget inside its parent's client and no frame; a top-level window gets a frame
// with a client in it. The widgets made here carry the handle, from which WindowFromWidget finds
// the record. A child's parent must exist, as CreateWindowEx has checked.
void MakeWidgets(Window *w, int x, int y, int width, int height) {
  if (w->style & WS_CHILD) {
    Window *p = FindWindowRecord(w->parent);
    QWidget *pw = p->client;
    w->client = CreateControlWidget(w, pw);
    if (!w->client) w->client = new ClientWidget(w->handle, pw);
    // Negative sizes are raised to 0 here, and a frame's size to at least 1 below.
    w->client->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    w->client->hide(); // ShowWindow shows it (WS_VISIBLE: at the end of creation)
    return;
  }
  Window *o = FindWindowRecord(w->owner);
  QWidget *ownerFrame = o ? o->frame : nullptr;
  auto *frame =
      new FrameWidget(w->handle, ownerFrame, TopLevelFlags(w->style, w->exStyle, ownerFrame != nullptr));
  w->frame = frame;
  // A border without a title bar is one pixel that the client has to leave free.
  w->inset = ((w->style & WS_CAPTION) != WS_CAPTION && (w->style & WS_BORDER)) ? 1 : 0;
  w->client = new ClientWidget(w->handle, frame);
  frame->setWindowTitle(AnsiToQString(w->text.c_str()));
  if (const WindowClass *wc = ClassOf(w); wc && wc->icon)
    if (QImage icon = IconImageOf(wc->icon); !icon.isNull())
      frame->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  frame->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
  AttachMenuBar(w);
  LayoutFrame(w);
}

// A numeric menu id goes before a name. The menu is loaded anew for each window, because
// ReleaseRecord destroys it with the window.
HMENU ClassMenu(const WindowClass &wc) {
  if (wc.menuId) return LoadMenu(wc.inst, wc.menuId);
  if (!wc.menuName.empty()) return LoadMenu(wc.inst, wc.menuName.c_str());
  return HMENU();
}

// Removes the record and its widgets; root is the window DestroyWindow was called for.
void ReleaseRecord(Window *w, bool root) {
  // All that is known by the handle is dropped while the record still exists, since the handle can
  // later be given to another window.
  ForgetWindowInput(w->handle);
  KillTimersOf(w->handle);
  RemoveMessagesFor(w->handle);
  CaretWindowDestroyed(w->handle);
  DestroyControlState(w);
  if (w->menu && !(w->style & WS_CHILD)) DestroyMenuTree(w->menu);
  QWidget *top = w->frame ? w->frame : w->client;
  // Only the root's widget is deleted here: the widgets of its children lie inside it and Qt
  // deletes them with it.
  if (root && top) {
    top->hide();
    // Deferred, because the call may come from an event handler of this very widget.
    top->deleteLater();
  }
  CreationOrder.erase(std::remove(CreationOrder.begin(), CreationOrder.end(), w->handle),
                      CreationOrder.end());
  if (ActiveWindow == w->handle) ActiveWindow = HWND();
  // Frees the record, so w must not be used after this.
  Windows[w->handle.value].reset();
}

// Windows owned by this one go first, each as a root of its own. Then the window gets WM_DESTROY,
// its children are destroyed, and WM_NCDESTROY comes last, so a parent hears of its end before its
// children do and still has its record while they go.
void DestroyTree(HWND hwnd, bool root) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return;
  // Set before any message is sent, so a DestroyWindow from a handler returns FALSE instead of
  // starting over.
  w->destroying = true;
  for (HWND other : TopLevelWindows())
    if (Window *ow = FindWindowRecord(other); ow && ow->owner == hwnd) DestroyTree(other, true);
  if (root && (w->frame || w->client)) (w->frame ? w->frame : w->client)->hide();
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(hwnd)) DestroyTree(child, false);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Looked up again, since handlers have run in between.
  if ((w = FindWindowRecord(hwnd)) != nullptr) ReleaseRecord(w, root);
}
} // namespace

Window *FindWindowRecord(HWND hwnd) {
  if (!hwnd || hwnd.value > HWND_LAST) return nullptr;
  return Windows[hwnd.value].get();
}

// Direct children only, oldest first. The result is a copy, so a caller can destroy windows while
// looping but must look each handle up again.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> result;
  for (HWND h : CreationOrder)
    if (Window *w = FindWindowRecord(h); w && (w->style & WS_CHILD) && w->parent == parent)
      result.push_back(h);
  return result;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> result;
  for (HWND h : CreationOrder)
    if (Window *w = FindWindowRecord(h); w && !(w->style & WS_CHILD)) result.push_back(h);
  return result;
}

// The pointer leads into the class table and holds only until the next class is registered.
const WindowClass *ClassOf(const Window *w) {
  if (!w || w->classIndex <= 0 || w->classIndex >= static_cast<int>(Classes.size())) return nullptr;
  return &Classes[w->classIndex];
}

// Climbs from the widget to its parents until one belongs to a window, so an inner part of a
// control leads to that control.
Window *WindowFromWidget(const QWidget *widget) {
  for (const QWidget *p = widget; p; p = p->parentWidget()) {
    if (auto *c = dynamic_cast<const ClientWidget *>(p)) return FindWindowRecord(c->hwnd);
    if (auto *f = dynamic_cast<const FrameWidget *>(p)) return FindWindowRecord(f->hwnd);
    // Control widgets are known only by being some window's client, hence the search through the
    // records.
    for (HWND h : CreationOrder)
      if (Window *w = FindWindowRecord(h); w && w->client == p) return w;
  }
  return nullptr;
}

// Follows parents, not owners. For a button in a panel in a main window the result is the main
// window.
HWND TopLevelOf(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  while (w && (w->style & WS_CHILD)) {
    Window *p = FindWindowRecord(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : HWND();
}

// Runs once, before any other class is added, so the built-in classes take slots 1 to 6.
void RegisterBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const BuiltinClass &b : BuiltinClasses) {
    WindowClass wc;
    wc.name = b.name;
    wc.proc = b.proc;
    wc.style = b.style;
    wc.control = b.control;
    Classes.push_back(wc);
  }
}

// Refuses a class without a procedure or name, and a name already in use in any letter case,
// built-in names included.
ATOM RegisterClass(const WNDCLASS *wc) {
  RegisterBuiltinClasses();
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName ||
      FindClassIndex(wc->lpszClassName))
    return 0;
  WindowClass c;
  c.name = wc->lpszClassName;
  c.style = wc->style;
  c.proc = wc->lpfnWndProc;
  c.wndExtra = std::max(wc->cbWndExtra, 0);
  c.inst = wc->hInstance;
  c.icon = wc->hIcon;
  c.cursor = wc->hCursor;
  c.background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    // The menu field holds either a small number or a string pointer; the value itself tells
    // which.
    auto v = reinterpret_cast<std::uintptr_t>(wc->lpszMenuName);
    if (IS_INTRESOURCE_VALUE(v)) c.menuId = static_cast<UINT>(v);
    else c.menuName = wc->lpszMenuName;
  }
  Classes.push_back(c);
  // The slot number above 0xC000: the first class after the six built-in ones takes slot 7 and
  // returns 0xC007.
  return static_cast<ATOM>(0xC000 + Classes.size() - 1);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  int index = FindClassIndex(className);
  // Built-in controls cannot be removed, nor can a class that still has a window.
  if (!index || Classes[index].control != ControlKind::None) return FALSE;
  for (HWND h : CreationOrder)
    if (FindWindowRecord(h)->classIndex == index) return FALSE;
  Classes[index].name.clear(); // the slot stays so indexes of other classes hold
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS *wc) {
  RegisterBuiltinClasses();
  int index = FindClassIndex(className);
  if (!index || !wc) return FALSE;
  const WindowClass &c = Classes[index];
  *wc = WNDCLASS{};
  wc->style = c.style;
  wc->lpfnWndProc = c.proc;
  wc->cbWndExtra = c.wndExtra;
  wc->hInstance = c.inst;
  wc->hIcon = c.icon;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  // Points at the table's own string; a caller that needs it beyond the next class change must
  // copy it.
  wc->lpszClassName = c.name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignClassName(hwnd, buffer, size);
  const WindowClass *c = ClassOf(FindWindowRecord(hwnd));
  if (!c || !buffer || size <= 0) return 0;
  lstrcpyn(buffer, c->name.c_str(), size);
  return lstrlen(buffer);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, inst, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param) {
  EnsureGuiApp();
  RegisterBuiltinClasses();
  int classIndex = FindClassIndex(className);
  if (!classIndex) return HWND();
  // MakeWidgets uses the parent's record without a check, so a child without a live parent is
  // stopped here.
  if ((style & WS_CHILD) && !FindWindowRecord(parent)) return HWND();
  HWND hwnd = AllocateHandle();
  if (!hwnd) return HWND();
  const WindowClass &wc = Classes[classIndex];
  auto record = std::make_unique<Window>();
  Window *w = record.get();
  w->handle = hwnd;
  w->classIndex = classIndex;
  w->proc = wc.proc;
  w->style = style;
  w->exStyle = exStyle;
  w->inst = inst;
  w->text = windowName ? windowName : "";
  w->extra.assign(static_cast<std::size_t>(wc.wndExtra), 0);
  w->enabled = !(style & WS_DISABLED);
  // menuOrId has two meanings: the control id for a child, the menu for a top-level window.
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = menuOrId.value;
  } else {
    // A child given as owner is replaced by its top-level window, which has the frame the new one
    // is attached to.
    w->owner = TopLevelOf(parent);
    w->menu = menuOrId ? menuOrId : ClassMenu(wc);
  }
  // x alone decides for both coordinates: CW_USEDEFAULT with y = 10 gives 40, 40. Width does the
  // same for height.
  if (x == CW_USEDEFAULT) {
    x = DEFAULT_X;
    y = DEFAULT_Y;
  }
  if (width == CW_USEDEFAULT) {
    width = DEFAULT_WIDTH;
    height = DEFAULT_HEIGHT;
  }
  // The table takes the record before widgets and messages need to find it by handle; w stays
  // valid because only the pointer moves.
  Windows[hwnd.value] = std::move(record);
  CreationOrder.push_back(hwnd);
  w->zStamp = ++ZCounter;
  MakeWidgets(w, x, y, width, height);
  ResizeBackingImage(w, w->client->width(), w->client->height());
  InvalidateClientRegion(w, QRegion(w->client->rect()), true);

  // Lives on the stack, so a handler may use it only during the two creation messages. Position
  // and size are those after the defaults were filled in.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
  // WM_NCCREATE refuses with 0, WM_CREATE with -1; either way the half-made window is destroyed.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, csParam) || SendMessage(hwnd, WM_CREATE, 0, csParam) == -1) {
    DestroyWindow(hwnd);
    return HWND();
  }
  // A handler may have destroyed the window although it did not refuse creation.
  if (!(w = FindWindowRecord(hwnd))) return HWND();
  if (!(style & WS_CHILD)) ApplyMinMax(w);
  ClientGeometryChanged(w);
  if (!(w = FindWindowRecord(hwnd))) return HWND();
  if (style & WS_VISIBLE)
    ShowWindow(hwnd, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                     : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                             : SW_SHOW);
  return hwnd;
}

// FALSE for an unknown window or one already being destroyed.
BOOL DestroyWindow(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  ++DestroyDepth;
  DestroyTree(hwnd, true);
  --DestroyDepth;
  return TRUE;
}

void ReleaseUserObjects() {
  // Destroying one window also takes those it owns, so each handle from the copied list is checked
  // first.
  for (HWND top : TopLevelWindows())
    if (FindWindowRecord(top)) DestroyWindow(top);
  ReleaseClipboardBlocks();
  // Carries out the pending deleteLater calls now, without waiting for an event loop.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

BOOL IsWindow(HWND hwnd) {
  return IsForeignHandle(hwnd) ? ForeignIsWindow(hwnd) : FindWindowRecord(hwnd) != nullptr;
} // still TRUE during WM_DESTROY

// Files dropped on a window (from file managers: text/uri-list with file: URLs). An event
// filter on the application sees every drag; one over a window that accepts files, or over
// a control inside one, is taken, and the drop becomes a WM_DROPFILES
// in the input queue, with the key state of the moment of the drop (so GetKeyState tells
// whether Shift was held), and an HDROP that holds the names as the system's bytes and
// the point in client coordinates until DragFinish.
//
// A window that stops accepting files gets no drops: the drag is refused, and a
// WM_DROPFILES still waiting in the queue is held back and queued again once the window
// accepts files again.
#include "platform/kernel.h"
#include "platform/qt_widgets.h"
#include "platform/shell.h"
#include "platform/shell_drop_test.h"
#include "platform/user_internal.h"
#include "platform/user_test.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct DropRecord {
  std::vector<std::string> names; // the files, as the system's bytes
  POINT point{};                  // client coordinates of the drop
  bool inClient = false;          // the point lies in the client area
};
std::map<WORD, DropRecord> Drops;
WORD NextDrop = 1;

struct HeldDrop {
  QueuedMessage qm; // the WM_DROPFILES as it was queued
};
std::vector<HeldDrop> Held;

HDROP NewDrop(DropRecord record) {
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    WORD h = NextDrop;
    NextDrop = NextDrop == 0xFFFF ? 1 : NextDrop + 1;
    if (!Drops.count(h)) {
      Drops[h] = std::move(record);
      return HDROP(h);
    }
  }
  return HDROP();
}

bool Accepts(const Window *w) { return w && (w->exStyle & WS_EX_ACCEPTFILES); }

std::vector<std::string> LocalFiles(const QMimeData *data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  // The path's bytes come from its percent-encoded form, so a name that is not valid UTF-8
  // keeps its bytes.
  for (const QUrl &url : data->urls())
    if (url.isLocalFile()) {
      QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
      if (!bytes.isEmpty()) names.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
  return names;
}

void SetKey(std::array<BYTE, VK_COUNT> &state, int vk, bool down) {
  BYTE &s = state[static_cast<std::size_t>(vk)];
  s = static_cast<BYTE>(down ? (s | 0x80) : (s & ~0x80));
}

void Deliver(Window *w, QWidget *receiver, QDropEvent *e) {
  DropRecord record;
  record.names = LocalFiles(e->mimeData());
  QPoint at = w->client->mapFromGlobal(receiver->mapToGlobal(e->position().toPoint()));
  record.point = POINT{at.x(), at.y()};
  record.inClient = w->client->rect().contains(at);
  HWND hwnd = w->handle;
  HDROP drop = NewDrop(std::move(record));
  if (!drop) return;
  QueuedMessage qm;
  qm.msg.hwnd = hwnd;
  qm.msg.message = WM_DROPFILES;
  qm.msg.wParam = drop.value;
  qm.msg.lParam = 0;
  qm.msg.time = GetTickCount();
  qm.hasKeyState = true;
  qm.keyState = AsyncKeyState();
  Qt::KeyboardModifiers mods = e->modifiers();
  SetKey(qm.keyState, VK_SHIFT, mods & Qt::ShiftModifier);
  SetKey(qm.keyState, VK_CONTROL, mods & Qt::ControlModifier);
  SetKey(qm.keyState, VK_MENU, mods & Qt::AltModifier);
  PostInput(qm);
}

// The window that takes a drop arriving at widget: the window of the widget or its nearest
// ancestor that accepts files (a control that does not passes the drop on, as the system's
// child windows do).
Window *DropTarget(QWidget *widget) {
  for (Window *w = widget ? WindowFromWidget(widget) : nullptr; w; w = FindWindowRecord(w->parent)) {
    if (Accepts(w)) return w;
    if (!(w->style & WS_CHILD)) break;
  }
  return nullptr;
}

// Sees the drag events of every widget (installed on the application once).
class DropFilter : public QObject {
protected:
  bool eventFilter(QObject *object, QEvent *e) override {
    QEvent::Type type = e->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto *receiver = qobject_cast<QWidget *>(object);
    if (!receiver) return false;
    auto *de = static_cast<QDropEvent *>(e);
    Window *w = DropTarget(receiver);
    if (!w || !WindowTakesInput(w) || LocalFiles(de->mimeData()).empty()) {
      Window *own = WindowFromWidget(receiver);
      if (!own || (own->client != receiver && own->frame != receiver))
        return false; // a control's own drag and drop (text in an edit field) goes on
      de->ignore();
      return true;
    }
    de->setDropAction(Qt::CopyAction);
    de->accept();
    if (type == QEvent::Drop) Deliver(w, receiver, de);
    return true;
  }
};

void Watch(QWidget *widget, bool accept) {
  static DropFilter *filter = nullptr;
  if (!filter) {
    filter = new DropFilter;
    QCoreApplication::instance()->installEventFilter(filter);
  }
  if (widget) widget->setAcceptDrops(accept);
}

// WM_DROPFILES for hwnd still queued move aside while the window refuses drops.
void HoldQueuedDrops(HWND hwnd) {
  MSG msg;
  while (PeekMessage(&msg, hwnd, WM_DROPFILES, WM_DROPFILES, PM_REMOVE | PM_NOYIELD)) {
    HeldDrop held;
    held.qm.msg = msg;
    held.qm.hasKeyState = true;
    held.qm.keyState = AsyncKeyState();
    if (Drops.count(static_cast<WORD>(msg.wParam))) Held.push_back(held);
  }
}

void ReleaseHeldDrops(HWND hwnd) {
  for (auto it = Held.begin(); it != Held.end();) {
    if (it->qm.msg.hwnd == hwnd) {
      PostInput(it->qm);
      it = Held.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return;
  if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
  else w->exStyle &= ~WS_EX_ACCEPTFILES;
  Watch(w->client, accept != 0);
  Watch(w->frame, accept != 0);
  if (accept) ReleaseHeldDrops(hwnd);
  else HoldQueuedDrops(hwnd);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  auto it = Drops.find(drop.value);
  if (it == Drops.end()) return 0;
  const std::vector<std::string> &names = it->second.names;
  if (index == 0xFFFF || index == 0xFFFFFFFFu) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string &name = names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT *point) {
  auto it = Drops.find(drop.value);
  if (it == Drops.end() || !point) return FALSE;
  *point = it->second.point;
  return it->second.inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { Drops.erase(drop.value); }

// --- test support ----------------------------------------------------------------------

bool SimulateFileDrop(HWND hwnd, const std::vector<std::string> &names, int x, int y, UINT mods) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client) return false;
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string &name : names) // as a file manager writes them: file: and the percent-encoded bytes
    urls.append(QUrl::fromEncoded(
        "file://" + QByteArray(name.data(), static_cast<qsizetype>(name.size())).toPercentEncoding("/")));
  data.setUrls(urls);
  Qt::KeyboardModifiers km;
  if (mods & TEST_MOD_SHIFT) km |= Qt::ShiftModifier;
  if (mods & TEST_MOD_CTRL) km |= Qt::ControlModifier;
  if (mods & TEST_MOD_ALT) km |= Qt::AltModifier;
  QPoint at(x, y);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, km);
  QCoreApplication::sendEvent(w->client, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, km);
  QCoreApplication::sendEvent(w->client, &move);
  QDropEvent dropEvent(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                       km);
  QCoreApplication::sendEvent(w->client, &dropEvent);
  return dropEvent.isAccepted();
}

int LiveDropCount() { return static_cast<int>(Drops.size()); }

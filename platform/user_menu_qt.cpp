// The Qt side of the menus: a window's menu bar as a QMenuBar in its frame, each popup as
// a QMenu, WM_INITMENUPOPUP before a popup opens, WM_COMMAND when an item is chosen,
// keyboard access through DefWindowProc, and TrackPopupMenu as our own modal loop.
//
// Qt's items follow the records: Fill() brings a QMenu or QMenuBar in line with a record,
// reusing its actions by position, so an open popup keeps its highlighted item when the
// program changes it. Shortcut texts after "\t" are only drawn (QMenu puts them in its
// right-hand column); they never become Qt shortcuts, since the program reads its keys
// itself. Qt's own Alt navigation of the menu bar is switched off for the same reason:
// the window procedure sees Alt and F10 first and passes them to DefWindowProc, which
// opens the menu here. A tracked popup with column breaks is shown by our own popup
// (platform/user_menu_columns.cpp), since QMenu has no column break; in other popups
// QMenu makes columns itself where a popup would be higher than the screen.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"
#include "platform/user_menu_internal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOption>

#include <vector>

namespace {
// F10 or a lone Alt gives the menu bar the keyboard: a title highlighted and no popup
// open, until a key opens a popup or leaves (the system's menu-bar mode).
struct BarModeState {
  HWND window;       // the window whose bar has the keyboard; 0: none
  int index = -1;    // the highlighted title
  int swallowUp = 0; // the key that left the mode: its release is not the window's
};
BarModeState BarMode;

// The Alt key belongs to the window procedure, not to Qt's menu bar navigation.
class BarStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *ret) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
  // The title the keyboard highlights is drawn as an open one is (styles draw no highlight
  // for a title that is only under the pointer).
  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override {
    const Window *w = FindWindowRecord(BarMode.window);
    if (element == CE_MenuBarItem && w && widget && widget == w->menuBar && (option->state & State_Selected))
      if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
        QStyleOptionMenuItem shown = *item;
        shown.state |= State_Sunken;
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
      }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

BarStyle *TheBarStyle() {
  static BarStyle *style = new BarStyle;
  return style;
}

// The menu bar of a top-level window: while the window takes no input (EnableWindow), its
// bar takes none either, as the system's did.
class BarWidget : public QMenuBar {
public:
  BarWidget(HWND hwnd, QWidget *parent) : QMenuBar(parent), hwnd(hwnd) {}
  HWND hwnd;

protected:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::MouseButtonPress) LeaveMenuBarMode(); // the mouse takes over
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (const Window *w = FindWindowRecord(hwnd); !w || !WindowTakesInput(w)) {
        e->accept();
        return true;
      }
      break;
    default: break;
    }
    return QMenuBar::event(e);
  }
};

// One popup record's QMenu.
class PopupMenu : public QMenu {
public:
  explicit PopupMenu(HMENU handle) : handle(handle) {}
  HMENU handle;
  bool initSent = false; // WM_INITMENUPOPUP was sent for this opening already (TrackPopupMenu)
  std::vector<QPointer<QAction>> holders; // actions that have opened this popup (cleared before it goes)

protected:
  void keyPressEvent(QKeyEvent *e) override {
    // Esc in a popup of the menu bar leaves the menu: the bar keeps no keyboard state of
    // its own, so the focus never moves away from the window.
    const MenuRecord *m = FindMenuRecord(handle);
    const MenuRecord *parent = m ? FindMenuRecord(m->parent) : nullptr;
    if (e->key() == Qt::Key_Escape && parent && parent->bar && !m->trackOwner) {
      e->accept();
      hide();
      return;
    }
    QMenu::keyPressEvent(e);
  }
};

// The tracked popup being run by TrackPopupMenu.
struct TrackState {
  bool active = false; // a TrackPopupMenu loop is running
  bool open = false;   // its popup is still shown
  UINT chosen = 0;     // the id chosen (0: none)
  HMENU menu;          // the tracked popup
};
TrackState Track;

constexpr quint64 ACTION_MENU_SHIFT = 32;
constexpr UINT NO_COMMAND = 0xFFFFFFFFu; // the action of a popup item

const MenuRecord *RootOf(const MenuRecord *m) {
  for (int depth = 0; m && depth <= 32; ++depth) {
    if (m->trackOwner || !m->parent) return m;
    const MenuRecord *p = FindMenuRecord(m->parent);
    if (!p) return m;
    m = p;
  }
  return m;
}

PopupMenu *QMenuOf(MenuRecord *m);

void ConnectAction(QAction *a) {
  QObject::connect(a, &QAction::triggered, a, [a] {
    quint64 v = a->data().toULongLong();
    MenuItemChosen(HMENU(static_cast<int>(v >> ACTION_MENU_SHIFT)), static_cast<UINT>(v & 0xFFFFFFFFu));
  });
}

void SetUp(QAction *a, const MenuRecord *owner, const MenuItem &item) {
  bool separator = (item.flags & MENU_SEPARATOR) != 0;
  if (a->isSeparator() != separator) a->setSeparator(separator);
  QMenu *sub = nullptr;
  if (item.flags & MENU_POPUP)
    if (MenuRecord *p = FindMenuRecord(item.popup)) sub = QMenuOf(p);
  if (a->menu<QMenu *>() != sub) {
    a->setMenu(sub);
    if (sub) static_cast<PopupMenu *>(sub)->holders.emplace_back(a);
  }
  QString text = separator ? QString() : AnsiToQString(ShownItemText(item.text).c_str());
  if (a->text() != text) a->setText(text);
  bool enabled = !(item.flags & (MENU_GRAYED | MENU_DISABLED));
  if (a->isEnabled() != enabled) a->setEnabled(enabled);
  bool checked = (item.flags & MENU_CHECKED) && !separator;
  if (a->isCheckable() != checked) a->setCheckable(checked);
  if (a->isChecked() != checked) a->setChecked(checked);
  UINT id =
      (item.flags & MENU_POPUP) ? NO_COMMAND : item.id; // a popup title whose popup is gone chooses nothing
  a->setData(
      QVariant::fromValue<quint64>((static_cast<quint64>(owner->handle.value) << ACTION_MENU_SHIFT) | id));
}

// Brings the actions of a QMenu or QMenuBar in line with the record.
void Fill(QWidget *target, const MenuRecord *m) {
  QList<QAction *> actions = target->actions();
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    QAction *a = nullptr;
    if (i < static_cast<std::size_t>(actions.size())) {
      a = actions[static_cast<qsizetype>(i)];
    } else {
      a = new QAction(target);
      ConnectAction(a);
      target->addAction(a);
    }
    SetUp(a, m, m->items[i]);
  }
  for (qsizetype i = static_cast<qsizetype>(m->items.size()); i < actions.size(); ++i) {
    target->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
}

bool TrackedNotify(const MenuRecord *m) {
  const MenuRecord *root = RootOf(m);
  return !root || !root->trackOwner || root->trackNotify;
}

// The position WM_INITMENUPOPUP reports: in the parent menu, 0 for a tracked popup.
int InitPosition(const MenuRecord *m) {
  if (m->trackOwner) return 0;
  int position = PositionInParent(m);
  return position < 0 ? 0 : position;
}

void AboutToShow(PopupMenu *q) {
  HMENU handle = q->handle;
  MenuRecord *m = FindMenuRecord(handle);
  if (!m) return;
  if (!q->initSent && TrackedNotify(m)) {
    if (HWND owner = MenuOwnerWindow(m))
      SendMessage(owner, WM_INITMENUPOPUP, ToParam(handle),
                  MAKELPARAM(static_cast<WORD>(InitPosition(m)), 0));
  }
  q->initSent = false;
  if ((m = FindMenuRecord(handle))) Fill(q, m);
}

PopupMenu *QMenuOf(MenuRecord *m) {
  if (!m->qmenu) {
    EnsureGuiApp();
    auto *q = new PopupMenu(m->handle);
    QObject::connect(q, &QMenu::aboutToShow, q, [q] { AboutToShow(q); });
    QObject::connect(q, &QMenu::aboutToHide, q, [q] { TrackedPopupClosed(q->handle); });
    m->qmenu = q;
  }
  return static_cast<PopupMenu *>(m->qmenu);
}

// The mnemonic of a text, lower case, or 0.
int Mnemonic(const std::string &text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return AnsiLowerChar(static_cast<BYTE>(text[i + 1]));
  }
  return 0;
}

bool Selectable(const MenuItem &item) {
  return !(item.flags & (MENU_SEPARATOR | MENU_GRAYED | MENU_DISABLED));
}

// Opened by the keyboard, a popup shows its first item highlighted.
void HighlightFirst(QMenu *q) {
  if (!q || !q->isVisible()) return;
  for (QAction *a : q->actions())
    if (!a->isSeparator() && a->isEnabled() && a->isVisible()) {
      q->setActiveAction(a);
      return;
    }
}

QWidget *ActivePopup() { return QApplication::activePopupWidget(); }

// Qt's bar shows a title highlighted as under the pointer, without opening it.
void HighlightTitle(Window *w, int index) {
  QList<QAction *> actions = w->menuBar->actions();
  if (index < 0 || index >= actions.size()) return;
  QPoint at = w->menuBar->actionGeometry(actions[index]).center();
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->menuBar->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w->menuBar, &move);
  BarMode.index = index;
}

// The next title that can be chosen, from index a step (+1 or -1) at a time, wrapping.
int NextTitle(const MenuRecord *m, int index, int step) {
  int n = static_cast<int>(m->items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((index + step * k) % n + n) % n;
    if (Selectable(m->items[static_cast<std::size_t>(i)])) return i;
  }
  return index;
}

void Describe(QWidget *target, std::vector<ShownMenuItem> *items) {
  items->clear();
  for (QAction *a : target->actions()) {
    ShownMenuItem s;
    s.separator = a->isSeparator();
    s.text = s.separator ? std::string() : QStringToAnsi(a->text());
    s.enabled = a->isEnabled();
    s.checked = a->isCheckable() && a->isChecked();
    s.popup = a->menu<QMenu *>() != nullptr;
    items->push_back(s);
  }
}

int KeyOf(int vk) {
  switch (vk) {
  case VK_UP: return Qt::Key_Up;
  case VK_DOWN: return Qt::Key_Down;
  case VK_LEFT: return Qt::Key_Left;
  case VK_RIGHT: return Qt::Key_Right;
  case VK_RETURN: return Qt::Key_Return;
  case VK_ESCAPE: return Qt::Key_Escape;
  case VK_HOME: return Qt::Key_Home;
  case VK_END: return Qt::Key_End;
  case VK_SPACE: return Qt::Key_Space;
  default:
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    return 0;
  }
}
} // namespace

std::string ShownItemText(const std::string &text) {
  std::size_t tab = text.find('\t');
  if (tab == std::string::npos || tab < 2) return text;
  std::size_t end = text.find_last_not_of(' ', tab - 1); // the last character before the blanks
  if (end != 1 || text[0] != '&' || text[1] == '&') return text;
  std::string shown = text.substr(0, tab);
  if (shown.back() != ' ') shown += ' ';
  return shown + text.substr(tab + 1);
}

// ---------------------------------------------------------------------------------------
// Records and windows

// An item was chosen in menu `menu`.
void MenuItemChosen(HMENU menu, UINT id) {
  const MenuRecord *m = FindMenuRecord(menu);
  if (!m || id == NO_COMMAND) return;
  const MenuRecord *root = RootOf(m);
  if (Track.active && root && root->handle == Track.menu) {
    Track.chosen = id;
    return;
  }
  if (HWND owner = MenuOwnerWindow(m)) PostMessage(owner, WM_COMMAND, id, 0);
}

void TrackedPopupClosed(HMENU menu) {
  if (Track.active && menu == Track.menu) {
    Track.open = false;
    WakeQueue();
  }
}

void MenuRecordChanged(MenuRecord *m) {
  if (m->bar) {
    if (FindWindowRecord(m->window)) RefreshMenuBar(m->window);
    return;
  }
  if (m->qmenu && m->qmenu->isVisible()) Fill(m->qmenu, m);
  ColumnPopupChanged(m);
}

void MenuRecordDying(MenuRecord *m) {
  if (ColumnPopupShown(m->handle)) CloseColumnPopup(false);
  TrackedPopupClosed(m->handle);
  if (QMenu *q = m->qmenu) {
    m->qmenu = nullptr;
    auto *popup = static_cast<PopupMenu *>(q);
    popup->handle = HMENU();
    for (const QPointer<QAction> &a : popup->holders)
      if (a && a->menu<QMenu *>() == q) a->setMenu(static_cast<QMenu *>(nullptr));
    popup->holders.clear();
    if (q->isVisible()) q->hide();
    q->deleteLater();
  }
}

void AttachMenuBar(Window *w) {
  if (!w->frame) return;
  MenuRecord *m = FindMenuRecord(w->menu);
  if (m && m->bar) {
    m->window = w->handle;
    if (!w->menuBar) {
      w->menuBar = new BarWidget(w->handle, w->frame);
      w->menuBar->setNativeMenuBar(false);
      w->menuBar->setStyle(TheBarStyle());
    }
    Fill(w->menuBar, m);
    w->menuBar->show();
  } else if (w->menuBar) {
    for (QAction *a : w->menuBar->actions()) {
      w->menuBar->removeAction(a);
      a->deleteLater();
    }
    w->menuBar->hide();
  }
}

void RefreshMenuBar(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->frame) return;
  int before = w->clientTop;
  AttachMenuBar(w);
  LayoutFrame(w);
  if (w->clientTop != before) ClientGeometryChanged(w);
}

namespace {
// Opens the title at index of the window's bar as the keyboard does: its popup with the
// first item highlighted, or its command.
void OpenTitle(Window *w, int index) {
  const MenuRecord *m = FindMenuRecord(w->menu);
  if (!m || !w->menuBar || index < 0 || index >= static_cast<int>(m->items.size())) return;
  const MenuItem &item = m->items[static_cast<std::size_t>(index)];
  if (!(item.flags & MENU_POPUP)) {
    PostMessage(w->handle, WM_COMMAND, item.id, 0);
    return;
  }
  if (!FindMenuRecord(item.popup)) return; // its popup was destroyed: the title opens nothing
  QList<QAction *> actions = w->menuBar->actions();
  if (index >= actions.size()) return;
  HWND hwnd = w->handle;
  HMENU popup = item.popup;
  w->menuBar->setActiveAction(actions[index]);
  if (FindWindowRecord(hwnd))
    if (MenuRecord *p = FindMenuRecord(popup)) HighlightFirst(p->qmenu);
}
} // namespace

void LeaveMenuBarMode() {
  Window *w = FindWindowRecord(BarMode.window);
  BarMode.window = HWND();
  BarMode.index = -1;
  if (w && w->menuBar) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->menuBar, &leave);
  }
}

bool MenuBarModeKey(Window *target, int vk, bool press, const QString &text) {
  if (!BarMode.window) {
    if (!press && vk && vk == BarMode.swallowUp) {
      BarMode.swallowUp = 0;
      return true;
    }
    return false;
  }
  Window *w = target ? FindWindowRecord(TopLevelOf(target->handle)) : nullptr;
  const MenuRecord *m = w ? FindMenuRecord(w->menu) : nullptr;
  if (!w || w->handle != BarMode.window || !m || !w->menuBar) {
    LeaveMenuBarMode();
    return false;
  }
  if (!press) return true;
  int index = BarMode.index;
  switch (vk) {
  case VK_LEFT:
  case VK_RIGHT: HighlightTitle(w, NextTitle(m, index, vk == VK_RIGHT ? 1 : -1)); return true;
  case VK_DOWN:
  case VK_UP:
  case VK_RETURN:
    LeaveMenuBarMode();
    OpenTitle(w, index);
    return true;
  case VK_ESCAPE:
  case VK_F10:
  case VK_MENU:
    LeaveMenuBarMode();
    BarMode.swallowUp = vk;
    return true;
  default: break;
  }
  int letter = text.isEmpty() ? -1 : UnicodeToAnsi(text[0].unicode());
  if (letter <= ' ' && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) letter = vk;
  if (letter > ' ') {
    letter = AnsiLowerChar(static_cast<BYTE>(letter));
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (Selectable(m->items[i]) && Mnemonic(m->items[i].text) == letter) {
        LeaveMenuBarMode();
        OpenTitle(w, static_cast<int>(i));
        return true;
      }
    MessageBeep(0);
  }
  return true; // every other key belongs to the bar while it has the keyboard
}

int MenuBarKeyboardTitle(HWND hwnd) { return BarMode.window && BarMode.window == hwnd ? BarMode.index : -1; }

int MenuBarHighlightedTitle(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->menuBar || !w->menuBar->activeAction()) return -1;
  return static_cast<int>(w->menuBar->actions().indexOf(w->menuBar->activeAction()));
}

bool MenuKeyDefault(Window *w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!w || msg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_KEYMENU) return false;
  const MenuRecord *m = FindMenuRecord(w->menu);
  int letter = lParam ? AnsiLowerChar(static_cast<BYTE>(lParam)) : 0;
  if (!WindowTakesInput(w)) return false;
  if (!m || !w->menuBar || !w->frame || !w->frame->isVisible() || ActivePopup()) {
    if (letter && !ActivePopup()) MessageBeep(0);
    return false;
  }
  int index = -1;
  for (std::size_t i = 0; i < m->items.size() && index < 0; ++i)
    if (Selectable(m->items[i]) && (!letter || Mnemonic(m->items[i].text) == letter))
      index = static_cast<int>(i);
  if (index < 0) {
    MessageBeep(0);
    return true;
  }
  if (!letter) { // F10 or a lone Alt: the bar takes the keyboard, nothing opens yet
    LeaveMenuBarMode();
    BarMode.window = w->handle;
    HighlightTitle(w, index);
    return true;
  }
  OpenTitle(w, index);
  return true;
}

// ---------------------------------------------------------------------------------------
// TrackPopupMenu

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
  MenuRecord *m = FindMenuRecord(menu);
  if (!m || m->bar || Track.active || !FindWindowRecord(owner) || (m->qmenu && m->qmenu->isVisible()))
    return FALSE;
  EnsureGuiApp();
  m->trackOwner = owner;
  m->trackNotify = !(flags & TPM_NONOTIFY);
  if (m->trackNotify) SendMessage(owner, WM_INITMENUPOPUP, ToParam(menu), MAKELPARAM(0, 0));
  if (!(m = FindMenuRecord(menu))) return FALSE; // destroyed by the handler
  if (!FindWindowRecord(owner)) {
    m->trackOwner = HWND();
    return FALSE;
  }
  Track = TrackState{true, true, 0, menu};
  QPointer<QMenu> guard;
  if (MenuHasColumnBreaks(m)) {
    Track.open = ShowColumnPopup(m, x, y, flags);
  } else {
    PopupMenu *q = QMenuOf(m);
    Fill(q, m);
    QSize size = q->sizeHint();
    QPoint at(x, y);
    if (flags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    q->initSent = true;
    guard = q;
    q->popup(at);
    if (!guard || !q->isVisible()) Track.open = false;
  }
  bool quit = false;
  WPARAM quitCode = 0;
  while (Track.open) {
    MSG msg;
    if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if (!FindWindowRecord(owner)) break;
      continue;
    }
    if (!Track.open) break;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  UINT chosen = Track.chosen;
  Track = TrackState{};
  CloseColumnPopup(true);
  if (guard) {
    static_cast<PopupMenu *>(guard.data())->initSent = false;
    if (guard->isVisible()) guard->hide();
  }
  if ((m = FindMenuRecord(menu))) m->trackOwner = HWND();
  if (quit) PostQuitMessage(static_cast<int>(quitCode)); // for the loop that owns it
  if (!FindWindowRecord(owner)) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Test support

HMENU ShownPopupMenu() {
  if (auto *q = dynamic_cast<PopupMenu *>(QApplication::activePopupWidget())) return q->handle;
  return ActiveColumnPopup();
}

bool MenuIsShown(HMENU menu) {
  const MenuRecord *m = FindMenuRecord(menu);
  return m && ((m->qmenu && m->qmenu->isVisible()) || ColumnPopupShown(menu));
}

bool ShownMenuItems(HMENU menu, std::vector<ShownMenuItem> *items) {
  MenuRecord *m = FindMenuRecord(menu);
  if (!m || !items) return false;
  if (ColumnPopupItems(menu, items)) return true;
  if (m->bar) {
    Window *w = FindWindowRecord(m->window);
    if (!w || !w->menuBar) return false;
    Describe(w->menuBar, items);
    return true;
  }
  if (!m->qmenu) return false;
  Describe(m->qmenu, items);
  return true;
}

bool ShownMenuBar(HWND hwnd, std::vector<ShownMenuItem> *items) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->menuBar || !w->menuBar->isVisibleTo(w->frame) || !items) return false;
  Describe(w->menuBar, items);
  return true;
}

bool SimulateMenuKey(int vk, const char *utf8Text) {
  QWidget *q = ActivePopup();
  int key = KeyOf(vk);
  if (!q || !key) return false;
  QString text = QString::fromUtf8(utf8Text ? utf8Text : "");
  QPointer<QWidget> guard(q);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(q, &press);
  if (guard) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(guard.data(), &release);
  }
  return true;
}

bool SimulateMenuClick(HMENU menu, int position) {
  if (ColumnPopupShown(menu)) return ColumnPopupClick(menu, position);
  MenuRecord *m = FindMenuRecord(menu);
  if (!m || !m->qmenu || !m->qmenu->isVisible() || position < 0 || position >= m->qmenu->actions().size())
    return false;
  QMenu *q = m->qmenu;
  QPoint at = q->actionGeometry(q->actions()[position]).center();
  QPointer<QMenu> guard(q);
  QMouseEvent move(QEvent::MouseMove, at, q->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(q, &move);
  if (!guard) return true;
  QMouseEvent press(QEvent::MouseButtonPress, at, q->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(q, &press);
  if (!guard) return true;
  QMouseEvent release(QEvent::MouseButtonRelease, at, q->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(q, &release);
  return true;
}

bool ShownMenuItemRect(HMENU menu, int position, RECT *rect) {
  if (!rect) return false;
  if (ColumnPopupItemRect(menu, position, rect)) return true;
  MenuRecord *m = FindMenuRecord(menu);
  if (!m || !m->qmenu || !m->qmenu->isVisible() || position < 0 || position >= m->qmenu->actions().size())
    return false;
  QRect r = m->qmenu->actionGeometry(m->qmenu->actions()[position]).translated(m->qmenu->pos());
  *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return true;
}

bool SimulateMenuBarClick(HWND hwnd, int position) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->menuBar || !w->menuBar->isVisible() || position < 0 ||
      position >= w->menuBar->actions().size())
    return false;
  QMenuBar *bar = w->menuBar;
  QPoint at = bar->actionGeometry(bar->actions()[position]).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  return true;
}

void CloseAllMenus() {
  for (int i = 0; i < 16; ++i) {
    QWidget *p = QApplication::activePopupWidget();
    if (!p) return;
    p->close();
  }
}

// The "ListBox" and "ComboBox" controls on QListWidget and QComboBox. The items are kept
// here with their exact 1252 bytes and item values; the Qt widget shows them. Changes made
// by messages never notify; changes made by the user (mouse, keys through our queue)
// send LBN_SELCHANGE / CBN_SELCHANGE, and a double click LBN_DBLCLK, to the parent when the
// list box has LBS_NOTIFY (a combo box always notifies).
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_dialog_internal.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstring>

namespace {
// Runs list boxes and combo boxes as message procedures over Qt widgets. Each control's state
// hangs on its Window and pairs an ItemList with a widget; row i of the widget must stay item i of
// the list, so insertions, deletions and resets change both. The creation functions attach the
// state and connect the Qt signals, and the procedures look the state up by handle. Changes made
// in code run inside Quietly, whose counter silences the change handlers, so keyboard moves of the
// selection, which are also made quietly, send their notification themselves. A combo box also
// copies its text to the Window.
struct Item {
  std::string text; // 1252 bytes
  LPARAM data = 0;  // LB_SETITEMDATA / CB_SETITEMDATA
};

// The item list both controls share.
struct ItemList {
  std::vector<Item> items;
  // Set once at creation from LBS_SORT or CBS_SORT. It steers added strings only; a string
  // inserted at a given index goes where it is told.
  bool sorted = false;

  int Count() const { return static_cast<int>(items.size()); }
  // The index is unsigned, so a -1 turned into a WPARAM becomes a huge number and fails this one
  // test.
  bool Valid(WPARAM index) const { return index < items.size(); }
  // Where an added string goes: the end, or before the first item that sorts after it.
  int AddPosition(const char *text) const {
    // Case is ignored, and only a strictly greater item stops the scan, so a new string lands
    // after its equals: adding "pear" to "apple", "Pear" gives 2. The scan takes the items to be
    // in order already.
    if (!sorted) return Count();
    for (int i = 0; i < Count(); ++i)
      if (lstrcmpi(items[static_cast<std::size_t>(i)].text.c_str(), text) > 0) return i;
    return Count();
  }
  // The first item from start + 1 (wrapping) whose text begins with prefix (or equals it).
  int Find(WPARAM start, const char *prefix, bool exact) const {
    if (items.empty() || !prefix) return -1;
    int n = Count();
    // A negative or too large start means a search from the top. Otherwise the start item itself
    // is tried last: with 3 items and start 2, from is 3 and the modulo below visits 0, 1, 2.
    int from = (static_cast<LONG>(start) < 0 || start >= items.size()) ? 0 : static_cast<int>(start) + 1;
    std::size_t len = std::strlen(prefix);
    for (int k = 0; k < n; ++k) {
      const std::string &t = items[static_cast<std::size_t>((from + k) % n)].text;
      // Both comparisons ignore case. An item shorter than the prefix can't match, while an empty
      // prefix matches the first item tried.
      if (exact ? lstrcmpi(t.c_str(), prefix) == 0
                : t.size() >= len && lstrcmpi(t.substr(0, len).c_str(), prefix) == 0)
        return (from + k) % n;
    }
    return -1;
  }
  LRESULT GetText(WPARAM index, LPARAM buffer) const {
    if (!Valid(index) || !buffer) return -1;
    const std::string &t = items[index].text;
    // Copies the terminating zero too, so the caller's buffer needs one byte more than the length
    // returned here and by the text length messages.
    std::memcpy(reinterpret_cast<char *>(buffer), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
  }
};

// A null string parameter counts as an empty string, so the item functions can build a std::string
// from it.
const char *TextParam(LPARAM lParam) {
  const char *t = reinterpret_cast<const char *>(lParam);
  return t ? t : "";
}

// The control's record of either kind.
template <class State> State *StateOf(HWND hwnd, ControlKind kind) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->control) return nullptr;
  // The kind is tested before the cast to State, because a handle may belong to another sort of
  // control whose record has a different layout.
  auto *d = static_cast<DialogControl *>(w->control);
  return d->kind == kind ? static_cast<State *>(d) : nullptr;
}

// ---- ListBox --------------------------------------------------------------------------

class ListWidget;

struct ListState : DialogControl {
  ListState() : DialogControl(ControlKind::ListBox) {}
  ItemList list;
  // Not deleted by this record, which only points at it.
  ListWidget *widget = nullptr;
  // A counter and not a flag, so that nested quiet changes stay quiet until the outermost one
  // ends.
  int quiet = 0; // changes being made by messages
};

ListState *ListOf(HWND hwnd) { return StateOf<ListState>(hwnd, ControlKind::ListBox); }

// Looks at the style each time it is called; an unknown handle gives false.
bool Notifies(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w && (w->style & LBS_NOTIFY);
}

bool MultiSelect(const Window *w) { return (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Mouse events given to the list as a whole act on the rows they point at.
class ListWidget : public QListWidget {
public:
  ListWidget(HWND h, QWidget *parent) : QListWidget(parent), hwnd(h) {}
  HWND hwnd;

protected:
  bool event(QEvent *e) override {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto *me = static_cast<QMouseEvent *>(e);
      // Done before the press is passed on, so that focus has already been asked for when the row
      // reacts. Only a press does this, not a release, a move or the second press of a double
      // click.
      if (e->type() == QEvent::MouseButtonPress && isEnabled() && GetFocus() != hwnd)
        SetFocus(hwnd); // a click focuses the list, as the system's does
      // Rows are found in the viewport's coordinates, which start inside the frame. With a frame
      // one pixel wide, point (5, 5) of the list is (4, 4) of the viewport.
      QPointF at = viewport()->mapFrom(this, me->position().toPoint());
      QMouseEvent copy(me->type(), at, me->scenePosition(), me->globalPosition(), me->button(), me->buttons(),
                       me->modifiers(), me->pointingDevice());
      QCoreApplication::sendEvent(viewport(), &copy);
      // The sender sees the viewport's verdict on the copy, since the original event goes no
      // further.
      e->setAccepted(copy.isAccepted());
      return true;
    }
    default: return QListWidget::event(e);
    }
  }
};

// Wrap a widget change in this when the itemSelectionChanged handler must not notify the parent. A
// caller acting for the user sends LBN_SELCHANGE afterwards.
void Quietly(ListState *s, auto &&change) {
  ++s->quiet;
  change();
  --s->quiet;
}

int CurSel(ListState *s) {
  int row = s->widget->currentRow();
  // Qt's current row is only the keyboard position and may be unselected, so both are tested. The
  // -1 for no selection equals LB_ERR and goes back to the sender as it is.
  if (row < 0 || row >= s->list.Count() || !s->widget->item(row)->isSelected()) return -1;
  return row;
}

// Makes row the only selected one and scrolls it into view; a negative row leaves neither a
// selection nor a current row. It never notifies.
void SelectRow(ListState *s, int row) {
  Quietly(s, [&] {
    s->widget->clearSelection();
    if (row < 0) {
      s->widget->setCurrentRow(-1);
      return;
    }
    s->widget->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    s->widget->scrollToItem(s->widget->item(row));
  });
}

LRESULT InsertItem(ListState *s, int index, const char *text) {
  // An index equal to the count is allowed and appends. Anything beyond it is refused before
  // either side changes, which keeps items and rows in step.
  if (index < 0 || index > s->list.Count()) return LB_ERR;
  s->list.items.insert(s->list.items.begin() + index, Item{text, 0});
  Quietly(s, [&] { s->widget->insertItem(index, AnsiToQString(text)); });
  return index;
}

int VisibleRows(ListState *s) {
  // Both lower limits of 1 matter: an empty list has no row height to divide by, and a very low
  // box must still page by one row. A viewport 100 high with rows of 16 gives 6.
  int rowHeight = std::max(1, s->widget->sizeHintForRow(0));
  return std::max(1, s->widget->viewport()->height() / rowHeight);
}

// A move of the selection by the keyboard.
void KeyMove(HWND hwnd, int vk) {
  ListState *s = ListOf(hwnd);
  if (!s || s->list.items.empty()) return;
  int n = s->list.Count();
  int cur = s->widget->currentRow();
  int page = VisibleRows(s);
  int row = cur;
  switch (vk) {
  case VK_UP: row = cur < 0 ? 0 : cur - 1; break;
  case VK_DOWN: row = cur + 1; break;
  case VK_HOME: row = 0; break;
  case VK_END: row = n - 1; break;
  // A page overlaps the last one by a row: with 6 visible rows, Page Up from 10 goes to 5 and Page
  // Down to 15. The clamp below then holds the result inside the list.
  case VK_PRIOR: row = cur - page + 1; break;
  case VK_NEXT: row = cur < 0 ? page - 1 : cur + page - 1; break;
  default: return;
  }
  row = std::clamp(row, 0, n - 1);
  // Compares with the selected row, not the current one, so a current row that is unselected still
  // gets selected and reported. At either end of the list a further key press sends nothing.
  if (row == CurSel(s)) return;
  SelectRow(s, row);
  if (Notifies(hwnd)) NotifyParent(FindWindowRecord(hwnd), LBN_SELCHANGE);
}
} // namespace

QWidget *CreateListBoxWidget(Window *w, QWidget *parent) {
  auto state = new ListState;
  HWND hwnd = w->handle;
  state->list.sorted = (w->style & LBS_SORT) != 0;
  state->widget = new ListWidget(hwnd, parent);
  // With both multiple selection styles set, LBS_EXTENDEDSEL decides.
  state->widget->setSelectionMode(MultiSelect(w)
                                      ? ((w->style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                                      : QAbstractItemView::MultiSelection)
                                      : QAbstractItemView::SingleSelection);
  state->widget->setFrameShape((w->style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  state->widget->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
  state->widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  state->widget->setUniformItemSizes(true);
  // The handler keeps the handle, not the state pointer, and looks the state up on each signal.
  // Once DestroyDialogControlState has cleared the control, the lookup fails and nothing is sent.
  QObject::connect(state->widget, &QListWidget::itemSelectionChanged, [hwnd]() {
    ListState *s = ListOf(hwnd);
    if (s && !s->quiet && Notifies(hwnd)) NotifyParent(FindWindowRecord(hwnd), LBN_SELCHANGE);
  });
  QObject::connect(state->widget, &QListWidget::itemDoubleClicked, [hwnd](QListWidgetItem *) {
    if (Notifies(hwnd)) NotifyParent(FindWindowRecord(hwnd), LBN_DBLCLK);
  });
  // The Window holds the state from here on, and ListOf finds it. DestroyDialogControlState
  // deletes it.
  w->control = state;
  RouteControlInput(w, state->widget);
  return state->widget;
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  ListState *s = ListOf(hwnd);
  // Without a list box state on the window, every message gets the default handling.
  if (!w || !s) return DefWindowProc(hwnd, msg, wParam, lParam);
  ItemList &l = s->list;
  switch (msg) {
  case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
  // Returns the index the string really got, which in a sorted list need not be the last.
  case LB_ADDSTRING: return InsertItem(s, l.AddPosition(TextParam(lParam)), TextParam(lParam));
  case LB_INSERTSTRING:
    // An index of -1 appends; any other negative index reaches InsertItem and gives LB_ERR. The
    // sort order is not consulted.
    return InsertItem(
        s, static_cast<LONG>(wParam) == -1 ? l.Count() : static_cast<int>(static_cast<LONG>(wParam)),
        TextParam(lParam));
  case LB_DELETESTRING:
    if (!l.Valid(wParam)) return LB_ERR;
    l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(wParam));
    // takeItem hands the row over to the caller, so it has to be deleted here.
    Quietly(s, [&] { delete s->widget->takeItem(static_cast<int>(wParam)); });
    return l.Count();
  case LB_RESETCONTENT:
    l.items.clear();
    Quietly(s, [&] { s->widget->clear(); });
    return 0;
  case LB_GETCOUNT: return l.Count();
  case LB_SETCURSEL:
    if (MultiSelect(w)) return LB_ERR;
    // An index outside the list removes the selection in any case. Only the result differs: -1
    // returns 0, while 7 in a list of 3 returns LB_ERR.
    if (!l.Valid(wParam)) {
      SelectRow(s, -1);
      return static_cast<LONG>(wParam) == -1 ? 0 : LB_ERR;
    }
    SelectRow(s, static_cast<int>(wParam));
    return static_cast<LRESULT>(wParam);
  case LB_GETCURSEL:
    // With multiple selection this is the row that has the keyboard position, selected or not.
    if (MultiSelect(w)) return s->widget->currentRow() < 0 ? LB_ERR : s->widget->currentRow();
    return CurSel(s);
  case LB_SETSEL: {
    if (!MultiSelect(w)) return LB_ERR;
    // Here wParam is the new selected state and lParam the row, the reverse of what the other row
    // messages use. Row -1 means every row.
    LONG index = static_cast<LONG>(lParam);
    if (index == -1) {
      Quietly(s, [&] {
        for (int i = 0; i < l.Count(); ++i) s->widget->item(i)->setSelected(wParam != 0);
      });
      return 0;
    }
    if (index < 0 || index >= l.Count()) return LB_ERR;
    Quietly(s, [&] { s->widget->item(index)->setSelected(wParam != 0); });
    return 0;
  }
  case LB_GETSEL:
    if (!l.Valid(wParam)) return LB_ERR;
    return s->widget->item(static_cast<int>(wParam))->isSelected() ? 1 : 0;
  case LB_GETSELCOUNT: {
    if (!MultiSelect(w)) return LB_ERR;
    return static_cast<LRESULT>(s->widget->selectedItems().size());
  }
  case LB_GETTEXT: return l.GetText(wParam, lParam);
  case LB_GETTEXTLEN: return l.Valid(wParam) ? static_cast<LRESULT>(l.items[wParam].text.size()) : LB_ERR;
  case LB_FINDSTRING: return l.Find(wParam, TextParam(lParam), false);
  case LB_SELECTSTRING: {
    int i = l.Find(wParam, TextParam(lParam), false);
    // In a list with multiple selection the match is returned but nothing gets selected. Without a
    // match the old selection stays.
    if (i >= 0 && !MultiSelect(w)) SelectRow(s, i);
    return i;
  }
  case LB_GETTOPINDEX: {
    // The point is in viewport coordinates, so this is the row at the top edge. An empty list has
    // no item there and reports 0.
    QListWidgetItem *top = s->widget->itemAt(0, 0);
    return top ? s->widget->row(top) : 0;
  }
  case LB_SETTOPINDEX:
    if (!l.Valid(wParam)) return LB_ERR;
    s->widget->scrollToItem(s->widget->item(static_cast<int>(wParam)), QAbstractItemView::PositionAtTop);
    return 0;
  // The value comes back unchanged, so a stored -1 can't be told from LB_ERR.
  case LB_GETITEMDATA: return l.Valid(wParam) ? l.items[wParam].data : LB_ERR;
  case LB_SETITEMDATA:
    if (!l.Valid(wParam)) return LB_ERR;
    l.items[wParam].data = lParam;
    return 0;
  case LB_SETTABSTOPS: return TRUE;
  case WM_KEYDOWN:
    switch (static_cast<int>(wParam)) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: KeyMove(hwnd, static_cast<int>(wParam)); return 0;
    case VK_SPACE:
      // The toggle is quiet and followed by one notification of its own. In a list with single
      // selection the space bar is swallowed without effect.
      if (MultiSelect(w) && s->widget->currentItem()) {
        QListWidgetItem *it = s->widget->currentItem();
        Quietly(s, [&] { it->setSelected(!it->isSelected()); });
        if (Notifies(hwnd)) NotifyParent(w, LBN_SELCHANGE);
      }
      return 0;
    default: break;
    }
    break;
  case WM_CHAR:
    if (wParam > ' ' && wParam < 256 && !l.items.empty()) {
      char prefix[2] = {static_cast<char>(wParam), 0};
      // Starts after the current row, so repeating a letter walks through its matches: in "apple",
      // "bear", "boat" with row 1 current, "b" gives 2 and the next "b" wraps to 1. A current row
      // of -1 stays negative through the casts and starts the search at the top.
      int i = l.Find(static_cast<WPARAM>(static_cast<LONG>(s->widget->currentRow())), prefix, false);
      if (i >= 0 && i != CurSel(s)) {
        SelectRow(s, i);
        if (Notifies(hwnd)) NotifyParent(w, LBN_SELCHANGE);
      }
      return 0;
    }
    break;
  case WM_SETFONT:
    // The handle is kept so that WM_GETFONT can return it; the widget gets only the Qt font behind
    // it, or the application's font if the handle is unknown.
    w->font = FromParam<HFONT>(wParam);
    s->widget->setFont(QtFontOf(w->font));
    return 0;
  case WM_GETFONT: return static_cast<LRESULT>(ToParam(w->font));
  case WM_ENABLE: s->widget->setEnabled(wParam != 0); return 0;
  default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- ComboBox -------------------------------------------------------------------------

namespace {
class ComboWidget;

struct ComboState : DialogControl {
  ComboState() : DialogControl(ControlKind::ComboBox) {}
  ItemList list;
  ComboWidget *widget = nullptr;
  // While above 0, the currentIndexChanged handler neither copies the text nor notifies, so
  // whoever changes the index quietly must call SyncText.
  int quiet = 0;
};

ComboState *ComboOf(HWND hwnd) { return StateOf<ComboState>(hwnd, ControlKind::ComboBox); }

// The low two bits hold the type as a number, not as flags: simple is 1, drop-down is 2, drop-down
// list is 3. Only the last has no edit part.
bool Editable(const Window *w) { return (w->style & 3) != CBS_DROPDOWNLIST; }

class ComboWidget : public QComboBox {
public:
  ComboWidget(HWND h, QWidget *parent) : QComboBox(parent), hwnd(h) {}
  HWND hwnd;
  void showPopup() override {
    // Mouse, F4 and CB_SHOWDROPDOWN all open the list through this override, so the parent is
    // notified in each case, before the list opens.
    if (Window *w = FindWindowRecord(hwnd)) NotifyParent(w, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
};

void Quietly(ComboState *s, auto &&change) {
  ++s->quiet;
  change();
  --s->quiet;
}

// The window text follows the selection (a drop-down list shows no other text).
void SyncText(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  ComboState *s = ComboOf(hwnd);
  if (!w || !s) return;
  if (Editable(w)) {
    // The edit part can hold text that matches no item, so the widget is asked and not the item
    // list.
    w->text = QStringToAnsi(s->widget->currentText());
    return;
  }
  int i = s->widget->currentIndex();
  // Uses the item's own bytes, which need no way back from Qt's string. An index of -1 fails Valid
  // and gives an empty text.
  w->text =
      s->list.Valid(static_cast<WPARAM>(i)) ? s->list.items[static_cast<std::size_t>(i)].text : std::string();
}

// Index -1 clears the selection. The text is up to date on return, so a caller that notifies can
// do so right away.
void SelectIndex(ComboState *s, int i) {
  Quietly(s, [&] { s->widget->setCurrentIndex(i); });
  SyncText(s->widget->hwnd);
}

LRESULT InsertItem(ComboState *s, int index, const char *text) {
  if (index < 0 || index > s->list.Count()) return CB_ERR;
  s->list.items.insert(s->list.items.begin() + index, Item{text, 0});
  // Remembered before the insertion so that the same item stays selected: with 2 selected,
  // inserting at 1 makes it 3 and inserting at 3 leaves it 2.
  int keep = s->widget->currentIndex();
  Quietly(s, [&] {
    s->widget->insertItem(index, AnsiToQString(text));
    // An insertion never selects: Qt selects the first item of an empty list.
    s->widget->setCurrentIndex(keep < 0 ? -1 : (keep >= index ? keep + 1 : keep));
  });
  SyncText(s->widget->hwnd);
  return index;
}

// A key given to the edit part of an editable combo box (it came through our queue).
void ReplayToEdit(QLineEdit *edit, int qtKey) {
  // The old value is put back at the end, so a replay inside another one doesn't end the outer one
  // early.
  bool was = ReplayingInput;
  ReplayingInput = true;
  Qt::KeyboardModifiers mods;
  if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
  if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
  // The event carries no text, so this serves editing keys such as the arrows, Delete and
  // Backspace. Characters are inserted by WM_CHAR.
  QKeyEvent press(QEvent::KeyPress, qtKey, mods);
  QCoreApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods);
  QCoreApplication::sendEvent(edit, &release);
  ReplayingInput = was;
}

void EditChanged(HWND hwnd) {
  // Copied first, so that a parent reading the window text on the notification finds the new one.
  SyncText(hwnd);
  NotifyParent(FindWindowRecord(hwnd), CBN_EDITCHANGE);
}

void ComboKeyMove(HWND hwnd, int vk) {
  ComboState *s = ComboOf(hwnd);
  if (!s || s->list.items.empty()) return;
  int n = s->list.Count();
  int cur = s->widget->currentIndex();
  int i = cur;
  if (vk == VK_UP || vk == VK_LEFT) i = cur < 0 ? 0 : cur - 1;
  else if (vk == VK_DOWN || vk == VK_RIGHT) i = cur + 1;
  else if (vk == VK_HOME) i = 0;
  else if (vk == VK_END) i = n - 1;
  // With no selection Up and Down both lead to the first item. At the ends the clamp brings i back
  // to cur, and no notification goes out.
  i = std::clamp(i, 0, n - 1);
  if (i == cur) return;
  SelectIndex(s, i);
  NotifyParent(FindWindowRecord(hwnd), CBN_SELCHANGE);
}
} // namespace

QWidget *CreateComboBoxWidget(Window *w, QWidget *parent) {
  auto state = new ComboState;
  HWND hwnd = w->handle;
  state->list.sorted = (w->style & CBS_SORT) != 0;
  state->widget = new ComboWidget(hwnd, parent);
  state->widget->setEditable(Editable(w));
  // Otherwise Enter in the edit part would add a row to the widget that the item list doesn't
  // have, and the indexes would no longer agree.
  state->widget->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(state->widget, &QComboBox::currentIndexChanged, [hwnd](int) {
    ComboState *s = ComboOf(hwnd);
    // Only choices made in the widget itself get past this; the code paths that set the index run
    // quietly.
    if (!s || s->quiet) return;
    SyncText(hwnd);
    NotifyParent(FindWindowRecord(hwnd), CBN_SELCHANGE);
  });
  w->control = state;
  RouteControlInput(w, state->widget);
  // Only an editable combo box has a line edit.
  if (QLineEdit *edit = state->widget->lineEdit()) {
    // textEdited stays silent when setEditText replaces the text, so WM_SETTEXT causes no
    // CBN_EDITCHANGE.
    QObject::connect(edit, &QLineEdit::textEdited, [hwnd](const QString &) { EditChanged(hwnd); });
    RouteControlInput(w, edit); // its keys come through our queue and back (WM_CHAR, WM_KEYDOWN)
  }
  return state->widget;
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  ComboState *s = ComboOf(hwnd);
  if (!w || !s) return DefWindowProc(hwnd, msg, wParam, lParam);
  ItemList &l = s->list;
  switch (msg) {
  case WM_CREATE: {
    // The height given is that of the open list; the closed box is one line high.
    auto *cs = reinterpret_cast<const CREATESTRUCT *>(lParam);
    if (cs && (w->style & 3) != CBS_SIMPLE) {
      // Turns the open height into a row count, using the closed height as the row height: 200
      // with a hint of 22 gives 9. At least 4 rows are shown, however small the height. A
      // CBS_SIMPLE box keeps its size.
      int listRows = std::max(1, cs->cy / std::max(1, s->widget->sizeHint().height()));
      s->widget->setMaxVisibleItems(std::max(listRows, 4));
      MoveWindow(hwnd, cs->x, cs->y, cs->cx, s->widget->sizeHint().height(), FALSE);
    }
    return 0;
  }
  case WM_GETDLGCODE: return DLGC_WANTARROWS | (Editable(w) ? DLGC_WANTCHARS | DLGC_HASSETSEL : 0);
  case CB_ADDSTRING: return InsertItem(s, l.AddPosition(TextParam(lParam)), TextParam(lParam));
  case CB_INSERTSTRING:
    return InsertItem(
        s, static_cast<LONG>(wParam) == -1 ? l.Count() : static_cast<int>(static_cast<LONG>(wParam)),
        TextParam(lParam));
  case CB_DELETESTRING:
    if (!l.Valid(wParam)) return CB_ERR;
    l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(wParam));
    Quietly(s, [&] { s->widget->removeItem(static_cast<int>(wParam)); });
    // Removing the selected item can change the widget's index, and the quiet change has not
    // updated the window text.
    SyncText(hwnd);
    return l.Count();
  case CB_RESETCONTENT:
    l.items.clear();
    Quietly(s, [&] { s->widget->clear(); });
    SyncText(hwnd);
    return CB_OKAY;
  case CB_GETCOUNT: return l.Count();
  case CB_GETCURSEL: {
    int i = s->widget->currentIndex();
    return l.Valid(static_cast<WPARAM>(i)) ? i : CB_ERR;
  }
  case CB_SETCURSEL:
    // As in the list box, a bad index clears the selection, but here -1 returns CB_ERR too.
    if (!l.Valid(wParam)) {
      SelectIndex(s, -1);
      return CB_ERR;
    }
    SelectIndex(s, static_cast<int>(wParam));
    return static_cast<LRESULT>(wParam);
  case CB_GETLBTEXT: return l.GetText(wParam, lParam);
  case CB_GETLBTEXTLEN: return l.Valid(wParam) ? static_cast<LRESULT>(l.items[wParam].text.size()) : CB_ERR;
  case CB_FINDSTRING: return l.Find(wParam, TextParam(lParam), false);
  case CB_SELECTSTRING: {
    int i = l.Find(wParam, TextParam(lParam), false);
    if (i >= 0) SelectIndex(s, i);
    return i;
  }
  case CB_GETITEMDATA: return l.Valid(wParam) ? l.items[wParam].data : CB_ERR;
  case CB_SETITEMDATA:
    if (!l.Valid(wParam)) return CB_ERR;
    l.items[wParam].data = lParam;
    return CB_OKAY;
  case CB_SHOWDROPDOWN:
    if (wParam) s->widget->showPopup();
    else s->widget->hidePopup();
    return TRUE;
  case CB_LIMITTEXT:
    if (!Editable(w)) return CB_ERR;
    // A limit of 0 stands for the largest one, which is also QLineEdit's default.
    s->widget->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
    return TRUE;
  case CB_GETEDITSEL: {
    if (!Editable(w)) return CB_ERR;
    QLineEdit *e = s->widget->lineEdit();
    // Without a selection both ends are the cursor position. Characters 2 to 5 selected come back
    // as 2 in the low word and 5 in the high word.
    int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int end = e->hasSelectedText() ? e->selectionEnd() : start;
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
  }
  case CB_SETEDITSEL: {
    if (!Editable(w)) return CB_ERR;
    QLineEdit *e = s->widget->lineEdit();
    int len = static_cast<int>(e->text().size());
    // The words are read as signed, so 0xFFFF becomes -1 and means the end of the text: 0 and -1
    // select all 5 characters of "hello". Larger positions are cut to the length.
    int start = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    int end = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    start = start < 0 ? len : std::min(start, len);
    end = end < 0 ? len : std::min(end, len);
    e->setSelection(start, end - start);
    return TRUE;
  }
  case WM_SETTEXT: {
    LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    // Both pointers are fetched again, because the default handling ran in between and the control
    // may be gone.
    if ((s = ComboOf(hwnd)) == nullptr || !(w = FindWindowRecord(hwnd))) return r;
    if (Editable(w)) {
      Quietly(s, [&] { s->widget->setEditText(AnsiToQString(w->text.c_str())); });
    } else {
      // A drop-down list can show only its items, so the whole text must match one, ignoring case.
      // Without a match the selection is cleared, SyncText empties the window text and CB_ERR is
      // returned.
      int i = s->list.Find(static_cast<WPARAM>(-1), w->text.c_str(), true);
      SelectIndex(s, i);
      return i >= 0 ? TRUE : CB_ERR;
    }
    return r;
  }
  case WM_GETTEXT:
  // Brings the Window's text up to date before the default handling.
  case WM_GETTEXTLENGTH: SyncText(hwnd); break;
  case WM_KEYDOWN:
    switch (static_cast<int>(wParam)) {
    case VK_F4:
      if (s->widget->view()->isVisible()) s->widget->hidePopup();
      else s->widget->showPopup();
      return 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
      // In an editable box these keys move or delete in the text. In a drop-down list Delete does
      // nothing, and the others fall through to move the selection.
      if (QLineEdit *edit = s->widget->lineEdit()) {
        ReplayToEdit(edit, QtKeyFromVirtualKey(static_cast<int>(wParam)));
        return 0;
      }
      if (wParam == static_cast<WPARAM>(VK_DELETE)) return 0;
      [[fallthrough]];
    case VK_UP:
    case VK_DOWN: ComboKeyMove(hwnd, static_cast<int>(wParam)); return 0;
    default: break;
    }
    break;
  case WM_SYSKEYDOWN:
    if (wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) {
      // Alt with Up or Down toggles the list, as F4 does.
      SendMessage(hwnd, CB_SHOWDROPDOWN, !s->widget->view()->isVisible(), 0);
      return 0;
    }
    break;
  case WM_CHAR:
    if (QLineEdit *edit = s->widget->lineEdit()) {
      if (wParam == 8) {
        ReplayToEdit(edit, Qt::Key_Backspace);
      } else if (wParam >= ' ' && wParam < 256 && wParam != 127) {
        edit->insert(QString(QChar(AnsiToUnicode(static_cast<BYTE>(wParam))))); // textEdited notifies
      }
      return 0;
    }
    if (wParam > ' ' && wParam < 256 && !l.items.empty()) {
      char prefix[2] = {static_cast<char>(wParam), 0};
      int i = l.Find(static_cast<WPARAM>(static_cast<LONG>(s->widget->currentIndex())), prefix, false);
      if (i >= 0 && i != s->widget->currentIndex()) {
        SelectIndex(s, i);
        NotifyParent(w, CBN_SELCHANGE);
      }
      return 0;
    }
    break;
  case WM_SETFONT:
    w->font = FromParam<HFONT>(wParam);
    s->widget->setFont(QtFontOf(w->font));
    return 0;
  case WM_GETFONT: return static_cast<LRESULT>(ToParam(w->font));
  case WM_ENABLE: s->widget->setEnabled(wParam != 0); return 0;
  default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Tracked popups with column breaks (MENU_MENUBARBREAK, MENU_MENUBREAK): QMenu has no
// column break of its own, so these are drawn by our own popup widget with the style's
// menu pieces. A break starts a new column at the top; a column also ends where the next
// item would reach below the screen. A bar break draws a dividing line between the two
// columns. Each column is as wide as its widest item.
//
// Keys as in the system's menus: Up and Down within the items (wrapping), Left and Right
// to the item of the same height in the neighbouring column, Home and End, Enter chooses,
// Esc closes, a letter chooses the item with that mnemonic (or moves among several). The
// pointer highlights; releasing a button over an item chooses it once the pointer moved
// over the popup or the button was pressed inside it.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"
#include "platform/user_menu_internal.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

namespace {
// One entry per menu item, in the same order and at the same index; Layout reads the item's flags
// by that index, and the position arguments of the functions below rely on it.
struct Entry {
  QRect rect;             // in the popup
  QString text;           // Unicode text, "&" and "\t" as given
  bool separator = false; // a separator line
  bool enabled = true;    // can be chosen
  bool checked = false;   // check mark
  UINT id = 0;            // command
  int column = 0;         // its column
  int mnemonic = 0;       // its mnemonic letter (lower case, 1252), 0 for none
};

// Finds the character after the first single "&". "Save && E&xit" gives 'x'. Lower case, because
// keyPressEvent lowers the typed letter before comparing.
int MnemonicOf(const std::string &text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Steps over the second "&" of the pair, which would otherwise be taken as the mark for the
      // character after it.
      ++i;
      continue;
    }
    return AnsiLowerChar(static_cast<BYTE>(text[i + 1]));
  }
  return 0;
}

// The label as measured: without the shortcut text and with "&&" as one "&".
QString Label(const QString &text, QString *shortcut) {
  qsizetype tab = text.indexOf(u'\t');
  *shortcut = tab < 0 ? QString() : text.mid(tab + 1);
  QString label = tab < 0 ? text : text.left(tab);
  QString shown;
  for (qsizetype i = 0; i < label.size(); ++i) {
    // Drops the "&" and keeps what follows: "&Open" becomes "Open", "A&&B" becomes "A&B". A lone
    // "&" at the very end stays.
    if (label[i] == u'&' && i + 1 < label.size()) ++i;
    shown.append(label[i]);
  }
  return shown;
}

// Holds a snapshot of one menu. Build copies the items and lays them out, Place positions the
// resulting size, then the widget is shown. A later change to the menu appears only after another
// Build.
class ColumnPopup : public QWidget {
public:
  explicit ColumnPopup(HMENU handle) : QWidget(nullptr, Qt::Popup), handle(handle) {
    // Closing must not free the widget; ShowColumnPopup and CloseColumnPopup do that with
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, move events would come only while a button is held, and the highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setFont(QApplication::font("QMenu"));
  }
  // The handle rather than the record, since the record can be destroyed while the popup still
  // exists.
  HMENU handle;
  std::vector<Entry> entries;
  std::vector<int> shortcutWidths; // per column
  std::vector<int> dividers;       // x of the lines between columns
  int current = -1;                // highlighted entry

  void Build(const MenuRecord *m) {
    // The highlight is remembered by command id, because positions may shift when items are added
    // or removed. Id 0 counts as no highlight.
    UINT currentId = current >= 0 && current < static_cast<int>(entries.size()) ? entries[current].id : 0;
    entries.clear();
    for (const MenuItem &item : m->items) {
      Entry e;
      e.separator = (item.flags & MENU_SEPARATOR) != 0;
      e.text = e.separator ? QString() : AnsiToQString(ShownItemText(item.text).c_str());
      // Items that open a popup are drawn but cannot be chosen here.
      e.enabled = !e.separator && !(item.flags & (MENU_GRAYED | MENU_DISABLED | MENU_POPUP));
      e.checked = (item.flags & MENU_CHECKED) != 0;
      e.id = item.id;
      e.mnemonic = e.separator ? 0 : MnemonicOf(item.text);
      entries.push_back(e);
    }
    Layout(m);
    current = -1;
    // Has to come after Layout, which clears current while it measures. The highlight is lost if
    // its item is gone or now disabled.
    for (std::size_t i = 0; i < entries.size() && currentId; ++i)
      if (entries[i].id == currentId && entries[i].enabled) current = static_cast<int>(i);
    update();
  }

  // Uses the widget's width and height, so Build must have run before.
  void Place(QPoint at, UINT flags) {
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    QPoint p = at;
    if (flags & TPM_RIGHTALIGN) p.rx() -= width();
    else if (flags & TPM_CENTERALIGN) p.rx() -= width() / 2;
    // QRect::right() is the last pixel inside, hence the + 1. On an area 1920 wide, a popup of
    // width 200 asked for at 1800 moves to 1720.
    if (p.x() + width() > area.right() + 1) p.setX(area.right() + 1 - width());
    if (p.y() + height() > area.bottom() + 1)
      p.setY(std::max(area.top(), at.y() - height())); // above the point when there is no room below
    // The left and top edges are settled last, so a popup larger than the area keeps its first
    // items in view.
    p.setX(std::max(p.x(), area.left()));
    p.setY(std::max(p.y(), area.top()));
    move(p);
  }

protected:
  // Drawn from back to front: panel, empty area, items, dividing lines, and the frame last so that
  // nothing covers it.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QStyleOptionMenuItem panel;
    panel.initFrom(this);
    panel.state = QStyle::State_None;
    panel.checkType = QStyleOptionMenuItem::NotCheckable;
    panel.maxIconWidth = 0;
    panel.reservedShortcutWidth = 0;
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &p, this);
    panel.rect = rect();
    panel.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuEmptyArea, &panel, &p, this);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      QStyleOptionMenuItem opt;
      Describe(static_cast<int>(i), &opt);
      p.save();
      // Keeps a style that draws beyond the item from painting into the neighbouring column.
      p.setClipRect(opt.rect);
      style()->drawControl(QStyle::CE_MenuItem, &opt, &p, this);
      p.restore();
    }
    p.setPen(palette().color(QPalette::Mid));
    int fw = Frame();
    // Stops short of the frame at both ends: with height 100 and a frame of 1 the line runs from 3
    // to 96.
    for (int x : dividers) p.drawLine(x, fw + 2, x, height() - fw - 3);
    QStyleOptionFrame frame;
    frame.rect = rect();
    frame.palette = palette();
    frame.state = QStyle::State_None;
    frame.lineWidth = fw;
    frame.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &p, this);
  }

  void keyPressEvent(QKeyEvent *e) override {
    switch (e->key()) {
    case Qt::Key_Down: Highlight(Step(current, 1)); return;
    // With nothing highlighted, starting from 0 and going back wraps to the last entry, so Up
    // opens at the bottom as Down opens at the top.
    case Qt::Key_Up: Highlight(Step(current < 0 ? 0 : current, -1)); return;
    case Qt::Key_Right: Highlight(Across(1)); return;
    case Qt::Key_Left: Highlight(Across(-1)); return;
    // Starting one before the first entry makes the first step land on entry 0; End likewise
    // starts one past the last.
    case Qt::Key_Home: Highlight(Step(-1, 1)); return;
    case Qt::Key_End: Highlight(Step(static_cast<int>(entries.size()), -1)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current >= 0) Choose(current);
      return;
    case Qt::Key_Escape: hide(); return;
    default: break;
    }
    // Converted to the same 8-bit characters the mnemonics were taken from. Control characters and
    // keys without text are ignored.
    std::string typed = QStringToAnsi(e->text());
    if (typed.size() == 1 && static_cast<BYTE>(typed[0]) >= ' ')
      Mnemonic(AnsiLowerChar(static_cast<BYTE>(typed[0])));
  }

  void mouseMoveEvent(QMouseEvent *e) override {
    QPoint at = e->position().toPoint();
    // The first event only records where the pointer is. A popup that opens under a resting
    // pointer is thus not taken as moved over.
    if (!moved && lastMouse != QPoint(-1, -1) && at != lastMouse) moved = true;
    lastMouse = at;
    int hit = At(at);
    // Over a disabled entry the highlight stays where it was; over a separator, a gap or the
    // border it goes out.
    if (hit != current && (hit < 0 || entries[static_cast<std::size_t>(hit)].enabled)) {
      current = hit;
      update();
    }
  }

  void mousePressEvent(QMouseEvent *e) override {
    // A Qt popup receives presses outside its own area too, so the position must be tested.
    if (!rect().contains(e->position().toPoint())) {
      hide(); // a press outside closes, as the system's menus do
      return;
    }
    pressedInside = true;
  }

  void mouseReleaseEvent(QMouseEvent *e) override {
    int hit = At(e->position().toPoint());
    // The release of the click that opened the popup can arrive here. It must not choose whatever
    // lies under the pointer, so a press inside or a real movement is required.
    if (hit >= 0 && entries[static_cast<std::size_t>(hit)].enabled && (pressedInside || moved)) Choose(hit);
    pressedInside = false;
  }

  void leaveEvent(QEvent *) override {
    if (current >= 0) {
      current = -1;
      update();
    }
  }

  // The same widget could be shown again, so each showing starts with no movement and no press
  // recorded.
  void showEvent(QShowEvent *) override {
    moved = false;
    pressedInside = false;
    lastMouse = QPoint(-1, -1);
  }

  // Escape, a press outside, a choice and CloseColumnPopup all end in hide(), so this one place
  // reports the closing.
  void hideEvent(QHideEvent *) override { TrackedPopupClosed(handle); }

private:
  bool moved = false;
  bool pressedInside = false;
  // (-1, -1) means no position seen since the popup was shown.
  QPoint lastMouse{-1, -1};

  int Frame() const { return style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this); }

  // Serves both measuring in Layout and painting, so that the style sees the same options in both.
  // While measuring, the rectangle and column are not yet set.
  void Describe(int i, QStyleOptionMenuItem *opt) const {
    const Entry &e = entries[static_cast<std::size_t>(i)];
    opt->initFrom(this);
    opt->palette = palette();
    opt->state = QStyle::State_None;
    if (isActiveWindow()) opt->state |= QStyle::State_Active;
    if (e.enabled) opt->state |= QStyle::State_Enabled;
    else opt->palette.setCurrentColorGroup(QPalette::Disabled);
    if (i == current && e.enabled) opt->state |= QStyle::State_Selected;
    opt->font = font();
    opt->fontMetrics = QFontMetrics(font());
    // One checked entry makes every entry reserve room for the mark, which keeps the labels
    // aligned.
    opt->menuHasCheckableItems =
        std::any_of(entries.begin(), entries.end(), [](const Entry &x) { return x.checked; });
    opt->checkType = e.checked ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
    opt->checked = e.checked;
    opt->menuItemType = e.separator ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
    opt->text = e.text;
    // The list is still empty when Layout measures for the first time.
    opt->reservedShortcutWidth =
        shortcutWidths.empty() ? 0 : shortcutWidths[static_cast<std::size_t>(e.column)];
    opt->maxIconWidth = 0;
    opt->menuRect = rect();
    opt->rect = e.rect;
  }

  // Works in three steps: measure every item, share the items out over columns while noting the
  // widest of each, then give the columns their x positions. Only the last step can set left and
  // width, as a column's width is known only after its last item.
  void Layout(const MenuRecord *m) {
    QStyle *st = style();
    const int fw = Frame();
    const int hm = st->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vm = st->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    // Relies on the widget having been moved to the wanted point already; otherwise the column
    // height would follow another screen.
    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The lowest y an item may reach, leaving room for the bottom margin and frame.
    const int limit = (screen ? screen->availableGeometry().height() : 4096) - (fw + vm);
    QFontMetrics fm(font());
    // Sizes first, then the columns.
    std::vector<QSize> sizes(entries.size());
    std::vector<int> shortcuts(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      QStyleOptionMenuItem opt;
      // Measured without a highlight, so the selected state cannot influence a size.
      current = -1;
      Describe(static_cast<int>(i), &opt);
      QString shortcut;
      QString label = Label(entries[i].text, &shortcut);
      // Kept apart from the label, because the widest label and the widest shortcut of a column
      // may belong to different items.
      shortcuts[i] = shortcut.isEmpty() ? 0 : fm.horizontalAdvance(shortcut);
      QSize contents(entries[i].separator ? 0 : fm.horizontalAdvance(label), fm.height());
      sizes[i] = st->sizeFromContents(QStyle::CT_MenuItem, &opt, contents, this);
    }
    dividers.clear();
    shortcutWidths.assign(1, 0);
    std::vector<int> widths(1, 0);
    std::vector<int> starts(1, 0); // first entry of each column
    int y = fw + vm;
    int bottom = y;
    int column = 0;
    std::vector<bool> barBreak(1, false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      UINT flags = m->items[i].flags;
      // A break on the very first item is ignored, as it would leave an empty column in front.
      bool asked = (flags & (MENU_MENUBARBREAK | MENU_MENUBREAK)) && i > 0;
      // With a limit of 1000, an item 20 high at y 990 would end at 1010 and so starts a new
      // column. The second test lets an item taller than the whole column stay at the top instead
      // of leaving that column empty.
      bool full = y + sizes[i].height() > limit && y > fw + vm;
      if (asked || full) {
        ++column;
        widths.push_back(0);
        shortcutWidths.push_back(0);
        starts.push_back(static_cast<int>(i));
        // Taken from the item's flags, so a column begun only for lack of room gets no dividing
        // line.
        barBreak.push_back((flags & MENU_MENUBARBREAK) != 0);
        y = fw + vm;
      }
      entries[i].column = column;
      entries[i].rect = QRect(0, y, 0, sizes[i].height());
      y += sizes[i].height();
      bottom = std::max(bottom, y);
      widths[static_cast<std::size_t>(column)] =
          std::max(widths[static_cast<std::size_t>(column)], sizes[i].width());
      shortcutWidths[static_cast<std::size_t>(column)] =
          std::max(shortcutWidths[static_cast<std::size_t>(column)], shortcuts[i]);
    }
    // Symmetric about the line: with a margin of 2 the gap is 9 pixels and the line falls on the
    // fifth, four on either side.
    const int gap = 2 * hm + 5; // room for the dividing line
    int x = fw + hm;
    std::vector<int> lefts;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (c > 0) {
        if (barBreak[c]) dividers.push_back(x + gap / 2);
        x += gap;
      }
      lefts.push_back(x);
      // Two spaces separate label and shortcut; a column without shortcuts reserves nothing.
      int shortcutRoom = shortcutWidths[c] ? shortcutWidths[c] + fm.horizontalAdvance(u' ') * 2 : 0;
      widths[c] = std::max(widths[c] + shortcutRoom, 40);
      x += widths[c];
    }
    for (Entry &e : entries) {
      std::size_t c = static_cast<std::size_t>(e.column);
      // setLeft keeps the right edge and so changes the width; setWidth has to follow it.
      e.rect.setLeft(lefts[c]);
      e.rect.setWidth(widths[c]);
    }
    // Uses the bottom of the tallest column. The minimum keeps a menu without items from giving a
    // tiny window.
    resize(std::max(x + hm + fw, 20), std::max(bottom + vm + fw, 10));
  }

  // Gives disabled entries as well, so callers test enabled themselves; separators and gaps give
  // -1.
  int At(QPoint p) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].rect.contains(p) && !entries[i].separator) return static_cast<int>(i);
    return -1;
  }

  // The next enabled entry from `from` in direction `step` (wrapping), or -1.
  int Step(int from, int step) const {
    int n = static_cast<int>(entries.size());
    for (int k = 1; k <= n + 1; ++k) {
      // The result of % can be negative in C++, so n is added: from 0, step -1 and n 5 give 4.
      // When k reaches n the starting entry itself is tried, which is how a single enabled entry
      // is found again.
      int i = ((from + step * k) % n + n) % n;
      if (entries[static_cast<std::size_t>(i)].enabled) return i;
    }
    return -1;
  }

  // The enabled entry of the neighbouring column nearest the current one's height.
  int Across(int step) const {
    if (entries.empty()) return -1;
    // Columns are numbered in item order, so the last entry is in the last column.
    int columns = entries.back().column + 1;
    int from = current >= 0 ? current : Step(-1, 1);
    if (from < 0) return -1;
    int y = entries[static_cast<std::size_t>(from)].rect.center().y();
    int column = entries[static_cast<std::size_t>(from)].column;
    // Columns without an enabled entry are passed over. The last round comes back to the starting
    // column, so the highlight stays put if no other column has a choice.
    for (int k = 1; k <= columns; ++k) {
      int target = ((column + step * k) % columns + columns) % columns;
      int best = -1;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        if (e.column != target || !e.enabled) continue;
        // Strictly nearer, so of two entries equally far the upper one wins.
        if (best < 0 || std::abs(e.rect.center().y() - y) <
                            std::abs(entries[static_cast<std::size_t>(best)].rect.center().y() - y))
          best = static_cast<int>(i);
      }
      if (best >= 0) return best;
    }
    return from;
  }

  void Highlight(int i) {
    // -1 from Step or Across means there is nowhere to go; the highlight is then left alone.
    if (i >= 0 && i != current) {
      current = i;
      update();
    }
  }

  void Mnemonic(int letter) {
    std::vector<int> matches;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].enabled && entries[i].mnemonic == letter) matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
      MessageBeep(0);
      return;
    }
    if (matches.size() == 1) {
      Choose(matches[0]);
      return;
    }
    // The matches are in rising order. With matches 1, 4 and 7, a highlight on 4 moves to 7, and
    // from 7, or with no highlight, it goes to 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), current);
    Highlight(next == matches.end() ? matches[0] : *next);
  }

  void Choose(int i) {
    // Id and handle are copied first because hide() calls out through hideEvent. The closing is
    // thus reported before the choice.
    UINT id = entries[static_cast<std::size_t>(i)].id;
    HMENU menu = handle;
    hide();
    MenuItemChosen(menu, id);
  }
};

// Still set after the popup is hidden, so its items can be read until it is destroyed or replaced.
// The QPointer turns null by itself when the widget is deleted.
QPointer<ColumnPopup> Shown; // the column popup on the screen, if any
} // namespace

// Measures through a popup that is never shown, so that font and style are those the real one
// uses.
int MenuItemHeight() {
  EnsureGuiApp();
  ColumnPopup probe{HMENU()};
  QStyleOptionMenuItem opt;
  opt.initFrom(&probe);
  opt.menuItemType = QStyleOptionMenuItem::Normal;
  opt.checkType = QStyleOptionMenuItem::NotCheckable;
  opt.text = QStringLiteral("Xg");
  opt.font = probe.font();
  opt.fontMetrics = QFontMetrics(probe.font());
  opt.maxIconWidth = 0;
  opt.reservedShortcutWidth = 0;
  QSize contents(opt.fontMetrics.horizontalAdvance(opt.text), opt.fontMetrics.height());
  return probe.style()->sizeFromContents(QStyle::CT_MenuItem, &opt, contents, &probe).height();
}

// Looks only at the menu's own items, not into the popups they open.
bool MenuHasColumnBreaks(const MenuRecord *m) {
  return std::any_of(m->items.begin(), m->items.end(),
                     [](const MenuItem &i) { return (i.flags & (MENU_MENUBARBREAK | MENU_MENUBREAK)) != 0; });
}

bool ShowColumnPopup(MenuRecord *m, int x, int y, UINT flags) {
  EnsureGuiApp();
  if (Shown) {
    Shown->hide();
    // Deferred to the event loop, as the old popup may be in the middle of one of its own event
    // handlers.
    Shown->deleteLater();
  }
  auto *popup = new ColumnPopup(m->handle);
  Shown = popup;
  popup->move(x, y); // the screen the point is on decides the column height
  // Build fixes the size that Place needs, and both run before show() so the popup appears at its
  // final position.
  popup->Build(m);
  popup->Place(QPoint(x, y), flags);
  popup->show();
  return popup->isVisible();
}

bool ColumnPopupShown(HMENU menu) { return Shown && Shown->handle == menu && Shown->isVisible(); }

// Without destroy the popup is only hidden, and its entries stay readable through
// ColumnPopupItems.
void CloseColumnPopup(bool destroy) {
  if (!Shown) return;
  ColumnPopup *popup = Shown;
  if (popup->isVisible()) popup->hide();
  if (destroy) {
    Shown = nullptr;
    popup->deleteLater();
  }
}

// Does nothing for a popup that is hidden or shows another menu. The rebuild may change the size;
// the position is kept.
void ColumnPopupChanged(MenuRecord *m) {
  if (Shown && Shown->handle == m->handle && Shown->isVisible()) {
    QPoint at = Shown->pos();
    Shown->Build(m);
    Shown->move(at);
  }
}

HMENU ActiveColumnPopup() {
  // The active popup may just as well be a QMenu or another widget, and then the cast gives null.
  if (auto *p = dynamic_cast<ColumnPopup *>(QApplication::activePopupWidget())) return p->handle;
  return HMENU();
}

// Answers for a hidden popup as well. On false the caller's list is left as it was.
bool ColumnPopupItems(HMENU menu, std::vector<ShownMenuItem> *items) {
  if (!Shown || Shown->handle != menu) return false;
  items->clear();
  for (const Entry &e : Shown->entries) {
    ShownMenuItem s;
    s.separator = e.separator;
    s.text = QStringToAnsi(e.text);
    s.enabled = e.enabled;
    s.checked = e.checked;
    items->push_back(s);
  }
  return true;
}

bool ColumnPopupItemRect(HMENU menu, int position, RECT *rect) {
  if (!Shown || Shown->handle != menu || position < 0 || position >= static_cast<int>(Shown->entries.size()))
    return false;
  // Moved from widget to screen coordinates. RECT excludes its right and bottom edges while QRect
  // includes them: left 10 and width 50 give right() 59 and a RECT right of 60.
  QRect r = Shown->entries[static_cast<std::size_t>(position)].rect.translated(Shown->pos());
  *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return true;
}

// Plays a click through the widget's own mouse handlers, so the same rules apply as for the user.
// True says the events were sent, not that something was chosen: a disabled entry also gives true.
bool ColumnPopupClick(HMENU menu, int position) {
  if (!Shown || Shown->handle != menu || !Shown->isVisible() || position < 0 ||
      position >= static_cast<int>(Shown->entries.size()))
    return false;
  // Any of the events may lead to the popup being deleted, so the guarded pointer is tested again
  // before each further one.
  QPointer<ColumnPopup> popup = Shown;
  QPoint at = popup->entries[static_cast<std::size_t>(position)].rect.center();
  QPoint global = popup->mapToGlobal(at);
  QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(popup, &move);
  // Needed for the release to count: a single move after showing does not set moved, but the press
  // sets pressedInside.
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  if (popup) QApplication::sendEvent(popup, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (popup) QApplication::sendEvent(popup, &release);
  return true;
}

// The "Edit" control: a QLineEdit (single line) or QPlainTextEdit (ES_MULTILINE) behind
// EditProc. Its keys come through our queue: WM_KEYDOWN replays the editing and cursor
// keys into the widget, WM_CHAR inserts the character (8 deletes back, 3/22/24/26 copy,
// paste, cut and undo), so a program sending WM_CHAR gets what typing gives. Positions
// are counted in the program's text: a multi-line edit's lines end in "\r\n" there.
//
// An edit whose window takes Unicode characters (SetWindowUnicodeChars) exchanges its text
// with the program as UTF-8, positions and the limit counted in those bytes; WM_CHAR then
// carries code points. Otherwise the text is code page 1252, a byte per character.
//
// EN_CHANGE follows every change of the text after creation (typing, EM_REPLACESEL,
// WM_SETTEXT); EN_SETFOCUS/EN_KILLFOCUS follow the focus; EN_MAXTEXT reports an
// insertion refused at the limit (EM_LIMITTEXT) or, without ES_AUTOHSCROLL, at the
// width of a single-line edit.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstring>

namespace {
// Counted in the program's units, not in widget characters. EM_LIMITTEXT replaces it for one edit.
// The limit holds back typed, replaced and single-line pasted text; WM_SETTEXT does not consult
// it.
constexpr int DEFAULT_LIMIT = 30000;

// The record kept in Window::control of an edit. CreateEditWidget makes it and sets exactly one of
// line and multi, so code here tests one pointer and takes the other for granted. DestroyEditState
// frees it.
struct EditState {
  Window *owner = nullptr;         // the edit's window record
  QLineEdit *line = nullptr;       // single-line widget
  QPlainTextEdit *multi = nullptr; // multi-line widget
  int limit = DEFAULT_LIMIT;       // most characters
  // Until it is set, ChangeNotified keeps Window::text current but sends the parent nothing.
  bool ready = false;              // created: changes notify
  bool modified = false;           // EM_GETMODIFY
  // While it is set, ChangeNotified leaves modified alone: a text set by the program does not
  // count as an edit by the user.
  bool settingText = false;        // WM_SETTEXT is changing it
};

// The class is tested before the cast because other kinds of control keep other records in
// Window::control. The result is also null once DestroyEditState has cleared the field, so callers
// test it after anything that may have destroyed the edit.
EditState *StateOf(Window *w) {
  if (!w || ClassOf(w)->control != ControlKind::Edit) return nullptr;
  return static_cast<EditState *>(w->control);
}

QWidget *WidgetOf(EditState *st) {
  return st->line ? static_cast<QWidget *>(st->line) : static_cast<QWidget *>(st->multi);
}

// The text is exchanged as UTF-8 (see the top).
bool Utf8Edit(const EditState *st) { return st->owner && st->owner->unicodeChars; }

// The bytes the program counts for one character of the widget's text at i.
int ProgramUnits(const EditState *st, const QString &t, int i) {
  // In a UTF-8 edit U+00E9 counts 2, U+20AC counts 3 and a surrogate pair counts 4; in a 1252 edit
  // each of the first two counts 1.
  QChar c = t[i];
  // Tested before the coding, since a multi-line line end is "\r\n" to the program in both
  // codings.
  if (c == QLatin1Char('\n') && st->multi) return 2;
  if (!Utf8Edit(st)) return 1;
  if (c.unicode() < 0x80) return 1;
  if (c.unicode() < 0x800) return 2;
  // The high half carries the whole pair's 4 bytes and the low half none, so summing over a text
  // gives its UTF-8 length.
  if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) return 4;
  if (c.isLowSurrogate() && i > 0 && t[i - 1].isHighSurrogate()) return 0; // counted with its pair
  return 3;
}

// The text in the program's coding.
std::string ToProgram(const EditState *st, const QString &t) {
  return Utf8Edit(st) ? t.toUtf8().toStdString() : QStringToAnsi(t);
}

// The text as the program sees it ("\r\n" line ends).
QString ProgramText(EditState *st) {
  if (st->line) return st->line->text();
  QString t = st->multi->toPlainText();
  // Four characters result from "a\nb": the program counts one more than the widget for each line
  // end before a position.
  t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return t;
}

// Program positions and widget positions (multi-line: "\r\n" is two, '\n' one).
int ToWidgetPos(EditState *st, int pos) {
  // In 1252 one widget character is one byte, so the position needs clamping but no walk through
  // the text.
  if (st->line && !Utf8Edit(st)) return std::clamp(pos, 0, static_cast<int>(st->line->text().size()));
  QString t = st->line ? st->line->text() : st->multi->toPlainText();
  int program = 0;
  int i = 0;
  // Steps over whole characters until pos is reached, so a position inside one rounds up to its
  // end. In a multi-line "a\nb", position 2 lies between '\r' and '\n': the units run 1, 3 and the
  // result is widget position 2, the same as for position 3.
  for (; i < t.size() && program < pos; ++i) program += ProgramUnits(st, t, i);
  // The high half has already brought in all 4 units, so the loop can stop between the halves;
  // this moves past the low one.
  if (i < t.size() && t[i].isLowSurrogate() && i > 0 && t[i - 1].isHighSurrogate()) ++i;
  return i;
}

int ToProgramPos(EditState *st, int pos) {
  if (st->line && !Utf8Edit(st)) return pos;
  QString t = st->line ? st->line->text() : st->multi->toPlainText();
  int program = 0;
  // The reverse walk: in a multi-line "a\nb" widget position 2 gives 1 + 2 = 3.
  for (int i = 0; i < pos && i < t.size(); ++i) program += ProgramUnits(st, t, i);
  return program;
}

// The length in program units, the measure that the limit and the selection messages use. A 1252
// text needs no conversion for it, having one byte per character.
int TextLength(EditState *st) {
  if (!Utf8Edit(st)) return static_cast<int>(ProgramText(st).size());
  return static_cast<int>(ToProgram(st, ProgramText(st)).size());
}

// Gives the ends in program positions with start not above end; which end holds the caret is not
// told. With nothing selected both are the caret.
void GetSelection(EditState *st, int *start, int *end) {
  int a;
  int b;
  if (st->line) {
    // QLineEdit reports -1 as selectionStart when nothing is selected, hence the cursor position
    // in the other branch.
    if (st->line->hasSelectedText()) {
      a = st->line->selectionStart();
      b = st->line->selectionEnd();
    } else {
      a = b = st->line->cursorPosition();
    }
  } else {
    QTextCursor c = st->multi->textCursor();
    a = c.selectionStart();
    b = c.selectionEnd();
  }
  *start = ToProgramPos(st, a);
  *end = ToProgramPos(st, b);
}

// Selects from start to end; start > end selects backwards (the caret at end).
void SetSelection(EditState *st, int start, int end) {
  int length = TextLength(st);
  if (start < 0) {
    // No selection: the caret stays where it is.
    int s;
    int e;
    GetSelection(st, &s, &e);
    start = end = e;
  }
  // A negative end means the end of the text, so 0 and -1 select everything.
  if (end < 0 || end > length) end = length;
  start = std::min(start, length);
  int ws = ToWidgetPos(st, start);
  int we = ToWidgetPos(st, end);
  if (st->line) {
    // QLineEdit takes a start and a signed length. Selecting from 5 to 2 passes 5 and -3, which
    // leaves the caret at 2.
    st->line->setSelection(ws, we - ws);
    if (ws == we) st->line->setCursorPosition(we);
  } else {
    QTextCursor c = st->multi->textCursor();
    // The first call moves anchor and caret together, the second the caret alone; that is what
    // makes a backward selection possible. textCursor() returned a copy, so nothing shows until
    // setTextCursor.
    c.setPosition(ws);
    c.setPosition(we, QTextCursor::KeepAnchor);
    st->multi->setTextCursor(c);
  }
}

// Turns program text into what the widget holds, null counting as empty. A multi-line edit gets
// '\n' line ends; in a single-line edit "a\r\nb" becomes "a b". It reads st->owner and st->multi,
// so both must be set before the first call.
QString FromProgram(EditState *st, const char *text) {
  QString t = Utf8Edit(st) ? QString::fromUtf8(text ? text : "") : AnsiToQString(text ? text : "");
  if (st->multi) t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  else t.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
}

// In program units: a selected multi-line line end counts two, as it does in TextLength.
int SelectedLength(EditState *st) {
  int s;
  int e;
  GetSelection(st, &s, &e);
  return e - s;
}

// Whether a single-line edit without ES_AUTOHSCROLL has room for the text.
bool FitsWidth(Window *w, EditState *st, const QString &next) {
  // A multi-line edit or one that scrolls sideways has no width limit.
  if (!st->line || (w->style & ES_AUTOHSCROLL)) return true;
  QMargins m = st->line->textMargins();
  int room = st->line->contentsRect().width() - m.left() - m.right() - 4;
  return st->line->fontMetrics().horizontalAdvance(next) <= room;
}

// The text a single-line edit would hold after insert replaces the selection: "abcd" with "bc"
// selected and "X" inserted gives "aXd". FitsWidth measures it before the widget is touched; for a
// multi-line edit the result goes unused.
QString TextAfterInsert(EditState *st, const QString &insert) {
  if (st->line) {
    QString t = st->line->text();
    int s = st->line->hasSelectedText() ? st->line->selectionStart() : st->line->cursorPosition();
    int n = st->line->hasSelectedText() ? static_cast<int>(st->line->selectedText().size()) : 0;
    return t.left(s) + insert + t.mid(s + n);
  }
  return st->multi->toPlainText();
}

// Inserts text over the selection, cut to the limit; false (and EN_MAXTEXT) when some
// of it did not fit.
bool InsertText(Window *w, EditState *st, QString text) {
  HWND hwnd = w->handle;
  // The selection is about to be replaced, so its units are free again: limit 10, length 9 and 3
  // selected leave room for 4. The result is negative when the text is already over the limit, for
  // instance after EM_LIMITTEXT set a lower one.
  int room = st->limit - (TextLength(st) - SelectedLength(st));
  bool cut = false;
  if (st->multi || Utf8Edit(st)) {
    // Count "\r\n" as two and a UTF-8 character as its bytes against the limit.
    int need = 0;
    int keep = 0;
    // Finds the longest beginning that fits. With room 3, "a\nb" in a multi-line edit needs 1, 3,
    // then 4, so keep stops at 2 and "a\n" goes in.
    for (; keep < text.size(); ++keep) {
      need += ProgramUnits(st, text, keep);
      if (need > room) break;
    }
    if (keep > 0 && keep < text.size() && text[keep].isLowSurrogate()) --keep; // never half a pair
    cut = keep < text.size();
    text.truncate(keep);
  } else if (text.size() > room) {
    // One unit per character here, so the room is the length to keep; a negative room keeps
    // nothing.
    text.truncate(std::max(room, 0));
    cut = true;
  }
  // Drops characters from the end until the rest fits the width. Text that is already too wide
  // cannot loop forever, because an empty insertion ends it.
  while (!text.isEmpty() && !FitsWidth(w, st, TextAfterInsert(st, text))) {
    text.chop(1);
    cut = true;
  }
  if (!text.isEmpty()) {
    if (st->line) st->line->insert(text);
    else st->multi->insertPlainText(text);
  }
  // The insertion reached the parent as EN_CHANGE, whose handler may have destroyed the edit. The
  // handle was copied at the start so that the record can be looked up before w is used again.
  if (cut && FindWindowRecord(hwnd)) NotifyParent(w, EN_MAXTEXT);
  return !cut;
}

// Sends the widget a press and release directly, not through the queue. ReplayingInput goes back
// to its former value rather than to false, so a replay inside another does not end the outer one
// early.
void Replay(QWidget *widget, int qtKey, Qt::KeyboardModifiers mods) {
  bool was = ReplayingInput;
  ReplayingInput = true;
  QKeyEvent press(QEvent::KeyPress, qtKey, mods);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods);
  QCoreApplication::sendEvent(widget, &release);
  ReplayingInput = was;
}

// The high bit of GetKeyState means the key is down. With these modifiers Shift+Left extends the
// selection and Ctrl+Left moves by a word in the widget.
Qt::KeyboardModifiers HeldModifiers() {
  Qt::KeyboardModifiers m;
  if (GetKeyState(VK_SHIFT) & 0x8000) m |= Qt::ShiftModifier;
  if (GetKeyState(VK_CONTROL) & 0x8000) m |= Qt::ControlModifier;
  return m;
}

bool IsReadOnly(EditState *st) { return st->line ? st->line->isReadOnly() : st->multi->isReadOnly(); }

// Replays cursor keys, Delete and Insert and swallows the rest. Letters, Enter and Backspace must
// not be replayed here: they arrive again as WM_CHAR and would act twice.
LRESULT KeyDown(Window *w, EditState *st, WPARAM vk) {
  switch (static_cast<int>(vk)) {
  case VK_LEFT:
  case VK_RIGHT:
  case VK_HOME:
  case VK_END:
  case VK_DELETE:
  case VK_INSERT: break;
  case VK_UP:
  case VK_DOWN:
  case VK_PRIOR:
  case VK_NEXT:
    // A single-line edit has no line to move to, so these keys stop here.
    if (!st->multi) return 0;
    break;
  default: return 0;
  }
  if (IsReadOnly(st) && (vk == static_cast<WPARAM>(VK_DELETE))) return 0;
  Replay(WidgetOf(st), QtKeyFromVirtualKey(static_cast<int>(vk)), HeldModifiers());
  (void)w;
  return 0;
}

void Cut(EditState *st) {
  if (st->line) st->line->cut();
  else st->multi->cut();
}
void Copy(EditState *st) {
  if (st->line) st->line->copy();
  else st->multi->copy();
}
void Paste(Window *w, EditState *st) {
  if (IsReadOnly(st)) return;
  HWND hwnd = w->handle;
  if (!st->line) {
    st->multi->paste();
    return;
  }
  // Kept to undo a paste that goes over the limit: the whole paste is taken back, where InsertText
  // would cut it. With limit 10 and 8 characters present, pasting 3 makes 11, so the old 8 return
  // and EN_MAXTEXT is sent.
  QString before = st->line->text();
  st->line->paste(); // EN_CHANGE: the parent may destroy the edit meanwhile
  // Both pointers are fetched again, as the record and the state may be gone together.
  if (!(w = FindWindowRecord(hwnd)) || !(st = StateOf(w))) return;
  if (TextLength(st) > st->limit) {
    st->line->setText(before);
    // Putting the old text back is a change of its own and notifies the parent once more, so the
    // record is looked up again.
    if ((w = FindWindowRecord(hwnd)) != nullptr) NotifyParent(w, EN_MAXTEXT);
  }
}
void Undo(EditState *st) {
  if (st->line) st->line->undo();
  else st->multi->undo();
}

LRESULT Char(Window *w, EditState *st, WPARAM ch) {
  HWND hwnd = w->handle;
  auto ch32 = static_cast<char32_t>(ch);
  // Control codes are the letter's place in the alphabet: Ctrl+C is 3, Ctrl+V 22. They come before
  // the general read-only test because copying must work in a read-only edit.
  switch (ch) {
  case 3: Copy(st); return 0;
  case 22: Paste(w, st); return 0;
  case 24:
    if (!IsReadOnly(st)) Cut(st);
    return 0;
  case 26: Undo(st); return 0;
  case 8:
    // Replayed without modifiers, so a Ctrl held down does not turn it into deleting a word.
    if (!IsReadOnly(st)) Replay(WidgetOf(st), Qt::Key_Backspace, Qt::KeyboardModifiers());
    return 0;
  default: break;
  }
  if (IsReadOnly(st)) return 0;
  QString text;
  if (ch == 13 || ch == 10) {
    if (!st->multi) return 0;
    text = QStringLiteral("\n");
  } else if (ch == 9) {
    if (!st->multi) return 0;
    text = QStringLiteral("\t");
  } else if (ch < 32 || (ch > 255 && !Utf8Edit(st)) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    // Dropped: other control codes, values above 255 in a 1252 edit, values beyond U+10FFFF and
    // single surrogate halves, none of which is a character here.
    return 0;
  } else if (Utf8Edit(st) && ch >= 0x80) {
    text = QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch32), 1);
  } else {
    // Also the path for codes below 0x80 in a UTF-8 edit, where 1252 and Unicode agree.
    BYTE b = static_cast<BYTE>(ch);
    if (w->style & ES_UPPERCASE) b = static_cast<BYTE>(AnsiUpperChar(b));
    else if (w->style & ES_LOWERCASE) b = static_cast<BYTE>(AnsiLowerChar(b));
    text = QChar(AnsiToUnicode(b));
  }
  InsertText(w, st, text);
  (void)hwnd;
  return 0;
}

// Lines are the document's blocks, ended by '\n'. A long line that the widget wraps stays one line
// here and in the functions below.
int LineCount(EditState *st) { return st->line ? 1 : st->multi->document()->blockCount(); }

// First program position of line n (-1: the caret's line).
int LineIndex(EditState *st, int n) {
  if (st->line) return n <= 0 ? 0 : -1;
  QTextDocument *d = st->multi->document();
  if (n < 0) n = st->multi->textCursor().blockNumber();
  QTextBlock b = d->findBlockByNumber(n);
  return b.isValid() ? ToProgramPos(st, b.position()) : -1;
}

int LineFromChar(EditState *st, int pos) {
  if (st->line) return 0;
  // A negative position asks for the caret's line.
  if (pos < 0) return st->multi->textCursor().blockNumber();
  QTextBlock b = st->multi->document()->findBlock(ToWidgetPos(st, pos));
  return b.isValid() ? b.blockNumber() : 0;
}

QString LineText(EditState *st, int n) {
  if (st->line) return n == 0 ? st->line->text() : QString();
  QTextBlock b = st->multi->document()->findBlockByNumber(n);
  return b.isValid() ? b.text() : QString();
}

// Runs on the widgets' textChanged, and directly from WM_SETTEXT when the text stays the same. It
// takes a handle rather than a pointer because the window may be gone by the time it runs.
void ChangeNotified(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  EditState *st = StateOf(w);
  if (!st) return;
  // Stored before the parent is told, so a handler that reads the record finds the new text.
  w->text = ToProgram(st, ProgramText(st));
  if (!st->ready) return;
  if (!st->settingText) st->modified = true;
  NotifyParent(w, EN_UPDATE);
  // EN_UPDATE may have destroyed the window, hence the second lookup.
  if ((w = FindWindowRecord(hwnd)) != nullptr) NotifyParent(w, EN_CHANGE);
}
} // namespace

QWidget *CreateEditWidget(Window *w, QWidget *parentWidget) {
  auto *st = new EditState;
  // Set before any text is converted: Utf8Edit reads the coding through owner.
  st->owner = w;
  w->control = st;
  HWND hwnd = w->handle;
  QWidget *widget;
  if (w->style & ES_MULTILINE) {
    st->multi = new QPlainTextEdit(parentWidget);
    st->multi->setPlainText(FromProgram(st, w->text.c_str()));
    st->multi->setLineWrapMode((w->style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                          : QPlainTextEdit::WidgetWidth);
    st->multi->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
    st->multi->setHorizontalScrollBarPolicy((w->style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    st->multi->setFrameShape((w->style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    st->multi->setReadOnly((w->style & ES_READONLY) != 0);
    st->multi->setTabChangesFocus(false);
    // Connected after the first text is in, so that text is not reported as a change.
    QObject::connect(st->multi, &QPlainTextEdit::textChanged, st->multi, [hwnd] { ChangeNotified(hwnd); });
    widget = st->multi;
    // QPlainTextEdit receives the mouse on its viewport, so both the viewport and, below, the
    // widget itself are routed.
    RouteControlInput(w, st->multi->viewport());
  } else {
    st->line = new QLineEdit(parentWidget);
    // QLineEdit cuts at this length by itself. The program's own limit is st->limit, applied in
    // InsertText and Paste.
    st->line->setMaxLength(32767);
    st->line->setText(FromProgram(st, w->text.c_str()));
    st->line->setCursorPosition(0);
    st->line->setFrame((w->style & WS_BORDER) != 0);
    st->line->setReadOnly((w->style & ES_READONLY) != 0);
    if (w->style & ES_PASSWORD) st->line->setEchoMode(QLineEdit::Password);
    Qt::Alignment align = (w->style & ES_RIGHT)    ? Qt::AlignRight
                          : (w->style & ES_CENTER) ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    st->line->setAlignment(align | Qt::AlignVCenter);
    QObject::connect(st->line, &QLineEdit::textChanged, st->line,
                     [hwnd](const QString &) { ChangeNotified(hwnd); });
    widget = st->line;
  }
  widget->setFocusPolicy(Qt::ClickFocus); // Tab is the dialog manager's, never Qt's
  widget->setAttribute(Qt::WA_InputMethodEnabled);
  RouteControlInput(w, widget);
  // Read back because FromProgram may have altered the text, such as line ends turned into spaces.
  w->text = ToProgram(st, ProgramText(st));
  st->ready = true;
  return widget;
}

void DestroyEditState(Window *w) {
  auto *st = static_cast<EditState *>(w->control);
  if (!st) return;
  // Signals are cut before the state is freed, so a widget that outlives it cannot report changes
  // any more. The widget itself is not deleted here.
  if (QWidget *widget = WidgetOf(st)) QObject::disconnect(widget, nullptr, nullptr, nullptr);
  delete st;
  w->control = nullptr;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  EditState *st = StateOf(w);
  // Messages that come before the state exists or after it is freed get the default handling.
  if (!st) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
  case WM_KEYDOWN: return KeyDown(w, st, wParam);
  case WM_CHAR: return Char(w, st, wParam);
  case WM_SETTEXT: {
    st->settingText = true;
    QString t = FromProgram(st, reinterpret_cast<LPCSTR>(lParam));
    // Compared before setting, because QLineEdit emits no textChanged for an unchanged text and
    // the report must then be made by hand below.
    bool same = (st->line ? st->line->text() : st->multi->toPlainText()) == t;
    if (st->line) {
      st->line->setText(t);
      st->line->setCursorPosition(0);
    } else {
      st->multi->setPlainText(t);
    }
    if (same && (w = FindWindowRecord(hwnd)) != nullptr)
      ChangeNotified(hwnd); // the system reports a set text even when it is the same
    // The notifications may have destroyed the edit, so both pointers are fetched again before the
    // flags are cleared.
    if ((w = FindWindowRecord(hwnd)) != nullptr && (st = StateOf(w)) != nullptr) {
      st->settingText = false;
      st->modified = false;
    }
    return TRUE;
  }
  case WM_GETTEXT:
  case WM_GETTEXTLENGTH:
    w->text = ToProgram(st, ProgramText(st));
    return DefWindowProc(hwnd, msg, wParam, lParam);
  case WM_SETFONT: {
    w->font = FromParam<HFONT>(wParam);
    GdiObject *o = FindGdiObject(w->font, GdiKind::Font);
    if (o && o->font) WidgetOf(st)->setFont(o->font->font);
    else WidgetOf(st)->setFont(QFont());
    return 0;
  }
  case WM_SETFOCUS: NotifyParent(w, EN_SETFOCUS); return 0;
  case WM_KILLFOCUS: NotifyParent(w, EN_KILLFOCUS); return 0;
  case WM_GETDLGCODE:
    // Tells IsDialogMessage what to leave alone: plain letters are not taken as mnemonics and
    // arrows move the caret. A multi-line edit asks for all keys, so Tab, Enter and Esc reach it
    // too; a single-line edit leaves those to the dialog.
    return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS |
           ((w->style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
  case WM_PAINT:
    // The widget paints itself, so the area is marked valid and Qt is asked to repaint.
    ValidateRect(hwnd, nullptr);
    WidgetOf(st)->update();
    return 0;
  case WM_ERASEBKGND: return 1;
  case EM_GETSEL: {
    int s;
    int e;
    GetSelection(st, &s, &e);
    // Start in the low word, end in the high word: 2 and 5 give 0x00050002. Positions above 65535
    // lose their upper bits.
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
  }
  case EM_SETSEL: {
    // Low word start, high word end. The start is signed, so 0xFFFF is -1 and removes the
    // selection; an end of 0xFFFF means the end of the text.
    auto start = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    WORD endWord = HIWORD(static_cast<std::uintptr_t>(lParam));
    int end = endWord == 0xFFFF ? -1 : endWord;
    SetSelection(st, start, end);
    return TRUE;
  }
  case EM_REPLACESEL:
    if (!IsReadOnly(st)) InsertText(w, st, FromProgram(st, reinterpret_cast<LPCSTR>(lParam)));
    return 0;
  // Zero asks for the largest limit and bigger values are capped: 0 and 70000 both give 65535.
  // Text already present is not shortened.
  case EM_LIMITTEXT: st->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 65535)) : 65535; return 0;
  case EM_GETMODIFY: return st->modified;
  case EM_SETMODIFY: st->modified = wParam != 0; return 0;
  case EM_CANUNDO: return st->line ? st->line->isUndoAvailable() : st->multi->document()->isUndoAvailable();
  case EM_UNDO: Undo(st); return TRUE;
  case EM_GETLINECOUNT: return LineCount(st);
  case EM_LINEINDEX:
    // Cut to a signed 16-bit number, so 0xFFFF arrives as -1, the caret's line.
    return LineIndex(st, static_cast<int>(static_cast<std::intptr_t>(static_cast<std::int16_t>(wParam))));
  case EM_LINELENGTH: {
    int pos = static_cast<std::int16_t>(wParam);
    // For a selection within one line, a negative position gives the characters left unselected
    // there: 10 with 3 selected gives 7.
    if (pos < 0) {
      int s;
      int e;
      GetSelection(st, &s, &e);
      return static_cast<LRESULT>(ToProgram(st, LineText(st, LineFromChar(st, s))).size()) - (e - s);
    }
    // wParam is a position in the text, not a line number.
    return static_cast<LRESULT>(ToProgram(st, LineText(st, LineFromChar(st, pos))).size());
  }
  case EM_LINEFROMCHAR: return LineFromChar(st, static_cast<std::int16_t>(wParam));
  case EM_GETLINE: {
    auto *buffer = reinterpret_cast<char *>(lParam);
    if (!buffer) return 0;
    // The buffer's first two bytes hold its size on entry. They are copied out before the text
    // overwrites them. A size of 4 and the line "Hello" store "Hell" and return 4.
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    std::string t = ToProgram(st, LineText(st, static_cast<int>(wParam)));
    std::size_t n = std::min<std::size_t>(t.size(), size);
    std::memcpy(buffer, t.data(), n); // no NUL, as the system's
    return static_cast<LRESULT>(n);
  }
  // QPlainTextEdit scrolls by lines, so the bar's value is a line count and not pixels.
  case EM_GETFIRSTVISIBLELINE: return st->line ? 0 : st->multi->verticalScrollBar()->value();
  case EM_SETREADONLY:
    if (st->line) st->line->setReadOnly(wParam != 0);
    else st->multi->setReadOnly(wParam != 0);
    // The style bit follows the widget, so code that reads the style sees the current state.
    if (wParam) w->style |= ES_READONLY;
    else w->style &= ~ES_READONLY;
    return TRUE;
  case EM_SETPASSWORDCHAR:
    // Any character but 0 switches hiding on; which one it is does not matter.
    if (st->line) st->line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
    return 0;
  case EM_GETRECT: {
    if (auto *r = reinterpret_cast<RECT *>(lParam)) {
      // RECT excludes its right and bottom edges while QRect::right() and bottom() include them,
      // so these are built from the width and height.
      QRect c = WidgetOf(st)->contentsRect();
      *r = RECT{c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
    }
    return 0;
  }
  case EM_SCROLL:
    if (st->multi) {
      QScrollBar *bar = st->multi->verticalScrollBar();
      int step = wParam == SB_LINEUP     ? -1
                 : wParam == SB_LINEDOWN ? 1
                 : wParam == SB_PAGEUP   ? -bar->pageStep()
                 : wParam == SB_PAGEDOWN ? bar->pageStep()
                                         : 0;
      bar->setValue(bar->value() + step);
      return MAKELONG(static_cast<WORD>(step), 1);
    }
    return 0;
  case EM_LINESCROLL:
    if (st->multi) {
      QScrollBar *bar = st->multi->verticalScrollBar();
      // Signed low word: 0xFFFF scrolls up by one line. setValue keeps the result within the bar's
      // range.
      bar->setValue(bar->value() + static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      return TRUE;
    }
    return FALSE;
  case EM_SETRECT:
  case EM_SETTABSTOPS: return TRUE;
  default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

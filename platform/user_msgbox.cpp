// Message boxes and beeps.
//
// A message box is a Qt dialog of our own (text, icon, the buttons of its type, the
// default button) shown without Qt's modal loop: the box runs our GetMessage loop until a
// button is chosen, so timers, posted messages and painting keep flowing underneath. The
// owner's top-level window is disabled meanwhile and gets its focus window back
// afterwards. Esc and the window's close button choose Cancel (OK in a box with OK
// alone); other boxes cannot be closed that way.
#include "platform/qt_app.h"
#include "platform/session.h"
#include "platform/user_internal.h"
#include "platform/user_test.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <deque>
#include <vector>

int MessageBeepCount = 0;
UINT LastBeepType = 0;

namespace {
std::deque<int> Script;
std::vector<MessageBoxRecord> Log;

struct BoxButton {
  int id;
  const char *text;   // the English text, with its mnemonic
  const char *qtText; // the same button in Qt's own translations (context "QPlatformTheme")
};

constexpr BoxButton OkButton{IDOK, "OK", "OK"};
constexpr BoxButton CancelButton{IDCANCEL, "Cancel", "Cancel"};
constexpr BoxButton AbortButton{IDABORT, "&Abort", "Abort"};
constexpr BoxButton RetryButton{IDRETRY, "&Retry", "Retry"};
constexpr BoxButton IgnoreButton{IDIGNORE, "&Ignore", "Ignore"};
constexpr BoxButton YesButton{IDYES, "&Yes", "&Yes"};
constexpr BoxButton NoButton{IDNO, "&No", "&No"};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
  case MB_OKCANCEL: return {OkButton, CancelButton};
  case MB_ABORTRETRYIGNORE: return {AbortButton, RetryButton, IgnoreButton};
  case MB_YESNOCANCEL: return {YesButton, NoButton, CancelButton};
  case MB_YESNO: return {YesButton, NoButton};
  case MB_RETRYCANCEL: return {RetryButton, CancelButton};
  default: return {OkButton};
  }
}

// The mnemonic of a button text (the letter after a single "&"), lower case; 0 when none.
QChar MnemonicOf(const QString &text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// A button's text in the language of the system texts (SetSystemTextLanguage): Qt's own
// translation where there is one; a button that has a mnemonic in English gets one there
// too (its first letter no other button has taken).
QString ButtonText(const BoxButton &b, const std::vector<QChar> &taken) {
  QString translated = QCoreApplication::translate("QPlatformTheme", b.qtText);
  if (translated == QString::fromLatin1(b.qtText)) return QString::fromLatin1(b.text);
  if (!MnemonicOf(QString::fromLatin1(b.text)).isNull() && MnemonicOf(translated).isNull()) {
    for (qsizetype i = 0; i < translated.size(); ++i)
      if (translated[i].isLetter() &&
          std::find(taken.begin(), taken.end(), translated[i].toLower()) == taken.end())
        return translated.left(i) + u'&' + translated.mid(i);
  }
  return translated;
}

// The answer of Esc and the close button, 0 when the box has none.
int CancelAnswer(const std::vector<BoxButton> &buttons) {
  for (const BoxButton &b : buttons)
    if (b.id == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 && buttons[0].id == IDOK ? IDOK : 0;
}

int DefaultIndex(UINT type, std::size_t count) {
  std::size_t i = (type & MB_DEFMASK) >> 8;
  return static_cast<int>(i < count ? i : 0);
}

QStyle::StandardPixmap IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
  case MB_ICONHAND: return QStyle::SP_MessageBoxCritical;
  case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
  case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
  case MB_ICONASTERISK: return QStyle::SP_MessageBoxInformation;
  default: return QStyle::SP_CustomBase;
  }
}

class BoxDialog : public QDialog {
public:
  BoxDialog(QWidget *parent, int *result, int cancel) : QDialog(parent), result(result), cancel(cancel) {}
  void Choose(int id) {
    if (*result == 0) {
      *result = id;
      PostMessage(HWND(), WM_NULL, 0, 0); // wakes our loop
    }
  }
  std::vector<std::pair<QChar, int>> mnemonics; // each button's mnemonic and answer

protected:
  // A button's mnemonic letter presses it, with Alt or without, as in the system's boxes.
  void keyPressEvent(QKeyEvent *e) override {
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !e->text().isEmpty()) {
      QChar typed = e->text()[0].toLower();
      for (const auto &[letter, id] : mnemonics)
        if (letter == typed) {
          e->accept();
          Choose(id);
          return;
        }
    }
    QDialog::keyPressEvent(e);
  }
  void reject() override {
    if (cancel) Choose(cancel);
  }

private:
  int *result;
  int cancel;
};

// The windows a box disables: the owner's top-level window, or all of ours (task modal).
std::vector<HWND> WindowsToDisable(HWND owner, UINT type) {
  std::vector<HWND> out;
  if (type & MB_TASKMODAL) {
    for (HWND h : TopLevelWindows())
      if (IsWindowEnabled(h)) out.push_back(h);
  } else if (HWND top = TopLevelOf(owner); top && IsWindowEnabled(top)) {
    out.push_back(top);
  }
  return out;
}
} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  EnsureGuiApp();
  std::vector<BoxButton> buttons = ButtonsOf(type);
  int cancel = CancelAnswer(buttons);
  int defIndex = DefaultIndex(type, buttons.size());
  MessageBoxRecord record;
  record.owner = owner;
  record.title = caption ? caption : "Error";
  record.text = text ? text : "";
  record.type = type;

  if ((type & MB_ICONMASK) == MB_ICONHAND) ++ErrorBoxCount;
  if (HeadlessRun()) {
    // Nobody can see the box: its caption and text go to standard error, and it takes
    // its default answer at once.
    WriteToStandardError((record.title + ": " + record.text).c_str());
    record.answer = buttons[static_cast<std::size_t>(defIndex)].id;
    Log.push_back(record);
    return record.answer;
  }

  Window *ow = FindWindowRecord(TopLevelOf(owner));
  int result = 0;
  BoxDialog box(ow ? ow->frame : nullptr, &result, cancel);
  box.setWindowTitle(AnsiToQString(record.title.c_str()));
  box.setWindowModality(ow ? Qt::WindowModal : Qt::NonModal);
  box.setSizeGripEnabled(false);
  auto *outer = new QVBoxLayout(&box);
  auto *row = new QHBoxLayout;
  QStyle::StandardPixmap icon = IconOf(type);
  if (icon != QStyle::SP_CustomBase) {
    auto *iconLabel = new QLabel(&box);
    int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(icon, nullptr, &box).pixmap(size, size));
    iconLabel->setAlignment(Qt::AlignTop);
    row->addWidget(iconLabel);
  }
  auto *label = new QLabel(AnsiToQString(record.text.c_str()), &box);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  row->addWidget(label, 1);
  outer->addLayout(row);
  auto *buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  QPushButton *defaultButton = nullptr;
  std::vector<QChar> taken;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QString text = ButtonText(buttons[i], taken);
    auto *b = new QPushButton(text, &box);
    record.buttons.push_back(QStringToAnsi(text));
    int id = buttons[i].id;
    if (QChar letter = MnemonicOf(text); !letter.isNull()) {
      taken.push_back(letter);
      box.mnemonics.emplace_back(letter, id);
    }
    QObject::connect(b, &QPushButton::clicked, &box, [&box, id] { box.Choose(id); });
    if (static_cast<int>(i) == defIndex) {
      b->setDefault(true);
      defaultButton = b;
    } else {
      b->setAutoDefault(false);
    }
    buttonRow->addWidget(b);
  }
  buttonRow->addStretch(1);
  outer->addLayout(buttonRow);
  if (!caption) box.setWindowTitle(QStringLiteral("Error"));

  HWND focus = GetFocus();
  std::vector<HWND> disabled = WindowsToDisable(owner, type);
  for (HWND h : disabled) EnableWindow(h, FALSE);

  int scripted = 0;
  if (!Script.empty()) {
    scripted = Script.front();
    Script.pop_front();
  } else if (GuiIsOffscreen()) {
    scripted = buttons[static_cast<std::size_t>(defIndex)].id; // nobody can answer
  }
  box.show();
  if (!GuiIsOffscreen()) box.raise();
  box.activateWindow();
  if (defaultButton) defaultButton->setFocus(Qt::OtherFocusReason);
  // A scripted or default answer comes once the queue is idle (as a user would answer
  // after the program had painted), or after a bounded number of messages.
  int handled = 0;
  while (!result) {
    MSG msg;
    if (scripted && (handled >= 1000 || !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE))) {
      result = scripted;
      break;
    }
    ++handled;
    if (!GetMessage(&msg, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends the program
      result = cancel ? cancel : buttons[static_cast<std::size_t>(defIndex)].id;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  box.hide();
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (!disabled.empty())
    if (Window *tw = FindWindowRecord(disabled.front()); tw && tw->visible) SetActiveWindow(tw->handle);
  if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
  record.answer = result;
  Log.push_back(record);
  return result;
}

BOOL MessageBeep(UINT type) {
  ++MessageBeepCount;
  LastBeepType = type;
  EnsureGuiApp();
  QApplication::beep();
  return TRUE;
}

bool NobodyCanAnswer() { return GuiIsOffscreen(); }
void MessageBoxScriptAnswer(int id) { Script.push_back(id); }
void MessageBoxClearScript() { Script.clear(); }
int MessageBoxScriptLeft() { return static_cast<int>(Script.size()); }
const std::vector<MessageBoxRecord> &MessageBoxLog() { return Log; }
void MessageBoxResetLog() { Log.clear(); }

// The common file dialogs and the colour chooser: Qt's own (non-native) dialogs, shown
// window-modal over the owner and run by our GetMessage loop, never by exec(), so timers,
// posted messages and painting go on meanwhile. The owner is disabled while one runs.
//
// The file dialogs take any name and make the checks the OFN_ flags ask for themselves,
// with our message boxes, showing the dialog again when a check refuses the name: the
// directory must exist (OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST), the file must exist
// (OFN_FILEMUSTEXIST), a file that does not exist is created only when the user agrees
// (OFN_CREATEPROMPT), an existing one is replaced only when the user agrees
// (OFN_OVERWRITEPROMPT). Names are the system's bytes both ways. A Windows "*.*" pattern
// means every file, so it becomes "*" here.
#include "platform/commdlg.h"
#include "platform/commdlg_internal.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/session.h"
#include "platform/user_internal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

DWORD LastError = 0;
std::deque<FileDialogAnswer> FileScript;
std::vector<FileDialogRecord> FileLog;
std::deque<ColorDialogAnswer> ColorScript;
std::vector<ColorDialogRecord> ColorLog;

constexpr std::size_t NAME_LIMIT = 259; // longest name a dialog takes as its initial name

QString FromSystem(const std::string &bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToSystem(const QString &name) {
  QByteArray b = QFile::encodeName(name);
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

bool IsDirectory(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string DirectoryOf(const std::string &path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

} // namespace

QWidget *OwnerWidget(HWND owner) {
  Window *w = FindWindowRecord(TopLevelOf(owner));
  return w ? (w->frame ? w->frame : w->client) : nullptr;
}

// Runs dialog (already set up) as a modal loop of ours; true when it was accepted. A quit
// met meanwhile cancels the dialog and is queued again for the loop below us.
bool RunModal(QDialog *dialog, const std::function<void()> &answer) {
  int result = -1;
  auto connection = QObject::connect(dialog, &QDialog::finished, [&result](int r) {
    result = r;
    WakeQueue();
  });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  QTimer::singleShot(0, dialog, answer);
  while (result < 0) {
    MSG msg;
    if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        dialog->reject();
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    if (result < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // as GetMessage waits
  }
  QObject::disconnect(connection);
  dialog->hide();
  return result == QDialog::Accepted;
}

namespace {

// --- the file dialogs -------------------------------------------------------------------

struct Filter {
  std::string description; // as given (1252)
  QString qt;              // "description (patterns)" for Qt
};

std::vector<Filter> ParseFilters(LPCSTR filter) {
  std::vector<Filter> result;
  for (const char *p = filter; p && *p;) {
    std::string description = p;
    p += description.size() + 1;
    std::string pattern = p;
    p += pattern.size() + (pattern.empty() ? 0 : 1);
    QStringList patterns;
    for (const QString &one : AnsiToQString(pattern.c_str()).split(';', Qt::SkipEmptyParts)) {
      QString t = one.trimmed();
      patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    result.push_back({description, AnsiToQString(description.c_str()) + " (" + patterns.join(' ') + ")"});
    if (pattern.empty()) break;
  }
  return result;
}

int Ask(HWND owner, const std::string &title, const std::string &name, const char *format, UINT type) {
  std::string shown = QStringToAnsi(FromSystem(name));
  std::string text;
  for (const char *p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      text += shown;
      ++p;
    } else {
      text += *p;
    }
  }
  return MessageBox(owner, text.c_str(), title.c_str(), type);
}

// The name the user gave passes the checks of the flags (asking where they say so).
bool NameAccepted(const OPENFILENAME *ofn, const std::string &title, const std::string &name) {
  HWND owner = ofn->hwndOwner;
  bool exists = Exists(name);
  if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsDirectory(DirectoryOf(name))) {
    Ask(owner, title, name, "%s\nThe folder does not exist.\nCheck the name and try again.",
        MB_OK | MB_ICONWARNING);
    return false;
  }
  if ((ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    Ask(owner, title, name, "%s\nFile not found.\nCheck the file name and try again.",
        MB_OK | MB_ICONWARNING);
    return false;
  }
  if ((ofn->Flags & OFN_CREATEPROMPT) && !exists)
    return Ask(owner, title, name, "%s\nThis file does not exist.\nCreate the file?",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
  if ((ofn->Flags & OFN_OVERWRITEPROMPT) && exists)
    return Ask(owner, title, name, "%s already exists.\nDo you want to replace it?",
               MB_YESNO | MB_ICONWARNING) == IDYES;
  return true;
}

// Puts the chosen name into the record; false (with the error set) when it does not fit.
bool StoreName(OPENFILENAME *ofn, const std::string &full) {
  if (full.size() + 1 > ofn->nMaxFile || full.size() > 0xFFFF) {
    LastError = FNERR_BUFFERTOOSMALL;
    if (ofn->nMaxFile >= 2) {
      std::size_t needed = full.size() + 1;
      ofn->lpstrFile[0] = static_cast<char>(needed & 0xFF);
      ofn->lpstrFile[1] = static_cast<char>((needed >> 8) & 0xFF);
    }
    return false;
  }
  std::memcpy(ofn->lpstrFile, full.c_str(), full.size() + 1);
  std::size_t slash = full.rfind('/');
  std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = full.rfind('.');
  ofn->nFileOffset = static_cast<WORD>(nameAt);
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > nameAt ? dot + 1 : full.size());
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    lstrcpyn(ofn->lpstrFileTitle, full.c_str() + nameAt, static_cast<int>(ofn->nMaxFileTitle));
  return true;
}

// Types a name as a user would: a name with a folder first opens that folder (when it
// exists), then the name goes into the name field.
void TypeName(QFileDialog *dialog, const std::string &name) {
  std::string base = name;
  if (std::size_t slash = name.rfind('/'); slash != std::string::npos) {
    std::string folder = slash == 0 ? "/" : name.substr(0, slash);
    if (folder[0] != '/') folder = ToSystem(dialog->directory().absolutePath()) + "/" + folder;
    if (IsDirectory(folder)) {
      dialog->setDirectory(FromSystem(folder));
      base = name.substr(slash + 1);
    }
  }
  if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
    edit->setText(FromSystem(base));
  else dialog->selectFile(FromSystem(base));
}

// The filter the dialog has selected, from 0; -1 for none. (Qt may give the filter as
// shown, without the patterns it was given.)
int SelectedFilter(const QFileDialog &dialog, const std::vector<Filter> &filters) {
  QString selected = dialog.selectedNameFilter();
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (selected == filters[i].qt || selected == AnsiToQString(filters[i].description.c_str()))
      return static_cast<int>(i);
  return -1;
}

// Presses the dialog's Open or Save button, as the user would: the dialog reads its name field.
void PressAccept(QFileDialog *dialog) {
  if (auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
    for (QAbstractButton *b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole && b->isEnabled()) {
        b->click();
        return;
      }
  static_cast<QDialog *>(dialog)->accept();
}

BOOL RunFileDialog(OPENFILENAME *ofn, bool save) {
  LastError = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    LastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    LastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  std::string initialName = initial;
  std::string directory =
      ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : CurrentDirectory();
  if (std::size_t slash = initial.rfind('/'); slash != std::string::npos) {
    directory = slash == 0 ? "/" : initial.substr(0, slash);
    initialName = initial.substr(slash + 1);
  }
  if (initial.size() > NAME_LIMIT || initialName.size() > 255) {
    LastError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  if (!IsDirectory(directory)) directory = CurrentDirectory();

  EnsureGuiApp();
  std::string title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  if (HeadlessRun() && FileScript.empty()) {
    // Nobody can choose a file: the dialog is cancelled, and standard error says why.
    WriteToStandardError(
        (title + ": no file can be chosen without a display; name it in the command").c_str());
    return FALSE;
  }
  QFileDialog dialog(OwnerWidget(ofn->hwndOwner), AnsiToQString(title.c_str()));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // our own question, our loop
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setDirectory(FromSystem(directory));

  std::vector<Filter> filters = ParseFilters(ofn->lpstrFilter);
  QStringList qtFilters;
  for (const Filter &f : filters) qtFilters << f.qt;
  if (!qtFilters.isEmpty()) {
    dialog.setNameFilters(qtFilters);
    DWORD index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= filters.size() ? ofn->nFilterIndex : 1;
    dialog.selectNameFilter(qtFilters[static_cast<qsizetype>(index - 1)]);
  }
  if (!initialName.empty()) TypeName(&dialog, initialName);
  // The size, type and date columns as wide as what they show; the name takes the rest.
  if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }

  QCheckBox *readOnly = nullptr;
  if (!(ofn->Flags & OFN_HIDEREADONLY)) {
    readOnly = new QCheckBox(ReadOnlyBoxText(), &dialog);
    readOnly->setObjectName(QStringLiteral("readOnlyBox"));
    readOnly->setChecked((ofn->Flags & OFN_READONLY) != 0);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
      grid->addWidget(readOnly, grid->rowCount(), 1, 1, grid->columnCount() - 1);
  }

  FileDialogRecord record;
  record.save = save;
  record.title = title;
  record.directory = ToSystem(dialog.directory().absolutePath());
  record.initialName = initialName;
  for (const Filter &f : filters) record.filters.push_back(f.description);
  if (int selected = SelectedFilter(dialog, filters); selected >= 0)
    record.selectedFilter = filters[static_cast<std::size_t>(selected)].description;
  for (const QLabel *label : dialog.findChildren<QLabel *>())
    record.texts.push_back(QStringToAnsi(label->text()));
  for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
    if (!button->text().isEmpty()) record.texts.push_back(QStringToAnsi(button->text()));
  record.readOnlyShown = readOnly != nullptr;
  record.readOnlyTicked = readOnly && readOnly->isChecked();
  FileLog.push_back(record);

  OwnerLock lock(ofn->hwndOwner);
  // The scripted answers, one after another while the dialog stays open (a typed folder
  // name only opens that folder).
  std::function<void()> answer;
  answer = [&dialog, readOnly, &answer] {
    if (!dialog.isVisible()) return;
    if (FileScript.empty()) {
      if (GuiIsOffscreen()) dialog.reject(); // nobody can answer
      return;
    }
    FileDialogAnswer a = FileScript.front();
    FileScript.pop_front();
    auto give = [&dialog, readOnly, a, &answer] {
      if (!a.ok) {
        dialog.reject();
        return;
      }
      if (readOnly && a.readOnly >= 0) readOnly->setChecked(a.readOnly != 0);
      if (!a.name.empty()) TypeName(&dialog, a.name);
      PressAccept(&dialog);
      if (dialog.isVisible()) // a folder was opened: the next answer is for the same showing
        QTimer::singleShot(0, &dialog, answer);
    };
    if (a.delayMs > 0) QTimer::singleShot(a.delayMs, &dialog, give);
    else give();
  };
  std::string chosen;
  for (;;) {
    if (!RunModal(&dialog, answer)) return FALSE; // cancelled: no error
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) continue;
    chosen = ToSystem(QFileInfo(files.first()).absoluteFilePath());
    std::size_t slash = chosen.rfind('/');
    std::string namePart = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && namePart.find('.') == std::string::npos && !Exists(chosen))
      chosen += std::string(".") + ofn->lpstrDefExt;
    if (NameAccepted(ofn, title, chosen)) break;
  }

  if (!StoreName(ofn, chosen)) return FALSE;
  if (readOnly) {
    if (readOnly->isChecked()) ofn->Flags |= OFN_READONLY;
    else ofn->Flags &= ~OFN_READONLY;
  }
  if (int selected = SelectedFilter(dialog, filters); selected >= 0)
    ofn->nFilterIndex = static_cast<DWORD>(selected + 1);
  if (!(ofn->Flags & OFN_NOCHANGEDIR) && chdir(DirectoryOf(chosen).c_str()) != 0) {
    // The working directory stays where it was.
  }
  return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME *ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME *ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return LastError; }

// --- the colour chooser -----------------------------------------------------------------

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor &c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
constexpr int CUSTOM_COUNT = 16;
} // namespace

BOOL ChooseColor(CHOOSECOLOR *cc) {
  LastError = 0;
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
    LastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  EnsureGuiApp();
  COLORREF initial = (cc->Flags & CHOOSECOLOR_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  ColorDialogRecord record;
  record.initial = initial;
  int customs = std::min(CUSTOM_COUNT, QColorDialog::customCount());
  for (int i = 0; i < customs; ++i) {
    COLORREF c = cc->lpCustColors ? cc->lpCustColors[i] : RGB(255, 255, 255);
    QColorDialog::setCustomColor(i, ToQColor(c));
    record.custom.push_back(c);
  }
  ColorLog.push_back(record);

  QColorDialog dialog(ToQColor(initial), OwnerWidget(cc->hwndOwner));
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  OwnerLock lock(cc->hwndOwner);
  auto answer = [&dialog] {
    if (ColorScript.empty()) {
      if (GuiIsOffscreen()) dialog.reject();
      return;
    }
    ColorDialogAnswer a = ColorScript.front();
    ColorScript.pop_front();
    if (!a.ok) {
      dialog.reject();
      return;
    }
    if (a.customSlot >= 0 && a.customSlot < QColorDialog::customCount())
      QColorDialog::setCustomColor(a.customSlot, ToQColor(a.customColor));
    dialog.setCurrentColor(ToQColor(a.color));
    dialog.accept();
  };
  if (!RunModal(&dialog, answer)) return FALSE;
  cc->rgbResult =
      FromQColor(dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor());
  if (cc->lpCustColors)
    for (int i = 0; i < customs; ++i) cc->lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
  return TRUE;
}

// --- test support -----------------------------------------------------------------------

void FileDialogScriptAnswer(const FileDialogAnswer &answer) { FileScript.push_back(answer); }
void FileDialogClearScript() { FileScript.clear(); }
int FileDialogScriptLeft() { return static_cast<int>(FileScript.size()); }
const std::vector<FileDialogRecord> &FileDialogLog() { return FileLog; }
void FileDialogResetLog() { FileLog.clear(); }
void ColorDialogScriptAnswer(const ColorDialogAnswer &answer) { ColorScript.push_back(answer); }
const std::vector<ColorDialogRecord> &ColorDialogLog() { return ColorLog; }
void ColorDialogResetLog() { ColorLog.clear(); }

// The print dialog: Qt's own (non-native) print dialog on a printer set up from the device
// names and device mode given, run window-modal by our GetMessage loop. It offers the CUPS
// queues and printing into a PDF file, the copies, collation and a page range.
#include "platform/commdlg.h"
#include "platform/commdlg_internal.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "platform/kernel_private.h"
#include "platform/qt_app.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// PrintDlg turns the caller's global blocks into plain values, sets up a QPrinter from them, runs
// the dialog on it and, once accepted, reads the QPrinter back into blocks, flags and page
// numbers. ReadNames and MakeNames are the two directions for the device names, SetUpPrinter and
// DescribeMode those for the device mode. The two containers here serve the tests: queued answers
// are used first in, first out, one per dialog, while the log gains a record for each dialog run.
// The caller's struct is written only after acceptance, so a cancelled dialog leaves it as it was.
std::deque<PrintDialogAnswer> PrintScript;
std::vector<PrintDialogRecord> PrintLog;

struct Names {
  std::string driver, device, port;
};

// Copies the three strings out while the block is locked, so they outlive the unlock. False means
// there was no block or it could not be locked; a readable block with an empty device still
// returns true, and PrintDlg then gives up rather than trying the default printer.
bool ReadNames(HGLOBAL block, Names *names) {
  if (!block) return false;
  const auto *base = static_cast<const char *>(GlobalLock(block));
  if (!base) return false;
  DWORD size = GlobalSize(block);
  const auto *dn = reinterpret_cast<const DEVNAMES *>(base);
  // An offset at or past the block's end reads as an empty string, and strnlen stops an
  // unterminated text at that end.
  auto at = [&](WORD offset) {
    return offset < size ? std::string(base + offset, strnlen(base + offset, size - offset)) : std::string();
  };
  names->driver = at(dn->wDriverOffset);
  names->device = at(dn->wDeviceOffset);
  names->port = at(dn->wOutputOffset);
  GlobalUnlock(block);
  return true;
}

HGLOBAL MakeNames(const Names &names) {
  // The 3 is one terminating zero per string. The offsets are WORDs, so a block over 0xFFFF bytes
  // could not be addressed and is refused.
  std::size_t size = sizeof(DEVNAMES) + names.driver.size() + names.device.size() + names.port.size() + 3;
  if (size > 0xFFFF) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  auto *base = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
  if (!base) {
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  auto *dn = reinterpret_cast<DEVNAMES *>(base);
  WORD at = sizeof(DEVNAMES);
  // Packs the strings one after another behind the header, terminators included. With an 8-byte
  // header, "PDF", "PDF" and "/a.pdf" land at 8, 12 and 16 and end at 23, the size computed above.
  for (auto [offset, text] :
       {std::pair{&dn->wDriverOffset, &names.driver}, std::pair{&dn->wDeviceOffset, &names.device},
        std::pair{&dn->wOutputOffset, &names.port}}) {
    *offset = at;
    std::memcpy(base + at, text->c_str(), text->size() + 1);
    at = static_cast<WORD>(at + text->size() + 1);
  }
  GlobalUnlock(block);
  return block;
}

// "device,driver,port" of [windows] split at its first two commas.
Names DefaultNames() {
  char device[260];
  GetProfileString("windows", "device", "", device, sizeof device);
  std::string text = device;
  Names n;
  std::size_t a = text.find(',');
  n.device = text.substr(0, a);
  if (a != std::string::npos) {
    std::size_t b = text.find(',', a + 1);
    // For "LP,CUPS,LPT1:" a is 2 and b is 7, so the driver takes 4 characters from 3 and the port
    // starts at 8. Any further comma stays in the port; a missing comma leaves the later fields
    // empty.
    n.driver = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos) n.port = text.substr(b + 1);
  }
  return n;
}

// The case is ignored. PrintDlg itself returns "PDF" as the device after printing to a file, so
// names handed back to it select PDF again.
bool IsPdf(const Names &n) { return lstrcmpi(n.device.c_str(), "PDF") == 0; }

// Where a PDF goes when no file was named yet.
std::string DefaultPdfFile() {
  return QStringToAnsi(QDir::current().absoluteFilePath(QStringLiteral("print.pdf")));
}

// Any other size gives 0; DescribeMode still stores its width and length.
short PaperCode(const QPageSize &size) {
  if (size.id() == QPageSize::A4) return DMPAPER_A4;
  if (size.id() == QPageSize::Letter) return DMPAPER_LETTER;
  return 0;
}

void SetUpPrinter(QPrinter &printer, const PRINTDLG *pd, const Names &names, const DEVMODE *mode) {
  if (IsPdf(names)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(
        QString::fromLocal8Bit(names.port.empty() ? DefaultPdfFile().c_str() : names.port.c_str()));
    // The locale picks the paper only when the device mode does not name one.
    if (!(mode && (mode->dmFields & DM_PAPERSIZE)))
      printer.setPageSize(QPageSize(kernel::LocaleMeasuresInInches() ? QPageSize::Letter : QPageSize::A4));
  } else {
    printer.setPrinterName(AnsiToQString(names.device.c_str()));
  }
  if (mode && (mode->dmFields & DM_PAPERSIZE)) {
    if (mode->dmPaperSize == DMPAPER_A4) printer.setPageSize(QPageSize(QPageSize::A4));
    if (mode->dmPaperSize == DMPAPER_LETTER) printer.setPageSize(QPageSize(QPageSize::Letter));
  }
  if (mode && (mode->dmFields & DM_ORIENTATION))
    printer.setPageOrientation(mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
  // The count comes from nCopies alone, with 0 taken as 1; dmCopies is not consulted.
  printer.setCopyCount(pd->nCopies > 0 ? pd->nCopies : 1);
  printer.setCollateCopies((pd->Flags & PD_COLLATE) != 0);
  if (pd->Flags & PD_PAGENUMS) {
    printer.setPrintRange(QPrinter::PageRange);
    // An end page of 0xFFFF means none was given: from 3 to 0xFFFF becomes 3 to 3.
    printer.setFromTo(pd->nFromPage, pd->nToPage == 0xFFFF ? pd->nFromPage : pd->nToPage);
  }
}

// Finds the widgets by the object names Qt gives them inside its dialog. One that is not found
// leaves its field at the record's default, without an error.
PrintDialogRecord Describe(QPrintDialog &dialog) {
  PrintDialogRecord r;
  if (auto *box = dialog.findChild<QComboBox *>(QStringLiteral("printers"))) {
    for (int i = 0; i < box->count(); ++i) r.printers.push_back(QStringToAnsi(box->itemText(i)));
    r.printer = QStringToAnsi(box->currentText());
  }
  if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
    r.file = QStringToAnsi(file->text());
  if (auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"))) r.copies = copies->value();
  if (auto *collate = dialog.findChild<QCheckBox *>(QStringLiteral("collate")))
    r.collate = collate->isChecked();
  if (auto *range = dialog.findChild<QRadioButton *>(QStringLiteral("printRange")))
    r.pageRange = range->isChecked();
  return r;
}

// Gives a scripted answer through the dialog's own widgets, as a user would.
void Answer(QPrintDialog &dialog, const PrintDialogAnswer &a) {
  if (!a.ok) {
    dialog.reject();
    return;
  }
  if (!a.printer.empty())
    if (auto *box = dialog.findChild<QComboBox *>(QStringLiteral("printers"))) {
      int i = box->findText(AnsiToQString(a.printer.c_str()));
      // A printer name that is not in the list keeps the current choice.
      if (i >= 0) box->setCurrentIndex(i);
    }
  if (!a.file.empty())
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
      file->setText(QString::fromLocal8Bit(a.file.c_str()));
  if (a.copies > 0)
    if (auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"))) copies->setValue(a.copies);
  if (a.collate >= 0)
    if (auto *collate = dialog.findChild<QCheckBox *>(QStringLiteral("collate")))
      collate->setChecked(a.collate == 1);
  if (a.fromPage > 0) {
    auto *range = dialog.findChild<QRadioButton *>(QStringLiteral("printRange"));
    auto *from = dialog.findChild<QSpinBox *>(QStringLiteral("from"));
    auto *to = dialog.findChild<QSpinBox *>(QStringLiteral("to"));
    if (range && from && to) {
      range->setChecked(true);
      // The end page is set on both sides of the start page, so it finishes at a.toPage even if
      // changing the start moves it.
      to->setValue(a.toPage);
      from->setValue(a.fromPage);
      to->setValue(a.toPage);
    }
  } else if (auto *all = dialog.findChild<QRadioButton *>(QStringLiteral("printAll"))) {
    // Needed because the dialog may have opened with a page range from the caller's flags.
    all->setChecked(true);
  }
  dialog.accept();
}

// The device mode of the printer as the dialog left it, asking for one copy.
void DescribeMode(const QPrinter &printer, const Names &names, DEVMODE *mode) {
  *mode = DEVMODE{};
  lstrcpyn(mode->dmDeviceName, names.device.c_str(), sizeof mode->dmDeviceName);
  mode->dmSpecVersion = 0x30A;
  mode->dmSize = 68;
  QPageLayout layout = printer.pageLayout();
  mode->dmFields = DM_ORIENTATION | DM_COPIES | DM_PAPERSIZE;
  mode->dmOrientation =
      layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode->dmPaperSize = PaperCode(layout.pageSize());
  QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  // In tenths of a millimetre: A4, 210 by 297 mm, gives 2100 by 2970.
  mode->dmPaperWidth = static_cast<short>(qRound(mm.width() * 10));
  mode->dmPaperLength = static_cast<short>(qRound(mm.height() * 10));
  // The chosen count goes back in nCopies instead.
  mode->dmCopies = 1;
  mode->dmPrintQuality = DMRES_MEDIUM;
}

bool StoreMode(HGLOBAL *block, const DEVMODE &mode) {
  // An existing block is overwritten in place and keeps its handle; only an empty handle gets a
  // new block, which the caller receives through the pointer.
  if (!*block) *block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
  auto *p = *block ? static_cast<DEVMODE *>(GlobalLock(*block)) : nullptr;
  if (!p) return false;
  *p = mode;
  GlobalUnlock(*block);
  return true;
}

} // namespace

BOOL PrintDlg(PRINTDLG *pd) {
  if (!pd || pd->lStructSize != sizeof(PRINTDLG)) return FALSE;
  EnsureGuiApp();
  Names names;
  if (!ReadNames(pd->hDevNames, &names)) names = DefaultNames();
  if (names.device.empty()) return FALSE; // no printer at all
  // Stays unset unless the caller's block could be locked; haveMode guards its use.
  DEVMODE mode;
  bool haveMode = false;
  if (pd->hDevMode)
    if (auto *p = static_cast<const DEVMODE *>(GlobalLock(pd->hDevMode))) {
      mode = *p;
      haveMode = true;
      GlobalUnlock(pd->hDevMode);
    }

  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, pd, names, haveMode ? &mode : nullptr);
  QPrintDialog dialog(&printer, OwnerWidget(pd->hwndOwner));
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                     QAbstractPrintDialog::PrintCollateCopies |
                                                     QAbstractPrintDialog::PrintShowPageSize;
  if (!(pd->Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
  if (!(pd->Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  // Zero limits mean none were given, so the range becomes 1 to 0xFFFF.
  dialog.setMinMax(pd->nMinPage > 0 ? pd->nMinPage : 1, pd->nMaxPage > 0 ? pd->nMaxPage : 0xFFFF);
  // Declared after the dialog, so it is destroyed first: the owner is enabled and active again
  // before the dialog goes away.
  OwnerLock lock(pd->hwndOwner);
  bool logged = false;
  auto answer = [&dialog, &logged] {
    PrintLog.push_back(Describe(dialog));
    logged = true;
    if (PrintScript.empty()) {
      // With no script and no user, the modal loop would otherwise wait for ever.
      if (GuiIsOffscreen()) dialog.reject();
      return;
    }
    PrintDialogAnswer a = PrintScript.front();
    PrintScript.pop_front();
    if (a.delayMs > 0) {
      // The answer is captured by value because a is local, and the dialog is the timer's context,
      // so the call is dropped if the dialog is destroyed first.
      QTimer::singleShot(a.delayMs, &dialog, [&dialog, a] { Answer(dialog, a); });
      return;
    }
    Answer(dialog, a);
  };
  bool accepted = RunModal(&dialog, answer);
  // Covers a dialog that ended before the answer callback ran.
  if (!logged) PrintLog.push_back(Describe(dialog));
  if (!accepted) return FALSE;

  Names chosen;
  if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) {
    chosen.driver = "PDF";
    chosen.device = "PDF";
    chosen.port = printer.outputFileName().toLocal8Bit().toStdString();
  } else {
    chosen.driver = "CUPS";
    chosen.device = QStringToAnsi(printer.printerName());
    chosen.port = chosen.device;
  }
  // Built before anything of the caller's is replaced, so a failure here or in StoreMode leaves
  // the old hDevNames valid.
  HGLOBAL newNames = MakeNames(chosen);
  if (!newNames) return FALSE;
  DEVMODE out;
  DescribeMode(printer, chosen, &out);
  if (!StoreMode(&pd->hDevMode, out)) {
    GlobalFree(newNames);
    return FALSE;
  }
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevNames = newNames;
  // Clamped to what the WORD field can hold.
  pd->nCopies = static_cast<WORD>(std::clamp(printer.copyCount(), 1, 0xFFFF));
  pd->Flags &= ~(PD_COLLATE | PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE);
  if (printer.collateCopies()) pd->Flags |= PD_COLLATE;
  if (chosen.driver == "PDF") pd->Flags |= PD_PRINTTOFILE;
  // Without a page range the caller's nFromPage and nToPage keep their values.
  if (printer.printRange() == QPrinter::PageRange) {
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = static_cast<WORD>(printer.fromPage());
    pd->nToPage = static_cast<WORD>(printer.toPage());
  }
  return TRUE;
}

void PrintDialogScriptAnswer(const PrintDialogAnswer &answer) { PrintScript.push_back(answer); }
// Refers to the live log, so a later dialog or a reset can invalidate references to its records.
const std::vector<PrintDialogRecord> &PrintDialogLog() { return PrintLog; }
// Answers still queued are kept.
void PrintDialogResetLog() { PrintLog.clear(); }

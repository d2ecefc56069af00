// Printer and information DCs, and the print job.
//
// A printer DC is either a CUPS printer (a QPrinter at its high resolution) or the device
// "PDF", whose port names the file the pages go into (a PDF writer at 1200 pixels per
// inch, with no hardware margins). One QPainter lives from StartDoc to EndDoc (a printer
// starts a new job with every begin()), and every StartPage after the first turns the page.
//
// A PDF is written as the editor writes a text: into a new file beside the target, which
// EndDoc flushes and renames over it, so a cancelled, aborted or failed job leaves the old
// file as it was (or no file). Its bytes go through _lwrite, so a full disk is seen at the
// write that meets it: the next EndPage, or EndDoc, reports SP_OUTOFDISK.
//
// The device mode decides the orientation and the paper; without one the PDF device takes
// A4 (Letter where the locale measures in inches) and a printer its own. The device always
// prints one copy: copies are the caller's business.
//
// Raster operations other than copies do not exist on printers: InvertRect and the XOR
// operations do nothing there.
#include "platform/filereplace.h"
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/kernel_private.h"
#include "platform/qt_app.h"

#include <QtCore/QIODevice>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include <cerrno>
#include <cstring>

constexpr int PDF_RESOLUTION = 1200; // pixels per inch of the PDF device

// The bytes of a PDF job, written with _lwrite to the replacement file. The first failing
// write is remembered; later ones are refused.
class HfileDevice : public QIODevice {
public:
  explicit HfileDevice(HFILE file) : file_(file) {}
  bool isSequential() const override { return true; }
  UINT failure() const { return failure_; } // DOS code of the first failed write, 0 while none

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 length) override {
    if (failure_) return -1;
    qint64 done = 0;
    while (done < length) {
      long chunk = static_cast<long>(std::min<qint64>(length - done, 1 << 20));
      long n = _hwrite(file_, data + done, chunk);
      if (n != chunk) {
        failure_ = n < 0 && LastDosError() ? LastDosError() : DOSERR_DISK_FULL;
        return -1;
      }
      done += n;
    }
    return done;
  }

private:
  HFILE file_;
  UINT failure_ = 0;
};

struct PdfOutput {
  FileReplace replace;             // the new file beside the target
  bool replacing = false;          // replace is open
  std::unique_ptr<HfileDevice> io; // its bytes
  std::unique_ptr<QPdfWriter> writer;
  ~PdfOutput() {
    if (replacing) AbortFileReplace(&replace);
  }
};

DeviceContext::~DeviceContext() {
  delete pdfOut;
  delete printPainter;
  delete printer;
}

bool IsPrinterDc(const DeviceContext *dc) {
  return dc && (dc->kind == DcKind::Printer || dc->kind == DcKind::Info) && (dc->printer || dc->pdf);
}

namespace {
// A null device is not the PDF device, and the name matches in either case, so "pdf" works too.
bool IsPdfDevice(LPCSTR device) { return device && lstrcmpi(device, "PDF") == 0; }

QPageSize PaperOf(const DEVMODE *mode) {
  if (mode && (mode->dmFields & DM_PAPERSIZE)) {
    if (mode->dmPaperSize == DMPAPER_A4) return QPageSize(QPageSize::A4);
    if (mode->dmPaperSize == DMPAPER_LETTER) return QPageSize(QPageSize::Letter);
    if (mode->dmPaperWidth > 0 && mode->dmPaperLength > 0)
      return QPageSize(QSizeF(mode->dmPaperWidth / 10.0, mode->dmPaperLength / 10.0), QPageSize::Millimeter);
  }
  return QPageSize(kernel::LocaleMeasuresInInches() ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout::Orientation OrientationOf(const DEVMODE *mode, QPageLayout::Orientation otherwise) {
  if (!mode || !(mode->dmFields & DM_ORIENTATION)) return otherwise;
  return mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The CUPS printer of that name, set up from the device mode; null when there is none.
QPrinter *MakeCupsPrinter(LPCSTR device, const DEVMODE *mode) {
  QString wanted = AnsiToQString(device ? device : "");
  if (wanted.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(wanted)) return nullptr;
  auto *printer = new QPrinter(QPrinter::HighResolution);
  printer->setPrinterName(wanted);
  printer->setOutputFormat(QPrinter::NativeFormat);
  if (mode && (mode->dmFields & DM_PAPERSIZE)) printer->setPageSize(PaperOf(mode));
  printer->setPageOrientation(OrientationOf(mode, printer->pageLayout().orientation()));
  printer->setCopyCount(1);
  printer->setCollateCopies(false);
  return printer;
}

HDC MakePrinterDc(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE *mode, DcKind kind) {
  EnsureGuiApp();
  if (driver && lstrcmpi(driver, "DISPLAY") == 0 && !device) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind == DcKind::Info ? DcKind::Info : DcKind::Screen;
    InitDcState(dc.get());
    return AddDc(std::move(dc));
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = kind;
  if (IsPdfDevice(device)) {
    // A printer context needs the file its pages go to; an information context does not.
    if (kind == DcKind::Printer && (!port || !*port)) return HDC();
    dc->pdf = true;
    dc->printFile = port ? port : "";
    dc->resolution = PDF_RESOLUTION;
    dc->pageLayout = QPageLayout(PaperOf(mode), OrientationOf(mode, QPageLayout::Portrait), QMarginsF());
  } else {
    dc->printer = MakeCupsPrinter(device, mode);
    if (!dc->printer) return HDC();
    dc->printerName = device;
    dc->resolution = dc->printer->resolution();
    dc->pageLayout = dc->printer->pageLayout();
  }
  if (mode) dc->mode = *mode;
  InitDcState(dc.get());
  return AddDc(std::move(dc));
}

// Starts the PDF job: the replacement file and a writer on it.
bool StartPdf(DeviceContext *dc, const DOCINFO *info) {
  auto out = std::make_unique<PdfOutput>();
  std::string target = info && info->lpszOutput && *info->lpszOutput ? info->lpszOutput : dc->printFile;
  UINT error = 0;
  if (BeginFileReplace(target.c_str(), &out->replace, &error) == HFILE_ERROR) return false;
  out->replacing = true;
  out->io = std::make_unique<HfileDevice>(out->replace.file);
  out->io->open(QIODevice::WriteOnly);
  out->writer = std::make_unique<QPdfWriter>(out->io.get());
  out->writer->setResolution(dc->resolution);
  out->writer->setPageLayout(dc->pageLayout);
  out->writer->setCreator(QStringLiteral("Olmar"));
  if (info && info->lpszDocName) out->writer->setTitle(AnsiToQString(info->lpszDocName));
  dc->printPainter = new QPainter;
  if (!dc->printPainter->begin(out->writer.get())) {
    delete dc->printPainter;
    dc->printPainter = nullptr;
    return false;
  }
  dc->pdfOut = out.release();
  return true;
}

int WriteFailure(const DeviceContext *dc) {
  if (!dc->pdfOut || !dc->pdfOut->io->failure()) return 0;
  return dc->pdfOut->io->failure() == DOSERR_DISK_FULL ? SP_OUTOFDISK : SP_ERROR;
}

void DropJob(DeviceContext *dc) {
  if (dc->printPainter) {
    if (dc->printer) dc->printer->abort();
    dc->printPainter->end();
    delete dc->printPainter;
    dc->printPainter = nullptr;
  }
  delete dc->pdfOut; // the old file stays as it was
  dc->pdfOut = nullptr;
  dc->pageOpen = false;
}
} // namespace

int PrinterCaps(DeviceContext *dc, int index) {
  const QPageLayout &layout = dc->pageLayout;
  int dpi = dc->resolution;
  QRect full = layout.fullRectPixels(dpi);
  QRect paint = layout.paintRectPixels(dpi);
  switch (index) {
  case DRIVERVERSION: return 0x30A;
  case TECHNOLOGY: return DT_RASPRINTER;
  case HORZSIZE: return qRound(layout.paintRect(QPageLayout::Millimeter).width());
  case VERTSIZE: return qRound(layout.paintRect(QPageLayout::Millimeter).height());
  case HORZRES: return paint.width();
  case VERTRES: return paint.height();
  case BITSPIXEL: return 24;
  case PLANES: return 1;
  case NUMCOLORS: return -1;
  case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT | RC_DIBTODEV;
  case ASPECTX:
  case ASPECTY:
  case ASPECTXY: return 100;
  case LOGPIXELSX:
  case LOGPIXELSY: return dpi;
  case PHYSICALWIDTH: return full.width();
  case PHYSICALHEIGHT: return full.height();
  case PHYSICALOFFSETX: return paint.left();
  case PHYSICALOFFSETY: return paint.top();
  default: return 0;
  }
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE *mode) {
  return MakePrinterDc(driver, device, port, mode, DcKind::Printer);
}

// An information DC answers queries about the printer, but StartDoc refuses its kind.
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE *mode) {
  return MakePrinterDc(driver, device, port, mode, DcKind::Info);
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind == DcKind::Window) return FALSE;
  DropJob(dc);
  delete dc->printer;
  dc->printer = nullptr;
  RemoveDc(hdc);
  return TRUE;
}

int StartDoc(HDC hdc, const DOCINFO *info) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer || dc->printPainter) return SP_ERROR;
  dc->pagesStarted = 0;
  dc->pageOpen = false;
  if (dc->pdf) return StartPdf(dc, info) ? 1 : SP_ERROR;
  if (info && info->lpszDocName) dc->printer->setDocName(AnsiToQString(info->lpszDocName));
  if (info && info->lpszOutput && *info->lpszOutput) {
    dc->printer->setOutputFormat(QPrinter::PdfFormat);
    dc->printer->setOutputFileName(QString::fromLocal8Bit(info->lpszOutput));
  }
  dc->printPainter = new QPainter;
  if (!dc->printPainter->begin(dc->printer)) {
    delete dc->printPainter;
    dc->printPainter = nullptr;
    return SP_ERROR;
  }
  return 1;
}

int StartPage(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter || dc->pageOpen) return SP_ERROR;
  if (dc->pagesStarted > 0) {
    bool turned = dc->pdf ? dc->pdfOut->writer->newPage() : dc->printer->newPage();
    if (!turned) return SP_ERROR;
  }
  ++dc->pagesStarted;
  dc->pageOpen = true;
  return 1;
}

int EndPage(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter || !dc->pageOpen) return SP_ERROR;
  dc->pageOpen = false;
  if (int failure = WriteFailure(dc)) return failure;
  return 1;
}

int EndDoc(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter) return SP_ERROR;
  bool ok = dc->printPainter->end();
  delete dc->printPainter;
  dc->printPainter = nullptr;
  dc->pageOpen = false;
  if (!dc->pdf) return ok ? 1 : SP_ERROR;
  std::unique_ptr<PdfOutput> out(dc->pdfOut);
  dc->pdfOut = nullptr;
  int failure = out->io->failure() == 0                  ? 0
                : out->io->failure() == DOSERR_DISK_FULL ? SP_OUTOFDISK
                                                         : SP_ERROR;
  if (!ok || failure) return failure ? failure : SP_ERROR; // out's destructor keeps the old file
  out->io->close();
  out->replacing = false;
  UINT error = CommitFileReplace(&out->replace);
  if (error) return error == DOSERR_DISK_FULL ? SP_OUTOFDISK : SP_ERROR;
  return 1;
}

int AbortDoc(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer) return SP_ERROR;
  DropJob(dc);
  return 1;
}

// The procedure is neither stored nor called; only the handle is checked.
int SetAbortProc(HDC hdc, ABORTPROC) { return FindDc(hdc) ? 1 : SP_ERROR; }

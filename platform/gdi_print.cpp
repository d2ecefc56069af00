// Printer and information DCs, and the print job.
//
// A printer DC is a QPrinter at its high resolution; one QPainter lives from StartDoc to
// EndDoc (QPrinter starts a new job with every begin()), and every StartPage after the
// first turns the page. The device "PDF" with a file name as port prints into that file;
// any other device names a CUPS printer. Raster operations other than copies do not exist
// on printers: InvertRect and the XOR operations do nothing there.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include <cstring>

namespace {
bool IsPdfDevice(LPCSTR device) { return device && lstrcmpi(device, "PDF") == 0; }

QPrinter *MakePrinter(LPCSTR device, LPCSTR port, const DEVMODE *mode, std::string *file, std::string *name) {
  auto *printer = new QPrinter(QPrinter::HighResolution);
  if (IsPdfDevice(device)) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    *file = port ? port : "";
    printer->setOutputFileName(QString::fromLocal8Bit(file->c_str()));
  } else {
    QString wanted = AnsiToQString(device ? device : "");
    bool found = false;
    for (const QString &n : QPrinterInfo::availablePrinterNames()) found = found || n == wanted;
    if (!found) {
      delete printer;
      return nullptr;
    }
    printer->setPrinterName(wanted);
    *name = device;
  }
  if (mode && (mode->dmFields & DM_ORIENTATION))
    printer->setPageOrientation(mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  if (mode && (mode->dmFields & DM_COPIES) && mode->dmCopies > 0) printer->setCopyCount(mode->dmCopies);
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
  dc->printer = MakePrinter(device, port, mode, &dc->printFile, &dc->printerName);
  if (!dc->printer) return HDC();
  if (mode) dc->mode = *mode;
  InitDcState(dc.get());
  return AddDc(std::move(dc));
}
} // namespace

int PrinterCaps(DeviceContext *dc, int index) {
  QPrinter *p = dc->printer;
  QRect full = p->pageLayout().fullRectPixels(p->resolution());
  QRect paint = p->pageLayout().paintRectPixels(p->resolution());
  switch (index) {
  case DRIVERVERSION: return 0x30A;
  case TECHNOLOGY: return DT_RASPRINTER;
  case HORZSIZE: return qRound(p->pageLayout().paintRect(QPageLayout::Millimeter).width());
  case VERTSIZE: return qRound(p->pageLayout().paintRect(QPageLayout::Millimeter).height());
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
  case LOGPIXELSY: return p->resolution();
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

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE *mode) {
  return MakePrinterDc(driver, device, port, mode, DcKind::Info);
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind == DcKind::Window) return FALSE;
  if (dc->printPainter) {
    dc->printPainter->end();
    delete dc->printPainter;
    dc->printPainter = nullptr;
  }
  delete dc->printer;
  dc->printer = nullptr;
  RemoveDc(hdc);
  return TRUE;
}

int StartDoc(HDC hdc, const DOCINFO *info) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer || dc->printPainter) return SP_ERROR;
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
  dc->pagesStarted = 0;
  return 1;
}

int StartPage(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter || dc->pageOpen) return SP_ERROR;
  if (dc->pagesStarted > 0 && !dc->printer->newPage()) return SP_ERROR;
  ++dc->pagesStarted;
  dc->pageOpen = true;
  return 1;
}

int EndPage(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter || !dc->pageOpen) return SP_ERROR;
  dc->pageOpen = false;
  return 1;
}

int EndDoc(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !dc->printPainter) return SP_ERROR;
  bool ok = dc->printPainter->end();
  delete dc->printPainter;
  dc->printPainter = nullptr;
  dc->pageOpen = false;
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer) return SP_ERROR;
  if (dc->printPainter) {
    dc->printer->abort();
    dc->printPainter->end();
    delete dc->printPainter;
    dc->printPainter = nullptr;
  }
  if (!dc->printFile.empty()) std::remove(dc->printFile.c_str());
  dc->pageOpen = false;
  return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC) { return FindDc(hdc) ? 1 : SP_ERROR; }

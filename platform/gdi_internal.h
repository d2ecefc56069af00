// Private records of the GDI layer: objects (pens, brushes, fonts, bitmaps, palettes,
// regions) and device contexts. Only platform/ includes this header.
//
// Objects. Handles are 16-bit numbers from GDI_FIRST; the numbers below GDI_FIRST are left
// free so that a class brush given as COLOR_ index + 1 is never mistaken for an object.
// The stock objects occupy GDI_FIRST .. GDI_FIRST + STOCK_OBJECT_COUNT - 1 and are never
// deleted. An object deleted while selected into a DC is released when it is unselected.
//
// Device contexts. Coordinates given to drawing functions are logical: device = logical -
// window origin + viewport origin. The effective clip is the intersection of the paint
// region (BeginPaint), the DC's clip and the surface; drawing never leaves it. Each
// drawing call opens a QPainter on the surface for its own duration only, so any number
// of DCs may draw into one image in any order.
#pragma once

#include "platform/gdi.h"
#include "platform/user_internal.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtGui/QRegion>

#include <array>
#include <memory>
#include <vector>

class QPrinter;
struct PdfOutput;

constexpr WORD GDI_FIRST = 0x0100; // first object handle
constexpr WORD GDI_LAST = 0xFFF0;  // last object handle
constexpr WORD HDC_FIRST = 0x0001; // first DC handle
constexpr WORD HDC_LAST = 0xFFF0;  // last DC handle

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette, Region };

// A realised font: the Qt font and our own metrics and advance table.
struct FontData {
  LOGFONT lf;                          // as created
  QFont font;                          // the installed font chosen
  QRawFont raw;                        // its glyphs
  std::array<char16_t, 256> unicode{}; // the character each byte shows
  std::array<int, 256> width{};        // integer advance of each byte
  std::array<quint32, 256> glyph{};    // glyph index of each byte (0: missing)
  int ascent = 0;                      // above the base line
  int descent = 0;                     // below it
  int height = 0;                      // ascent + descent
  int internalLeading = 0;             // height - em size
  int externalLeading = 0;             // extra gap
  int aveWidth = 0;                    // average (fixed: the cell) width
  int maxWidth = 0;                    // widest
  bool fixedPitch = false;             // every byte advances by aveWidth
  std::string face;                    // family actually used (1252)
};

struct GdiObject {
  GdiKind kind = GdiKind::Pen;       // what it is
  bool stock = false;                // never deleted
  int selected = 0;                  // DCs holding it
  bool deletePending = false;        // DeleteObject while selected
  LOGPEN pen;                        // pens
  LOGBRUSH brush;                    // brushes
  QImage pattern;                    // pattern brushes (RGB32)
  std::shared_ptr<FontData> font;    // fonts
  QImage image;                      // bitmaps (RGB32; 1-bit bitmaps expanded)
  int bitsPixel = 32;                // bits per pixel reported
  std::vector<PALETTEENTRY> palette; // palettes
  QRegion region;                    // regions
};

enum class DcKind { Window, Screen, Memory, Printer, Info };

struct DcState {
  HPEN pen;                       // selected pen
  HBRUSH brush;                   // selected brush
  HFONT font;                     // selected font
  HBITMAP bitmap;                 // selected bitmap (memory DCs)
  HPALETTE palette;               // selected palette
  COLORREF textColor = 0;         // text colour
  COLORREF bkColor = 0xFFFFFF;    // background colour
  int bkMode = OPAQUE;            // background mode
  UINT textAlign = 0;             // TA_ bits
  int rop2 = R2_COPYPEN;          // pen mix
  int stretchMode = BLACKONWHITE; // StretchBlt mode
  int charExtra = 0;              // extra pixels per character
  QPoint pos;                     // current position (logical)
  QPoint brushOrg;                // pattern origin (device)
  QPoint viewportOrg;             // device origin
  QPoint windowOrg;               // logical origin
  bool hasClip = false;           // clip is set
  QRegion clip;                   // clip region (device)
};

struct DeviceContext {
  DcKind kind = DcKind::Screen;     // what it draws on
  HWND hwnd;                        // window DCs
  bool paintDc = false;             // made by BeginPaint
  bool hasPaintClip = false;        // the paint region limits drawing
  QRegion paintClip;                // it (device)
  DcState st;                       // the current state
  std::vector<DcState> saved;       // SaveDC stack
  QPrinter *printer = nullptr;      // CUPS printer DCs
  bool pdf = false;                 // the "PDF" device: pages go into printFile
  QPageLayout pageLayout;           // printer DCs: paper, orientation, margins
  int resolution = 0;               // printer DCs: pixels per inch
  QPainter *printPainter = nullptr; // the job's painter (StartDoc to EndDoc)
  std::string printFile;            // PDF output file of a "PDF" printer
  std::string printerName;          // CUPS printer name
  PdfOutput *pdfOut = nullptr;      // the PDF job's file and writer (StartDoc to EndDoc)
  bool pageOpen = false;            // StartPage without EndPage
  int pagesStarted = 0;             // pages begun in this job
  DEVMODE mode;                     // settings
  ~DeviceContext();
};
bool IsPrinterDc(const DeviceContext *dc); // a printer or printer information DC

GdiObject *FindGdiObject(HGDIOBJ h);                        // live object or null
GdiObject *FindGdiObject(HGDIOBJ h, GdiKind kind);          // of that kind, or null
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> o);         // a new handle, 0 when the table is full
DeviceContext *FindDc(HDC hdc);                             // live DC or null
HDC AddDc(std::unique_ptr<DeviceContext> dc);               // a new handle
void RemoveDc(HDC hdc);                                     // unselects its objects and frees it
void InitDcState(DeviceContext *dc);                        // default objects and colours
QImage *DcSurface(DeviceContext *dc);                       // the image drawn on, or null (screen, printer)
QRegion EffectiveClip(DeviceContext *dc);                   // device region drawing may touch
QPoint ToDevice(const DeviceContext *dc, int x, int y);     // logical to device
QRect ToDeviceRect(const DeviceContext *dc, const RECT &r); // normalised device rectangle
void SurfaceChanged(DeviceContext *dc, const QRect &deviceRect); // schedules the screen copy
QColor ToQColor(COLORREF c);                                     // opaque colour
COLORREF FromQRgb(QRgb rgb);                                     // COLORREF of a pixel
COLORREF SysColorForBrush(HBRUSH brush, bool *isSys);            // COLOR_ + 1 brushes
bool BrushColorAt(DeviceContext *dc, HBRUSH brush, int x, int y,
                  QRgb *out);   // the pattern pixel at a device point
bool BrushIsNull(HBRUSH brush); // paints nothing

// A painter for one drawing call: on the DC's surface, or the print job's painter (its
// state saved and restored), with the DC's clip set. ok() is false when there is nothing
// to draw on or the clip is empty.
class DcPainter {
public:
  explicit DcPainter(DeviceContext *dc);
  ~DcPainter();
  DcPainter(const DcPainter &) = delete;
  DcPainter &operator=(const DcPainter &) = delete;
  bool ok() const { return p != nullptr; }
  QPainter *operator->() { return p; }
  QPainter &operator*() { return *p; }

private:
  QPainter own;
  QPainter *p = nullptr;
  bool borrowed = false;
};

// Fonts.
std::shared_ptr<FontData> RealizeFont(const LOGFONT &lf); // null when nothing fits
FontData *DcFont(DeviceContext *dc);                      // the selected font's data (stock fonts included)
const char *VerifiedFixedFamily(); // the default fixed-pitch family, checked at first use
int ScreenDpiY();                  // LOGPIXELSY of the screen
int ScreenDpiX();                  // LOGPIXELSX of the screen

// Raster operations on images (gdi_blit.cpp).
void ApplyRop3(QImage &dest, const QRegion &clip, const QRect &destRect, const QImage *src, QPoint srcOrigin,
               DeviceContext *patternDc, HBRUSH pattern, DWORD rop); // generic ternary operation
void ScrollImage(QImage &image, const QRect &area, int dx, int dy); // moves pixels within area (overlap safe)

// Caret overlay drawing into a copy of the screen image (qt_widgets.cpp, user_test.cpp).
void ApplyCaretOverlay(HWND hwnd, QImage &screenCopy, const QRect &exposed);

extern bool PaletteDeviceForTests; // the screen reports a palette device (gdi_test.h)

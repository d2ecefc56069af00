// GDI services of the platform layer: device contexts, pens, brushes, fonts, bitmaps and
// palettes, drawing, clipping, scrolling, text output and measurement, and printing.
// Implemented on Qt 6 in platform/gdi_*.cpp; no Qt type appears here.
//
// Units. One logical unit is one device pixel (MM_TEXT only): Qt's own scaling is off, and
// LOGPIXELSY is the screen's real resolution, so fonts are sized by the program.
//
// Device contexts. A window DC (GetDC, BeginPaint) draws into the window's backing image at
// any time; Qt only copies that image to the screen. GetDC(0) is a screen DC for measuring
// (drawing into it is discarded). A memory DC draws into the bitmap selected into it.
// A printer DC (CreateDC) draws pages; raster operations other than copies are emulated
// there as far as printing needs them.
//
// Text. TextOut places the top-left corner of the first character cell at (x, y) unless
// SetTextAlign says otherwise. Every character of a fixed-pitch font is placed at a whole
// multiple of the cell width, so a run of n characters always ends at n cells. Strings are
// code page 1252; a font with SYMBOL_CHARSET named "WingDings" maps its bytes to the
// equivalent symbols of an installed font.
//
// Colours. COLORREF is 0x00BBGGRR (types.h). Palette-relative colours are accepted and
// treated as RGB. The alpha byte of every image stays opaque.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------------------
// Records

constexpr int LF_FACESIZE = 32; // room for a face name with its NUL

// A logical font. Heights are in pixels: negative is the character height (em size),
// positive the cell height (character plus internal leading), 0 a default size.
struct LOGFONT {
  int lfHeight = 0;                  // cell height (> 0) or minus the character height (< 0)
  int lfWidth = 0;                   // average width, 0 for the natural width
  int lfEscapement = 0;              // accepted (tenths of degrees); text is horizontal
  int lfOrientation = 0;             // accepted
  int lfWeight = 0;                  // FW_ weight, 0 normal
  BYTE lfItalic = 0;                 // non-zero italic
  BYTE lfUnderline = 0;              // non-zero underlined
  BYTE lfStrikeOut = 0;              // non-zero struck out
  BYTE lfCharSet = 0;                // ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET, OEM_CHARSET
  BYTE lfOutPrecision = 0;           // accepted
  BYTE lfClipPrecision = 0;          // accepted
  BYTE lfQuality = 0;                // accepted
  BYTE lfPitchAndFamily = 0;         // pitch (low 2 bits) and FF_ family
  char lfFaceName[LF_FACESIZE] = {}; // face name, "" for the default fixed-pitch face
};

// A font's metrics (GetTextMetrics).
struct TEXTMETRIC {
  int tmHeight = 0;           // cell height: ascent + descent
  int tmAscent = 0;           // above the base line
  int tmDescent = 0;          // below the base line
  int tmInternalLeading = 0;  // cell height minus the character (em) height
  int tmExternalLeading = 0;  // suggested gap between rows
  int tmAveCharWidth = 0;     // average width (the cell width of a fixed-pitch font)
  int tmMaxCharWidth = 0;     // widest character
  int tmWeight = 0;           // FW_ weight
  BYTE tmItalic = 0;          // non-zero italic
  BYTE tmUnderlined = 0;      // non-zero underlined
  BYTE tmStruckOut = 0;       // non-zero struck out
  BYTE tmFirstChar = 0;       // first code with a glyph (0x20)
  BYTE tmLastChar = 0;        // last code (0xFF)
  BYTE tmDefaultChar = 0;     // code shown for missing ones
  BYTE tmBreakChar = 0;       // word break (space)
  BYTE tmPitchAndFamily = 0;  // TMPF_FIXED_PITCH set means *variable* pitch (as the system had it)
  BYTE tmCharSet = 0;         // character set
  int tmOverhang = 0;         // 0
  int tmDigitizedAspectX = 0; // device resolution x
  int tmDigitizedAspectY = 0; // device resolution y
};
constexpr BYTE TMPF_FIXED_PITCH = 0x01; // set for a variable-pitch font (sic)
constexpr BYTE TMPF_VECTOR = 0x02;      // outline font
constexpr BYTE TMPF_TRUETYPE = 0x04;    // outline font

struct LOGPEN {
  UINT lopnStyle = 0;     // PS_ style
  POINT lopnWidth;        // width in x (y unused)
  COLORREF lopnColor = 0; // colour
};

struct LOGBRUSH {
  UINT lbStyle = 0;          // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
  COLORREF lbColor = 0;      // colour
  std::intptr_t lbHatch = 0; // HS_ style, or the HBITMAP of a pattern
};

// GetObject of a bitmap.
struct BITMAP {
  int bmType = 0;         // 0
  int bmWidth = 0;        // width in pixels
  int bmHeight = 0;       // height in pixels
  int bmWidthBytes = 0;   // bytes per row (even)
  BYTE bmPlanes = 1;      // 1
  BYTE bmBitsPixel = 0;   // bits per pixel (1 monochrome, 32 colour)
  void *bmBits = nullptr; // null
};

// Device-independent bitmaps as stored in files and resources (little-endian, packed).
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;      // "BM"
  DWORD bfSize;     // file size
  WORD bfReserved1; // 0
  WORD bfReserved2; // 0
  DWORD bfOffBits;  // offset of the pixel rows
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header layout");

struct BITMAPINFOHEADER {
  DWORD biSize;         // 40
  LONG biWidth;         // width
  LONG biHeight;        // height; positive: rows bottom up, negative: top down
  WORD biPlanes;        // 1
  WORD biBitCount;      // 1, 4, 8, 16, 24 or 32
  DWORD biCompression;  // BI_RGB (BI_RLE8/BI_RLE4 decoded too)
  DWORD biSizeImage;    // bytes of the rows (0 allowed for BI_RGB)
  LONG biXPelsPerMeter; // resolution
  LONG biYPelsPerMeter; // resolution
  DWORD biClrUsed;      // colours in the table, 0: all for the bit count
  DWORD biClrImportant; // accepted
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header layout");

struct BITMAPCOREHEADER {
  DWORD bcSize;    // 12
  WORD bcWidth;    // width
  WORD bcHeight;   // height (rows bottom up)
  WORD bcPlanes;   // 1
  WORD bcBitCount; // 1, 4, 8 or 24
};
static_assert(sizeof(BITMAPCOREHEADER) == 12, "core header layout");

struct RGBQUAD {
  BYTE rgbBlue;     // blue
  BYTE rgbGreen;    // green
  BYTE rgbRed;      // red
  BYTE rgbReserved; // 0
};

struct RGBTRIPLE {
  BYTE rgbtBlue;  // blue
  BYTE rgbtGreen; // green
  BYTE rgbtRed;   // red
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader; // the header
  RGBQUAD bmiColors[1];       // the colour table (as many as the header says)
};

struct PALETTEENTRY {
  BYTE peRed;   // red
  BYTE peGreen; // green
  BYTE peBlue;  // blue
  BYTE peFlags; // PC_ flags (accepted)
};

struct LOGPALETTE {
  WORD palVersion;             // 0x300
  WORD palNumEntries;          // number of entries
  PALETTEENTRY palPalEntry[1]; // the entries (as many as palNumEntries)
};

// GetGlyphOutline's metrics and matrix.
struct GLYPHMETRICS {
  UINT gmBlackBoxX = 0;  // ink width
  UINT gmBlackBoxY = 0;  // ink height
  POINT gmptGlyphOrigin; // ink origin relative to the pen position (y up)
  short gmCellIncX = 0;  // advance width (0: no glyph)
  short gmCellIncY = 0;  // 0
};
struct FIXED {
  WORD fract;  // fraction
  short value; // integer part
};
struct MAT2 {
  FIXED eM11; // 1 for the identity
  FIXED eM12; // 0
  FIXED eM21; // 0
  FIXED eM22; // 1
};

// A printer's settings (68 bytes of public fields, as the 3.x printers had them).
struct DEVMODE {
  char dmDeviceName[32] = {}; // printer name
  WORD dmSpecVersion = 0;     // 0x30A
  WORD dmDriverVersion = 0;   // the driver's
  WORD dmSize = 68;           // size of the public part
  WORD dmDriverExtra = 0;     // private bytes following (none here)
  DWORD dmFields = 0;         // DM_ bits of the fields that are set
  short dmOrientation = 0;    // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
  short dmPaperSize = 0;      // DMPAPER_ size
  short dmPaperLength = 0;    // tenths of a millimetre
  short dmPaperWidth = 0;     // tenths of a millimetre
  short dmScale = 0;          // per cent
  short dmCopies = 0;         // copies
  short dmDefaultSource = 0;  // paper source
  short dmPrintQuality = 0;   // DMRES_ quality or dpi
  short dmColor = 0;          // DMCOLOR_
  short dmDuplex = 0;         // DMDUP_
  short dmYResolution = 0;    // dpi in y
  short dmTTOption = 0;       // accepted
};
constexpr DWORD DM_ORIENTATION = 0x00000001;  // dmOrientation is set
constexpr DWORD DM_PAPERSIZE = 0x00000002;    // dmPaperSize is set
constexpr DWORD DM_COPIES = 0x00000100;       // dmCopies is set
constexpr DWORD DM_PRINTQUALITY = 0x00000400; // dmPrintQuality is set
constexpr short DMORIENT_PORTRAIT = 1;        // upright pages
constexpr short DMORIENT_LANDSCAPE = 2;       // sideways pages
constexpr short DMRES_DRAFT = -1;             // draft quality
constexpr short DMRES_LOW = -2;               // low quality
constexpr short DMRES_MEDIUM = -3;            // medium quality
constexpr short DMRES_HIGH = -4;              // high quality
constexpr short DMPAPER_LETTER = 1;           // US letter
constexpr short DMPAPER_A4 = 9;               // A4

using ABORTPROC = BOOL (*)(HDC, int); // polled while printing; FALSE cancels

struct DOCINFO {
  int cbSize = sizeof(DOCINFO); // its size
  LPCSTR lpszDocName = nullptr; // the job's name
  LPCSTR lpszOutput = nullptr;  // output file name, or null for the DC's port
};

// ---------------------------------------------------------------------------------------
// Constants

// Stock objects
constexpr int WHITE_BRUSH = 0;           // white
constexpr int LTGRAY_BRUSH = 1;          // light grey
constexpr int GRAY_BRUSH = 2;            // grey
constexpr int DKGRAY_BRUSH = 3;          // dark grey
constexpr int BLACK_BRUSH = 4;           // black
constexpr int NULL_BRUSH = 5;            // paints nothing
constexpr int HOLLOW_BRUSH = NULL_BRUSH; // the same
constexpr int WHITE_PEN = 6;             // white, 1 pixel
constexpr int BLACK_PEN = 7;             // black, 1 pixel
constexpr int NULL_PEN = 8;              // draws nothing
constexpr int OEM_FIXED_FONT = 10;       // fixed pitch, OEM character set
constexpr int ANSI_FIXED_FONT = 11;      // fixed pitch
constexpr int ANSI_VAR_FONT = 12;        // variable pitch
constexpr int SYSTEM_FONT = 13;          // the dialogs' default font
constexpr int DEVICE_DEFAULT_FONT = 14;  // as SYSTEM_FONT
constexpr int DEFAULT_PALETTE = 15;      // the 20 static colours
constexpr int SYSTEM_FIXED_FONT = 16;    // fixed pitch
constexpr int STOCK_OBJECT_COUNT = 17;   // size of the stock table

// Pen styles
constexpr int PS_SOLID = 0;       // solid
constexpr int PS_DASH = 1;        // dashes
constexpr int PS_DOT = 2;         // dots
constexpr int PS_DASHDOT = 3;     // dash dot
constexpr int PS_DASHDOTDOT = 4;  // dash dot dot
constexpr int PS_NULL = 5;        // nothing
constexpr int PS_INSIDEFRAME = 6; // solid, inside the shape's frame

// Brush styles and hatches
constexpr UINT BS_SOLID = 0;     // one colour
constexpr UINT BS_NULL = 1;      // nothing
constexpr UINT BS_HOLLOW = 1;    // nothing
constexpr UINT BS_HATCHED = 2;   // hatch lines
constexpr UINT BS_PATTERN = 3;   // an 8x8 bitmap
constexpr int HS_HORIZONTAL = 0; // -----
constexpr int HS_VERTICAL = 1;   // |||||
constexpr int HS_FDIAGONAL = 2;  // \\\\\ .
constexpr int HS_BDIAGONAL = 3;  // /////
constexpr int HS_CROSS = 4;      // +++++
constexpr int HS_DIAGCROSS = 5;  // xxxxx

// Ternary raster operations (BitBlt, PatBlt, StretchBlt)
constexpr DWORD SRCCOPY = 0x00CC0020;     // source
constexpr DWORD SRCPAINT = 0x00EE0086;    // source OR destination
constexpr DWORD SRCAND = 0x008800C6;      // source AND destination
constexpr DWORD SRCINVERT = 0x00660046;   // source XOR destination
constexpr DWORD SRCERASE = 0x00440328;    // source AND NOT destination
constexpr DWORD NOTSRCCOPY = 0x00330008;  // NOT source
constexpr DWORD NOTSRCERASE = 0x001100A6; // NOT (source OR destination)
constexpr DWORD MERGECOPY = 0x00C000CA;   // source AND pattern
constexpr DWORD MERGEPAINT = 0x00BB0226;  // NOT source OR destination
constexpr DWORD PATCOPY = 0x00F00021;     // pattern (the selected brush)
constexpr DWORD PATPAINT = 0x00FB0A09;    // pattern OR NOT source OR destination
constexpr DWORD PATINVERT = 0x005A0049;   // pattern XOR destination
constexpr DWORD DSTINVERT = 0x00550009;   // NOT destination
constexpr DWORD BLACKNESS = 0x00000042;   // black
constexpr DWORD WHITENESS = 0x00FF0062;   // white

// Binary raster operations of pens (SetROP2)
constexpr int R2_BLACK = 1;        // black
constexpr int R2_NOTMERGEPEN = 2;  // NOT (pen OR destination)
constexpr int R2_MASKNOTPEN = 3;   // NOT pen AND destination
constexpr int R2_NOTCOPYPEN = 4;   // NOT pen
constexpr int R2_MASKPENNOT = 5;   // pen AND NOT destination
constexpr int R2_NOT = 6;          // NOT destination
constexpr int R2_XORPEN = 7;       // pen XOR destination
constexpr int R2_NOTMASKPEN = 8;   // NOT (pen AND destination)
constexpr int R2_MASKPEN = 9;      // pen AND destination
constexpr int R2_NOTXORPEN = 10;   // NOT (pen XOR destination)
constexpr int R2_NOP = 11;         // destination
constexpr int R2_MERGENOTPEN = 12; // NOT pen OR destination
constexpr int R2_COPYPEN = 13;     // pen (the default)
constexpr int R2_MERGEPENNOT = 14; // pen OR NOT destination
constexpr int R2_MERGEPEN = 15;    // pen OR destination
constexpr int R2_WHITE = 16;       // white

// Background modes
constexpr int TRANSPARENT = 1; // text and hatches leave the background
constexpr int OPAQUE = 2;      // the background colour fills the cells (the default)

// Text alignment (SetTextAlign)
constexpr UINT TA_NOUPDATECP = 0x0000; // (x, y) as given
constexpr UINT TA_UPDATECP = 0x0001;   // use and advance the current position
constexpr UINT TA_LEFT = 0x0000;       // x is the left edge
constexpr UINT TA_RIGHT = 0x0002;      // x is the right edge
constexpr UINT TA_CENTER = 0x0006;     // x is the centre
constexpr UINT TA_TOP = 0x0000;        // y is the cell top
constexpr UINT TA_BOTTOM = 0x0008;     // y is the cell bottom
constexpr UINT TA_BASELINE = 0x0018;   // y is the base line

// ExtTextOut options
constexpr UINT ETO_OPAQUE = 0x0002;  // fill the rectangle with the background colour first
constexpr UINT ETO_CLIPPED = 0x0004; // clip the text to the rectangle

// DrawText formats
constexpr UINT DT_TOP = 0x0000;        // top-aligned
constexpr UINT DT_LEFT = 0x0000;       // left-aligned
constexpr UINT DT_CENTER = 0x0001;     // centred horizontally
constexpr UINT DT_RIGHT = 0x0002;      // right-aligned
constexpr UINT DT_VCENTER = 0x0004;    // centred vertically (single line)
constexpr UINT DT_BOTTOM = 0x0008;     // bottom-aligned (single line)
constexpr UINT DT_WORDBREAK = 0x0010;  // wraps at blanks
constexpr UINT DT_SINGLELINE = 0x0020; // one line, "\r\n" not breaking
constexpr UINT DT_EXPANDTABS = 0x0040; // tabs to 8 characters
constexpr UINT DT_NOCLIP = 0x0100;     // not clipped to the rectangle
constexpr UINT DT_CALCRECT = 0x0400;   // only measure: the rectangle grows to fit
constexpr UINT DT_NOPREFIX = 0x0800;   // "&" drawn as it is

// Font weights, character sets, pitches, families, qualities
constexpr int FW_DONTCARE = 0;          // normal
constexpr int FW_THIN = 100;            // thin
constexpr int FW_LIGHT = 300;           // light
constexpr int FW_NORMAL = 400;          // normal
constexpr int FW_MEDIUM = 500;          // medium
constexpr int FW_SEMIBOLD = 600;        // semi-bold
constexpr int FW_BOLD = 700;            // bold
constexpr int FW_HEAVY = 900;           // heavy
constexpr BYTE ANSI_CHARSET = 0;        // code page 1252
constexpr BYTE DEFAULT_CHARSET = 1;     // as ANSI_CHARSET
constexpr BYTE SYMBOL_CHARSET = 2;      // symbols (stated 2): "WingDings" bytes are mapped
constexpr BYTE OEM_CHARSET = 255;       // code page 437: bytes drawn as their 437 characters
constexpr BYTE DEFAULT_PITCH = 0;       // any pitch
constexpr BYTE FIXED_PITCH = 1;         // fixed pitch
constexpr BYTE VARIABLE_PITCH = 2;      // variable pitch
constexpr BYTE FF_DONTCARE = 0x00;      // any family
constexpr BYTE FF_ROMAN = 0x10;         // serif
constexpr BYTE FF_SWISS = 0x20;         // sans serif
constexpr BYTE FF_MODERN = 0x30;        // fixed pitch
constexpr BYTE FF_SCRIPT = 0x40;        // script
constexpr BYTE FF_DECORATIVE = 0x50;    // decorative
constexpr BYTE OUT_DEFAULT_PRECIS = 0;  // accepted
constexpr BYTE CLIP_DEFAULT_PRECIS = 0; // accepted
constexpr BYTE DEFAULT_QUALITY = 0;     // accepted
constexpr BYTE DRAFT_QUALITY = 1;       // accepted
constexpr BYTE PROOF_QUALITY = 2;       // accepted

// GetDeviceCaps
constexpr int DRIVERVERSION = 0;      // 0x30A
constexpr int TECHNOLOGY = 2;         // DT_RASDISPLAY or DT_RASPRINTER
constexpr int HORZSIZE = 4;           // width in millimetres
constexpr int VERTSIZE = 6;           // height in millimetres
constexpr int HORZRES = 8;            // width in pixels (printers: the printable area)
constexpr int VERTRES = 10;           // height in pixels (printers: the printable area)
constexpr int BITSPIXEL = 12;         // colour bits per pixel (24 on the screen)
constexpr int PLANES = 14;            // 1
constexpr int NUMBRUSHES = 16;        // -1 (many)
constexpr int NUMPENS = 18;           // -1 (many)
constexpr int NUMFONTS = 22;          // 0
constexpr int NUMCOLORS = 24;         // -1 (more than 256)
constexpr int CURVECAPS = 28;         // 0
constexpr int LINECAPS = 30;          // 0
constexpr int POLYGONALCAPS = 32;     // 0
constexpr int TEXTCAPS = 34;          // 0
constexpr int CLIPCAPS = 36;          // 1
constexpr int RASTERCAPS = 38;        // RC_ bits
constexpr int ASPECTX = 40;           // 36
constexpr int ASPECTY = 42;           // 36
constexpr int ASPECTXY = 44;          // 51
constexpr int LOGPIXELSX = 88;        // pixels per inch in x
constexpr int LOGPIXELSY = 90;        // pixels per inch in y (the screen's real resolution)
constexpr int SIZEPALETTE = 104;      // 0 (not a palette device)
constexpr int NUMRESERVED = 106;      // 20
constexpr int COLORRES = 108;         // 24
constexpr int PHYSICALWIDTH = 110;    // printers: paper width in pixels
constexpr int PHYSICALHEIGHT = 111;   // printers: paper height in pixels
constexpr int PHYSICALOFFSETX = 112;  // printers: left margin of the printable area
constexpr int PHYSICALOFFSETY = 113;  // printers: top margin of the printable area
constexpr int DT_PLOTTER = 0;         // TECHNOLOGY: plotter
constexpr int DT_RASDISPLAY = 1;      // TECHNOLOGY: a screen
constexpr int DT_RASPRINTER = 2;      // TECHNOLOGY: a printer
constexpr int RC_BITBLT = 0x0001;     // BitBlt works
constexpr int RC_BANDING = 0x0002;    // never
constexpr int RC_BITMAP64 = 0x0008;   // large bitmaps
constexpr int RC_DI_BITMAP = 0x0080;  // DIBs
constexpr int RC_PALETTE = 0x0100;    // a palette device (never on this system)
constexpr int RC_DIBTODEV = 0x0200;   // SetDIBitsToDevice
constexpr int RC_STRETCHBLT = 0x0800; // StretchBlt works

// Device-independent bitmaps
constexpr DWORD CBM_INIT = 0x04;   // CreateDIBitmap: initialise from the bits
constexpr UINT DIB_RGB_COLORS = 0; // the colour table holds RGBQUADs
constexpr UINT DIB_PAL_COLORS = 1; // the colour table holds palette indexes (treated as RGB)
constexpr DWORD BI_RGB = 0;        // not compressed
constexpr DWORD BI_RLE8 = 1;       // 8-bit run lengths
constexpr DWORD BI_RLE4 = 2;       // 4-bit run lengths
constexpr DWORD BI_BITFIELDS = 3;  // masks follow the header

// Glyph outlines
constexpr UINT GGO_METRICS = 0;          // only the metrics
constexpr UINT GGO_BITMAP = 1;           // a 1-bit bitmap
constexpr UINT GGO_NATIVE = 2;           // the outline (a byte form of the glyph's path here)
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu; // failure of GetGlyphOutline and others

// Regions
constexpr int RGN_ERROR = 0;     // failure
constexpr int NULLREGION = 1;    // empty
constexpr int SIMPLEREGION = 2;  // one rectangle
constexpr int COMPLEXREGION = 3; // several rectangles
constexpr int RGN_AND = 1;       // intersection
constexpr int RGN_OR = 2;        // union
constexpr int RGN_XOR = 3;       // either but not both
constexpr int RGN_DIFF = 4;      // first without second
constexpr int RGN_COPY = 5;      // the first

// Stretching
constexpr int BLACKONWHITE = 1; // AND the eliminated pixels
constexpr int WHITEONBLACK = 2; // OR them
constexpr int COLORONCOLOR = 3; // drop them

// Printing results
constexpr int SP_ERROR = -1;       // general error
constexpr int SP_APPABORT = -2;    // the abort procedure cancelled
constexpr int SP_USERABORT = -3;   // the user cancelled
constexpr int SP_OUTOFDISK = -4;   // the disk is full
constexpr int SP_OUTOFMEMORY = -5; // out of memory

// ---------------------------------------------------------------------------------------
// Device contexts

HDC CreateCompatibleDC(HDC hdc); // a memory DC (a 1x1 monochrome bitmap until one is selected); 0 on failure
HDC CreateDC(
    LPCSTR driver, LPCSTR device, LPCSTR port,
    const DEVMODE *mode); // "DISPLAY" or a printer
                          // (device "PDF" with a file name as port prints to that file); 0 on failure
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port,
             const DEVMODE *mode);     // as CreateDC, for measuring only
BOOL DeleteDC(HDC hdc);                // deletes a memory, printer or information DC
int SaveDC(HDC hdc);                   // pushes the DC's state; returns its level (0 on failure)
BOOL RestoreDC(HDC hdc, int level);    // pops to level (negative: relative)
int GetDeviceCaps(HDC hdc, int index); // capability value; see the constants
int SetMapMode(HDC hdc, int mode);     // only MM_TEXT (1); returns 1
constexpr int MM_TEXT = 1;             // one unit is one pixel, y down
DWORD SetViewportOrg(HDC hdc, int x,
                     int y); // the origin of the DC in device pixels; the old one (x low, y high)
DWORD SetWindowOrg(HDC hdc, int x, int y); // the logical point shown at the viewport origin; the old one
BOOL SetBrushOrg(HDC hdc, int x, int y, POINT *old); // origin of patterns and hatches
HWND WindowFromDC(HDC hdc);                          // the window of a window DC, or 0

// ---------------------------------------------------------------------------------------
// Objects

HGDIOBJ GetStockObject(int index);             // a stock object (never delete it)
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object); // selects a pen, brush, font or bitmap (memory DCs);
                                               // returns the previous one of that kind, 0 on failure
BOOL DeleteObject(HGDIOBJ object);             // deletes it (a selected object is deleted when unselected)
int GetObject(HGDIOBJ object, int size, void *buffer); // LOGPEN, LOGBRUSH, LOGFONT or BITMAP; bytes copied
BOOL UnrealizeObject(HGDIOBJ object);                  // accepted (brush origins are per DC)
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);          // the selected object of a kind
constexpr UINT OBJ_PEN = 1;                            // GetCurrentObject: the pen
constexpr UINT OBJ_BRUSH = 2;                          // the brush
constexpr UINT OBJ_PAL = 5;                            // the palette
constexpr UINT OBJ_FONT = 6;                           // the font
constexpr UINT OBJ_BITMAP = 7;                         // the bitmap

HPEN CreatePen(int style, int width, COLORREF color); // a pen (width 0: 1 pixel)
HPEN CreatePenIndirect(const LOGPEN *pen);            // from a record
HBRUSH CreateSolidBrush(COLORREF color);              // one colour
HBRUSH CreateHatchBrush(int hatch, COLORREF color);   // hatch lines on the background colour
HBRUSH CreatePatternBrush(HBITMAP bitmap);            // tiles of the bitmap (copied)
HBRUSH CreateBrushIndirect(const LOGBRUSH *brush);    // from a record
HFONT CreateFontIndirect(const LOGFONT *font);        // the installed font nearest the record; 0 on failure
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face); // as CreateFontIndirect
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);     // a colour bitmap (black); 0 on failure
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                     const void *bits); // from
                                        // rows of bits (1 or 32 bits per pixel), top down, even bytes
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                       const BITMAPINFO *info, UINT usage); // from DIB rows (1, 4, 8, 16, 24, 32 bits; RLE)
HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name); // a bitmap resource (MAKEINTRESOURCE(number)); 0 if absent
HBITMAP LoadBitmap(HINSTANCE inst, UINT id);     // the same with the number
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info, UINT usage);
// rows as 32-bit DIB (info's header filled); rows copied
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void *bits); // rows top down, 32 bits per pixel; bytes copied
HPALETTE CreatePalette(const LOGPALETTE *palette);         // a logical palette
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background); // the previous one
UINT RealizePalette(HDC hdc); // 0 entries changed (not a palette device)
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries); // entries copied
COLORREF GetNearestColor(HDC hdc, COLORREF color);             // the colour itself (24-bit device)
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color); // the closest entry

HRGN CreateRectRgn(int left, int top, int right, int bottom);        // a rectangular region
HRGN CreateRectRgnIndirect(const RECT *rect);                        // from a rectangle
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);                 // RGN_ operation into dest; its kind
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom); // makes it that rectangle
int GetRgnBox(HRGN rgn, RECT *rect);                                 // bounding rectangle; its kind
BOOL PtInRegion(HRGN rgn, int x, int y);                             // the point is inside
BOOL RectInRegion(HRGN rgn, const RECT *rect);                       // the rectangle touches it

// ---------------------------------------------------------------------------------------
// Drawing, clipping, scrolling

DWORD MoveTo(HDC hdc, int x, int y); // sets the current position; returns the old one (x low, y high)
BOOL MoveToEx(HDC hdc, int x, int y, POINT *old); // the same with a point
BOOL LineTo(HDC hdc, int x, int y);               // a line with the pen, without its last pixel; moves there
BOOL Polyline(HDC hdc, const POINT *points, int count); // connected lines (without the last pixel)
BOOL Rectangle(HDC hdc, int left, int top, int right,
               int bottom);                                      // frame with the pen, inside with the brush
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom); // likewise
int FillRect(HDC hdc, const RECT *rect,
             HBRUSH brush); // fills [left, right) x [top, bottom); COLOR_ + 1 accepted
int FrameRect(HDC hdc, const RECT *rect, HBRUSH brush);               // a 1-pixel frame inside the rectangle
void InvertRect(HDC hdc, const RECT *rect);                           // inverts the pixels
void DrawFocusRect(HDC hdc, const RECT *rect);                        // dotted XOR frame (twice removes it)
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop); // the brush with PATCOPY, PATINVERT,
                                                                      // DSTINVERT, BLACKNESS, WHITENESS
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy,
            DWORD rop); // copies
                        // pixels; overlapping moves within one image are safe
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop); // scales
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void *bits, const BITMAPINFO *info, UINT usage,
                  DWORD rop); // DIB rows scaled; lines drawn
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT start,
                      UINT lines, const void *bits, const BITMAPINFO *info,
                      UINT usage);        // unscaled; lines drawn
int SetStretchBltMode(HDC hdc, int mode); // BLACKONWHITE, WHITEONBLACK, COLORONCOLOR; the old one
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // the colour set, or 0xFFFFFFFF outside
COLORREF GetPixel(HDC hdc, int x, int y);                 // the pixel of the image, CLR_INVALID outside
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;             // GetPixel outside the image
int SetROP2(HDC hdc, int mode);                           // R2_ mode of pens; the old one
int GetROP2(HDC hdc);                                     // the mode
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT *scroll, const RECT *clip, HRGN update, RECT *updateRect);
// moves the pixels of scroll (clipped to clip) by dx, dy;
// the uncovered part goes into update and updateRect
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom); // narrows the clip; region kind
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);   // removes a rectangle from it
int SelectClipRgn(HDC hdc, HRGN rgn);  // replaces the clip (0: none); region kind
int GetClipBox(HDC hdc, RECT *rect);   // bounding rectangle of the clip; region kind
BOOL PtVisible(HDC hdc, int x, int y); // the point is inside the clip

int SetBkMode(HDC hdc, int mode);               // TRANSPARENT or OPAQUE; the old one
int GetBkMode(HDC hdc);                         // the mode
COLORREF SetBkColor(HDC hdc, COLORREF color);   // background of text and hatches; the old one
COLORREF GetBkColor(HDC hdc);                   // the colour
COLORREF SetTextColor(HDC hdc, COLORREF color); // text colour; the old one
COLORREF GetTextColor(HDC hdc);                 // the colour
UINT SetTextAlign(HDC hdc, UINT align);         // TA_ bits; the old ones
UINT GetTextAlign(HDC hdc);                     // the bits
int SetTextCharacterExtra(HDC hdc, int extra);  // extra pixels after each character; the old value

// ---------------------------------------------------------------------------------------
// Text

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count); // count bytes of 1252 text
// count bytes of UTF-8 text at (x, y), the text's own edge (not 1252): each character is
// drawn at the sum of the advances dx[] of the bytes before it, together with the marks
// that follow it (bytes with advance 0); glyphs the font lacks come from fallback fonts.
// Bytes that are not UTF-8 draw U+FFFD. Colours, background mode and alignment as TextOut.
BOOL TextOutUtf8(HDC hdc, int x, int y, LPCSTR text, int count, const int *dx);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT count,
                const int *dx); // with an optional rectangle and per-character advances
int DrawText(HDC hdc, LPCSTR text, int count, RECT *rect, UINT format); // formatted in a rectangle (count -1:
                                                                        // to the NUL); the text height
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE *size);   // width and height of a run
// The extent of count bytes of UTF-8 text as TextOutUtf8 draws them one after the other:
// ASCII bytes as GetTextExtentPoint measures them, each stretch of other characters as Qt
// lays it out (fallback fonts included).
BOOL GetTextExtentUtf8(HDC hdc, LPCSTR text, int count, SIZE *size);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);           // the same packed: width low, height high
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *tm);                   // metrics of the selected font
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int *widths); // advance of every code first..last
int GetTextFace(HDC hdc, int size, LPSTR face);                 // the selected font's face; its length
DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS *gm, DWORD size, void *buffer,
                      const MAT2 *matrix); // metrics and outline bytes of a code (GGO_NATIVE: a
                                           // byte form of its path; a missing glyph gives the
                                           // font's substitute, as code 127 does); bytes needed
                                           // (size 0) or copied; GDI_ERROR on failure

// ---------------------------------------------------------------------------------------
// Printing

int StartDoc(HDC hdc, const DOCINFO *info); // starts the job; > 0 on success
int StartPage(HDC hdc);                     // starts a page; > 0 on success
int EndPage(HDC hdc);                       // ends it; > 0, or an SP_ code
int EndDoc(HDC hdc);                        // ends the job; > 0 on success
int AbortDoc(HDC hdc);                      // drops the job; > 0 on success
int SetAbortProc(HDC hdc, ABORTPROC proc);  // polled between bands; > 0 on success

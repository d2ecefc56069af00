// COMMDLG: the common dialogs (file open and save, font, colour, print). Each runs as a
// modal loop of this layer, with the owner disabled. Names are the system's bytes.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// The file dialogs.
struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME); // size of this record
  HWND hwndOwner;                           // owner window
  HINSTANCE hInstance;                      // unused
  LPCSTR lpstrFilter = nullptr;             // pairs "description\0pattern\0" ending with "\0"
  LPSTR lpstrCustomFilter = nullptr; // accepted; left as it is (a typed pattern filters only while shown)
  DWORD nMaxCustFilter = 0;          // size of lpstrCustomFilter
  DWORD nFilterIndex = 0;            // the pair shown first, from 1; out: the pair in use
  LPSTR lpstrFile = nullptr;         // in: initial name; out: the full chosen name
  DWORD nMaxFile = 0;                // size of lpstrFile
  LPSTR lpstrFileTitle = nullptr;    // out: the name without its directory
  DWORD nMaxFileTitle = 0;           // size of lpstrFileTitle
  LPCSTR lpstrInitialDir = nullptr;  // the directory shown first
  LPCSTR lpstrTitle = nullptr;       // caption, null for the system's
  DWORD Flags = 0;                   // OFN_ bits
  WORD nFileOffset = 0;              // out: offset of the name part in lpstrFile
  WORD nFileExtension = 0;           // out: offset of the extension
  LPCSTR lpstrDefExt = nullptr;      // extension added to a new name without one ("" or null: none)
  LPARAM lCustData = 0;              // unused
};

constexpr DWORD OFN_READONLY = 0x00000001;        // the read-only box is (or starts) ticked
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // ask before choosing an existing file to save
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;    // no read-only box
constexpr DWORD OFN_NOCHANGEDIR =
    0x00000008; // the working directory stays (else OK makes the file's directory current)
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800; // the directory must exist
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000; // the file must exist
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;  // ask before naming a file that does not exist

// CommDlgExtendedError values.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;      // lStructSize is wrong
constexpr DWORD CDERR_INITIALIZATION = 0x0002;  // the dialog could not be set up (no name buffer, no display)
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002; // the initial name is not valid
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;  // the chosen name does not fit in lpstrFile (its first two
                                                // bytes then hold the size needed, little-endian)

BOOL GetOpenFileName(OPENFILENAME *ofn); // TRUE when a file was chosen; FALSE on cancel or error
BOOL GetSaveFileName(OPENFILENAME *ofn); // the same for saving
DWORD CommDlgExtendedError();            // 0 after a cancel, else the error of the last dialog

// The colour chooser. lpCustColors points to 16 colours: the dialog starts with them as its
// custom colours and, on OK, gives back the custom colours as they are then.
struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR); // size of this record
  HWND hwndOwner;                          // owner window
  HINSTANCE hInstance;                     // unused
  COLORREF rgbResult = 0;           // in (with CHOOSECOLOR_RGBINIT): the colour shown first; out: the choice
  COLORREF *lpCustColors = nullptr; // 16 custom colours, in and out
  DWORD Flags = 0;                  // CHOOSECOLOR_ bits
  LPARAM lCustData = 0;             // unused
};

constexpr DWORD CHOOSECOLOR_RGBINIT = 0x0001;         // start from rgbResult (else black)
constexpr DWORD CHOOSECOLOR_FULLOPEN = 0x0002;        // accepted: the colour editor is always shown
constexpr DWORD CHOOSECOLOR_PREVENTFULLOPEN = 0x0004; // accepted: the colour editor is always shown

BOOL ChooseColor(CHOOSECOLOR *cc); // TRUE on OK (rgbResult set); FALSE on cancel or error

// The font chooser: a dialog of this layer (families, styles, sizes, strike-out and
// underline, the colour box, a sample) run by the modal dialog loop, so the hook sees it
// as any dialog. It offers the families of the device: the screen (CHOOSEFONT_SCREENFONTS) or
// the printer whose information context is hDC (CHOOSEFONT_PRINTERFONTS), whose resolution
// then sizes the result. With CHOOSEFONT_INITTOLOGFONTSTRUCT it starts from *lpLogFont, showing the
// installed family the record maps to ("Courier" and "Fixedsys" show the fixed-pitch
// family); the size comes from lfHeight for that device. The hook (CHOOSEFONT_ENABLEHOOK) gets
// every message of the chooser first, WM_INITDIALOG with the chooser's window (its
// SetWindowText sets the title) and lParam the record; a hook that answers TRUE keeps
// the message from the chooser. Its texts follow the system's language ([intl]
// "sLanguage").
using CFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
  DWORD lStructSize = sizeof(CHOOSEFONT); // size of this record
  HWND hwndOwner;                         // owner window
  HDC hDC;                                // the printer's information context (CHOOSEFONT_PRINTERFONTS)
  LOGFONT *lpLogFont = nullptr;           // in (CHOOSEFONT_INITTOLOGFONTSTRUCT) and out: the font
  int iPointSize = 0;                     // out: the size in tenths of a point
  DWORD Flags = 0;                        // CHOOSEFONT_ bits
  COLORREF rgbColors = 0;                 // in and out with CHOOSEFONT_EFFECTS: the text colour
  LPARAM lCustData = 0;                   // for the hook
  CFHOOKPROC lpfnHook = nullptr;          // the hook (CHOOSEFONT_ENABLEHOOK)
  WORD nFontType = 0;                     // out: FONTTYPE_ bits
};

constexpr DWORD CHOOSEFONT_SCREENFONTS = 0x0001;         // the screen's families
constexpr DWORD CHOOSEFONT_PRINTERFONTS = 0x0002;        // the printer's families (hDC)
constexpr DWORD CHOOSEFONT_ENABLEHOOK = 0x0004;          // call lpfnHook
constexpr DWORD CHOOSEFONT_INITTOLOGFONTSTRUCT = 0x0008; // start from *lpLogFont
constexpr DWORD CHOOSEFONT_EFFECTS = 0x0010;             // strike-out, underline and the colour box
constexpr DWORD CHOOSEFONT_FIXEDPITCHONLY = 0x0020;      // only fixed-pitch families

constexpr WORD FONTTYPE_SCREEN = 0x0001;  // chosen for the screen
constexpr WORD FONTTYPE_PRINTER = 0x0002; // chosen for the printer
constexpr WORD FONTTYPE_BOLD = 0x0004;    // a bold style
constexpr WORD FONTTYPE_ITALIC = 0x0008;  // an italic style
constexpr WORD FONTTYPE_REGULAR = 0x0010; // neither

// The sixteen colours of the colour box, in its order.
extern const COLORREF ChooseFontColours[16];

BOOL ChooseFont(
    CHOOSEFONT *cf); // TRUE on OK (*lpLogFont, iPointSize, rgbColors set); FALSE on cancel or error

// The print dialog. The device mode and device names are global blocks the dialog reads
// (0: the default printer, [windows] "device") and replaces with the printer chosen: a CUPS
// queue (driver "CUPS", device and port the queue's name) or a file (driver and device
// "PDF", port the file's name). The copies, collation and page range chosen come back in
// the record; the device mode always asks the device for one copy.
struct DEVNAMES {
  WORD wDriverOffset = 0; // offset of the driver name from the block's start
  WORD wDeviceOffset = 0; // offset of the device name
  WORD wOutputOffset = 0; // offset of the port name
  WORD wDefault = 0;      // DN_DEFAULTPRN when these are the default printer's
};                        // the three NUL-terminated names follow
constexpr WORD DN_DEFAULTPRN = 0x0001;

struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG); // size of this record
  HWND hwndOwner;                       // owner window
  HGLOBAL hDevMode;                     // DEVMODE block, in and out
  HGLOBAL hDevNames;                    // DEVNAMES block, in and out
  HDC hDC;                              // unused (no DC is made)
  DWORD Flags = 0;                      // PD_ bits, in and out
  WORD nFromPage = 0;                   // first page of the range, in and out
  WORD nToPage = 0;                     // last page (0xFFFF: to the end)
  WORD nMinPage = 0;                    // lowest page that can be chosen
  WORD nMaxPage = 0;                    // highest (0xFFFF: no limit)
  WORD nCopies = 0;                     // copies, in and out
  HINSTANCE hInstance;                  // unused
  LPARAM lCustData = 0;                 // unused
};

constexpr DWORD PD_ALLPAGES = 0x00000000;    // print every page
constexpr DWORD PD_SELECTION = 0x00000001;   // the selection was chosen
constexpr DWORD PD_PAGENUMS = 0x00000002;    // the page range was chosen
constexpr DWORD PD_NOSELECTION = 0x00000004; // no selection choice
constexpr DWORD PD_NOPAGENUMS = 0x00000008;  // no page range choice
constexpr DWORD PD_COLLATE = 0x00000010;     // copies are collated
constexpr DWORD PD_PRINTTOFILE = 0x00000020; // out: a file was chosen

constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;    // no printer to start from
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B; // the device names name no printer

BOOL PrintDlg(PRINTDLG *pd); // TRUE on OK (the record and blocks updated); FALSE on cancel or error

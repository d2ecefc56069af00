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

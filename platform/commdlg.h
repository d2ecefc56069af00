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
  LPSTR lpstrCustomFilter = nullptr;        // the user's pattern, kept between calls
  DWORD nMaxCustFilter = 0;                 // size of lpstrCustomFilter
  DWORD nFilterIndex = 0;                   // the pair in use, from 1
  LPSTR lpstrFile = nullptr;                // in: initial name; out: the full chosen name
  DWORD nMaxFile = 0;                       // size of lpstrFile
  LPSTR lpstrFileTitle = nullptr;           // out: the name without its directory
  DWORD nMaxFileTitle = 0;                  // size of lpstrFileTitle
  LPCSTR lpstrInitialDir = nullptr;         // the directory shown first
  LPCSTR lpstrTitle = nullptr;              // caption, null for the system's
  DWORD Flags = 0;                          // OFN_ bits
  WORD nFileOffset = 0;                     // out: offset of the name part in lpstrFile
  WORD nFileExtension = 0;                  // out: offset of the extension
  LPCSTR lpstrDefExt = nullptr;             // extension added to a name without one
  LPARAM lCustData = 0;                     // unused
};

constexpr DWORD OFN_READONLY = 0x00000001;        // the read-only box is (or starts) ticked
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // ask before choosing an existing file to save
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;    // no read-only box
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;     // the working directory is restored afterwards
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;   // the directory must exist
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;   // the file must exist
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;    // ask before naming a file that does not exist

constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;   // CommDlgExtendedError: the name is not valid

BOOL GetOpenFileName(OPENFILENAME *ofn); // TRUE when a file was chosen; FALSE on cancel or error
BOOL GetSaveFileName(OPENFILENAME *ofn); // the same for saving
DWORD CommDlgExtendedError();            // 0 after a cancel, else the error of the last dialog

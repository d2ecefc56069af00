// The print job around the page layout: the print state, the print dialog, direct printing
// from the command line, the printer context and the cancel dialog.
#include "print/print.h"

#include "app/pump.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"

#include <cstring>
#include <string>
#include <vector>

// Runs a print job around the page layout, from the user's choice of printer to the spooled
// document. InitPrintDialog gives the shared PrintDialog its first values, and PrintText or
// PrintDirect then brings its device blocks up to date. PrintText turns those blocks into a
// printer context, checks that the layout has room, opens the cancel dialog and runs PrintDocument
// through RunJob. PrintCancelled and PrintFailed carry the outcome between the dialog, the layout
// and the callers. PrintDialog owns its two global blocks until they are replaced or
// ReleasePrintSetup frees them.
PRINTDLG PrintDialog;
WORD PageNumber;
bool PrintCancelled;
HWND PrintDialogWindow;
bool PrintFailed;
bool PrintRunning;

namespace {
bool PrintDialogReady;          // PrintDialog has its first-use values
HGLOBAL PrinterSpecNames;       // the printer "-p:" chose, 0 when none
constexpr int DEVICE_TEXT = 83; // [windows] "device": at most 82 characters

// The three names of a device names block.
struct DeviceNames {
  std::string driver, device, port;
};

// The block stores offsets from its own start. An offset at or past the block's size yields an
// empty string, and strnlen stops at the block's end if a terminator is lacking. True means only
// that the block could be locked; names may still be empty.
bool ReadDeviceNames(HGLOBAL block, DeviceNames *names) {
  const auto *base = block ? static_cast<const char *>(GlobalLock(block)) : nullptr;
  if (!base) return false;
  DWORD size = GlobalSize(block);
  const auto *dn = reinterpret_cast<const DEVNAMES *>(base);
  auto at = [&](WORD offset) {
    return offset < size ? std::string(base + offset, strnlen(base + offset, size - offset)) : std::string();
  };
  names->driver = at(dn->wDriverOffset);
  names->device = at(dn->wDeviceOffset);
  names->port = at(dn->wOutputOffset);
  GlobalUnlock(block);
  return true;
}

// Returns an independent block that the caller must free, or a null handle when a lock or the
// allocation fails.
HGLOBAL CopyBlock(HGLOBAL from) {
  DWORD size = GlobalSize(from);
  const void *src = GlobalLock(from);
  HGLOBAL to = src ? GlobalAlloc(GMEM_MOVEABLE, size) : HGLOBAL();
  void *dst = to ? GlobalLock(to) : nullptr;
  if (dst) std::memcpy(dst, src, size);
  if (src) GlobalUnlock(from);
  if (dst) GlobalUnlock(to);
  else if (to) to = HGLOBAL(GlobalFree(to));
  return to;
}

// A printer that names no file cannot print into one.
bool UsablePrinter(const DeviceNames &n) {
  if (n.device.empty()) return false;
  return lstrcmpi(n.device.c_str(), "PDF") != 0 || !n.port.empty();
}

// Runs the job on a printer context: once per copy when collating, else once with every copy.
void RunJob(HDC dc) {
  PrintRunning = true;
  BeginBusy(0);
  // The layout takes a set InterruptRequest for a cancel, so one left from earlier work would end
  // this job at its first line.
  InterruptRequest = false;
  int copies = PrintDialog.nCopies > 0 ? PrintDialog.nCopies : 1;
  if (PrintDialog.Flags & PD_COLLATE) {
    // All copies form one document: with 3 copies the start and end flags are true/false,
    // false/false, false/true. A cancelled or failed pass sets PrintCancelled, which stops the
    // loop.
    for (int i = 0; i < copies && !PrintCancelled; ++i) PrintDocument(dc, 1, i == 0, i == copies - 1);
  } else {
    PrintDocument(dc, copies, true, true);
  }
  EndBusy();
  PrintRunning = false;
}
} // namespace

void InitPrintDialog() {
  // Later calls change nothing, so the printer, page range and copies chosen last time survive to
  // the next job.
  if (PrintDialogReady) return;
  PrintDialogReady = true;
  PrintDialog = PRINTDLG{};
  PrintDialog.hwndOwner = MainWindow;
  PrintDialog.Flags = PD_COLLATE | PD_NOSELECTION;
  PrintDialog.nFromPage = 1;
  PrintDialog.nToPage = 0xFFFF;
  PrintDialog.nMinPage = 1;
  PrintDialog.nMaxPage = 0xFFFF;
  PrintDialog.nCopies = 1;
}

void ReleasePrintSetup() {
  if (PrinterSpecNames) GlobalFree(PrinterSpecNames);
  PrinterSpecNames = HGLOBAL();
  if (PrintDialog.hDevNames) GlobalFree(PrintDialog.hDevNames);
  if (PrintDialog.hDevMode) GlobalFree(PrintDialog.hDevMode);
  PrintDialog.hDevNames = PrintDialog.hDevMode = HGLOBAL();
}

BOOL PRINTCANCELCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG: return TRUE;
  case WM_COMMAND:
    if (LOWORD(wParam) == IDCANCEL) {
      PrintCancelled = true;
      // Only the flag ends the job; the layout sees it after pumping messages and calls AbortDoc.
      // Closing the window is separate.
      PostMessage(dialog, WM_CLOSE, 0, 0);
    }
    return TRUE;
  case WM_CLOSE: DestroyWindow(dialog); return TRUE;
  case WM_DESTROY:
    // Clearing the handle here stops the layout from writing page numbers into a destroyed window
    // and the filter from using it.
    if (PrintDialogWindow == dialog) PrintDialogWindow = HWND();
    return TRUE;
  default: return FALSE;
  }
}

bool FilterPrintMessage(MSG *msg) {
  return PrintDialogWindow && IsWindow(PrintDialogWindow) && IsDialogMessage(PrintDialogWindow, msg);
}

HGLOBAL MakeDeviceNames(const char *driver, const char *device, const char *port) {
  std::size_t lengths[3] = {std::strlen(driver), std::strlen(device), std::strlen(port)};
  // Three terminators are added to the text lengths. The offsets are 16-bit, so a larger block is
  // refused.
  std::size_t size = sizeof(DEVNAMES) + lengths[0] + lengths[1] + lengths[2] + 3;
  if (size > 0xFFFF) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  auto *base = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
  // GlobalFree returns null on success, so a failed lock also ends in a null handle.
  if (!base) return block ? HGLOBAL(GlobalFree(block)) : HGLOBAL();
  auto *dn = reinterpret_cast<DEVNAMES *>(base);
  WORD *offsets[3] = {&dn->wDriverOffset, &dn->wDeviceOffset, &dn->wOutputOffset};
  const char *texts[3] = {driver, device, port};
  // Texts follow the 8-byte header: driver "DRV" starts at 8, device "Printer" at 12 and port
  // "LPT1:" at 20.
  WORD at = sizeof(DEVNAMES);
  for (int i = 0; i < 3; ++i) {
    *offsets[i] = at;
    std::memcpy(base + at, texts[i], lengths[i] + 1);
    at = static_cast<WORD>(at + lengths[i] + 1);
  }
  GlobalUnlock(block);
  return block;
}

// Splits "device,driver,port"; each output needs room for size bytes, and longer parts are cut to
// size - 1 characters. True means that both commas were found.
bool SplitDeviceText(const char *text, char *device, char *driver, char *port, int size) {
  char *parts[3] = {device, driver, port};
  for (char *p : parts) *p = '\0';
  int part = 0, n = 0;
  for (const char *c = text; *c; ++c) {
    // After the second comma, further commas belong to the port.
    if (*c == ',' && part < 2) {
      ++part;
      n = 0;
      continue;
    }
    if (n + 1 < size) {
      parts[part][n++] = *c;
      parts[part][n] = '\0';
    }
  }
  return part == 2;
}

// Takes "device,driver,port", where quotes protect commas and are dropped: "A,B" in quotes stays
// one device name. A failure at any step leaves the earlier choice in place.
bool ParsePrinterSpec(const char *text, int length) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) parts.emplace_back();
    else parts.back().push_back(c);
  }
  if (parts.size() != 3) return false;
  DeviceNames n{parts[1], parts[0], parts[2]};
  if (!UsablePrinter(n)) return false;
  // The printer must exist: a queue of the system, or a file to print into.
  HDC ic = CreateIC(n.driver.c_str(), n.device.c_str(), n.port.c_str(), nullptr);
  if (!ic) return false;
  DeleteDC(ic);
  HGLOBAL names = MakeDeviceNames(n.driver.c_str(), n.device.c_str(), n.port.c_str());
  if (!names) return false;
  if (PrinterSpecNames) GlobalFree(PrinterSpecNames);
  PrinterSpecNames = names;
  return true;
}

// False means that the dialog was left without printing or the device blocks could not be read.
// Later failures return true, with PrintFailed set and the message already shown.
bool PrintText(HWND owner, bool showDialog) {
  InitPrintDialog();
  LoadPrintSettings();
  PrintFailed = false;
  PrintDialog.hwndOwner = owner;
  if (showDialog) {
    if (!PrintDlg(&PrintDialog)) return false;
    if (MainWindow) UpdateWindow(MainWindow);
  }
  if (!(PrintDialog.Flags & PD_PAGENUMS)) {
    PrintDialog.nFromPage = 1;
    PrintDialog.nToPage = 0xFFFF;
  }
  PrintCancelled = false;

  DeviceNames names;
  auto *mode = PrintDialog.hDevMode ? static_cast<DEVMODE *>(GlobalLock(PrintDialog.hDevMode)) : nullptr;
  if (!mode || !ReadDeviceNames(PrintDialog.hDevNames, &names)) {
    if (mode) GlobalUnlock(PrintDialog.hDevMode);
    return false;
  }
  // A set orientation goes to the printer; after that, Print.landscape follows whatever the device
  // block says.
  if (Print.orientationSet) {
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = Print.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  }
  if (mode->dmFields & DM_ORIENTATION) Print.landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
  mode->dmFields |= DM_COPIES;
  // A driver making 3 copies of a job that already holds 3 would print 9.
  mode->dmCopies = 1; // the loops below make the copies
  HDC dc = CreateDC(names.driver.c_str(), names.device.c_str(), names.port.c_str(), mode);
  GlobalUnlock(PrintDialog.hDevMode);
  if (!dc) {
    PrintFailed = true;
    MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_ERROR);
    return true;
  }
  // Checked before StartDoc, so a page too small for one character leaves no job in the spooler.
  if (!PrintLayoutHasRoom(dc)) {
    PrintFailed = true;
    DeleteDC(dc);
    MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_NO_ROOM);
    return true;
  }
  PrintDialogWindow =
      CreateDialog(hInst, static_cast<UINT>(IDD_PRINT_CANCEL + LanguageBase), owner, PRINTCANCELCALLBACK);
  RunJob(dc);
  DeleteDC(dc);
  if (PrintDialogWindow && IsWindow(PrintDialogWindow)) DestroyWindow(PrintDialogWindow);
  PrintDialogWindow = HWND();
  return true;
}

void PrintDirect(HWND owner) {
  InitPrintDialog();
  DEVMODE mode;
  mode.dmSpecVersion = 0x30A;
  mode.dmSize = 68;
  mode.dmFields = DM_PRINTQUALITY;
  mode.dmPrintQuality = DMRES_MEDIUM;
  HGLOBAL names;
  if (PrinterSpecNames) {
    // PrintDialog will own and later free these names, so it gets a copy and the chosen printer
    // stays available for further jobs.
    names = CopyBlock(PrinterSpecNames);
  } else {
    char text[DEVICE_TEXT], device[DEVICE_TEXT], driver[DEVICE_TEXT], port[DEVICE_TEXT];
    GetProfileString("windows", "device", "", text, sizeof text);
    SplitDeviceText(text, device, driver, port, sizeof device);
    if (!UsablePrinter(DeviceNames{driver, device, port})) {
      PrintFailed = true;
      MessageBoxId(MB_OK | MB_ICONSTOP, IDS_NO_DEFAULT_PRINTER);
      return;
    }
    names = MakeDeviceNames(driver, device, port);
  }
  DeviceNames n;
  if (names && ReadDeviceNames(names, &n))
    lstrcpyn(mode.dmDeviceName, n.device.c_str(), sizeof mode.dmDeviceName);
  HGLOBAL modeBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
  auto *p = modeBlock ? static_cast<DEVMODE *>(GlobalLock(modeBlock)) : nullptr;
  if (p) {
    *p = mode;
    GlobalUnlock(modeBlock);
  }
  // Both blocks are replaced together, so names and mode describe the same printer; ownership
  // passes to PrintDialog. If either is lacking, the old pair stays and the new blocks are freed.
  if (names && p) {
    if (PrintDialog.hDevNames) GlobalFree(PrintDialog.hDevNames);
    if (PrintDialog.hDevMode) GlobalFree(PrintDialog.hDevMode);
    PrintDialog.hDevNames = names;
    PrintDialog.hDevMode = modeBlock;
  } else {
    if (names) GlobalFree(names);
    if (modeBlock) GlobalFree(modeBlock);
  }
  if (!(names && p) || !PrintText(owner, false)) {
    PrintFailed = true;
    MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_NO_MEMORY);
  }
}

namespace {

// The initializer runs at program start and registers the filter, which gives the modeless cancel
// dialog its keyboard handling. The constant exists only for that effect.
[[maybe_unused]] const bool PrintDialogPumped = [] {
  PumpClient.filter[PUMP_FILTER_PRINT] = FilterPrintMessage;
  return true;
}();

} // namespace

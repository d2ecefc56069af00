// Printing: the print job (the whole text laid out on printer pages with header, footer,
// line numbers, frames and one or two columns, a modeless dialog to cancel it) and page
// setup, the Print page of the settings dialog.
//
// Page geometry, all in printer pixels: margins are kept in 1/50 inch and converted with
// MulDiv(margin, pixels per inch, 50); header and footer offsets are fractions of the
// vertical resolution; tab stops are counted in average character widths from the row's
// start. Every row places at least one character and every column at least one row, and a
// job whose margins leave less than that is refused before it starts, so no job can run
// forever.
//
// The job keeps a text position across PumpMessages, so it runs busy (keys, commands and
// drops are refused with a beep); Cancel in its dialog, Ctrl+C or Ctrl+Break end it at the
// next text line, and so does closing the main window.
#pragma once

#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "resources/ids.h"

// Print state kept between jobs: printer, copies, collation and page range. On first use
// PD_COLLATE | PD_NOSELECTION, pages 1 to 0xFFFF (all), one copy.
extern PRINTDLG PrintDialog;
void InitPrintDialog(); // gives PrintDialog its first-use values, once
// Frees the printer blocks kept between jobs (the end of the session); the next job asks for
// its printer again.
void ReleasePrintSetup();
extern WORD PageNumber;        // pages laid out in this job (printed or not)
extern bool PrintCancelled;    // the job is to end at the next text line
extern HWND PrintDialogWindow; // the cancel dialog of the running job, 0 when none
extern bool PrintFailed;       // the last job ended with an error message (not a cancel)
extern bool PrintRunning;      // a job is running

// Prints the text, asking with the print dialog first when showDialog; true when a job was
// started (or reported its own failure), false when the dialog was cancelled or the printer
// state could not be had.
bool PrintText(HWND owner, bool showDialog);
// Prints without a dialog on the printer of ParsePrinterSpec, else the default printer.
void PrintDirect(HWND owner);
// "device,driver,port" (commas inside double quotes do not split; the quotes are dropped)
// chosen for PrintDirect; false unless there are exactly three parts naming a printer.
bool ParsePrinterSpec(const char *text, int length);
// Lays out and prints the text once (copies times each page), starting and ending the
// document as asked.
void PrintDocument(HDC dc, int copies, bool startDocument, bool endDocument);
// Whether the margins, header, footer, frames and line numbers leave room for one
// character and one row in every column of the printer's pages.
bool PrintLayoutHasRoom(HDC dc);
// Expands a header or footer template ("&n" name, "&p" page, "&&") and prints it centred
// between left and right at y.
void PrintHeaderFooter(HDC dc, const char *templ, int left, int right, int y);
// The expansion alone, as PrintHeaderFooter prints it.
void ExpandHeaderFooter(const char *templ, char *out, int size);
BOOL PRINTCANCELCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The pump's pre-filter for the cancel dialog (Esc, Enter and Space on Cancel); true when
// the message was the dialog's and is handled.
bool FilterPrintMessage(MSG *msg);

// Device names blocks ("device,driver,port" as [windows] "device" writes them).
HGLOBAL MakeDeviceNames(const char *driver, const char *device, const char *port); // 0 on failure
bool SplitDeviceText(const char *text, char *device, char *driver, char *port,
                     int size); // at the first two commas

// Page setup: the Print page of the settings dialog.
BOOL PrintPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void ShowMeasure(HWND page, int control, int value); // a margin (1/50 inch) in cm or inches
int ParseMeasure(HWND page, int control);            // the margin typed, in 1/50 inch
extern short MeasureInches;                          // [Intl] "iMeasure": 0 metric, else inches
extern char DecimalSeparator;                        // [Intl] "sDecimal", first character

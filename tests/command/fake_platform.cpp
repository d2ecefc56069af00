// TEMPORARY stand-in for the USER, GDI, COMMDLG and SHELL services of the platform layer,
// until they land. Test code only. Windows are numbers, drawing does nothing, text
// measures 8 pixels per character and 16 per row, GetKeyState answers "up", and
// beeps are counted in MessageBeepCount as the real layer counts them.
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "platform/user_test.h"

// The first window gets 101 and each later one the next number, so windows differ from one another
// and from the fixed handles 1 to 4 used below.
int FakeHandles = 100;

// Clearing the structure makes rcPaint an empty rectangle, so a paint handler has no area to
// cover.
HDC BeginPaint(HWND a0, PAINTSTRUCT *a1) {
  *a1 = PAINTSTRUCT{};
  // The casts after the return never run; they mark the parameters as used, so that the compiler
  // does not warn about them. The same pattern is used throughout the file.
  return HDC(1);
  (void)a0;
  (void)a1;
}
BOOL BringWindowToTop(HWND a0) {
  // The empty braces give the zero of the return type, here and below: FALSE, 0 or a null handle.
  return {};
  (void)a0;
}
// The point stays as it is, here and in ScreenToClient, so screen and client coordinates coincide.
void ClientToScreen(HWND a0, POINT *a1) {

  (void)a0;
  (void)a1;
}
DWORD CommDlgExtendedError() {
  return {};
}
BOOL CreateCaret(HWND a0, HBITMAP a1, int a2, int a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
// Fonts, pens and brushes get fixed non-zero handles, so a caller that checks for null sees the
// creation succeed. Two fonts compare equal.
HFONT CreateFontIndirect(const LOGFONT *a0) {
  return HFONT(2);
  (void)a0;
}
HPEN CreatePen(int a0, int a1, COLORREF a2) {
  return HPEN(3);
  (void)a0;
  (void)a1;
  (void)a2;
}
HBRUSH CreateSolidBrush(COLORREF a0) {
  return HBRUSH(4);
  (void)a0;
}
// No message such as WM_CREATE is sent and the class name is not looked up; the caller just gets a
// new non-null handle.
HWND CreateWindow(LPCSTR a0, LPCSTR a1, DWORD a2, int a3, int a4, int a5, int a6, HWND a7, HMENU a8, HINSTANCE a9, LPVOID a10) {
  return HWND(++FakeHandles);
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
  (void)a6;
  (void)a7;
  (void)a8;
  (void)a9;
  (void)a10;
}
LRESULT DefWindowProc(HWND a0, UINT a1, WPARAM a2, LPARAM a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
BOOL DeleteObject(HGDIOBJ a0) {
  return {};
  (void)a0;
}
BOOL DestroyCaret() {
  return {};
}
BOOL DestroyMenu(HMENU a0) {
  return {};
  (void)a0;
}
BOOL DestroyWindow(HWND a0) {
  return {};
  (void)a0;
}
// Returns at once without calling the dialog procedure, so nothing waits for an answer.
int DialogBox(HINSTANCE a0, LPCSTR a1, HWND a2, DLGPROC a3) {
  return 2;
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
LRESULT DispatchMessage(const MSG *a0) {
  return {};
  (void)a0;
}
void DragAcceptFiles(HWND a0, BOOL a1) {

  (void)a0;
  (void)a1;
}
void DragFinish(HDROP a0) {

  (void)a0;
}
UINT DragQueryFile(HDROP a0, UINT a1, LPSTR a2, UINT a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
BOOL EnableWindow(HWND a0, BOOL a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL EndDialog(HWND a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
void EndPaint(HWND a0, const PAINTSTRUCT *a1) {

  (void)a0;
  (void)a1;
}
int FillRect(HDC a0, const RECT *a1, HBRUSH a2) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
}
HWND FindWindow(LPCSTR a0, LPCSTR a1) {
  return {};
  (void)a0;
  (void)a1;
}
// The size is the same for any window. With characters of 8 by 16 pixels it holds 100 columns and
// 37 full rows.
BOOL GetClientRect(HWND a0, RECT *a1) {
  *a1 = RECT{0, 0, 800, 600};
  return TRUE;
  (void)a0;
  (void)a1;
}
BOOL GetCursorPos(POINT *a0) {
  return {};
  (void)a0;
}
HDC GetDC(HWND a0) {
  return HDC(1);
  (void)a0;
}
int GetDeviceCaps(HDC a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
// No window ever has the focus, and SetFocus does not change that.
HWND GetFocus() {
  return {};
}
DWORD GetGlyphOutline(HDC a0, UINT a1, UINT a2, GLYPHMETRICS *a3, DWORD a4, void *a5, const MAT2 *a6) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
  (void)a6;
}
// Zero means neither held down nor toggled, so Shift and Ctrl never appear pressed.
std::int16_t GetKeyState(int a0) {
  return 0;
  (void)a0;
}
// In the Windows API 0 means WM_QUIT, so a loop built on this call ends at once, with *a0 not
// filled in.
BOOL GetMessage(MSG *a0, HWND a1, UINT a2, UINT a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
// Together with the 0 from CommDlgExtendedError this reads as a dialog that the user cancelled,
// not as an error.
BOOL GetOpenFileName(OPENFILENAME *a0) {
  return {};
  (void)a0;
}
BOOL GetSaveFileName(OPENFILENAME *a0) {
  return {};
  (void)a0;
}
HGDIOBJ GetStockObject(int a0) {
  return HGDIOBJ(1);
  (void)a0;
}
COLORREF GetSysColor(int a0) {
  return {};
  (void)a0;
}
// Whatever metric is asked for, the answer is 16.
int GetSystemMetrics(int a0) {
  return 16;
  (void)a0;
}
// Only the count matters and the text is not read: 5 characters measure 40 by 16, and a tab is as
// wide as a letter.
BOOL GetTextExtentPoint(HDC a0, LPCSTR a1, int a2, SIZE *a3) {
  a3->cx = 8 * a2;
  a3->cy = 16;
  return TRUE;
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
// The average and maximum widths are equal, as in a fixed-pitch font, and have to agree with
// GetTextExtentPoint. The fields not set here stay 0.
BOOL GetTextMetrics(HDC a0, TEXTMETRIC *a1) {
  *a1 = TEXTMETRIC{};
  a1->tmHeight = 16;
  a1->tmAveCharWidth = 8;
  a1->tmMaxCharWidth = 8;
  return TRUE;
  (void)a0;
  (void)a1;
}
// Unlike GetClientRect this reports failure and leaves *a1 untouched, so the rectangle holds
// whatever the caller put there.
BOOL GetWindowRect(HWND a0, RECT *a1) {
  return {};
  (void)a0;
  (void)a1;
}
int GetWindowTextLength(HWND a0) {
  return {};
  (void)a0;
}
BOOL HideCaret(HWND a0) {
  return {};
  (void)a0;
}
int IntersectClipRect(HDC a0, int a1, int a2, int a3, int a4) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
}
BOOL InvalidateRect(HWND a0, const RECT *a1, BOOL a2) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
}
BOOL IsChild(HWND a0, HWND a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL IsIconic(HWND a0) {
  return {};
  (void)a0;
}
// Any non-zero handle counts as a window, even after DestroyWindow, which keeps no record.
BOOL IsWindow(HWND a0) {
  return a0.value != 0;
  (void)a0;
}
BOOL IsWindowVisible(HWND a0) {
  return {};
  (void)a0;
}
BOOL IsZoomed(HWND a0) {
  return {};
  (void)a0;
}
BOOL LineTo(HDC a0, int a1, int a2) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
}
HCURSOR LoadCursor(HINSTANCE a0, LPCSTR a1) {
  return {};
  (void)a0;
  (void)a1;
}
HICON LoadIcon(HINSTANCE a0, LPCSTR a1) {
  return {};
  (void)a0;
  (void)a1;
}
// The one call here that leaves a trace for tests: the count tells whether a command beeped, and
// LastBeepType holds the type of the latest beep.
BOOL MessageBeep(UINT a0) {
  ++MessageBeepCount;
  LastBeepType = a0;
  return TRUE;
  (void)a0;
}
int MessageBeepCount{};
// Answers 1 at once, whatever buttons were asked for, and does not record the text.
int MessageBox(HWND a0, LPCSTR a1, LPCSTR a2, UINT a3) {
  return 1;
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
DWORD MoveTo(HDC a0, int a1, int a2) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
}
BOOL MoveWindow(HWND a0, int a1, int a2, int a3, int a4, BOOL a5) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
}
// The queue always looks empty, so a loop such as DrainMessages ends at its first call.
BOOL PeekMessage(MSG *a0, HWND a1, UINT a2, UINT a3, UINT a4) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
}
// The message is dropped and failure is reported; nothing is ever delivered through this layer.
BOOL PostMessage(HWND a0, UINT a1, WPARAM a2, LPARAM a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
void PostQuitMessage(int a0) {

  (void)a0;
}
// The non-zero atom means success, but the window procedure is not kept, so no function here ever
// calls it.
ATOM RegisterClass(const WNDCLASS *a0) {
  return 1;
  (void)a0;
}
UINT RegisterWindowMessage(LPCSTR a0) {
  return {};
  (void)a0;
}
int ReleaseDC(HWND a0, HDC a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL RestoreDC(HDC a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
int SaveDC(HDC a0) {
  return {};
  (void)a0;
}
void ScreenToClient(HWND a0, POINT *a1) {

  (void)a0;
  (void)a1;
}
BOOL ScrollDC(HDC a0, int a1, int a2, const RECT *a3, const RECT *a4, HRGN a5, RECT *a6) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
  (void)a6;
}
// The previous object is always the same non-null handle, so callers can select it back as usual.
HGDIOBJ SelectObject(HDC a0, HGDIOBJ a1) {
  return HGDIOBJ(1);
  (void)a0;
  (void)a1;
}
LRESULT SendDlgItemMessage(HWND a0, int a1, UINT a2, WPARAM a3, LPARAM a4) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
}
// Returns 0 without calling a window procedure, so a message sent this way has no effect.
LRESULT SendMessage(HWND a0, UINT a1, WPARAM a2, LPARAM a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
COLORREF SetBkColor(HDC a0, COLORREF a1) {
  return {};
  (void)a0;
  (void)a1;
}
int SetBkMode(HDC a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL SetCaretPos(int a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
HCURSOR SetCursor(HCURSOR a0) {
  return {};
  (void)a0;
}
HWND SetFocus(HWND a0) {
  return {};
  (void)a0;
}
int SetScrollPos(HWND a0, int a1, int a2, BOOL a3) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
}
void SetScrollRange(HWND a0, int a1, int a2, int a3, BOOL a4) {

  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
}
COLORREF SetTextColor(HDC a0, COLORREF a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL SetWindowPos(HWND a0, HWND a1, int a2, int a3, int a4, int a5, UINT a6) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
  (void)a6;
}
void SetWindowText(HWND a0, LPCSTR a1) {

  (void)a0;
  (void)a1;
}
BOOL ShowCaret(HWND a0) {
  return {};
  (void)a0;
}
int ShowCursor(BOOL a0) {
  return {};
  (void)a0;
}
BOOL ShowWindow(HWND a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
BOOL TextOut(HDC a0, int a1, int a2, LPCSTR a3, int a4) {
  return {};
  (void)a0;
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
}
BOOL TranslateMessage(const MSG *a0) {
  return {};
  (void)a0;
}
void UpdateWindow(HWND a0) {

  (void)a0;
}
BOOL ValidateRect(HWND a0, const RECT *a1) {
  return {};
  (void)a0;
  (void)a1;
}
HWND WindowFromPoint(POINT a0) {
  return {};
  (void)a0;
}
UINT LastBeepType = 0;
// Overload for numeric resource ids; unlike the one taking a name, it returns a non-null cursor.
HCURSOR LoadCursor(HINSTANCE, int) { return HCURSOR(1); }
int DialogBox(HINSTANCE, UINT, HWND, DLGPROC) { return 2; }
// The clipboard never offers any format, so a caller that asks first finds nothing to paste.
BOOL IsClipboardFormatAvailable(UINT) { return FALSE; }
UINT EnableMenuItem(HMENU, UINT, UINT) { return 0; }
UINT CheckMenuItem(HMENU, UINT, UINT) { return 0; }
HMENU GetMenu(HWND) { return HMENU(); }
HWND GetCapture() { return HWND(); }

// The caret and the mouse pointer.
#include "display/caret.h"

#include "app/app.h"
#include "app/pump.h"
#include "command/interp.h"
#include "display/screenrows.h"
#include "platform/user.h"

// Keeps the system caret and the mouse pointer in step with shared state. ShowEditCaret turns the
// caret variables into a real caret, while RemoveCaret and HideEditCaret undo that to different
// depths. SetPointer folds its flags into remembered state and derives one shape from it, using
// the handles LoadPointers fetched. The pump reaches these functions through callbacks registered
// during static initialisation.
std::int32_t CaretX = 0;
int CaretY = 0;
int CaretWidth = 0;
int CaretHeight = 0;
bool CaretShown = false;
int CaretMadeWidth = 0;
int CaretMadeHeight = 0;
HCURSOR ArrowCursor;
HCURSOR WaitCursor;
HCURSOR IBeamCursor;
HCURSOR PointerLastSet;
HCURSOR PointerRequested;
bool PointerOverText = false;
bool PointerWaiting = false;

void LoadPointers() {
  ArrowCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  WaitCursor = LoadCursor(HINSTANCE(), IDC_WAIT);
  IBeamCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
}

void ShowEditCaret() {
  if (!MainWindow || GetFocus() != MainWindow || BusyLevel != 0 || IdleRefreshPending || CaretWidth == 0)
    return;
  // A system caret cannot be resized, so a new size means a new caret. RemoveCaret also clears
  // CaretShown, which makes the block below show the new one, since CreateCaret leaves it hidden.
  if (CaretWidth != CaretMadeWidth || CaretHeight != CaretMadeHeight) {
    RemoveCaret();
    CreateCaret(MainWindow, HBITMAP(), CaretWidth, CaretHeight);
    CaretMadeWidth = CaretWidth;
    CaretMadeHeight = CaretHeight;
  }
  KeepCaretInView();
  SetCaretPos(static_cast<int>(CaretX - HorizontalOffset), CaretY);
  if (!CaretShown) {
    ShowCaret(MainWindow);
    CaretShown = true;
    CaretHiddenForErase = false;
  }
}

bool RemoveCaret() {
  // A caret hidden by HideEditCaret still has a made width, so it is destroyed too, but the result
  // is then false.
  if (!CaretShown && CaretMadeWidth == 0) return false;
  bool wasShown = CaretShown;
  DestroyCaret();
  CaretShown = false;
  CaretMadeWidth = CaretMadeHeight = 0;
  return wasShown;
}

void HideEditCaret() {
  if (!CaretShown) return;
  // HideCaret calls accumulate, so the CaretShown guard keeps them paired with ShowCaret.
  HideCaret(MainWindow);
  CaretShown = false;
}

namespace {

HCURSOR TextAreaShape() { return Mode == MODE_INSERT ? IBeamCursor : ArrowCursor; }

bool PointerOverMainWindow() {
  if (!MainWindow) return false;
  POINT pt;
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  return under == MainWindow || (under && IsChild(MainWindow, under));
}

} // namespace

void SetPointer(int flags) {
  bool force = false;
  if (flags & (PTR_ARROW | PTR_TEXT_AREA)) {
    PointerOverText = (flags & PTR_TEXT_AREA) != 0;
    PointerRequested = PointerOverText ? TextAreaShape() : ArrowCursor;
    force = true;
  } else if ((flags & PTR_MODE_CHANGED) && PointerOverText) {
    PointerRequested = TextAreaShape();
  }
  if ((flags & PTR_BEGIN_WAIT) && !PointerWaiting) {
    PointerWaiting = true;
    // A count of 0 means the pointer was hidden until this call, so the shape is set wherever the
    // pointer is.
    if (ShowCursor(TRUE) == 0) force = true;
  } else if ((flags & PTR_END_WAIT) && PointerWaiting) {
    PointerWaiting = false;
    // Recording the wait shape makes the comparison below see a difference and restore the
    // requested shape.
    PointerLastSet = WaitCursor;
    ShowCursor(FALSE);
  }
  HCURSOR shape = PointerWaiting ? WaitCursor : PointerRequested;
  if (!force && (shape == PointerLastSet || !PointerOverMainWindow())) return;
  SetCursor(shape);
  PointerLastSet = shape;
}

namespace {

// Long operations hide the caret and show the wait pointer; the pump shows the caret again.
[[maybe_unused]] const bool CaretPumped = [] {
  PumpClient.removeCaret = [] { RemoveCaret(); };
  PumpClient.showCaret = ShowEditCaret;
  PumpClient.waitPointer = [](bool begin) { SetPointer(begin ? PTR_BEGIN_WAIT : PTR_END_WAIT); };
  return true;
}();

} // namespace

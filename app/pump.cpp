// The message pump and the busy bracket. The main loop and every long operation run the
// same pump: PumpMessages(true) blocks for the next message, PumpMessages(false) drains
// what is pending so that a long operation stays responsive and can be interrupted.
#include "app/pump.h"

#include "platform/kernel.h"
#include "platform/user.h"

PumpClients PumpClient;

namespace {

bool FilterMessage(MSG *msg) {
  for (auto filter : PumpClient.filter)
    if (filter && filter(msg)) return true;
  return false;
}

void RemoveCaretNow() {
  if (PumpClient.removeCaret) PumpClient.removeCaret();
}

void ShowCaretNow() {
  if (PumpClient.showCaret) PumpClient.showCaret();
}

void RepaintToolbar() {
  if (PumpClient.repaintToolbar) PumpClient.repaintToolbar();
}

void WaitPointer(bool begin) {
  if (PumpClient.waitPointer) PumpClient.waitPointer(begin);
}

void IdleRefresh() {
  if (!PumpClient.idleRefreshStep || !PumpClient.idleRefreshStep()) {
    IdleRefreshPending = false;
    ShowCaretNow();
  }
}

DWORD LastPumpTick;   // when the queue was last looked at
bool PumpOwed = true; // BeginBusy asks for a look at the first chance

// Reading the clock costs about as much as a step of the fastest callers (a match of a
// substitution), so PumpIfDue and PacedClock read it only every ClockStride-th call. The
// stride follows the callers' pace: it doubles while a stride of calls passes within one
// tick of the clock and drops to 1 when one took longer than a tick, so a stride spans
// about a millisecond at most, and a caller that slows down is at most one stride late
// once, then reads the clock at every call.
int ClockStride = 1;      // calls from one reading of the clock to the next
int CallsBeforeClock = 0; // calls left until the next reading
DWORD LastClockTick;      // the last reading

DWORD ReadClock() {
  DWORD now = GetTickCount();
  DWORD spent = now - LastClockTick;
  if (spent == 0 && ClockStride < MAX_CLOCK_STRIDE) ClockStride *= 2;
  else if (spent > 1) ClockStride = 1;
  LastClockTick = now;
  CallsBeforeClock = ClockStride;
  return now;
}

} // namespace

bool PacedClock(DWORD *now) {
  if (--CallsBeforeClock > 0) return false;
  *now = ReadClock();
  return true;
}

bool PumpIfDue() {
  if (!PumpOwed && --CallsBeforeClock > 0) return false;
  DWORD now = ReadClock();
  if (!PumpOwed && now - LastPumpTick < PUMP_INTERVAL_MS) return false;
  PumpMessages(false);
  LastClockTick = GetTickCount(); // the time spent pumping is not the caller's pace
  return true;
}

int PumpMessages(bool wait) {
  LastPumpTick = GetTickCount();
  LastClockTick = LastPumpTick;
  PumpOwed = false;
  MSG msg;
  for (;;) {
    if (wait && !IdleRefreshPending) {
      if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && PumpClient.queueSettled)
        PumpClient.queueSettled(); // the selection settled
      if (!GetMessage(&msg, HWND(), 0, 0)) return static_cast<int>(msg.wParam);
    } else if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (!IdleRefreshPending || !MainWindow) return 0;
      IdleRefresh();
      continue;
    } else if (msg.message == WM_QUIT) {
      // A quit met while draining interrupts the operation and goes on to the main loop.
      InterruptRequest = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    if (FilterMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (!wait && !MainWindow) return 0;
    if (wait && CaretHiddenForErase && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
      CaretHiddenForErase = false;
      ShowCaretNow();
    }
  }
}

void BeginBusy(int level) {
  PumpOwed = true;
  ClockStride = 1; // a new operation shows its own pace
  RemoveCaretNow();
  ++BusyNesting;
  if (level < BusyLevel) return;
  BusyLevel = level + 1;
  if (level != 0) RepaintToolbar(); // drawn greyed at level 2
  WaitPointer(true);
}

void EndBusy() {
  if (BusyNesting > 0) --BusyNesting;
  if (BusyNesting > 0) return;
  int was = BusyLevel;
  BusyLevel = 0;
  if (was == 2) RepaintToolbar();
  WaitPointer(false);
}

/*
 * Runs dialogs from a script and records what their procedure receives. ScriptedDialogProc finds
 * its DialogScript through the global CurrentScript, so a script must be installed before the
 * dialog is created and must outlive it. RunScripted does this for a modal dialog and lets a timer
 * run one step per tick. Modeless tests install the script themselves, send input with PressKey
 * and let PumpDialog deliver it. The constant templates at the end describe the dialogs the tests
 * create.
 */
#include "tests/platform_dialog/dialog_fixture.h"

#include <algorithm>

DialogScript *CurrentScript = nullptr;

namespace {
// The id tells the script's own ticks from other timers, which the procedure leaves unhandled.
constexpr UINT STEP_TIMER = 77;
} // namespace

BOOL CALLBACK ScriptedDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogScript *s = CurrentScript;
  if (!s) return FALSE;
  s->messages.push_back(msg);
  switch (msg) {
  case WM_INITDIALOG:
    ++s->initCount;
    // wParam names the control that is about to get the initial focus.
    s->initFocusId = GetDlgCtrlID(FromParam<HWND>(wParam));
    s->initParam = lParam;
    if (s->timed) SetTimer(dialog, STEP_TIMER, 1, nullptr);
    // TRUE lets the dialog set that focus, while FALSE keeps whatever focus the procedure has set.
    return s->initResult;
  case WM_TIMER:
    if (wParam != STEP_TIMER) return FALSE;
    // The index moves on before the step is called. If a step runs a message loop of its own, the
    // next tick takes the following step and does not repeat this one.
    if (s->next < s->steps.size()) s->steps[s->next++](dialog);
    else {
      // One tick after the last step, a dialog that is still open is closed with -2, so a script
      // that never ends it cannot hang the test.
      KillTimer(dialog, STEP_TIMER);
      EndDialog(dialog, -2);
    }
    return TRUE;
  case WM_COMMAND: {
    CommandRecord r;
    r.id = static_cast<int>(wParam);
    // The notification code is packed into the high word of lParam, and wParam holds nothing but
    // the id.
    r.code = HIWORD(static_cast<std::uintptr_t>(lParam));
    r.control = FromParam<HWND>(static_cast<std::uintptr_t>(lParam));
    // The record is added before the dialog may end, so the closing command is in the list too.
    s->commands.push_back(r);
    if (std::find(s->endIds.begin(), s->endIds.end(), r.id) != s->endIds.end()) EndDialog(dialog, r.id);
    return TRUE;
  }
  default: return FALSE;
  }
}

int RunScripted(const DialogResource *templ, DialogScript &script, HWND owner, LPARAM init) {
  // Keeping the previous script allows nesting: a step may call RunScripted again, and the outer
  // script is current once more when the inner dialog has closed.
  DialogScript *saved = CurrentScript;
  CurrentScript = &script;
  script.timed = true;
  int r = DialogBoxIndirectParam(HINSTANCE(), templ, owner, ScriptedDialogProc, init);
  CurrentScript = saved;
  return r;
}

// Aims at the focus window, or at the active window when nothing has the focus. The tests call
// PumpDialog afterwards so that the key takes effect.
void PressKey(int vk, const char *text, UINT mods) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  SimulateKey(target, vk, text, mods);
}

// Empties the queue without waiting. IsDialogMessage sees each message first, because it turns
// Tab, Enter and mnemonics into dialog actions; what it declines is translated and dispatched as
// usual.
void PumpDialog(HWND dialog) {
  ProcessQtEvents();
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// Answers 0 when no window has the focus.
int FocusId() {
  HWND f = GetFocus();
  return f ? GetDlgCtrlID(f) : 0;
}

namespace {
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

namespace {
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

void RegisterEditorClasses() {
  for (const char *name : {"Olmar - TabCtrl", "Olmar - ColorCtrl", "Olmar - SunkenBox"}) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlainProc;
    // A system colour serves as a class brush as its index plus one, which keeps colour 0 apart
    // from a null brush.
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
}

// Accepts the default focus and leaves the rest to the dialog, recording nothing.
BOOL CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

HWND MakeOwnerWindow() {
  // The class is registered once per process. The flag follows the result, so a failed
  // registration is tried again on the next call.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "Dialog Test Owner";
    registered = RegisterClass(&wc) != 0;
  }
  HWND h = CreateWindow("Dialog Test Owner", "Owner", WS_OVERLAPPEDWINDOW, 10, 10, 500, 400, HWND(), HMENU(),
                        HINSTANCE(), nullptr);
  ShowWindow(h, SW_SHOW);
  return h;
}

namespace fixture {
namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order here is the Tab order, and WS_GROUP on ID_UP and IDOK encloses the three radio
// buttons. Moving a row or changing these styles alters the walks the tests expect.
constexpr DialogControlResource kControls[] = {
    {"Static", ID_LABEL, "&Name:", kChild | SS_LEFT, 6, 6, 60, 8},
    {"ListBox", ID_LIST, "", kChild | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 6, 16, 100,
     60},
    {"Button", ID_CHECK, "&whole word", kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 112, 6, 80, 10},
    {"Button", ID_HIDDEN, "&Hidden", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 112, 20, 50, 14},
    {"Button", ID_DISABLED, "&Off", kChild | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 112, 36, 50, 14},
    {"Button", ID_UP, "&up", kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 112, 52, 50, 10},
    {"Button", ID_DOWN, "d&own", kChild | BS_AUTORADIOBUTTON, 112, 62, 50, 10},
    {"Button", ID_LEFT, "&left", kChild | BS_AUTORADIOBUTTON, 112, 72, 50, 10},
    {"Button", IDOK, "&Find", kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 6, 50, 14},
    {"Button", IDCANCEL, "Cancel", kChild | WS_TABSTOP | BS_PUSHBUTTON, 200, 24, 50, 14},
    {"Button", ID_AMP, "A && B", kChild | WS_TABSTOP | BS_PUSHBUTTON, 200, 42, 50, 14},
};
// Without WS_VISIBLE the dialog stays hidden until the caller shows it.
constexpr DialogResource kTemplate = {0,
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                      20,
                                      20,
                                      260,
                                      90,
                                      "Controls",
                                      "MS Sans Serif",
                                      8,
                                      kControls,
                                      std::size(kControls)};

constexpr DialogControlResource kPageControls[] = {
    {"Button", 300, "&Terse", kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 4, 4, 60, 10},
    {"Button", 301, "&Go", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 18, 40, 14},
    {"Button", IDCANCEL, "Stop", kChild | WS_TABSTOP | BS_PUSHBUTTON, 48, 18, 40, 14},
};
// WS_CHILD and DS_CONTROL make this a page to be placed inside another dialog, with a default
// button and an IDCANCEL of its own.
constexpr DialogResource kPage = {0,
                                  WS_CHILD | DS_CONTROL | DS_SETFONT,
                                  10,
                                  30,
                                  100,
                                  40,
                                  "",
                                  "MS Sans Serif",
                                  8,
                                  kPageControls,
                                  std::size(kPageControls)};

constexpr DialogControlResource kOuterControls[] = {
    {"Button", IDOK, "OK", kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 4, 4, 40, 14},
    {"Button", IDCANCEL, "Cancel", kChild | WS_TABSTOP | BS_PUSHBUTTON, 48, 4, 40, 14},
};
// The page's place of 10, 30 and its size of 100 by 40 end at 110, 70. That lies inside this 140
// by 90 area and below the buttons, which end at 18.
constexpr DialogResource kOuter = {0,
                                   WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT,
                                   40,
                                   40,
                                   140,
                                   90,
                                   "Outer",
                                   "MS Sans Serif",
                                   8,
                                   kOuterControls,
                                   std::size(kOuterControls)};
} // namespace

// The templates are constants with static storage, so callers may keep the pointers and must not
// free them.
const DialogResource *ControlsTemplate() { return &kTemplate; }
const DialogResource *PageTemplate() { return &kPage; }
const DialogResource *OuterTemplate() { return &kOuter; }
} // namespace fixture

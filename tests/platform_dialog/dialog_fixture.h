// Shared pieces of the dialog tests: a scripted dialog procedure that runs one step per
// timer tick (so the input each step simulates is handled before the next step runs), the
// log of what the dialog received, and a small template of every control kind.
#pragma once

#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/user_test.h"

#include <functional>
#include <string>
#include <vector>

// A WM_COMMAND the dialog procedure received.
struct CommandRecord {
  int id = 0;    // wParam
  WORD code = 0; // notification (high word of lParam)
  HWND control;  // low word of lParam
};

// What a scripted dialog does and what it saw.
struct DialogScript {
  std::vector<std::function<void(HWND)>> steps; // run one per timer tick, then the dialog ends with -2
  std::vector<int> endIds;                      // WM_COMMAND ids that end the dialog with the id
  std::vector<CommandRecord> commands;          // every WM_COMMAND
  std::vector<UINT> messages;                   // every message, in order
  int initCount = 0;                            // WM_INITDIALOG received
  int initFocusId = -1;                         // the id of its wParam's control
  LPARAM initParam = 0;                         // its lParam
  BOOL initResult = TRUE;                       // what WM_INITDIALOG answers
  std::size_t next = 0;                         // the next step
  bool timed = false;                           // steps run (set by RunScripted)
};

// The script the procedures below use (one at a time).
extern DialogScript *CurrentScript;
BOOL CALLBACK ScriptedDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the template as a modal dialog with the script; returns DialogBox's result.
int RunScripted(const DialogResource *templ, DialogScript &script, HWND owner = HWND(), LPARAM init = 0);

// Keys as a user types them into the window that has the focus.
void PressKey(int vk, const char *text = "", UINT mods = 0);

// Handles every queued message the way a program's loop does for a modeless dialog.
void PumpDialog(HWND dialog);

// The id of the control that has the focus (0 for none).
int FocusId();

// A top-level window to own dialogs.
HWND MakeOwnerWindow();

// The editor's dialogs and languages, for the tests that open every template.
constexpr UINT kEditorDialogs[] = {300, 305, 306, 307, 310, 313, 322, 323, 324, 326, 327, 328, 329};
constexpr UINT kLanguageBases[] = {LANG_BASE_ENGLISH, LANG_BASE_GERMAN, LANG_BASE_SPANISH, LANG_BASE_FRENCH};
// Stand-ins for the control classes the editor registers before its dialogs open.
void RegisterEditorClasses();
// A dialog procedure that only accepts WM_INITDIALOG.
BOOL CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM);

// A dialog template of each control kind: label, list box, check box, a hidden and a
// disabled push button, three radio buttons, default push, cancel and a plain push button.
namespace fixture {
constexpr int ID_LABEL = 200, ID_LIST = 201, ID_CHECK = 202, ID_HIDDEN = 203, ID_DISABLED = 204;
constexpr int ID_UP = 205, ID_DOWN = 206, ID_LEFT = 207, ID_AMP = 210;
const DialogResource *ControlsTemplate();
const DialogResource *PageTemplate();  // a child page: check box, two push buttons
const DialogResource *OuterTemplate(); // a modeless frame for the page
} // namespace fixture

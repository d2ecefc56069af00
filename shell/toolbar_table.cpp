/*
 * Holds the button table and the functions that change its flags and redraw what changed. Other
 * parts reach the table through hooks in StoreClient and CommandState, which two static
 * initializers fill in, so they need no call into the shell. The setters redraw only on a real
 * change, which lets callers set the same state repeatedly without flicker.
 */
#include "shell/toolbar.h"

#include "app/commandstate.h"
#include "app/pump.h"
#include "display/paint.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/clients.h"

// A row's position is its button index, so the order must match the BTN_* constants and the order
// of the texts. ANSI and DOS name each other as partners, while HEX names itself. Jumps of 34
// instead of 24 in x leave the 10-pixel gaps between groups.
ToolbarButton ToolbarButtons[TOOLBAR_BUTTONS + 1] = {
    {IDM_NEW, 0, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_OPEN, 24, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_SAVE, 48, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {IDM_PRINT, 72, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_CUT, 106, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_COPY, 130, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_PASTE, 154, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_UNDO, 188, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {IDM_SEARCH, 222, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {IDM_SEARCH_AGAIN, 246, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {IDM_ANSI, 280, BUTTON_WIDTH, BTN_DOS, true, true, false, nullptr, nullptr},
    {IDM_DOS, 304, BUTTON_WIDTH, BTN_ANSI, false, false, false, nullptr, nullptr},
    {IDM_HEX, 338, BUTTON_WIDTH, BTN_HEX, false, false, false, nullptr, nullptr},
    {0, 0, 0, BUTTON_NONE, false, false, false, nullptr, nullptr},
};

int ButtonTop() { return NewLook() ? 4 : 3; }

void RedrawButton(int index) {
  // BUTTON_NONE and the end record are ignored here, as is a call before the window exists; the
  // flags are then simply picked up by the first paint.
  if (!MainWindow || index < 0 || index >= TOOLBAR_BUTTONS) return;
  const ToolbarButton &b = ToolbarButtons[index];
  RECT r{b.x + BUTTON_LEFT, ButtonTop(), b.x + BUTTON_LEFT + b.width, ButtonTop() + BUTTON_HEIGHT};
  RepaintStrip(&r);
}

// The index is used before RedrawButton's range test, so it must be a real button.
void SetButtonDisabled(int index, bool disabled) {
  if (ToolbarButtons[index].disabled == disabled) return;
  ToolbarButtons[index].disabled = disabled;
  RedrawButton(index);
}

void SetButtonChecked(int index, bool checked) {
  // Both flags are compared because a button held by the mouse can look different from its check.
  // The partner of a radio button is not touched, so a caller must set both.
  if (ToolbarButtons[index].checked == checked && ToolbarButtons[index].shownDown == checked) return;
  ToolbarButtons[index].checked = checked;
  ToolbarButtons[index].shownDown = checked;
  RedrawButton(index);
}

namespace {

// The Undo button follows the undo log.
[[maybe_unused]] const bool UndoButtonRegistered = [] {
  // The log reports availability and the table stores the opposite, hence the negation.
  StoreClient.undoAvailable = [](bool available) { SetButtonDisabled(BTN_UNDO, !available); };
  return true;
}();

// The command state the parts below the shell change and read (app/commandstate.h).
[[maybe_unused]] const bool CommandStateRegistered = [] {
  CommandState.setDisabled = SetButtonDisabled;
  CommandState.setChecked = SetButtonChecked;
  CommandState.disabled = [](int button) { return ToolbarButtons[button].disabled; };
  CommandState.checked = [](int button) { return ToolbarButtons[button].checked; };
  CommandState.shownDown = [](int button) { return ToolbarButtons[button].shownDown; };
  return true;
}();

} // namespace

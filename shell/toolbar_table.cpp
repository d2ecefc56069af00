#include "shell/toolbar.h"

#include "platform/user.h"
#include "shell/shell.h"

ToolbarButton ToolbarButtons[TOOLBAR_BUTTONS + 1] = {
    {100, 0, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {102, 24, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {103, 48, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {108, 72, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {111, 106, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {112, 130, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {113, 154, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {141, 188, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {171, 222, BUTTON_WIDTH, BUTTON_NONE, false, false, false, nullptr, nullptr},
    {172, 246, BUTTON_WIDTH, BUTTON_NONE, false, false, true, nullptr, nullptr},
    {152, 280, BUTTON_WIDTH, BTN_DOS, true, true, false, nullptr, nullptr},
    {151, 304, BUTTON_WIDTH, BTN_ANSI, false, false, false, nullptr, nullptr},
    {153, 338, BUTTON_WIDTH, BTN_HEX, false, false, false, nullptr, nullptr},
    {0, 0, 0, BUTTON_NONE, false, false, false, nullptr, nullptr},
};

int ToolbarHeight() { return VersionWord >= VERSION_NEW_LOOK ? 30 : 29; }

int ButtonTop() { return VersionWord >= VERSION_NEW_LOOK ? 4 : 3; }

void RedrawButton(int index) {
  if (!MainWindow || index < 0 || index >= TOOLBAR_BUTTONS) return;
  const ToolbarButton &b = ToolbarButtons[index];
  RECT r{b.x + BUTTON_LEFT, ButtonTop(), b.x + BUTTON_LEFT + b.width, ButtonTop() + BUTTON_HEIGHT};
  InvalidateRect(MainWindow, &r, FALSE);
  UpdateWindow(MainWindow);
}

void SetButtonDisabled(int index, bool disabled) {
  if (ToolbarButtons[index].disabled == disabled) return;
  ToolbarButtons[index].disabled = disabled;
  RedrawButton(index);
}

void SetButtonChecked(int index, bool checked) {
  if (ToolbarButtons[index].checked == checked) return;
  ToolbarButtons[index].checked = checked;
  ToolbarButtons[index].shownDown = checked;
  RedrawButton(index);
}

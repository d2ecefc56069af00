// Other instances: each running editor takes a number 0..19, answers the query of the
// registered message "Olmar - Message" with it, and lists the others in the Windows menu.
#pragma once

#include "platform/types.h"

constexpr int INSTANCE_SLOTS = 20;       // numbers 0 to 19
constexpr int INSTANCE_NONE = 20;        // the answer while not numbered
constexpr int WINDOWS_MENU_FIRST = 2000; // command ids 2000 to 2019

extern UINT InstanceMessage; // the registered "Olmar - Message"
extern int InstanceNumber;   // this instance's number, INSTANCE_NONE until numbered
extern int InstanceQueries;  // queries answered

void EnumerateInstances();                  // fills the slot table from the running instances
void NumberThisInstance();                  // takes a free number (end of start-up)
void FillWindowsMenu(HWND own, HMENU menu); // the "&Windows" popup
int ActivateInstance(int command);          // 2000-2019; 0 for other ids
void StepInstance(bool backwards);          // Ctrl+F6 / Ctrl+Shift+F6
// A new main window at x, y does not open exactly over another editor's: it moves down and
// right by a caption's height (and the frame) while another editor's main window starts
// there, back at the top left of the screen when the window would leave it (the cascade
// new windows get on the system's desktop).
void CascadeFromOtherInstances(int *x, int *y, int width, int height);

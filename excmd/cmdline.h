// The command-line window: a one-line "Edit" control (id 161) over the status line's
// message field where ":", "/", "?" and "!" lines are typed, with file-name completion by
// Tab (a popup menu of candidates, ids 4000 and up).
#pragma once

#include "app/app.h" // CommandLineWindow
#include "platform/types.h"
#include "resources/ids.h"

constexpr int CMDLINE_ID = IDM_COMMAND_LINE; // control id of the edit (its notifications are commands)
constexpr int COMPLETION_FIRST = 4000;       // first command id of the completion menu

void OpenCommandLine(int first);      // opens the field with ":" "/" "?" or "!"
void CloseCommandLine(int cancel);    // closes it, executing (0) or discarding (1) the line
int CompleteCommandLine(HWND window); // one completion (Tab); 1 when it changed something
void TakeCompletion(int command);     // a completion-menu item was chosen
void DestroyCompletionMenu();         // destroys the completion popup if it exists

// The pump's look at a message before it is translated: keys for the open field (Ctrl+V
// quoting, Tab completion, Enter, Escape) are handled here. True when the message was
// taken and must not be dispatched.
bool FilterCommandLineMessage(MSG *msg);

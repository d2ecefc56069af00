// Test support of dropped files: a drop built and delivered as Qt delivers one from a file
// manager (drag enter, move and drop events carrying file: URLs). Only test programs (and
// the drop code itself) include this header.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

// Drops the files (the system's bytes) at client point (x, y) of hwnd with the TEST_MOD_
// bits of user_test.h held; true when the window took the drop.
bool SimulateFileDrop(HWND hwnd, const std::vector<std::string> &names, int x, int y, UINT mods);
int LiveDropCount(); // drop handles not yet released by DragFinish

// A fixture for the USER layer: a shown top-level window of a test class whose procedure
// logs every message it gets (with the key state at that moment) and lets a test hook
// any message. Runs under Qt's offscreen platform.
#pragma once

#include "platform/user.h"
#include "platform/user_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

struct Logged {
  HWND hwnd;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool shiftDown = false; // GetKeyState(VK_SHIFT) while it was handled
  bool ctrlDown = false;  // GetKeyState(VK_CONTROL)
};

extern const char TestClass[];      // CS_DBLCLKS
extern const char TestClassNoDbl[]; // without CS_DBLCLKS

class UserTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A shown top-level window of the class (logged like the main one).
  HWND MakeTopLevel(const char *cls, int x, int y, int width, int height);
  // Retrieves, translates and dispatches until the queue is empty (as the program's loop).
  void Pump();
  // The logged messages for hwnd within [first, last], oldest first.
  std::vector<Logged> Messages(HWND hwnd, UINT first, UINT last) const;
  // The WM_COMMAND notification codes hwnd received from control id.
  std::vector<WORD> Notifications(UINT id) const;

  HWND win;
  static std::vector<Logged> Log;
  // Called first for every message; a value is the procedure's result.
  static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> Hook;
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

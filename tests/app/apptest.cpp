/*
 * Simulates clicks on the main window, draining after press and release alike, and reads back its
 * status message and caption.
 */
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "display/status.h"
#include "platform/user.h"
#include "platform/user_test.h"

void AppTest::Click(int x, int y, unsigned mods) {
  SimulateMouseDown(MainWindow, VK_LBUTTON, x, y, mods);
  Drain();
  SimulateMouseUp(MainWindow, VK_LBUTTON, x, y, mods);
  Drain();
}

std::string AppTest::Message() const { return StatusFieldText(0); }

std::string AppTest::Caption() const {
  char text[300] = "";
  // With no main window, as after closing, the caption reads as empty.
  if (MainWindow) GetWindowText(MainWindow, text, sizeof text);
  return text;
}

// The editor started in this process under the offscreen platform, driven through real Qt
// key and mouse events on its main window, and read back through its own state.
#pragma once

#include "tests/support/editortest.h"

#include <string>

class AppTest : public EditorTest {
protected:
  // Starts the editor with a command line as the program would get it ("f.txt", "-R f.txt").
  void Start(const std::string &commandLine) { StartWith(commandLine); }
  // A left click at a client point.
  void Click(int x, int y, unsigned mods = 0);

  std::string Message() const; // the status line's message field
  std::string Caption() const; // the main window's caption
};

// The editor started in this process under the offscreen platform with a text of the
// test's choosing, driven by real Qt key and mouse events on its main window (through the
// main window procedure), and read back through the text store, the cursor, the
// selection and the screen row table.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"
#include "tests/support/editortest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DesktopTest : public EditorTest {
protected:
  // Writes bytes to "d.txt" and starts the editor on it, in command mode unless insert.
  void Start(const std::string &bytes, bool insert = false);
  // Mouse at a client point, through the real event path.
  void Down(POINT p, unsigned mods = 0);
  void Move(POINT p, unsigned mods = 0);
  void Up(POINT p, unsigned mods = 0);
  void DoubleClick(POINT p, unsigned mods = 0);
  void Click(POINT p, unsigned mods = 0);

  DWORD CursorAt() const;       // the cursor's absolute offset
  DWORD TopAt() const;          // ScreenTop's absolute offset
  std::string Selected() const; // the selected bytes
  // The client point in the middle of a character cell: row, and cell from the left margin.
  POINT Cell(int row, int cell) const;
};

// "line 1\r\n" ... "line n\r\n"
std::string NumberedLines(int n);

// Other processes for the tests that need a real X display.
bool FileExists(const std::string &path);
bool WaitForFile(const std::string &path, int seconds); // true once it exists
// Starts a program with extra environment entries ("NAME=value"); its process id.
int Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env);
std::string SelfPath(); // this test program
// Starts Xvfb on a display it chooses itself; its process id (0 on failure) and ":n".
int StartXvfb(std::string *display);

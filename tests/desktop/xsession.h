// The built program on an Xvfb display of its own, with or without a window manager
// (openbox), driven with xdotool and read back with xprop and xdotool, as a user's desktop
// would see it.
#pragma once

#include <gtest/gtest.h>

#include <string>

class XSession : public ::testing::Test {
protected:
  void TearDown() override;

  // Starts Xvfb (and openbox when wm), then the program on a file holding bytes; the
  // test is skipped when a tool is missing. Waits for the main window "name - Olmar".
  void StartProgram(const std::string &bytes, bool wm);
  // Runs a command with this display; its standard output ("" when it failed).
  std::string Output(const std::string &command) const;
  // Runs "xdotool arguments"; false when it failed.
  bool X(const std::string &arguments) const;
  // The id of the first window whose name matches the pattern, waiting up to seconds; 0: none.
  unsigned long WaitWindow(const std::string &pattern, double seconds = 10) const;
  // True once no window has the name any more, waiting up to seconds.
  bool WaitGone(const std::string &pattern, double seconds = 10) const;
  // A window's property as xprop prints it ("" when missing).
  std::string Property(unsigned long window, const std::string &name) const;
  // The window's rectangle on the screen.
  void Geometry(unsigned long window, int *x, int *y, int *width, int *height) const;
  unsigned long Focus() const;       // the window with the keyboard focus
  bool ProgramEnded(double seconds); // waits for the program to end; true when it did
  std::string File() const;          // the bytes of the file being edited now

  unsigned long main = 0; // the main window
  std::string display, path;
  int server = 0, wmPid = 0, program = 0;
};

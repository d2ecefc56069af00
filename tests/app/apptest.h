// The editor started in this process under the offscreen platform, driven through real Qt
// key and mouse events on its main window, and read back through its own state.
#pragma once

#include "platform/types.h"

#include <gtest/gtest.h>

#include <string>

class AppTest : public ::testing::Test {
protected:
  void TearDown() override;

  // Starts the editor with a command line as the program would get it ("f.txt", "-R f.txt").
  void Start(const std::string &commandLine);
  // Types keys: printable characters, "\x1b" Escape, "\r" Enter, "\b" Backspace, "\t" Tab,
  // other control codes as Ctrl+letter.
  void Type(const std::string &keys);
  // A key by its virtual-key code with TEST_MOD_ bits.
  void Key(int vk, unsigned mods = 0);
  // A left click at a client point.
  void Click(int x, int y, unsigned mods = 0);
  // Runs the editor's message loop until nothing is pending; true when it quit.
  bool Drain();

  std::string Text() const;      // every byte of the text
  std::string Message() const;   // the status line's message field
  std::string Caption() const;   // the main window's caption
  bool Quit() const { return quit_; }

private:
  bool quit_ = false;
};

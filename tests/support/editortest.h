// A fixture for the tests that run the whole editor in this process under the offscreen
// platform: it starts the editor as the program would, drives its main window with real Qt
// key events and runs its message loop, and reads the text back from the store.
#pragma once

#include <gtest/gtest.h>

#include <string>

class EditorTest : public ::testing::Test {
protected:
  void TearDown() override;

  // Starts the editor with a command line as the program would get it ("f.txt", "-R f.txt").
  void StartWith(const std::string &commandLine);
  // Runs the editor's message loop until nothing is pending; true when it quit.
  bool Drain();
  // Runs the loop, timers included, for about ms milliseconds.
  void RunFor(int ms);
  // A key by its virtual-key code with TEST_MOD_ bits, to the window with the focus.
  void Key(int vk, unsigned mods = 0);
  // Types keys: printable characters (US layout), "\x1b" Escape, "\r" Enter, "\b"
  // Backspace, "\t" Tab, other control codes as Ctrl+letter.
  void Type(const std::string &keys);
  // Types keys faster than the editor reads them: every key arrives (at the window that has
  // the focus now) before the first is handled, as when a user types ahead of the program.
  void TypeAhead(const std::string &keys);

  std::string Text() const; // every byte of the text
  bool Quit() const { return quit_; }

  bool quit_ = false;
};

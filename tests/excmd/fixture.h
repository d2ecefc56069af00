// A text in the real store, ex commands run through ExecuteCommandLine, and what the
// user would see afterwards: the bytes, the cursor's line, the message field.
#pragma once

#include "excmd/excmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ExFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the text by bytes; the cursor goes to the start.
  void LoadText(const std::string &bytes);
  // Runs one command line (copied into a 280-byte buffer, as the command window does).
  int Run(const std::string &line);
  // The whole text as bytes.
  std::string Text() const;
  // The cursor's line from 1 (a text line also in hexadecimal mode).
  long CursorLine() const;
  // The cursor's absolute offset.
  unsigned long CursorOffset() const;
  // Puts the cursor at the start of line n (1-based).
  void GoToLine(long n);
  // The message field's text.
  std::string Message() const;
  // Sets mark letter at the start of line n.
  void SetMark(char letter, long n);
  // Makes names the argument list with entry current being edited.
  void SetArgList(const std::vector<std::string> &names, int current);
  // A file of the work directory: written, read ("<missing>" when absent).
  void PutFile(const std::string &name, const std::string &bytes);
  std::string FileBytes(const std::string &name) const;
  // Message boxes shown since SetUp, and their texts.
  int BoxCount() const;
  std::string LastBoxText() const;

  std::string workDir; // the test's work directory (the working directory in every case)
};

// "line 1\nline 2\n...line n\n"
std::string NumberedLines(int n, const char *end = "\n");

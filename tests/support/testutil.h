// Small helpers shared by the test programs.
#pragma once

#include <string>

// The private directory of this test process (holds config/, runtime/, tmp/ and work/;
// the process starts in work/).
const std::string &TestDir();

// Reads a whole file as bytes; returns false when it cannot be read.
bool ReadWholeFile(const std::string &path, std::string &bytes);

// Writes bytes to a file, replacing it; returns false on failure.
bool WriteWholeFile(const std::string &path, const std::string &bytes);

// The word in single quotes for sh, an embedded quote written as '\''.
std::string ShellQuoted(const std::string &word);

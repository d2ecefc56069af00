/*
 * Reads and writes files byte for byte and quotes words for the shell.
 */
#include "tests/support/testutil.h"

#include <fstream>
#include <iterator>

bool ReadWholeFile(const std::string &path, std::string &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file is a success that leaves bytes empty; only badbit counts as failure here.
  return !in.bad();
}

bool WriteWholeFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ShellQuoted(const std::string &word) {
  std::string quoted = "'";
  // The word it's becomes 'it'\''s': close the quotes, an escaped quote, open them again.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

#include "platform/cmdargs.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> Arguments;
std::string Line;
} // namespace

void SetProgramArguments(int argc, char **argv) {
  Arguments.clear();
  Line.clear();
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    Arguments.push_back(word);
    if (!Line.empty()) Line += ' ';
    // The line's reader takes quotes as delimiters, so a word with blanks is quoted.
    if (word.empty() || word.find(' ') != std::string::npos) Line += '"' + word + '"';
    else Line += word;
  }
}

int ProgramArgumentCount() { return static_cast<int>(Arguments.size()); }

const char *ProgramArgument(int index) {
  return index >= 0 && index < static_cast<int>(Arguments.size())
             ? Arguments[static_cast<std::size_t>(index)].c_str()
             : nullptr;
}

const char *ProgramArgumentLine() { return Line.c_str(); }

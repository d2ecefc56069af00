// The program's entry: builds the single command line the program's WinMain expects from
// the arguments and calls it.
//
// Each argument becomes one word of the line. An argument holding a blank is enclosed in
// double quotes, which the line's reader removes, so a file name with blanks arrives as
// one name. A quote character inside an argument cannot be carried: the reader treats
// every quote as a delimiter.
#include "platform/qt_app.h"
#include "platform/user.h"

#include <string>

int main(int argc, char **argv) {
  SetAppArguments(argc, argv);
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (!line.empty())
      line += ' ';
    if (word.empty() || word.find(' ') != std::string::npos)
      line += '"' + word + '"';
    else
      line += word;
  }
  return WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWDEFAULT);
}

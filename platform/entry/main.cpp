// The program's entry: keeps the arguments, builds the single command line the program's
// WinMain expects from them and calls it. The start-up code reads the kept arguments when
// the line is the one built here, so every argument stays one word, byte for byte.
#include "platform/cmdargs.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user.h"

#include <string>

int main(int argc, char **argv) {
  SetAppArguments(argc, argv);
  SetProgramArguments(argc, argv);
  InstallEndSignals();
  std::string line = ProgramArgumentLine();
  int result = WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWDEFAULT);
  ReleaseUserObjects();
  return result;
}

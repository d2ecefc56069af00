// The program's arguments as the system gave them. The entry keeps them here besides the
// single command line it passes to WinMain, so the start-up code can take each argument
// as one word exactly, quotes and wildcards included.
#pragma once

void SetProgramArguments(int argc, char **argv); // main's arguments (argv[0] is the program)
int ProgramArgumentCount();                      // arguments after the program's name
const char *ProgramArgument(int index);          // argument index (0 is the first after the name)
const char *ProgramArgumentLine();               // the arguments joined into one line, blanks quoted

// "-" among the file names: standard input is read to its end once, at the start, into a
// private temporary file that is already unlinked (so nothing is left behind). The name
// to open it with (each open starts at its beginning), or null when there is none.
bool CopyStandardInput(); // false (with errno) when the copy could not be made
const char *StandardInputCopy();

// The program's arguments as the system gave them. The entry keeps them here besides the
// single command line it passes to WinMain, so the start-up code can take each argument
// as one word exactly, quotes and wildcards included.
#pragma once

void SetProgramArguments(int argc, char **argv); // main's arguments (argv[0] is the program)
int ProgramArgumentCount();                      // arguments after the program's name
const char *ProgramArgument(int index);          // argument index (0 is the first after the name)
const char *ProgramArgumentLine();               // the arguments joined into one line, blanks quoted

// The two words that answer without starting the editor: "--help" (or "-h") writes the
// usage text and "--version" the version line, both to standard output.
#include "shell/startup.h"

#include "platform/cmdargs.h"

#include <cstdio>
#include <cstring>

#ifndef OLMAR_VERSION
// Used when the build defines no OLMAR_VERSION. A definition from the build must be a string
// literal too, because the version line is formed by joining adjacent literals.
#define OLMAR_VERSION "0"
#endif

namespace {

// The rules promised here are carried out by the start-up code and must change with it:
// RunPlusEntries stops at the first entry without a '+', and EndHeadlessRun works out the exit
// status.
const char UsageText[] =
    "Usage: olmar [+command]... [option]... [file]...\n"
    "\n"
    "A full-screen text editor with the commands of vi and ex.\n"
    "\n"
    "  +command     run the ex command (without its ':') after the first file is read;\n"
    "               only the entries before the first file name are commands, each one\n"
    "               runs even when an earlier one failed (+wq writes and ends)\n"
    "  -R           open the files read-only\n"
    "  -p           print the first file and end\n"
    "  -            read standard input into an untitled text (:w name writes it)\n"
    "  -h, --help   show this text and end\n"
    "  --version    show the version and end\n"
    "  --           every word after it is a file name, whatever it begins with\n"
    "\n"
    "Every other word is a file name; a file called \"--help\" is reached as \"./--help\".\n"
    "Scripts should put -- before names they did not write (olmar +wq -- *), so that a\n"
    "file called \"+!command\" or \"-R\" stays a file name.\n"
    "\n"
    "Without a display (QT_QPA_PLATFORM=offscreen, or neither DISPLAY nor\n"
    "WAYLAND_DISPLAY set) the editor runs only its +commands: message boxes and error\n"
    "messages go to standard error, questions take their default answer, and the exit\n"
    "status is 1 when a command failed or the text was left unwritten, else 0.\n"
    "\n"
    "Files:\n"
    "  ~/.config/olmar/win.ini   the settings (the profile)\n"
    "\n"
    "Environment:\n"
    "  OLMAR_PROFILE     the profile to use instead of ~/.config/olmar/win.ini\n"
    "  XDG_CONFIG_HOME   the folder of the profile's folder (default ~/.config)\n"
    "  HOME              the home folder\n"
    "  LC_ALL, LC_MESSAGES, LANG   the interface language (en, de, es, fr)\n"
    "  TMPDIR            the folder of the page file and temporary files (default /tmp)\n"
    "  XDG_RUNTIME_DIR   the folder of the sockets between running editors\n"
    "  SHELL             the shell that runs :! commands (default /bin/sh)\n"
    "  TERMINAL          the terminal program that shows :! commands\n"
    "  PRINTER, LPDEST   the default printer\n"
    "  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM   the display to show the window on\n";

} // namespace

// True means a text was written and WinMain returns 0 at once. WinMain asks before ProbeDisplay,
// so both words work without a display.
bool AnswerInformationWords() {
  // The first matching word decides, even behind file names: "notes.txt --version -h" writes only
  // the version line and opens nothing.
  for (int i = 0; i < ProgramArgumentCount(); ++i) {
    const char *word = ProgramArgument(i);
    // Tested first so that "-- --help" leaves "--help" to ParseCommandLine, which takes it as a
    // file name.
    if (std::strcmp(word, "--") == 0) return false; // names only from here on
    // Whole words are compared, case included: "-H" or "./--help" does not match and ends up as a
    // file name.
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
      std::fputs(UsageText, stdout);
      return true;
    }
    if (std::strcmp(word, "--version") == 0) {
      // With the fallback version this writes "olmar 0".
      std::fputs("olmar " OLMAR_VERSION "\n", stdout);
      return true;
    }
  }
  return false;
}

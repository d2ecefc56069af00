// The ex command line: introducer, line addresses, command name with abbreviation,
// force mark "!", argument with "%"/"#" expansion, and the command table.
//
// A command text is a NUL-terminated, modifiable single-byte string of at most
// CMDLINE_SIZE bytes including the terminator; its first character is the introducer
// (":", "/", "?" or "!"). The parser writes into it. Line addresses are 1-based signed
// 32-bit line numbers of the text (also in hexadecimal mode), with NO_LINE for an absent
// address and LINE_END for a range that runs to the end of the text.
#pragma once

#include <cstdint>

using LineNumber32 = std::int32_t; // a 1-based ex line address, or NO_LINE / LINE_END

constexpr LineNumber32 NO_LINE = -1;               // no address given
constexpr LineNumber32 LINE_END = -2;              // the range runs to the end of the text
constexpr LineNumber32 LINE_BEFORE_START = -3;     // an address computed below 0 (".-5" on line 2)
constexpr LineNumber32 DELETE_TO_END = 2147000000; // ":d" stand-in for LINE_END: past any line

constexpr int CMDLINE_SIZE = 280;       // the command text, terminator included
constexpr int EXPAND_BUFFER_SIZE = 260; // ExpandBuffer, terminator included

// AddressFlags bits.
constexpr std::uint8_t ADDR_GIVEN = 0x01; // an address was given
constexpr std::uint8_t ADDR_RANGE = 0x02; // two addresses were given (or "%")

// Accept bits of a command table entry.
constexpr std::uint8_t ACC_LINE = 0x01;  // one address allowed
constexpr std::uint8_t ACC_RANGE = 0x02; // two addresses allowed
constexpr std::uint8_t ACC_ARG = 0x04;   // an argument allowed
constexpr std::uint8_t ACC_BANG = 0x08;  // "!" right behind the name sets ForceFlag
constexpr std::uint8_t ACC_FILE = 0x10;  // file-name argument: trailing blanks cut, "%" "#" expanded

// The command table: one row per command, tried in order.
using ExCommandFn = int (*)(char *arg); // runs one command with its argument: 1 or 0
struct ExCommand {
  const char *name;    // full name, lower case
  int minimum;         // characters that must be typed
  std::uint8_t accept; // ACC_ bits
  ExCommandFn run;     // the command
};
constexpr int EX_COMMAND_COUNT = 20;
extern const ExCommand ExCommandTable[EX_COMMAND_COUNT]; // write, edit, vi, ... "=", "!"

// ---- State of one command ----
extern std::uint8_t AddressFlags;             // ADDR_ bits of the current command
extern LineNumber32 FirstAddress;             // first address, NO_LINE when absent; 0 is legal
extern LineNumber32 SecondAddress;            // second address, NO_LINE when absent, LINE_END to the end
extern const std::uint16_t &ForceFlag;        // "!" behind the name; cleared behind every ":" command
void SetForceFlag(std::uint16_t force);       // the others (a menu command) set it only around a call
extern bool AlternateArgFlag;                 // the file argument was exactly "#" (also in files/readfile.h)
extern std::uint16_t PendingError;            // string id shown when no command matched (102, 104-106, 113)
extern char *CommandArgument;                 // the argument of the last successful name comparison
extern char ExpandBuffer[EXPAND_BUFFER_SIZE]; // the argument while "%" and "#" are expanded
extern char *LastShellCommand;                // last "!" command with its leading "!" (heap), or null
extern const std::uint16_t &QuitWarned;       // a quit was refused for more files; the next one goes through
void SetQuitWarned(std::uint16_t warned);     // 0 when a new file list is edited
extern bool QuitInProgress;                   // QuitEditor is destroying the main window (the editor ends)

// ---- Operations ----

// The one entry of every ex command: 1 for success, 0 for failure (reported).
int ExecuteCommandLine(char *text);
// Set while ExecuteCommandLine runs a line typed in the command-line window (code page 1252
// text; file names in it become UTF-8 in a UTF-8 locale); "+" entries and tags are bytes.
extern bool TypedCommandLine;

// Returns the argument when text names the command (abbreviated to at least minimum
// characters, with its accept bits' checks passed), else null (PendingError may be set).
char *MatchCommand(char *text, const char *name, int minimum, std::uint8_t accept);

// Parses one address into line; returns the rest of the text, or null after a reported failure.
char *ParseAddress(char *text, LineNumber32 &line);

// The number of lines of the text (TotalLineEnds, plus 1 for an unterminated last line).
LineNumber32 LineCount();
// False, with "Value must be between 1 and <last line>", when line lies behind the last
// line (an empty text still has line 1): a command must not take it for the last line.
bool LineWithinText(LineNumber32 line);

// The cursor's line as an ex address: a text line, also in hexadecimal mode.
LineNumber32 CurrentLine();

// Ends the editor (1) or warns about more files (0); fromClose 1 from the window's close.
int QuitEditor(int fromClose);

// ":cd" with its argument (empty: show the working directory): 1 or 0.
int ChangeDirectory(char *arg);

// ":!" with its argument ("!..." repeats the last command): 1, or 0 for "Nothing to repeat".
int RunShellCommand(char *arg);

// ":vi": starts another instance of the editor on arg (empty: untitled): 1 or 0.
int StartInstance(char *arg);

// ":d" over FirstAddress..SecondAddress (defaults applied inside): 1.
int DeleteLines();

// Shows a WinExec failure (result below 32) for the started command text.
void ShowExecError(const char *command, unsigned result);

// The ex command line parser, in stages: introducer, addresses, name lookup in the
// command table (abbreviations, "!", the accept-bit checks), the file-name expansion of
// "%" and "#", and dispatch. A failed check of a known name is not reported at once: the
// table is searched on, and only when nothing matches is PendingError shown.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "command/exclient.h"
#include "command/motion.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "store/utf8.h"

#include <cstring>
#include <string>

std::uint8_t AddressFlags = 0;
LineNumber32 FirstAddress = NO_LINE;
LineNumber32 SecondAddress = NO_LINE;
namespace {
std::uint16_t CommandForced = 0; // written only by SetForceFlag
} // namespace
const std::uint16_t &ForceFlag = CommandForced;
void SetForceFlag(std::uint16_t force) { CommandForced = force; }
std::uint16_t PendingError = IDS_NOT_COMMAND;
char *CommandArgument = nullptr;
char ExpandBuffer[EXPAND_BUFFER_SIZE];
namespace {
std::uint16_t QuitRefused = 0; // written only by SetQuitWarned
} // namespace
const std::uint16_t &QuitWarned = QuitRefused;
void SetQuitWarned(std::uint16_t warned) { QuitRefused = warned; }

namespace {

// Does the text character match the name character (letters in either case)?
bool SameNameChar(char t, char n) {
  return t == n || ((t ^ n) == 0x20 && static_cast<unsigned char>(n) >= 'a');
}

// Compares the command word at p with name; returns the place behind the matched
// characters, or null when the word is not an abbreviation of name of minimum length.
char *MatchName(char *p, const char *name, int minimum) {
  while (true) {
    char n = *name;
    if (!SameNameChar(*p, n)) return nullptr;
    ++p;
    ++name;
    --minimum;
    if (!IsAsciiLetter(*p) || !IsAsciiLetter(n)) break;
  }
  return minimum > 0 ? nullptr : p;
}

// The accept-bit check: null when the command takes what was given, else the error id.
int CheckAccept(const char *arg, std::uint8_t accept) {
  int given = AddressFlags | (*arg ? ACC_ARG : 0);
  given &= ~accept;
  if (given & ACC_LINE) return IDS_NO_LINE;
  if (given & ACC_RANGE) return IDS_ONE_LINE;
  if (given & ACC_ARG) return IDS_RUBBISH_AFTER;
  return 0;
}

// Replaces the "%" or "#" at ExpandBuffer[at] by name; false when it does not fit.
bool InsertName(int at, const char *name) {
  int nameLength = static_cast<int>(std::strlen(name));
  int tail = static_cast<int>(std::strlen(ExpandBuffer + at + 1));
  if (at + nameLength + tail >= EXPAND_BUFFER_SIZE) return false;
  std::memmove(ExpandBuffer + at + nameLength, ExpandBuffer + at + 1, tail + 1);
  std::memcpy(ExpandBuffer + at, name, nameLength);
  return true;
}

// A name as one word for /bin/sh: in single quotes, each single quote written as '\''.
std::string ShellQuoted(const char *name) {
  std::string quoted = "'";
  for (const char *p = name; *p; ++p) quoted += *p == '\'' ? std::string("'\\''") : std::string(1, *p);
  return quoted + "'";
}

// Expands "%" (current file) and "#" (alternate file) in arg, "%%" and "##" standing
// for the character itself. In a shell command (forShell) each name is quoted, so the
// shell sees it as one word whatever characters it holds. Returns the argument, or null
// with PendingError set.
char *ExpandFileArgument(char *arg, bool forShell) {
  char *p = std::strpbrk(arg, "%#");
  if (!p) return arg;
  if (std::strlen(arg) >= static_cast<std::size_t>(EXPAND_BUFFER_SIZE)) {
    PendingError = IDS_RUBBISH_AFTER;
    return nullptr;
  }
  int at = static_cast<int>(p - arg);
  std::strcpy(ExpandBuffer, arg);
  while (true) {
    char *q = std::strpbrk(ExpandBuffer + at, "%#");
    if (!q) return ExpandBuffer;
    at = static_cast<int>(q - ExpandBuffer);
    if (q[1] == q[0]) {
      std::memmove(q, q + 1, std::strlen(q + 1) + 1);
      at += 1;
      continue;
    }
    const char *name = *q == '%' ? CurrentName : AlternateFile.name;
    if (!name[0]) {
      PendingError = IDS_NO_ALTERNATE;
      return nullptr;
    }
    std::string inserted = forShell ? ShellQuoted(name) : std::string(name);
    if (!InsertName(at, inserted.c_str())) {
      PendingError = IDS_RUBBISH_AFTER;
      return nullptr;
    }
    at += static_cast<int>(inserted.size());
  }
}

// A name typed on the command line (code page 1252 there) in a UTF-8 locale: its UTF-8
// bytes, the name the file manager shows; null when it does not fit.
char *TypedNameAsUtf8(char *arg) {
  static char converted[EXPAND_BUFFER_SIZE];
  std::size_t n = 0;
  for (const char *p = arg; *p; ++p) {
    char bytes[4];
    int length = EncodeUtf8(AnsiCharToPoint(static_cast<BYTE>(*p)), bytes);
    if (n + static_cast<std::size_t>(length) >= sizeof converted) return nullptr;
    std::memcpy(converted + n, bytes, static_cast<std::size_t>(length));
    n += static_cast<std::size_t>(length);
  }
  converted[n] = '\0';
  return converted;
}

// A file-name argument: trailing blanks cut, "#" alone noted, then expanded.
char *FileArgument(char *arg, bool forShell) {
  char *end = arg + std::strlen(arg);
  while (end > arg && IsBlankChar(end[-1])) *--end = '\0';
  bool wide = false;
  for (const char *p = arg; *p; ++p) wide = wide || static_cast<BYTE>(*p) >= 0x80;
  if (wide && TypedCommandLine && !CommandTextUtf8 && LocaleIsUtf8()) {
    arg = TypedNameAsUtf8(arg);
    if (!arg) {
      PendingError = IDS_RUBBISH_AFTER;
      return nullptr;
    }
  }
  if (arg[0] == '#' && arg[1] == '\0') AlternateArgFlag = true;
  return ExpandFileArgument(arg, forShell);
}

// Stage 3: the addresses of a ":" command. Returns the text behind them, or null.
char *ParseAddresses(char *p) {
  FirstAddress = NO_LINE;
  SecondAddress = NO_LINE;
  if (*p == '%') {
    FirstAddress = 0;
    SecondAddress = LINE_END;
    AddressFlags = ADDR_GIVEN | ADDR_RANGE;
    return p + 1;
  }
  p = ParseAddress(p, FirstAddress);
  if (!p || *p != ',') return p;
  SecondAddress = CurrentLine();
  if (!(AddressFlags & ADDR_GIVEN)) FirstAddress = SecondAddress;
  p = ParseAddress(p + 1, SecondAddress);
  if (!p) return nullptr;
  if (SecondAddress != NO_LINE && SecondAddress >= LineCount()) SecondAddress = LINE_END;
  AddressFlags = ADDR_GIVEN | ADDR_RANGE;
  return p;
}

// Stage 4: the first command of the table whose name matches runs. found is cleared
// when none did.
int RunMatchingCommand(char *p, bool &found) {
  for (const ExCommand &c : ExCommandTable) {
    char *arg = MatchCommand(p, c.name, c.minimum, c.accept);
    CommandArgument = arg;
    if (arg) {
      found = true;
      return c.run(arg);
    }
  }
  found = false;
  return 0;
}

// Stages 4 to 6 of a ":" command behind its introducer.
int ExecuteColonCommand(char *p) {
  while (IsBlankChar(*p) || *p == ':') ++p;
  if (!*p) return 1;
  p = ParseAddresses(p);
  if (!p) return 0;
  p = SkipBlanks(p);
  if (!*p) {
    LineNumber32 line = FirstAddress < 1 ? 1 : FirstAddress;
    return Motion(static_cast<DWORD>(line), 'G', 0);
  }
  bool found;
  int result = RunMatchingCommand(p, found);
  if (found) return result;
  char *blank = std::strpbrk(p, " \t");
  if (blank) *blank = '\0';
  ShowMessage(PendingError, p);
  return 0;
}

} // namespace

char *MatchCommand(char *text, const char *name, int minimum, std::uint8_t accept) {
  char *p = SkipBlanks(text);
  AlternateArgFlag = false;
  p = MatchName(p, name, minimum);
  if (!p) return nullptr;
  if (*p == '!' && (accept & ACC_BANG)) {
    SetForceFlag(1);
    ++p;
  }
  char *arg = SkipBlanks(p);
  if (int error = CheckAccept(arg, accept)) {
    PendingError = static_cast<std::uint16_t>(error);
    return nullptr;
  }
  if (!(accept & ACC_FILE)) return arg;
  return FileArgument(arg, name[0] == '!');
}

bool TypedCommandLine = false;

int ExecuteCommandLine(char *text) {
  PendingError = IDS_NOT_COMMAND;
  switch (text[0]) {
  case ':': {
    int result = ExecuteColonCommand(text + 1);
    AlternateArgFlag = false;
    SetForceFlag(0);
    return result;
  }
  case '/':
  case '?': CompilePattern(text, text[0], nullptr); return 1;
  case '!':
    AddressFlags = 0;
    if (!MatchCommand(text, "!", 1, ACC_ARG | ACC_FILE)) return 0;
    ShowMessage(IDS_NO_EXECUTION);
    return 0;
  default: ShowMessage(IDS_BAD_INTRODUCER); return 0;
  }
}

namespace {

// The vi commands run ex lines through ExClient (command/exclient.h).
[[maybe_unused]] const bool ExecuteRegistered = [] {
  ExClient.execute = ExecuteCommandLine;
  return true;
}();

} // namespace

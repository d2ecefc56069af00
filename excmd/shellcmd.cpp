// ":!" (a shell command, "!!" repeating the last one) and ":vi" (another instance of the
// editor), with the report of a failed start.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "app/app.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"

#include <cstdlib>
#include <cstring>

char *LastShellCommand = nullptr;

namespace {

constexpr int EXEC_OK = 32;          // WinExec results from here on are successes
constexpr int EXEC_ERROR_BIAS = 300; // 9115 shows 300 + the result
constexpr int MODULE_NAME_SIZE = 260;

// A heap string of a and b joined; null after 300 when memory is short.
char *JoinHeap(const char *a, const char *b) {
  std::size_t la = std::strlen(a), lb = std::strlen(b);
  char *s = static_cast<char *>(std::malloc(la + lb + 1));
  if (!s) {
    ShowMessage(IDS_NO_LOCAL_MEMORY);
    return nullptr;
  }
  std::memcpy(s, a, la);
  std::memcpy(s + la, b, lb + 1);
  return s;
}

} // namespace

void ShowExecError(const char *command, unsigned result) {
  char text[MESSAGE_SIZE];
  if (LoadMessageString(IDS_EXEC_ERROR_BASE + static_cast<int>(result), text, sizeof text))
    ShowMessage(IDS_EXEC_FAILED, command, text);
  else ShowMessage(IDS_EXEC_UNEXPECTED, command, EXEC_ERROR_BIAS + static_cast<int>(result));
}

int RunShellCommand(char *arg) {
  char *command;
  if (arg[0] == '!') {
    if (!LastShellCommand) {
      ShowMessage(IDS_NOTHING_TO_REPEAT);
      return 0;
    }
    command = JoinHeap(LastShellCommand, arg + 1);
  } else {
    command = JoinHeap("!", arg);
  }
  if (!command) return 0;
  std::free(LastShellCommand);
  LastShellCommand = command;
  ShowStatusText(command);
  UINT result = WinExecShell(command + 1, SW_SHOWNORMAL);
  if (result < EXEC_OK) ShowExecError(command + 1, result);
  return 1;
}

// The new instance gets the name as one argument of its own, never re-parsed; a name that
// would read as an option or a "+" command is given as "./name".
int StartInstance(char *arg) {
  char module[MODULE_NAME_SIZE];
  if (!GetModuleFileName(hInst, module, sizeof module)) module[0] = '\0';
  if (arg[0]) RememberAlternate(arg, nullptr);
  char *name = arg[0] == '-' || arg[0] == '+' ? JoinHeap("./", arg) : arg;
  if (!name) return 0;
  const char *argv[3] = {module, arg[0] ? name : nullptr, nullptr};
  UINT result = WinExecArgs(argv, SW_SHOWNORMAL);
  if (result < EXEC_OK) {
    char *shown = JoinHeap(module, arg[0] ? " " : "");
    char *line = shown ? JoinHeap(shown, name) : nullptr;
    if (line) ShowExecError(line, result);
    std::free(line);
    std::free(shown);
  }
  if (name != arg) std::free(name);
  return result >= EXEC_OK ? 1 : 0;
}

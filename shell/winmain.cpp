// Start-up: the language, the window classes, the settings, the command line, the main
// window and the first file; then the message loop until the main window is destroyed.
#include "shell/startup.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/registers.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/cmdargs.h"
#include "platform/kernel.h"
#include "platform/session.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "print/print.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/substitute.h"
#include "settings/dialog.h"
#include "settings/settings.h"
#include "shell/instances.h"
#include "shell/mainproc.h"
#include "shell/menus.h"
#include "shell/toolbar.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char MainClassName[] = "Dorv's Olmar";
int PlusEntryFailures = 0;

namespace {

constexpr int DEFAULT_X = 40, DEFAULT_Y = 60, DEFAULT_WIDTH = 400, DEFAULT_HEIGHT = 300;

char NumText[10];  // string 902, "Num"
char CapsText[10]; // string 903, "Caps"

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MAINPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, 100);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCE(100 + LanguageBase);
  wc.lpszClassName = MainClassName;
  if (!RegisterClass(&wc)) return false;
  WNDCLASS tip;
  tip.style = CS_DBLCLKS;
  tip.lpfnWndProc = TooltipProc;
  tip.cbWndExtra = 16;
  tip.hInstance = instance;
  tip.lpszClassName = "Olmar - ToolTip";
  RegisterClass(&tip); // without it the toolbar just shows no tips
  RegisterSettingsClasses(instance);
  return true;
}

// "-p", "-p:printer", "-R"; false when the word is not an option (it is then a name).
bool ParseOption(const char *word, int length, int *show) {
  if (length == 2 && (word[1] == 'p' || word[1] == 'P')) {
    PrintOnStart = true;
    *show = SW_SHOWMINNOACTIVE;
    return true;
  }
  if (length > 3 && (word[1] == 'p' || word[1] == 'P') && word[2] == ':') {
    if (ParsePrinterSpec(word + 3, length - 3)) {
      PrintOnStart = true;
      *show = SW_SHOWMINNOACTIVE;
    } else {
      MessageBoxId(MB_OK | MB_ICONSTOP, IDS_BAD_PRINTER);
    }
    return true;
  }
  if (length == 2 && word[1] == 'R') {
    OpenReadOnly = true;
    return true;
  }
  return false;
}

} // namespace

int ParseCommandLine(const char *line, int show) {
  char module[NAME_SIZE];
  int n = GetModuleFileName(hInst, module, sizeof module);
  const char *base = module;
  for (int i = 0; i < n; ++i)
    if (module[i] == '\\' || module[i] == '/') base = module + i + 1;
  if (n > 0 && (*base == 'N' || *base == 'n')) {
    if ((line[0] == '/' && (line[1] == 'p' || line[1] == 'P')) && (line[2] == ' ' || !line[2])) {
      PrintOnStart = true;
      show = SW_SHOWMINNOACTIVE;
      line += line[2] ? 3 : 2;
    }
    if (*line) AddArg(line, static_cast<int>(std::strlen(line)), true);
    return show;
  }
  if (ProgramArgumentCount() > 0 && std::strcmp(line, ProgramArgumentLine()) == 0) {
    // The line was built from the program's arguments: take each one as a word of its own,
    // so names keep their quotes, blanks and wildcard characters (the shell expanded
    // what it was asked to).
    // After "--" every word is a file name: one that would read as a "+" entry or as
    // standard input is given as "./name".
    bool namesOnly = false;
    for (int i = 0; i < ProgramArgumentCount(); ++i) {
      const char *word = ProgramArgument(i);
      int length = static_cast<int>(std::strlen(word));
      if (!namesOnly && std::strcmp(word, "--") == 0) {
        namesOnly = true;
        continue;
      }
      if (!namesOnly && *word == '-' && ParseOption(word, length, &show)) continue;
      if (!*word) continue;
      if (namesOnly && (*word == '+' || std::strcmp(word, "-") == 0))
        AddExactArg(("./" + std::string(word)).c_str());
      else AddExactArg(word);
    }
    return show;
  }
  const char *p = line;
  for (;;) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char *start = p;
    bool quoted = false;
    while (*p && (quoted || *p != ' ')) {
      if (*p == '"') quoted = !quoted;
      ++p;
    }
    int length = static_cast<int>(p - start);
    if (*start != '-' || !ParseOption(start, length, &show)) AddArg(start, length, true);
  }
  return show;
}

int ChooseCurrentFile() {
  for (int i = 0; i < ArgCount; ++i)
    if (ArgName(i)[0] != '+') return i;
  return ARG_NONE;
}

void RunPlusEntries() {
  while (ArgCount > 0 && ArgName(0)[0] == '+') {
    char command[CMDLINE_TEXT_SIZE];
    std::strncpy(command, ArgName(0), sizeof command - 1);
    command[sizeof command - 1] = 0;
    // Remove entry 0 (ClearArgs-style removal keeps ArgCurrent in step).
    RemoveFirstArg();
    command[0] = ':';
    // An entry failed when it says so, or when it reported an error on its way.
    int errors = ErrorMessageCount + ErrorBoxCount;
    // In a UTF-8 text an entry is UTF-8 as a typed line is: its patterns and replacements
    // keep their bytes (stray ones included) instead of being taken as code page 1252.
    bool wasUtf8 = CommandTextUtf8;
    CommandTextUtf8 = Utf8Text();
    if (!ExecuteCommandLine(command) || ErrorMessageCount + ErrorBoxCount != errors) ++PlusEntryFailures;
    CommandTextUtf8 = wasUtf8;
  }
}

static void CreateFurniture() {
  LoadMessageString(IDS_NUM, NumText, sizeof NumText);
  LoadMessageString(IDS_CAPS, CapsText, sizeof CapsText);
  RecolourToolbar();
  CreateStatusFont();
  LayoutStatusLine();
  CreateScreenRows();
  UpdateCommandState();
  LoadPointers();
}

static void ReadFirstFile(int show) {
  int current = ChooseCurrentFile();
  if (current != ARG_NONE) {
    ArgCurrent = current;
    ReadingFile = true;
    SetPointer(PTR_BEGIN_WAIT);
    ShowWindow(MainWindow, show);
    if (!ReadTextFile(ArgName(current), false)) {
      ReadingFile = false;
      RedrawAll();
    }
  } else {
    NewUntitledText(MainWindow, false);
    ShowWindow(MainWindow, show);
  }
}

bool InitInstance(HINSTANCE instance, const char *commandLine, int show) {
  DWORD version = GetVersion();
  VersionWord = static_cast<WORD>(((version & 0xFF) << 8) | ((version >> 8) & 0xFF));
  TextColor = GetSysColor(COLOR_WINDOWTEXT);
  BackgroundColor = GetSysColor(COLOR_WINDOW);
  InitWheel();
  LoadSettings();
  RemoveStalePageFiles(); // of editors that ended without removing them
  if (Maximized && (show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT)) show = SW_SHOWMAXIMIZED;
  show = ParseCommandLine(commandLine, show);
  int current = ChooseCurrentFile();
  if (current != ARG_NONE) {
    std::strncpy(CurrentName, ArgName(current), NAME_SIZE - 1);
    CurrentName[NAME_SIZE - 1] = 0;
  }
  const char *caption = UpdateCaption(false);
  CurrentName[0] = 0; // the read takes the name again
  CascadeFromOtherInstances(&WindowX, &WindowY, WindowWidth, WindowHeight);
  MainWindow = CreateWindow(MainClassName, caption, WS_OVERLAPPEDWINDOW, WindowX, WindowY, WindowWidth,
                            WindowHeight, HWND(), HMENU(), instance, nullptr);
  if (!MainWindow) {
    MessageBox(HWND(), "CreateWindow failed!", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  DragAcceptFiles(MainWindow, TRUE);
  SetWindowUnicodeChars(MainWindow, CharSetMode == CHARSET_UTF8);
  GetClientRect(MainWindow, &ClientRect);
  WindowNormal = true;
  CreateFurniture();
  ReadFirstFile(show);
  RunPlusEntries();
  if (MainWindow) UpdateWindow(MainWindow);
  SetPointer(PTR_END_WAIT);
  if (!MainWindow) return true;
  ResetInterpreter(); // command mode, whatever an earlier start in this process left
  if (DefaultInsert) InterpretKey('i', 0);
  ShowEditCaret();
  NumberThisInstance();
  HoldMemoryReserve();
  if (ScrollBarWindow) InvalidateRect(ScrollBarWindow, nullptr, FALSE);
  return true;
}

void EndEditor() {
  // The main window takes the session's objects with it; the text and what the commands
  // kept for their next use go last.
  if (MainWindow) DestroyWindow(MainWindow);
  // "+" entries after one that quit still ran on the text: what they yanked or recorded.
  ClearRegisters();
  ResetUndo();
  FreeTextStore();
  ClearArgs();
  ResetPatternState();
  ResetSubstituteState();
}

int StartEditor(HINSTANCE instance, HINSTANCE previous, const char *commandLine, int show) {
  hInst = instance;
  LanguageBase = SystemLanguageBase(false);
  SetSystemTextLanguage(static_cast<UINT>(LanguageBase));
  UINT mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  LoadLibrary("ctl3d.dll"); // never present here: the program runs with plain controls
  SetErrorMode(mode);
  if (!previous && !RegisterClasses(instance)) {
    MessageBox(HWND(), "RegisterClass failed!", nullptr, MB_OK | MB_ICONERROR);
    return 1;
  }
  if (!InitInstance(instance, commandLine ? commandLine : "", show)) return 1;
  if (PrintOnStart) {
    // Print the file and end without running the message loop; the exit code says whether
    // the job ended with an error.
    PrintDirect(MainWindow);
    if (MainWindow) DestroyWindow(MainWindow);
    return PrintFailed ? 1 : 0;
  }
  return 0;
}

namespace {

bool HasPlusEntry() {
  for (int i = 0; i < ProgramArgumentCount(); ++i) {
    if (std::strcmp(ProgramArgument(i), "--") == 0) return false; // names only from here on
    if (ProgramArgument(i)[0] == '+') return true;
  }
  return false;
}

// "-p" or "-p:printer" (either case): the file is printed and the program ends.
bool HasPrintOption() {
  for (int i = 0; i < ProgramArgumentCount(); ++i) {
    const char *a = ProgramArgument(i);
    if (a[0] == '-' && (a[1] == 'p' || a[1] == 'P') && (a[2] == '\0' || a[2] == ':')) return true;
  }
  return false;
}

bool HasStandardInputName() {
  for (int i = 0; i < ProgramArgumentCount(); ++i) {
    if (std::strcmp(ProgramArgument(i), "--") == 0) return false;
    if (std::strcmp(ProgramArgument(i), "-") == 0) return true;
  }
  return false;
}

// The end of a headless run: what the entries left queued is handled, and a text they
// did not write is reported; the exit code says whether anything failed or was lost.
int EndHeadlessRun() {
  PumpMessages(false);
  bool lost = false;
  if (MainWindow) {
    if (Modified) {
      std::string line =
          std::string(CurrentName[0] ? CurrentName : "the untitled text") + " was modified and not written";
      WriteToStandardError(line.c_str());
      lost = true;
    }
    DestroyWindow(MainWindow);
    PumpMessages(false);
  }
  return PlusEntryFailures > 0 || lost ? 1 : 0;
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (AnswerInformationWords()) return 0;
  switch (ProbeDisplay()) {
  case DISPLAY_UNREACHABLE: {
    const char *display = std::getenv("DISPLAY");
    std::string line = std::string("cannot open display \"") + (display ? display : "") + "\"";
    WriteToStandardError(line.c_str());
    return 1;
  }
  case DISPLAY_NONE:
    if (!HasPlusEntry() && !HasPrintOption()) {
      WriteToStandardError("no display; run it on a desktop, or give ex commands as +entries");
      return 1;
    }
    SetHeadlessRun(true);
    break;
  default: break;
  }
  if (HasStandardInputName() && !CopyStandardInput()) {
    WriteToStandardError((std::string("cannot read standard input: ") + std::strerror(errno)).c_str());
    return 1;
  }
  PlusEntryFailures = 0;
  int failed = StartEditor(instance, previous, commandLine, show);
  int result = 0;
  if (HeadlessRun()) result = failed ? failed : EndHeadlessRun();
  else if (failed || !MainWindow) result = failed ? failed : (PlusEntryFailures > 0 ? 1 : 0);
  else result = PumpMessages(true);
  EndEditor();
  return result;
}

// The argument list, the save query, and the ex entry points that switch files.
#include "files/arglist.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "app/options.h"
#include "command/interp.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "files/filemsg.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "undo/undo.h"

#include <cstring>
#include <string>

// Keeps the files to edit in a singly linked list and settles unsaved text before the editor moves
// to another one. Names come in through AddArg, which drops quotes and may expand wildcards, or
// AddExactArg, which takes them as they stand; both end in AppendEntry. NextFile and
// NewUntitledText first ask QuerySaveChanges, and clear Modified only once it agrees, before the
// old text is replaced. Entries leave the list only at its head, and ArgCurrent is shifted along
// with them.
ArgEntry *ArgHead;
ArgEntry *ArgTail;
int ArgCount;
int ArgCurrent;

namespace {

// Appends one entry; its index, or ARG_NONE when memory is exhausted.
int AppendEntry(const char *name) {
  std::size_t length = std::strlen(name);
  HLOCAL memory = LocalAlloc(LMEM_FIXED, static_cast<UINT>(sizeof(ArgEntry) + length));
  ArgEntry *entry = memory ? static_cast<ArgEntry *>(LocalLock(memory)) : nullptr;
  if (!entry) return ARG_NONE;
  entry->next = nullptr;
  entry->flags = 0;
  std::memcpy(entry->name, name, length + 1);
  if (ArgTail) ArgTail->next = entry;
  else ArgHead = entry;
  ArgTail = entry;
  return ArgCount++;
}

void RemoveHead() {
  ArgEntry *entry = ArgHead;
  ArgHead = entry->next;
  if (!ArgHead) ArgTail = nullptr;
  LocalFree(LocalHandle(entry));
  --ArgCount;
  if (ArgCurrent != 0) --ArgCurrent;
}

// Adds the files that match a wildcard name; ARG_NONE when none (or only directories).
int AddMatches(const char *pattern, std::size_t directoryLength) {
  DOSFIND find;
  if (DosFindFirst(pattern, FA_SYSTEM | FA_DIRECTORY, &find) != 0)
    return ARG_NONE - 1; // no match at all: the name is added as it stands
  int last = ARG_NONE;
  char name[NAME_SIZE * 2];
  do {
    if (find.attrib & FA_DIRECTORY) continue;
    std::memcpy(name, pattern, directoryLength);
    std::strncpy(name + directoryLength, find.name, sizeof name - directoryLength - 1);
    name[sizeof name - 1] = 0;
    int index = AppendEntry(name);
    if (index == ARG_NONE) {
      DosFindClose(&find);
      return ARG_NONE;
    }
    last = index;
  } while (DosFindNext(&find) == 0);
  return last;
}

// True when the text is empty or holds nothing but the one line end a new text starts
// with (LF, or CR LF where the profile asks for it).
bool TextIsEmpty() {
  TextPos pos{FirstPage, 0};
  int c = GetChar(&pos);
  if (c == CODE_END) return true;
  return c == NewTextLineEndCode() && GetChar(&pos) == CODE_END;
}

int AskBox(HWND owner, int id, UINT type) {
  char format[MESSAGE_SIZE];
  char text[MESSAGE_SIZE + NAME_SIZE];
  if (LoadMessageString(id, format, sizeof format) <= 0) return IDCANCEL;
  wsprintf(text, format, CurrentName);
  return MessageBox(owner ? owner : MainWindow, text, AppTitle, type);
}

// Splits names at spaces, a double-quoted name being one; each is added with expansion.
void AddNames(const char *names) {
  const char *p = names;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char *start = p;
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') ++p;
      AddArg(start, static_cast<int>(p - start), true);
      if (*p) ++p;
    } else {
      while (*p && *p != ' ') ++p;
      AddArg(start, static_cast<int>(p - start), true);
    }
  }
}

} // namespace

int AddExactArg(const char *name) { return AppendEntry(name); }

int AddArg(const char *text, int length, bool expand) {
  char name[NAME_SIZE];
  int copied = 0;
  int consumed = 0;
  std::size_t directoryLength = 0;
  bool wild = false;
  while (consumed < length && text[consumed] && copied < NAME_SIZE - 1) {
    char c = text[consumed++];
    if (c == '"') continue;
    name[copied++] = c;
    if (c == '\\' || c == '/') {
      directoryLength = static_cast<std::size_t>(copied);
      wild = false;
    } else if (c == '*' || c == '?') {
      wild = true;
    }
  }
  name[copied] = 0;
  bool more = consumed < length && text[consumed];
  if (more) {
    // The name does not fit a name buffer: it is kept whole, never cut.
    std::string whole(name);
    for (int i = consumed; i < length && text[i]; ++i)
      if (text[i] != '"') whole += text[i];
    return AppendEntry(whole.c_str());
  }
  if (expand && wild) {
    int last = AddMatches(name, directoryLength);
    if (last != ARG_NONE - 1) return last;
  }
  return AppendEntry(name);
}

const char *ArgName(int index) {
  ArgEntry *entry = ArgHead;
  for (int i = 0; entry && i < index; ++i) entry = entry->next;
  return index >= 0 && entry ? entry->name : nullptr;
}

int ArgIndex(const char *name) {
  int index = 0;
  for (ArgEntry *entry = ArgHead; entry; entry = entry->next, ++index)
    if (std::strcmp(entry->name, name) == 0) return index;
  int added = AddArg(name, static_cast<int>(std::strlen(name)), false);
  return added == ARG_NONE ? ArgCurrent : added;
}

void ClearArgs() {
  while (ArgHead) RemoveHead();
}

void RemoveFirstArg() {
  if (ArgHead) RemoveHead();
}

bool QuerySaveChanges(HWND owner, int flags) {
  if (!Modified || ForceFlag) return true;
  bool discard = TextIsEmpty();
  RefreshReadOnly();
  if (ReadOnlyFile) {
    int id = CurrentName[0] ? 207 : 208;
    if (flags & QSC_CHDIR) id = CurrentName[0] ? 244 : 245;
    if (discard) return true;
    return AskBox(owner, id, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
  }
  if ((flags & QSC_AUTOWRITE) && autowrite && CurrentName[0]) return WriteCurrent("");
  if (discard) return true;
  int answer = AskBox(owner, CurrentName[0] ? 205 : 206, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDNO) return true;
  if (answer == IDYES) return WriteCurrent(CurrentName[0] ? "" : nullptr);
  return false;
}

bool EditFile(const char *name) {
  if (AlternateArgFlag) StartOffset = AlternateFile.offset;
  // No name: the current file again (an untitled text asks for one in the Open dialog).
  char current[NAME_SIZE];
  std::strcpy(current, CurrentName);
  bool result = ReadTextFile(name && *name ? name : current, false);
  StartOffset = 0;
  return result;
}

bool ReadIntoText(std::int32_t line, const char *name) {
  StartUndoStep();
  DWORD toPass;
  if (line < 0) {
    InsertPoint = Cursor;
    toPass = 1;
    if (HexMode) {
      toPass = 0;
      if (Mode != MODE_INSERT) MoveForward(&InsertPoint, 1);
    }
  } else {
    InsertPoint = TextPos{FirstPage, 0};
    toPass = static_cast<DWORD>(line);
  }
  for (DWORD passed = 0; passed < toPass;) {
    int c = GetChar(&InsertPoint);
    if (c == CODE_END || c == CODE_FAIL) break;
    if (CharClass[c] & CC_LINEEND) ++passed;
  }
  if (!ReadTextFile(name ? name : "", true)) return false;
  SetModified();
  return true;
}

bool NextFile(const char *names) {
  if (names && *names) {
    if (!QuerySaveChanges(MainWindow, QSC_AUTOWRITE)) return false;
    ClearArgs();
    AddNames(names);
    ArgCurrent = 0;
    if (ArgCount == 0) return false;
  } else {
    if (ArgCurrent + 1 >= ArgCount) {
      ShowMessage(IDS_NO_MORE_FILES);
      return false;
    }
    if (!QuerySaveChanges(MainWindow, QSC_AUTOWRITE)) return false;
    ++ArgCurrent;
  }
  Modified = false; // the question has been settled
  return ReadTextFile(ArgName(ArgCurrent), false);
}

bool SetFileName(const char *name) {
  if (name && *name) {
    if (std::strlen(name) >= NAME_SIZE) {
      ShowFileError(name, DOSERR_PATH_NOT_FOUND, DOSERR_HIGHEST);
      return false;
    }
    RememberAlternate(CurrentName, nullptr);
    std::strcpy(CurrentName, name);
    UpdateCaption(true);
    SetCommandDisabled(BTN_SAVE, false);
    NotEdited = true;
  }
  ShowFileInfo();
  return true;
}

bool NewUntitledText(HWND window, bool remember) {
  if (!QuerySaveChanges(window, 0)) return false;
  Modified = false;
  SetCommandDisabled(BTN_SAVE, true);
  ResetUndo();
  ClearMessage();
  if (remember && CurrentName[0]) RememberAlternate(CurrentName, &Cursor);
  CurrentName[0] = 0;
  NotEdited = false;
  CurrentStampValid = false;
  ResetTextStore();
  ClearPatternMarks(); // the group marks pointed into the old text
  PutSingleEmptyLine();
  ChooseModeForNewText();
  DesiredX = DesiredXPos{0, 0}; // no remembered column in a new text
  NewlineCode = NewTextLineEndCode();
  LineEndSuffix = "";
  ReadOnlyFile = readonly || viewonly;
  RedrawAll();
  FollowCursor(TextPos{FirstPage, 0}); // the line, column and per-cent fields of the new text
  UpdateCaption(true);
  ShowEditCaret();
  return true;
}

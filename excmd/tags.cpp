// Tags: the lookup of a name in the tag files of the option "tags", the jump to its file
// and address, and the stack of the places jumped from.
//
// A tags file is outside input. Its file name is used as a name only (opened with
// EditFile: no "%"/"#" expansion, never parsed as a command), and its address is run only
// when it is a line number or a closed search pattern; anything else is refused.
#include "excmd/tags.h"
#include "app/options.h"
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "app/pump.h"
#include "command/exclient.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"
#include "store/textpos.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char BAD_TAG_ENTRY_TEXT[] = "Bad tag entry for \xAB%s\xBB"; // when the string is missing
constexpr int TAG_READ_BLOCK = 128;                   // tag files are read in blocks of this size
constexpr int TAG_COMMAND_SIZE = 264;                 // the command text: 263 characters and a NUL
constexpr int TAG_ADDRESS_MAX = TAG_COMMAND_SIZE - 2; // the longest address behind its ":"

// One entry of the tag stack: where a jump was made from.
struct TagEntry {
  TagEntry *next; // the older entry, null at the bottom
  DWORD offset;   // the cursor's absolute offset
  char name[1];   // the file name, NUL-terminated (allocated to its length)
};

TagEntry *TagStack; // newest first

// A tags file being read in blocks.
struct TagFile {
  HFILE file = HFILE_ERROR;
  BYTE buffer[TAG_READ_BLOCK];
  int fill = 0;
  int index = 0;
};

// The next byte of the file, or -1 at its end.
int NextByte(TagFile &f) {
  if (f.index >= f.fill) {
    int n = _lread(f.file, f.buffer, sizeof f.buffer);
    if (n <= 0) return -1;
    f.fill = n;
    f.index = 0;
  }
  return f.buffer[f.index++];
}

int PeekByte(TagFile &f) {
  int c = NextByte(f);
  if (c >= 0) --f.index;
  return c;
}

void CloseTagFile(TagFile &f) {
  if (f.file != HFILE_ERROR) _lclose(f.file);
  f.file = HFILE_ERROR;
}

bool IsTagBlank(int c) { return c == ' ' || c == '\t'; }

void SkipTagBlanks(TagFile &f) {
  while (IsTagBlank(PeekByte(f))) NextByte(f);
}

// Skips to the start of the next line.
void SkipLine(TagFile &f) {
  int c;
  while ((c = NextByte(f)) >= 0 && c != '\n') {}
}

// Does the line at the read point name the tag (name followed by a blank or tab)?
bool LineNamesTag(TagFile &f, const char *name) {
  SkipTagBlanks(f);
  for (const char *p = name; *p; ++p) {
    if (PeekByte(f) != static_cast<unsigned char>(*p)) return false;
    NextByte(f);
  }
  return IsTagBlank(PeekByte(f));
}

// The file-name field: up to a blank, tab, CR or LF; a part in double quotes may hold
// blanks (the quotes only group). False when the name does not fit.
bool ReadTagFileName(TagFile &f, std::string &name) {
  SkipTagBlanks(f);
  bool quoted = false;
  int c;
  while ((c = PeekByte(f)) >= 0) {
    if (!quoted && (IsTagBlank(c) || c == '\r' || c == '\n')) break;
    if (c == '\n') break;
    NextByte(f);
    if (c == '"') quoted = !quoted;
    else if (name.size() < static_cast<std::size_t>(NAME_SIZE))
      name += static_cast<char>(c); // past that: refused
  }
  return !name.empty() && name.size() < static_cast<std::size_t>(NAME_SIZE);
}

// The address field: up to CR, LF or the end; ";" outside a pattern ends it early. An
// address too long for the command text comes back longer than TAG_ADDRESS_MAX.
std::string ReadTagAddress(TagFile &f) {
  SkipTagBlanks(f);
  std::string address;
  int delimiter = 0;
  int c;
  while ((c = NextByte(f)) >= 0 && c != '\r' && c != '\n') {
    if (address.size() > static_cast<std::size_t>(TAG_ADDRESS_MAX)) continue; // refused anyway
    if (delimiter) {
      address += static_cast<char>(c);
      if (c == '\\') {
        int next = NextByte(f);
        if (next < 0 || next == '\n') break;
        address += static_cast<char>(next);
      } else if (c == delimiter) {
        delimiter = 0;
      }
      continue;
    }
    if (c == ';') break;
    if (c == '/' || c == '?') delimiter = c;
    address += static_cast<char>(c);
  }
  while (!address.empty() && IsTagBlank(address.back())) address.pop_back();
  return address;
}

// Only a line number or one closed search pattern may be run from a tags file.
bool IsSafeTagAddress(const std::string &address) {
  if (address.empty() || address.size() > static_cast<std::size_t>(TAG_ADDRESS_MAX)) return false;
  char c = address[0];
  if (IsDigitChar(c)) {
    for (char d : address)
      if (!IsDigitChar(d)) return false;
    return true;
  }
  if (c != '/' && c != '?') return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    if (address[i] == '\\') {
      ++i;
      continue;
    }
    if (address[i] == c) return i + 1 == address.size();
  }
  return false;
}

void ShowBadTagEntry(const char *tag) {
  char text[STRING_SIZE];
  if (LoadMessageString(IDS_BAD_TAG_ENTRY, text, sizeof text)) {
    ShowMessage(IDS_BAD_TAG_ENTRY, tag);
    return;
  }
  static char message[MESSAGE_SIZE];
  char shortTag[64];
  lstrcpyn(shortTag, tag, sizeof shortTag);
  wsprintf(message, BAD_TAG_ENTRY_TEXT, shortTag);
  SetStatusField(FIELD_MESSAGE, message, STYLE_ERROR);
}

void EndTagBusy(int nesting) {
  while (BusyNesting > nesting) EndBusy();
  ShowEditCaret();
}

// Pushes the current file and cursor; false when nothing was pushed.
bool PushTagEntry() {
  if (!CurrentName[0]) return false;
  std::size_t length = std::strlen(CurrentName);
  auto *entry = static_cast<TagEntry *>(std::malloc(sizeof(TagEntry) + length));
  if (!entry) return false;
  entry->next = TagStack;
  entry->offset = PosOffset(&Cursor);
  std::memcpy(entry->name, CurrentName, length + 1);
  TagStack = entry;
  return true;
}

void PopTagEntry() {
  TagEntry *entry = TagStack;
  if (!entry) return;
  TagStack = entry->next;
  std::free(entry);
}

// Edits name as a name (never expanded or parsed), forced when force is set.
bool EditTagFile(const char *name, bool force) {
  std::uint16_t keep = ForceFlag;
  bool keepAlternate = AlternateArgFlag;
  SetForceFlag(force ? 1 : 0);
  AlternateArgFlag = false;
  bool ok = EditFile(name);
  SetForceFlag(keep);
  AlternateArgFlag = keepAlternate;
  return ok;
}

// Runs the address with the pattern options of a tag search, the user's pattern kept.
int RunTagAddress(const std::string &address) {
  char command[TAG_COMMAND_SIZE];
  command[0] = ':';
  lstrcpyn(command + 1, address.c_str(), sizeof command - 1);
  OptionValue keepMagic = magic, keepIgnore = ignorecase, keepWrap = wrapscan;
  bool saved = SavePattern() != 0;
  magic = 0;
  ignorecase = 0;
  wrapscan = 1;
  int result = ExecuteCommandLine(command);
  magic = keepMagic;
  ignorecase = keepIgnore;
  wrapscan = keepWrap;
  if (saved) RestorePattern();
  return result;
}

// The directory part of a tags-file list entry, slash included ("" when none).
std::string DirectoryOf(const std::string &entry) {
  std::size_t slash = entry.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : entry.substr(0, slash + 1);
}

} // namespace

int TagJump(const char *name, int flags) {
  static char shown[TAG_COMMAND_SIZE + 8];
  if (flags & TAG_SHOW_CMD) {
    char shortName[TAG_COMMAND_SIZE];
    lstrcpyn(shortName, name, sizeof shortName);
    wsprintf(shown, ":tag%s %s", (flags & TAG_FORCE) ? "!" : "", shortName);
    SetCommandField(shown, false);
  }
  int nesting = BusyNesting;
  StartTimer();
  const char *list = Tags ? Tags : "";
  bool abandoned = false;
  while (*list && !abandoned && name[0]) {
    const char *end = list + std::strcspn(list, ",;");
    std::string entry(list, end);
    list = *end ? end + 1 : end;
    if (entry.empty()) continue;
    TagFile f;
    OFSTRUCT of;
    f.file = OpenFile(entry.c_str(), &of, OF_READ);
    if (f.file == HFILE_ERROR) continue;
    while (PeekByte(f) >= 0) {
      if (!LineNamesTag(f, name)) {
        SkipLine(f);
        if (InterruptCheck()) {
          abandoned = true;
          break;
        }
        continue;
      }
      std::string fileName;
      if (!ReadTagFileName(f, fileName)) {
        CloseTagFile(f);
        EndTagBusy(nesting);
        ShowBadTagEntry(name);
        return 0;
      }
      std::string address = ReadTagAddress(f);
      CloseTagFile(f);
      if (!IsSafeTagAddress(address)) {
        EndTagBusy(nesting);
        ShowBadTagEntry(name);
        return 0;
      }
      if (fileName[0] != '/' && fileName[0] != '\\' && fileName[1] != ':')
        fileName = DirectoryOf(entry) + fileName;
      if (fileName.size() >= static_cast<std::size_t>(NAME_SIZE)) {
        EndTagBusy(nesting);
        ShowBadTagEntry(name);
        return 0;
      }
      bool pushed = PushTagEntry();
      bool sameFile = std::strcmp(fileName.c_str(), CurrentName) == 0;
      if (!sameFile && !EditTagFile(fileName.c_str(), (flags & TAG_FORCE) != 0)) {
        EndTagBusy(nesting);
        if (pushed) PopTagEntry();
        return 0;
      }
      int result = RunTagAddress(address);
      EndTagBusy(nesting);
      if (sameFile && (flags & TAG_SHOW_CMD) && result) ClearMessage();
      return 1;
    }
    CloseTagFile(f);
  }
  EndTagBusy(nesting);
  ShowMessage(InterruptRequest ? IDS_INTERRUPT : IDS_TAG_NOT_FOUND);
  return 0;
}

int TagJumpAtCursor() {
  char *word = WordAtCursor(nullptr);
  if (!word) return 0;
  return TagJump(word, TAG_SHOW_CMD);
}

int TagBack(int go) {
  TagEntry *entry = TagStack;
  if (!entry) {
    ShowMessage(IDS_TAG_STACK_EMPTY);
    return 0;
  }
  if (go) {
    if (std::strcmp(entry->name, CurrentName) != 0 && !EditTagFile(entry->name, false)) return 0;
    DWORD length = TextLength();
    SetCursor(PosAtOffset(entry->offset < length ? entry->offset : length));
    FollowCursor(Cursor);
    if (HexMode) ShowEditCaret();
    else Motion(1, '^', 0);
  }
  PopTagEntry();
  return 0;
}

int TagStackEmpty() { return TagStack ? 0 : 1; }

namespace {

// The vi commands run ex lines through ExClient (command/exclient.h).
[[maybe_unused]] const bool TagsRegistered = [] {
  ExClient.tagJumpAtCursor = TagJumpAtCursor;
  ExClient.tagBack = TagBack;
  return true;
}();

} // namespace

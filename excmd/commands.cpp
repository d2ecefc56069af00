// The command table and the commands that hand their work to other subsystems: files,
// options, tags, substitution. The small commands of their own are in the files beside.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"
#include "excmd/options.h"
#include "excmd/tags.h"

#include "app/app.h"
#include "display/status.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "search/substitute.h"

namespace {

// Maps ex command names to handlers that pass the parsed state on to the subsystem doing the work.
// The parser has filled AddressFlags, the two addresses and ForceFlag before it calls a handler
// through ExCommandTable, so handlers read those globals and receive only the argument. They
// return 1 for success and 0 for failure.
int WriteFlags() { return ForceFlag ? WRITE_FORCED : 0; }

// The write operation for the command's addresses: no address writes the whole text, one
// address that line, a range its lines (LINE_END running to the end).
bool WriteAddressed(const char *arg) {
  if (!(AddressFlags & ADDR_GIVEN)) return WriteText(WHOLE_TEXT, TO_TEXT_END, arg, WriteFlags());
  LineNumber32 first = FirstAddress < 0 ? 0 : FirstAddress;
  LineNumber32 second = (AddressFlags & ADDR_RANGE) ? SecondAddress : FirstAddress;
  // Lines behind the end, or a range running backwards, name no text: writing them would
  // report success for a file never made, or empty one that exists.
  if (!LineWithinText(first)) return false;
  if (second == LINE_END) return WriteText(first, TO_TEXT_END, arg, WriteFlags());
  if (second < 0) second = 0;
  if (second < first) {
    ShowMessage(IDS_OUT_OF_RANGE, static_cast<int>(first), static_cast<int>(LineCount()));
    return false;
  }
  return WriteText(first, second, arg, WriteFlags());
}

// ":wq" and ":x" may only name the whole text: no address, or 1,$ (0,$ from "%").
bool WholeTextAddressed() {
  // ParseAddresses turns a second address at or past the last line into LINE_END, so ":1,20wq" on
  // 20 lines passes. ":1wq" does not: its SecondAddress stays NO_LINE.
  return !(AddressFlags & ADDR_GIVEN) || (FirstAddress <= 1 && SecondAddress == LINE_END);
}

int CmdWrite(char *arg) { return WriteAddressed(arg) ? 1 : 0; }
int CmdEdit(char *arg) { return EditFile(arg) ? 1 : 0; }
int CmdVi(char *arg) { return StartInstance(arg); }
int CmdArgs(char *) {
  ShowFileList();
  return 1;
}
int CmdFilename(char *arg) {
  SetFileName(arg);
  return 1;
}
// NO_LINE reads behind the cursor line; a line computed below the start reads before line 1.
int CmdRead(char *arg) {
  LineNumber32 line = FirstAddress == NO_LINE || FirstAddress >= 0 ? FirstAddress : 0;
  return ReadIntoText(line, arg) ? 1 : 0;
}
int CmdNext(char *arg) { return NextFile(arg) ? 1 : 0; }
int CmdCd(char *arg) { return ChangeDirectory(arg); }
int CmdTag(char *arg) { return TagJump(arg, ForceFlag | TAG_SHOW_CMD); }
int CmdSet(char *arg) { return SetOptions(arg); }
int CmdDelete(char *) { return DeleteLines(); }

int CmdRewind(char *) {
  const char *first = ArgCount > 0 ? ArgName(0) : nullptr;
  if (!first) {
    ShowMessage(IDS_NO_REWIND);
    return 0;
  }
  if (!QuerySaveChanges(MainWindow, QSC_AUTOWRITE)) return 0;
  ClearModified(false);
  ArgCurrent = 0;
  EditFile(first);
  return 1;
}

int CmdWq(char *arg) {
  if (!WholeTextAddressed() && !ForceFlag) {
    ShowMessage(IDS_WQ_PARTIAL);
    return 0;
  }
  if (!WriteAddressed(arg)) return 0;
  ClearModified(false);
  return QuitEditor(0);
}

int CmdXit(char *arg) {
  if (!WholeTextAddressed()) {
    ShowMessage(IDS_X_RANGE);
    return 0;
  }
  if (Modified && !WriteAddressed(arg)) return 0;
  ClearModified(false);
  return QuitEditor(0);
}

int CmdQuit(char *) {
  if (!QuerySaveChanges(MainWindow, 0)) return 0;
  int result = QuitEditor(0);
  // The mark is cleared only after QuitEditor agrees: if it refuses because of more files, editing
  // goes on and unsaved text must still count as modified.
  if (result) ClearModified(false);
  return result;
}

int CmdSubstitute(char *arg) {
  LineNumber32 first = FirstAddress, second = SecondAddress;
  ApplyLineDefaults(first, second);
  return Substitute(first, second, arg);
}

int CmdVersion(char *) {
  static char text[40];
  // The Spanish interface writes "Versión".
  const char *version = LanguageBase == LANG_SPANISH_BASE ? "Versi\xF3n 2.94" : "Version 2.94";
  wsprintf(text, "Olmar - %s", version);
  ShowStatusText(text);
  return 1;
}

int CmdLineNumber(char *) {
  char text[16];
  wsprintf(text, "%ld", static_cast<long>((AddressFlags & ADDR_GIVEN) ? FirstAddress : CurrentLine()));
  ShowStatusText(text);
  return 1;
}

int CmdShell(char *arg) { return RunShellCommand(arg); }

} // namespace

// The first row that matches and accepts what was given wins. The minimum lengths settle shared
// beginnings: ":s" is too short for "set" and reaches "substitute", ":re" falls past "rewind" to
// "read". Check them when adding or moving a row.
const ExCommand ExCommandTable[EX_COMMAND_COUNT] = {
    {"write", 1, ACC_LINE | ACC_RANGE | ACC_ARG | ACC_BANG | ACC_FILE, CmdWrite},
    {"edit", 1, ACC_ARG | ACC_BANG | ACC_FILE, CmdEdit},
    {"vi", 2, ACC_ARG | ACC_BANG | ACC_FILE, CmdVi},
    {"rewind", 3, ACC_BANG, CmdRewind},
    {"args", 2, ACC_BANG, CmdArgs},
    {"filename", 1, ACC_ARG | ACC_BANG | ACC_FILE, CmdFilename},
    {"read", 1, ACC_LINE | ACC_ARG | ACC_FILE, CmdRead},
    {"next", 1, ACC_ARG | ACC_BANG | ACC_FILE, CmdNext},
    {"wq", 2, ACC_LINE | ACC_RANGE | ACC_ARG | ACC_BANG | ACC_FILE, CmdWq},
    {"xit", 1, ACC_LINE | ACC_RANGE | ACC_ARG | ACC_BANG | ACC_FILE, CmdXit},
    {"cd", 2, ACC_ARG | ACC_BANG | ACC_FILE, CmdCd},
    {"chdir", 3, ACC_ARG | ACC_BANG | ACC_FILE, CmdCd},
    {"tag", 2, ACC_ARG | ACC_BANG, CmdTag},
    {"quit", 1, ACC_BANG, CmdQuit},
    {"set", 2, ACC_ARG, CmdSet},
    {"substitute", 1, ACC_LINE | ACC_RANGE | ACC_ARG, CmdSubstitute},
    {"delete", 1, ACC_LINE | ACC_RANGE, CmdDelete},
    {"version", 2, 0, CmdVersion},
    {"=", 1, ACC_LINE, CmdLineNumber},
    {"!", 1, ACC_ARG | ACC_FILE, CmdShell},
};
static_assert(sizeof(ExCommandTable) / sizeof(ExCommandTable[0]) == EX_COMMAND_COUNT);

void ApplyLineDefaults(LineNumber32 &first, LineNumber32 &second) {
  // first must be settled before second, which copies it when no range was given.
  if (!(AddressFlags & ADDR_GIVEN)) first = CurrentLine();
  if (!(AddressFlags & ADDR_RANGE)) second = first;
}

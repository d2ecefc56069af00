// The argument list: the files to edit, in the order added; the save query before a
// text is abandoned; the ex entry points that edit, read and rename files.
//
// Names are compared byte for byte: file names are case-sensitive here.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int QSC_AUTOWRITE = 0x01; // the autowrite option may write without asking
constexpr int QSC_CHDIR = 0x02;     // the question is about changing the directory
constexpr int ARG_NONE = -1;        // AddArg: nothing added

// One entry of the argument list.
struct ArgEntry {
  ArgEntry *next; // the following entry
  BYTE flags;     // always 0
  char name[1];   // the file name, zero-terminated (allocated to its length)
};

extern ArgEntry *ArgHead; // first entry
extern ArgEntry *ArgTail; // last entry
extern int ArgCount;      // number of entries
extern int ArgCurrent;    // index of the file being edited, from 0

// Appends a name (wildcards expanded when expand is set); returns the index of the
// last entry added, or ARG_NONE.
int AddArg(const char *text, int length, bool expand);

// Appends a name exactly as given (no quotes removed, no wildcards); the index or ARG_NONE.
int AddExactArg(const char *name);

// The name of an entry, or nullptr.
const char *ArgName(int index);

// The index of the entry with this name, added when there is none.
int ArgIndex(const char *name);

// Empties the list.
void ClearArgs();

// Removes entry 0 (ArgCurrent goes down by one unless it is 0).
void RemoveFirstArg();

// True when the current text may be abandoned (asks, or writes with autowrite).
bool QuerySaveChanges(HWND owner, int flags);

// The ex commands: edit a file, read a file into the text after a line (or at the
// cursor when line is -1), move to the next file or start a new list, rename the text.
bool EditFile(const char *name);
bool ReadIntoText(std::int32_t line, const char *name);
bool NextFile(const char *names);
bool SetFileName(const char *name);

// The File list dialog.
void ShowFileList();

// Reading a file into the text store, and the state that describes the current file.
//
// An edit read replaces the whole text by a file; an insert read puts a file's bytes in
// at InsertPoint. Bytes are stored exactly as they are on disk: the read loop fills each
// 4000-byte page with one read, never splits a CR from a following LF across two pages,
// counts line ends per page and lets the message pump run after every page.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

#include <cstdint>

constexpr int NAME_SIZE = 260; // file-name buffers: 259 characters and a NUL

// The alternate file: the file edited before the current one.
struct AlternateRecord {
  char name[NAME_SIZE]; // its name, empty when there is none
  std::uint32_t offset; // absolute offset of the cursor in it
  int charSetMode;      // the character-set mode that was in force for it
};

extern char CurrentName[NAME_SIZE];    // the file being edited, empty for an untitled text
extern bool ReadOnlyFile;              // the file must not be written back
extern bool NotEdited;                 // the text does not hold the file CurrentName names
extern bool Modified;                  // the text changed since it was read or written
extern int NewlineCode;                // line end given to new lines: 256 CR LF, 13 CR, 10 LF
extern const char *LineEndSuffix;      // "", " [Cr]" or " [Lf]"
extern bool ReadingFile;               // set while the read loop runs
extern std::uint32_t StartOffset;      // where an edit read places the cursor
extern AlternateRecord AlternateFile;  // the alternate file
extern bool AlternateArgFlag;          // an ex command's file argument is exactly "#"
extern TextPos InsertPoint;            // where an insert read puts the file's bytes
extern bool ReadOnlyDialogChoice;      // the Open dialog's read-only box, as last ticked
extern char DialogFileName[NAME_SIZE]; // the name buffer of the Open and Save As dialogs

// Reads a file for editing (insert false) or into the text at InsertPoint (insert
// true); an empty name asks with the Open dialog. True when the file was opened.
bool ReadTextFile(const char *name, bool insert);

// The mode of a new or untitled text: UTF-8 in a UTF-8 locale (profile key DetectUtf8),
// otherwise the one-byte mode last in force.
void ChooseModeForNewText();

// Starts an empty untitled text; false when the user cancels the save query.
bool NewUntitledText(HWND window, bool remember);

// Shows the file information message in the status line.
void ShowFileInfo();

// Shows the message for a failed open or write of a file.
void ShowFileError(const char *name, int code, int highest);

// When the last in-place rewrite of name was interrupted (the program died in it), says so
// and offers to restore the file from the backup it left (Yes restores; No, the default,
// keeps the file and the backup as they are).
void OfferInterruptedRewrite(const char *name);

// Puts Cursor at an absolute offset and shows it.
void PlaceCursorAtOffset(std::uint32_t offset);

// Runs the Open dialog (mode FILEDLG_OPEN / FILEDLG_INSERT) or the Save As dialog
// (FILEDLG_SAVE); true with the chosen name in DialogFileName.
enum FileDialogMode { FILEDLG_OPEN, FILEDLG_INSERT, FILEDLG_SAVE };
bool AskFileToOpen(FileDialogMode mode);

// Sets ReadOnlyFile when the -R switch, an option or the file's attribute implies it.
void RefreshReadOnly();

// Remembers a file as the alternate file, with the offset of position (or 0).
void RememberAlternate(const char *name, const TextPos *position);

// Forms the name handed to OpenFile: a name without a directory part opens in the
// current directory only. Returns false when the result does not fit (the caller
// reports the name as too long).
bool FormOpenName(const char *name, char *out, int size);

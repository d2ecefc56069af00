// Writing the text, or a range of its lines, to a file; the modified state and the
// window caption.
//
// A write never leaves a mix of old and new bytes on disk: the bytes go to a temporary
// file in the target's directory, are flushed, and replace the target by rename,
// keeping its mode. A target with several hard links, reached through a symbolic link,
// or in a directory where no file can be created is rewritten in place, but only after
// a complete copy of its old bytes is safe; the copy is put back when the write fails.
#pragma once

#include "platform/filereplace.h"
#include "platform/types.h"

#include <cstdint>

constexpr int WRITE_FORCED = 0x01;       // "!": no overwrite question, readonly lifted
constexpr std::int32_t WHOLE_TEXT = -1;  // from line: the whole text
constexpr std::int32_t TO_TEXT_END = -2; // to line: up to the end of the text

extern FileStampInfo CurrentFileStamp; // the current file as it was at read or last write
extern bool CurrentStampValid;         // CurrentFileStamp was taken
extern bool WholeTextWritten;          // the last write wrote the whole text
extern const char AppTitle[];          // "Olmar"

// Writes lines from..to (1-based; WHOLE_TEXT, TO_TEXT_END) to name: nullptr asks with
// the Save As dialog, "" is the current file, ">>name" appends. True when the write
// succeeded or there was nothing to write.
bool WriteText(std::int32_t from, std::int32_t to, const char *name, int flags);

// Writes the whole text to name ("" the current file, nullptr Save As).
bool WriteCurrent(const char *name);

// Marks the text modified (Save button, caption).
void SetModified();

// Clears the modified state; with savePoint the undo log remembers this state.
void ClearModified(bool savePoint);

// Builds the window caption; with set, gives it to the main window. Returns the text.
const char *UpdateCaption(bool set);

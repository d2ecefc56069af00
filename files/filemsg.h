// Building the status texts of reading and writing: a name framed by « and », strings
// appended from the string table, the line and character counts.
#pragma once

#include <string>

#include "platform/types.h"

constexpr int STATUS_TEXT_SIZE = 300; // every status text of the file commands fits here

// text = "«name»".
// The form of a file name shown in 1252 texts (caption, messages): in a UTF-8 locale the
// name's UTF-8 characters that 1252 holds, every other byte as "\XX"; elsewhere the bytes.
std::string ShownFileName(const char *name);

void FormatNameMessage(char *text, const char *name);
// Appends string id (unformatted) or a plain text, cut at STATUS_TEXT_SIZE.
void AppendMessageString(char *text, int id);
void AppendText(char *text, const char *more);
// Appends string id formatted with two 32-bit numbers.
void AppendFormattedString(char *text, int id, DWORD a, DWORD b);
// Appends " %ld lines, %ld characters" (" %ld/%ld" with the terse option).
void AppendCounts(char *text, DWORD lines, DWORD bytes);
// String 901, "(untitled)".
const char *UntitledName();
// Tells that a file is too large for the text store.
void ShowTooLarge(const char *name);
// Puts a single CR LF into the first page: the one empty line of a new text.
void PutSingleEmptyLine();
// Takes CurrentFileStamp from the file CurrentName names.
void TakeCurrentFileStamp();

/*
 * Builds status texts in a buffer of the caller and holds a few helpers for reading files.
 * FormatNameMessage starts a text by overwriting the buffer, and the append functions then add to
 * its end, all cutting at STATUS_TEXT_SIZE. The buffer must therefore have that size and hold a
 * terminated string before anything is appended.
 */
#include "files/filemsg.h"

#include "store/utf8.h"

#include "app/options.h"
#include "display/status.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/textpos.h"

#include <cstdio>
#include <cstring>

std::string ShownFileName(const char *name) { return LocaleIsUtf8() ? ShownUtf8(name) : std::string(name); }

void FormatNameMessage(char *text, const char *raw) {
  // "«" and "»" in code page 1252.
  std::string shownName = ShownFileName(raw);
  const char *name = shownName.c_str();
  char framed[STATUS_TEXT_SIZE];
  std::size_t n = std::strlen(name);
  // Three bytes go to the two marks and the NUL: a 400-byte name is cut to 297, with the closing
  // mark at 298 and the NUL at 299.
  if (n > STATUS_TEXT_SIZE - 3) n = STATUS_TEXT_SIZE - 3;
  framed[0] = static_cast<char>(0xAB);
  std::memcpy(framed + 1, name, n);
  framed[n + 1] = static_cast<char>(0xBB);
  framed[n + 2] = 0;
  std::strcpy(text, framed);
}

void AppendText(char *text, const char *more) {
  std::size_t have = std::strlen(text);
  // With 290 bytes present, 9 more fit. The subtraction is unsigned, so text must be shorter than
  // STATUS_TEXT_SIZE.
  std::size_t room = STATUS_TEXT_SIZE - 1 - have;
  std::size_t n = std::strlen(more);
  if (n > room) n = room;
  std::memcpy(text + have, more, n);
  text[have + n] = 0;
}

void AppendMessageString(char *text, int id) {
  char piece[STATUS_TEXT_SIZE];
  if (LoadMessageString(id, piece, sizeof piece) > 0) AppendText(text, piece);
}

void AppendFormattedString(char *text, int id, DWORD a, DWORD b) {
  char format[STATUS_TEXT_SIZE];
  char piece[STATUS_TEXT_SIZE + 40];
  if (LoadMessageString(id, format, sizeof format) <= 0) return;
  wsprintf(piece, format, a, b);
  AppendText(text, piece);
}

void AppendCounts(char *text, DWORD lines, DWORD bytes) {
  if (terse) {
    char piece[40];
    wsprintf(piece, " %ld/%ld", static_cast<long>(lines), static_cast<long>(bytes));
    AppendText(text, piece);
  } else {
    AppendFormattedString(text, 289, lines, bytes);
  }
}

const char *UntitledName() {
  // Static because the pointer is returned; each call loads the string again.
  static char untitled[40];
  if (LoadMessageString(IDS_UNTITLED, untitled, sizeof untitled) <= 0) std::strcpy(untitled, "(untitled)");
  return untitled;
}

void ShowTooLarge(const char *name) {
  // The text store addresses bytes with signed 32-bit offsets.
  ShowMessage(IDS_FILE_TOO_LARGE, name);
}

// Only the first page is rewritten, so EditRead resets the store beforehand. The page's lineEnds
// and TotalLineEnds must agree.
void PutSingleEmptyLine() {
  TextLayoutChanged();
  Page *p = FirstPage;
  if (!p || !p->bytes) return;
  // The line end of this system, or CR LF where the profile asks for it.
  WORD count = 0;
  if (NewTextCrLf) p->bytes[count++] = CR;
  p->bytes[count++] = LF;
  p->count = count;
  p->lineEnds = 1;
  p->flags &= static_cast<BYTE>(~PAGE_SAVED);
  TotalLineEnds = 1;
}

void TakeCurrentFileStamp() {
  // Two extra bytes hold the ".\" that FormOpenName puts before a plain name. An empty CurrentName
  // makes it fail, which leaves the stamp invalid.
  char openName[NAME_SIZE + 2];
  CurrentStampValid =
      FormOpenName(CurrentName, openName, sizeof openName) && GetFileStampInfo(openName, &CurrentFileStamp);
}

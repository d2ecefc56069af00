// The parser of the ":set" argument and the side effects of changing an option.
//
// The argument is a list of words separated by blanks: "name", "noname", "name=number",
// "name=value" or name="quoted value". Errors of one word (9222, 9223) are reported and
// the next word is processed; an unknown name (9226) ends the command.
#include "excmd/excmd_internal.h"
#include "excmd/options.h"

#include "command/motion.h"
#include "display/caret.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/readfile.h"
#include "resources/ids.h"
#include "store/charclass.h"
#include "store/pagefile.h"

#include <climits>
#include <cstring>

namespace {

constexpr int NAME_BUFFER = 16; // the option word: 15 letters and a terminator

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads "[blanks][sign]digits" from p, saturating at the 32-bit limits (such a value is
// out of every option's range). With no digit the value is 0 and p stays.
long ReadSignedNumber(char *&p) {
  char *q = p;
  while (IsBlank(*q)) ++q;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  if (*q < '0' || *q > '9') return 0;
  long long value = 0;
  while (*q >= '0' && *q <= '9') {
    if (value <= INT_MAX) value = value * 10 + (*q - '0');
    ++q;
  }
  p = q;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<long>(negative ? -value : value);
}

// The character-set mode a shared boolean asks for ("a", "d", "e" or "u" by its first letter).
WORD CharSetRequest(const OptionEntry &e, bool no) {
  switch (e.name[0]) {
  case 'a': return no ? CHARSET_DOS : CHARSET_ANSI;
  case 'd': return no ? CHARSET_ANSI : CHARSET_DOS;
  case 'u': return no ? CHARSET_ANSI : CHARSET_UTF8;
  default: return no ? CHARSET_ANSI : CHARSET_EBCDIC;
  }
}

// Lays the rows out again after an option that changes their look.
void RebuildRows() {
  ComputeLeftMargin();
  RedrawAll();
}

void SetBoolean(const OptionEntry &e, bool no) {
  OptionValue value = no ? 0 : 1;
  OptionId id = static_cast<OptionId>(&e - OptionTable);
  if (id == OPTION_HEXMODE) {
    if ((value != 0) != (HexMode != 0)) SetHexMode(value != 0);
    return;
  }
  if (id == OPTION_ANSIMODE || id == OPTION_DOSMODE || id == OPTION_EBCDIMODE || id == OPTION_UTF8MODE) {
    WORD mode = CharSetRequest(e, no);
    if (mode != CharSetMode) SetCharSetMode(mode, CHARSET_REPAINT | CHARSET_TOOLBAR);
    return;
  }
  *e.number = value;
  if (id == OPTION_READONLY) ReadOnlyFile = value != 0;
  if (id == OPTION_VIEWONLY) RefreshCommandState();
  if ((id == OPTION_LIST || id == OPTION_NUMBER) && !HexMode) RebuildRows();
}

void SetNumber(const OptionEntry &e, long value) {
  if (value < e.minimum || value > e.maximum) {
    ShowMessage(IDS_OUT_OF_RANGE, static_cast<int>(e.minimum), static_cast<int>(e.maximum));
    return;
  }
  if (value == *e.number) return;
  *e.number = static_cast<OptionValue>(value);
  if (e.number == &TabStop) {
    bool had = RemoveCaret();
    RedrawAll();
    RefreshDesiredX();
    if (had) ShowEditCaret();
  }
}

// Reads a string value at p (quoted or the rest of the text) and stores it.
char *SetString(const OptionEntry &e, char *p) {
  char *end;
  char *value = p;
  if (*p == '"') {
    value = p + 1;
    end = std::strchr(value, '"');
    if (!end) end = value + std::strlen(value);
  } else {
    end = p + std::strlen(p);
  }
  char saved = *end;
  *end = '\0';
  SetStringOption(e.string, value);
  *end = saved;
  UseSystemTempFolder = TmpDirectory == nullptr || TmpDirectory[0] == '\0';
  return saved == '"' ? end + 1 : end;
}

// Processes one option word at p; returns the text behind it, or null after 9226.
char *SetOneOption(char *p) {
  bool no = false;
  if ((p[0] == 'n' || p[0] == 'N') && (p[1] == 'o' || p[1] == 'O')) {
    no = true;
    p += 2;
  }
  char name[NAME_BUFFER];
  int n = 0;
  // Letters, and digits after the first letter ("utf8mode").
  while (n < NAME_BUFFER - 1 && (IsAsciiLetter(*p) || (n > 0 && *p >= '0' && *p <= '9'))) name[n++] = *p++;
  name[n] = '\0';
  const OptionEntry *e = FindOption(name);
  if (!e || (e->type == OPT_NONE && (no || *p == '='))) {
    ShowMessage(IDS_NO_SUCH_OPTION, name);
    return nullptr;
  }
  if (e->type == OPT_NONE) {
    OpenSettingsDialog();
    return p;
  }
  if (e->type == OPT_BOOL) {
    SetBoolean(*e, no);
    return p;
  }
  if (no || *p != '=') {
    ShowMessage(IDS_NOT_BOOLEAN);
    return no || *p == '\0' ? p : p + 1;
  }
  ++p;
  if (e->type == OPT_STRING) return SetString(*e, p);
  long value = ReadSignedNumber(p);
  SetNumber(*e, value);
  return p;
}

} // namespace

int SetOptions(char *text) {
  ResizeColumns = 0;
  ResizeLines = 0;
  char *p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '\0') {
    OpenSettingsDialog();
  } else {
    while (true) {
      p = SetOneOption(p);
      if (!p) return 0;
      while (IsBlank(*p)) ++p;
      if (*p == '\0') break;
    }
  }
  ResizeToOptions();
  return 1;
}

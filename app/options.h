// The editor's options: the variables behind ":set" and their table (names, abbreviations,
// types, limits), read by every part; the parser of the "set" argument is the ex
// commands' (excmd/options.h).
//
// Every option variable is a 16-bit value (booleans 0/1, numbers within the table's
// limits) or a heap string (null when never set). The variables are written here, by
// ":set", and by the settings code when it loads the profile or applies a settings page;
// everyone else only reads them. The character-set options share CharSetMode and the
// option hexmode is HexMode, both owned by the text store.
#pragma once

#include <cstdint>

using OptionValue = std::int16_t; // the value of a boolean or number option

// Types of an OptionTable entry.
constexpr std::uint16_t OPT_NONE = 0x00;   // the pseudo-option "all"
constexpr std::uint16_t OPT_BOOL = 0x01;   // boolean, set with "name" and cleared with "noname"
constexpr std::uint16_t OPT_NUMBER = 0x02; // number within minimum..maximum, set with "name=n"
constexpr std::uint16_t OPT_STRING = 0x04; // heap string, set with name=value or name="value"

// Ids of the options, in table order (the index into OptionTable).
enum OptionId : int {
  OPTION_ALL,
  OPTION_ANSIMODE,
  OPTION_ANSICODEPAGE,
  OPTION_AUTOINDENT,
  OPTION_AUTOWRITE,
  OPTION_COLUMNS,
  OPTION_DOSMODE,
  OPTION_EBCDIMODE,
  OPTION_HEXMODE,
  OPTION_IGNORECASE,
  OPTION_LINES,
  OPTION_LIST,
  OPTION_MAGIC,
  OPTION_NUMBER,
  OPTION_OEMCODEPAGE,
  OPTION_READONLY,
  OPTION_SCROLL,
  OPTION_SHIFTWIDTH,
  OPTION_SHOWMATCH,
  OPTION_TABSTOP,
  OPTION_TAGS,
  OPTION_TERSE,
  OPTION_TMPDIRECTORY,
  OPTION_UTF8MODE,
  OPTION_VIEWONLY,
  OPTION_WRAPSCAN,
  OPTION_COUNT // 26 entries; the table's terminator follows them
};

// One entry of OptionTable.
struct OptionEntry {
  std::uint16_t type;  // OPT_BOOL, OPT_NUMBER, OPT_STRING, or OPT_NONE for "all"
  OptionValue minimum; // lowest value of a number option
  OptionValue maximum; // highest value of a number option
  OptionValue initial; // value before the profile is read (the default of the limits)
  const char *name;    // full name, lower case; null ends the table
  const char *abbrev;  // short name (the full name where there is none)
  OptionValue *number; // the variable of a boolean or number option, else null
  char **string;       // the variable of a string option, else null
};

extern const OptionEntry OptionTable[OPTION_COUNT + 1]; // the options in search order, then a null name

// ---- Option variables (defaults are the values before the profile is read) ----
extern OptionValue autoindent;    // indent new lines like the previous one (0)
extern OptionValue autowrite;     // write without asking when switching files (0)
extern OptionValue ignorecase;    // letters match in either case in patterns (0)
extern OptionValue ListMode;      // option "list": show tabs and line ends visibly (0)
extern OptionValue magic;         // "." "[" "*" are special in patterns without a backslash (1)
extern OptionValue LineNumber;    // option "number": line numbers in the left margin (0)
extern OptionValue readonly;      // the edited file is read-only (0)
extern OptionValue showmatch;     // show the matching bracket when one is typed (0)
extern OptionValue terse;         // shorter forms of some messages (0)
extern OptionValue viewonly;      // view-only: nothing may change the text (0)
extern OptionValue wrapscan;      // searches go on past the end or start of the text (0)
extern OptionValue TabStop;       // option "tabstop": distance of tab stops, 1..128 (8)
extern OptionValue ShiftWidth;    // option "shiftwidth": width of one shift, 1..128 (4)
extern OptionValue MaxScroll;     // option "scroll": lines of Ctrl+D/Ctrl+U, 0 default, 0..80 (0)
extern OptionValue OemCodePage;   // option "oemcodepage", 0..2000, kept only (0)
extern OptionValue AnsiCodePage;  // option "ansicodepage", 0..2000, kept only (0)
extern OptionValue ResizeColumns; // option "columns": text columns requested by this ":set", 8..500; 0 none
extern OptionValue ResizeLines;   // option "lines": text rows requested by this ":set", 1..200; 0 none
extern char *Tags;                // option "tags": tag files separated by "," or ";" (heap; null = none)
extern char *TmpDirectory;        // option "tmpdirectory": page-file directory (heap; null = none)

// Settings that are not ":set" options: UndoLimit belongs to the undo log (undo/undo.h),
// PageThreshold and UseSystemTempFolder to the page file (store/pagefile.h).
constexpr std::int32_t PAGE_THRESHOLD_MIN = 8;     // lowest PageThreshold the settings accept
constexpr std::int32_t PAGE_THRESHOLD_MAX = 32767; // highest PageThreshold the settings accept

// ---- Operations ----

// The entry whose name or abbreviation is name (case-blind), or null.
const OptionEntry *FindOption(const char *name);

// The value a number option may take: value within the entry's limits, else its initial
// value (so values from the profile outside the limits fall back to the default).
OptionValue ApplyOptionLimits(OptionId id, long value);

// value when it lies within minimum..maximum, else fallback (for settings without an option,
// such as PageThreshold: LimitedValue(v, PAGE_THRESHOLD_MIN, PAGE_THRESHOLD_MAX, 500)).
long LimitedValue(long value, long minimum, long maximum, long fallback);

// Stores value into the option's variable after ApplyOptionLimits; booleans become 0/1.
// No side effects (used by the settings loader). Returns the value stored.
OptionValue StoreOption(OptionId id, long value);

// Replaces a string option's value with a heap copy of value (null or "" allowed);
// 0 and the old value kept when memory is short. Nothing else changes.
int SetStringOption(char **variable, const char *value);

// Puts every option variable back to its initial value (start-up and tests).
void ResetOptions();

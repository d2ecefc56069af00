// The option variables, the option table and the helpers that keep values within limits.
#include "app/options.h"
#include "store/clients.h"

#include <cstdlib>
#include <cstring>

// Holds the option values as plain globals and describes them in one constant table, whose row
// number is the option's id. Names are resolved to rows by FindOption; numeric values pass through
// ApplyOptionLimits before StoreOption writes them through the row's pointer, while strings go
// through SetStringOption. The starting values here repeat the table's initial column, which
// ResetOptions writes back, so a changed default must be changed in both places.
OptionValue autoindent = 0;
OptionValue autowrite = 0;
OptionValue ignorecase = 0;
OptionValue ListMode = 0;
OptionValue magic = 1;
OptionValue LineNumber = 0;
OptionValue readonly = 0;
OptionValue showmatch = 0;
OptionValue terse = 0;
OptionValue viewonly = 0;
OptionValue wrapscan = 0;
OptionValue TabStop = 8;
OptionValue ShiftWidth = 4;
OptionValue MaxScroll = 0;
OptionValue OemCodePage = 0;
OptionValue AnsiCodePage = 0;
OptionValue ResizeColumns = 0;
OptionValue ResizeLines = 0;
char *Tags = nullptr;
char *TmpDirectory = nullptr;

namespace {

// A boolean whose variable lives elsewhere (character-set mode, hexadecimal mode).
constexpr OptionEntry SharedBool(OptionValue initial, const char *name, const char *abbrev) {
  // Both pointers stay null, so StoreOption only normalises such a value to 0 or 1 and
  // ResetOptions passes the row by; the caller has to put the result where it belongs.
  return {OPT_BOOL, 0, 1, initial, name, abbrev, nullptr, nullptr};
}
constexpr OptionEntry Bool(OptionValue initial, const char *name, const char *abbrev, OptionValue *v) {
  return {OPT_BOOL, 0, 1, initial, name, abbrev, v, nullptr};
}
// The initial value need not lie within lo..hi. For "columns" (8..500, initial 0) a request of 600
// gives 0, which stands for no request.
constexpr OptionEntry Number(OptionValue lo, OptionValue hi, OptionValue initial, const char *name,
                             const char *abbrev, OptionValue *v) {
  return {OPT_NUMBER, lo, hi, initial, name, abbrev, v, nullptr};
}
constexpr OptionEntry String(const char *name, const char *abbrev, char **v) {
  return {OPT_STRING, 0, 0, 0, name, abbrev, nullptr, v};
}

} // namespace

constexpr OptionEntry OptionTable[OPTION_COUNT + 1] = {
    {OPT_NONE, 0, 0, 0, "all", "all", nullptr, nullptr},
    SharedBool(0, "ansimode", "am"),
    Number(0, 2000, 0, "ansicodepage", "ansicp", &AnsiCodePage),
    Bool(0, "autoindent", "ai", &autoindent),
    Bool(0, "autowrite", "aw", &autowrite),
    Number(8, 500, 0, "columns", "co", &ResizeColumns),
    SharedBool(0, "dosmode", "dm"),
    SharedBool(0, "ebcdimode", "em"),
    SharedBool(0, "hexmode", "hm"),
    Bool(0, "ignorecase", "ic", &ignorecase),
    Number(1, 200, 0, "lines", "li", &ResizeLines),
    Bool(0, "list", "list", &ListMode),
    Bool(1, "magic", "magic", &magic),
    Bool(0, "number", "nu", &LineNumber),
    Number(0, 2000, 0, "oemcodepage", "oemcp", &OemCodePage),
    Bool(0, "readonly", "ro", &readonly),
    Number(0, 80, 0, "scroll", "sc", &MaxScroll),
    Number(1, 128, 4, "shiftwidth", "sw", &ShiftWidth),
    Bool(0, "showmatch", "sm", &showmatch),
    Number(1, 128, 8, "tabstop", "ts", &TabStop),
    String("tags", "tags", &Tags),
    Bool(0, "terse", "terse", &terse),
    String("tmpdirectory", "tmp", &TmpDirectory),
    SharedBool(0, "utf8mode", "u8"),
    Bool(0, "viewonly", "vo", &viewonly),
    Bool(0, "wrapscan", "ws", &wrapscan),
    {0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof(OptionTable) / sizeof(OptionTable[0]) == OPTION_COUNT + 1);

namespace {

// Case-blind equality of ASCII option names.
bool SameName(const char *a, const char *b) {
  // Folds only A to Z, independent of the locale.
  for (; *a && *b; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  // True only if both names ended together: "tab" against "tabstop" stops at the terminator and
  // "s", so a prefix does not match.
  return *a == *b;
}

// Every id names its own row: the enum and the table must not drift apart.
struct OptionRowName {
  int id;           // the OPTION_ constant
  const char *name; // the name of its row
};
constexpr OptionRowName OptionRowNames[] = {
    {OPTION_ALL, "all"},
    {OPTION_ANSIMODE, "ansimode"},
    {OPTION_ANSICODEPAGE, "ansicodepage"},
    {OPTION_AUTOINDENT, "autoindent"},
    {OPTION_AUTOWRITE, "autowrite"},
    {OPTION_COLUMNS, "columns"},
    {OPTION_DOSMODE, "dosmode"},
    {OPTION_EBCDIMODE, "ebcdimode"},
    {OPTION_HEXMODE, "hexmode"},
    {OPTION_IGNORECASE, "ignorecase"},
    {OPTION_LINES, "lines"},
    {OPTION_LIST, "list"},
    {OPTION_MAGIC, "magic"},
    {OPTION_NUMBER, "number"},
    {OPTION_OEMCODEPAGE, "oemcodepage"},
    {OPTION_READONLY, "readonly"},
    {OPTION_SCROLL, "scroll"},
    {OPTION_SHIFTWIDTH, "shiftwidth"},
    {OPTION_SHOWMATCH, "showmatch"},
    {OPTION_TABSTOP, "tabstop"},
    {OPTION_TAGS, "tags"},
    {OPTION_TERSE, "terse"},
    {OPTION_TMPDIRECTORY, "tmpdirectory"},
    {OPTION_UTF8MODE, "utf8mode"},
    {OPTION_VIEWONLY, "viewonly"},
    {OPTION_WRAPSCAN, "wrapscan"},
};

// Usable in constant expressions, which TableMatchesIds needs because it runs at compile time.
constexpr bool SameText(const char *a, const char *b) {
  for (; *a && *a == *b; ++a, ++b) {}
  return *a == *b;
}

constexpr bool TableMatchesIds() {
  // The count is compared first so that the loop cannot index past OptionRowNames.
  if (sizeof OptionRowNames / sizeof OptionRowNames[0] != OPTION_COUNT) return false;
  for (int i = 0; i < OPTION_COUNT; ++i)
    if (OptionRowNames[i].id != i || !SameText(OptionTable[i].name, OptionRowNames[i].name)) return false;
  // FindOption and ResetOptions stop only at this null name.
  return OptionTable[OPTION_COUNT].name == nullptr;
}

} // namespace

// Name and abbreviation are tested row by row, so an earlier row's abbreviation wins over a later
// row's name. The name must not be null; "all" finds the first row, of type OPT_NONE.
const OptionEntry *FindOption(const char *name) {
  for (const OptionEntry *e = OptionTable; e->name; ++e)
    if (SameName(name, e->name) || SameName(name, e->abbrev)) return e;
  return nullptr;
}

// Both limits are inclusive, and a value outside is replaced, not clamped: 200 for "tabstop"
// (1..128) becomes 8, not 128.
long LimitedValue(long value, long minimum, long maximum, long fallback) {
  return value < minimum || value > maximum ? fallback : value;
}

OptionValue ApplyOptionLimits(OptionId id, long value) {
  const OptionEntry &e = OptionTable[id];
  if (e.type == OPT_BOOL) return value ? 1 : 0;
  if (e.type != OPT_NUMBER) return 0;
  // The check is made on the long, before narrowing: 65544 would become 8 in 16 bits, but for
  // "shiftwidth" it is rejected here and gives 4.
  return static_cast<OptionValue>(LimitedValue(value, e.minimum, e.maximum, e.initial));
}

OptionValue StoreOption(OptionId id, long value) {
  const OptionEntry &e = OptionTable[id];
  OptionValue v = ApplyOptionLimits(id, value);
  if (e.number) *e.number = v;
  return v;
}

// The variable must hold null or a malloc pointer, since the old string is freed. Pointers to the
// old string held elsewhere dangle afterwards.
int SetStringOption(char **variable, const char *value) {
  char *copy = nullptr;
  if (value) {
    std::size_t n = std::strlen(value) + 1;
    copy = static_cast<char *>(std::malloc(n));
    if (!copy) return 0;
    std::memcpy(copy, value, n);
  }
  // Freed only after the copy is complete, so a failed allocation keeps the old value and value
  // may even point into the old string.
  std::free(*variable);
  *variable = copy;
  return 1;
}

void ResetOptions() {
  static_assert(TableMatchesIds());
  for (const OptionEntry *e = OptionTable; e->name; ++e) {
    if (e->number) *e->number = e->initial;
    // Passing null allocates nothing, so this cannot fail and the result needs no check.
    if (e->string) SetStringOption(e->string, nullptr);
  }
}

namespace {

// The options the store and the undo log follow.
[[maybe_unused]] const bool StoreOptionsRegistered = [] {
  // Reads the variable at each call, so later changes of the option are seen without registering
  // again.
  StoreClient.viewOnly = [] { return viewonly != 0; };
  // Lends the option's own string, null while unset; it stays valid only until SetStringOption
  // next replaces it.
  StoreClient.pageFileFolder = []() -> const char * { return TmpDirectory; };
  return true;
}();

} // namespace

// Reading and writing the profile section, and the recent-files list.
//
// Recent files: six slots 0..5, each with the keys "RecentFile%d" (the name) and
// "RecentDir%d" (the working directory when the slot was last used); "RecentFiles" lists
// the used slots, most recent first, separated by commas ("2,0,1").
#include "settings/settings.h"

#include "app/app.h"
#include "shell/mainproc.h"

#include "app/options.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int RECENT_SLOTS = 6;
// It fills the unused tail of an order array and is also FindRecent's "not found" result; being
// negative, it cannot be mistaken for a slot or an index.
constexpr int NO_SLOT_ORDER = -1;
constexpr int PATH_SIZE = 260;

// A flag key of the section and the setting it holds.
struct FlagKey {
  const char *key;
  bool *setting;
  // Used when the key is absent or empty, not when its text is unrecognised: ReadProfileFlag turns
  // that into false.
  bool initial;
};

// Flags that are plain settings (the ex options are read through OptionKeys).
constexpr FlagKey FlagKeys[] = {
    {"LowerCaseFnames", &LowerCaseFnames, false},
    {"AutoRestore", &AutoRestore, true},
    {"QuitIfMoreFiles", &QuitIfMoreFiles, false},
    {"WrapPos", &WrapPos, false},
    {"DefaultInsert", &DefaultInsert, true},
    {"FullRowExtend", &FullRowExtend, true},
    {"BreakLine", &BreakLine, false},
    {"RefreshBackground", &RefreshBackground, false},
    {"SuppressCaptionAsterisk", &SuppressCaptionAsterisk, false},
    {"Maximized", &Maximized, false},
    {"DetectUtf8", &DetectUtf8, true},
};

// A flag key that is an ex option.
struct OptionFlagKey {
  const char *key;
  OptionValue *option;
  // Holds 0 or 1; LoadSettings converts it to a bool for ReadProfileFlag and stores the answer as
  // 0 or 1 again.
  OptionValue initial;
};

constexpr OptionFlagKey OptionFlagKeys[] = {
    {"Terse", &terse, 0},         {"AutoIndent", &autoindent, 0}, {"AutoWrite", &autowrite, 0},
    {"ShowMatch", &showmatch, 0}, {"WrapScan", &wrapscan, 1},     {"IgnoreCase", &ignorecase, 1},
    {"Magic", &magic, 1},         {"LineNumber", &LineNumber, 0},
};

// A number key that is an ex option; its limits are the option's own.
struct OptionNumberKey {
  const char *key;
  OptionValue *option;
};

// These have no initial value of their own: an absent key keeps what the option holds when
// LoadSettings starts, and that value is then checked against the limits too.
constexpr OptionNumberKey OptionNumberKeys[] = {
    {"TabStop", &TabStop},         {"ShiftWidth", &ShiftWidth},     {"MaxScroll", &MaxScroll},
    {"OemCodePage", &OemCodePage}, {"AnsiCodePage", &AnsiCodePage},
};

// The option table's entry of a variable, or null.
const OptionEntry *EntryOf(const OptionValue *option) {
  for (const OptionEntry *e = OptionTable; e->name; ++e)
    if (e->number == option) return e;
  return nullptr;
}

// A colour key, the colour and its ColourDefaults bit (0 when it has none).
struct ColourKey {
  const char *key;
  COLORREF *colour;
  // Set in ColourDefaults when the key is missing, so that SaveColours deletes the key again
  // instead of freezing the current system colour in the profile.
  BYTE defaultBit;
};

constexpr ColourKey ColourKeys[] = {
    {"TextColor", &TextColor, CD_TEXT},
    {"BackgroundColor", &BackgroundColor, CD_BACKGROUND},
    {"SelectedText", &SelectedText, CD_SELECTED_TEXT},
    {"SelectedBackground", &SelectedBackground, CD_SELECTED_BACKGROUND},
    {"ShowMatchText", &ShowMatchText, 0},
    {"ShowMatchBackground", &ShowMatchBackground, 0},
    {"EolColor", &EolColor, 0},
};

// An absent key and an empty one both give false, with an empty string in buffer, so callers may
// use buffer without testing the result.
bool ReadText(const char *key, char *buffer, int size) {
  return GetProfileString(ProfileSection, key, "", buffer, size) > 0;
}

// Replaces a heap string option by a copy of text (null for an empty one).
void SetHeapString(char **option, const char *text) {
  std::free(*option);
  *option = nullptr;
  if (text && *text) {
    *option = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    if (*option) std::strcpy(*option, text);
  }
}

int ReadOrder(int order[RECENT_SLOTS]) {
  char text[264];
  for (int i = 0; i < RECENT_SLOTS; ++i) order[i] = NO_SLOT_ORDER;
  ReadText("RecentFiles", text, sizeof text);
  int n = 0;
  for (const char *p = text; *p && n < RECENT_SLOTS; ++p) {
    if (*p < '0' || *p > '5') continue;
    int slot = *p - '0';
    bool seen = false;
    for (int i = 0; i < n; ++i) seen = seen || order[i] == slot;
    if (!seen) order[n++] = slot;
  }
  return n;
}

void WriteOrder(const int order[RECENT_SLOTS], int n) {
  char text[32] = "";
  for (int i = 0; i < n; ++i) {
    char digit[3] = {static_cast<char>('0' + order[i]), ',', 0};
    std::strcat(text, digit);
  }
  if (n > 0) text[std::strlen(text) - 1] = 0;
  WriteProfileString(ProfileSection, "RecentFiles", text);
}

void SlotKey(char *key, const char *stem, int slot) { wsprintf(key, "%s%d", stem, slot); }

bool IsAbsolute(const char *name) {
  if (name[0] && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return true;
  return (name[0] == '\\' && name[1] == '\\') || (name[0] == '/' && name[1] == '/') || name[0] == '/';
}

// The slot of the order that holds name, or NO_SLOT_ORDER.
int FindRecent(const int order[], int n, const char *name, const char *cwd) {
  for (int i = 0; i < n; ++i) {
    char key[20];
    char value[PATH_SIZE];
    SlotKey(key, "RecentFile", order[i]);
    ReadText(key, value, sizeof value);
    // Names are case-sensitive here: only the very same name is the same file.
    if (std::strcmp(value, name) != 0) continue;
    SlotKey(key, "RecentDir", order[i]);
    bool haveDir = ReadText(key, value, sizeof value);
    if (haveDir && std::strcmp(value, cwd) != 0 && !IsAbsolute(name)) continue;
    return i;
  }
  return NO_SLOT_ORDER;
}

void MoveToFront(int order[], int from) {
  int slot = order[from];
  for (int i = from; i > 0; --i) order[i] = order[i - 1];
  order[0] = slot;
}

} // namespace

int ReadRecentOrder(int order[RECENT_SLOTS]) { return ReadOrder(order); }

// False for an unused slot; buffer is then an empty string.
bool ReadRecentKey(int slot, bool dir, char *buffer, int size) {
  char key[20];
  SlotKey(key, dir ? "RecentDir" : "RecentFile", slot);
  return ReadText(key, buffer, size) && buffer[0];
}

bool ReadProfileFlag(const char *key, bool defaultValue) {
  char value[4];
  if (GetProfileString(ProfileSection, key, "", value, sizeof value) <= 0) return defaultValue;
  char c = value[0];
  return c == '1' || c == 'y' || c == 'Y' || c == 't' || c == 'T';
}

long ReadProfileCNumber(const char *key, long defaultValue) {
  char value[16];
  if (GetProfileString(ProfileSection, key, "", value, sizeof value) <= 0) return defaultValue;
  return std::strtol(value, nullptr, 0);
}

void WriteProfileFlag(const char *key, bool value) {
  WriteProfileString(ProfileSection, key, value ? "Yes" : "No");
}

void WriteProfileNumber(const char *key, long value) {
  char text[24];
  wsprintf(text, "%ld", value);
  WriteProfileString(ProfileSection, key, text);
}

// The stored window rectangle brought onto the virtual desktop: no larger than it, no
// smaller than the smallest window, and wholly on it. A profile with a huge or far-away
// rectangle would otherwise make a window the program cannot draw or the user cannot reach.
void ClampWindowRectangle() {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (width <= 0 || height <= 0) return;
  int minWidth = std::min(GetSystemMetrics(SM_CXMINTRACK), width);
  int minHeight = std::min(GetSystemMetrics(SM_CYMINTRACK), height);
  WindowWidth = std::clamp(WindowWidth, minWidth, width);
  WindowHeight = std::clamp(WindowHeight, minHeight, height);
  WindowX = std::clamp(WindowX, left, left + width - WindowWidth);
  WindowY = std::clamp(WindowY, top, top + height - WindowHeight);
}

RECT ScaledDefaultWindow(int width, int height) {
  constexpr int X = 40, Y = 60, WIDTH = 400, HEIGHT = 300, SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
  if (width <= 0 || height <= 0) return RECT{X, Y, X + WIDTH, Y + HEIGHT};
  auto scale = [](int value, int available, int original) {
    return static_cast<int>(static_cast<long long>(value) * available / original);
  };
  int x = scale(X, width, SCREEN_WIDTH), y = scale(Y, height, SCREEN_HEIGHT);
  return RECT{x, y, x + scale(WIDTH, width, SCREEN_WIDTH), y + scale(HEIGHT, height, SCREEN_HEIGHT)};
}

int NewTextLineEndCode() { return NewTextCrLf ? CODE_NEWLINE : LF; }

void LoadSettings() {
  LoadFonts();
  // What is not stored takes the default rectangle scaled to the screen's available area.
  RECT scaled = ScaledDefaultWindow(GetSystemMetrics(SM_CXFULLSCREEN),
                                    GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  WindowX = GetProfileInt(ProfileSection, "X-Position", scaled.left);
  WindowY = GetProfileInt(ProfileSection, "Y-Position", scaled.top);
  WindowWidth = GetProfileInt(ProfileSection, "Width", scaled.right - scaled.left);
  WindowHeight = GetProfileInt(ProfileSection, "Height", scaled.bottom - scaled.top);
  ClampWindowRectangle();
  for (const OptionNumberKey &k : OptionNumberKeys) {
    long value = GetProfileInt(ProfileSection, k.key, *k.option);
    const OptionEntry *e = EntryOf(k.option);
    if (e) // a value outside the option's limits falls back to its default
      value = LimitedValue(value, e->minimum, e->maximum, e->initial);
    *k.option = static_cast<OptionValue>(value);
  }
  TextColor = GetSysColor(COLOR_WINDOWTEXT);
  BackgroundColor = GetSysColor(COLOR_WINDOW);
  SelectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  SelectedBackground = GetSysColor(COLOR_HIGHLIGHT);
  ColourDefaults = 0;
  for (const ColourKey &k : ColourKeys) {
    char value[16];
    if (ReadText(k.key, value, sizeof value))
      *k.colour = static_cast<COLORREF>(std::strtoul(value, nullptr, 0)) & 0xFFFFFF;
    else ColourDefaults |= k.defaultBit;
  }
  UndoLimit = static_cast<LONG>(ReadProfileCNumber("UndoLimit", UndoLimit));
  GetProfileString(ProfileSection, "Bitmap", "", BitmapFile, sizeof BitmapFile);
  for (const FlagKey &k : FlagKeys) *k.setting = ReadProfileFlag(k.key, k.initial);
  for (const OptionFlagKey &k : OptionFlagKeys) *k.option = ReadProfileFlag(k.key, k.initial != 0) ? 1 : 0;
  if (ReadProfileFlag("ReadOnly", false)) readonly = 1; // the profile only ever turns it on
  char text[PATH_SIZE];
  ReadText("NewFileLineEnd", text, sizeof text);
  NewTextCrLf = lstrcmpi(text, "CRLF") == 0;
  ReadText("HexModeLineNumber", text, sizeof text);
  HexLineNumbers = text[0] == 'h' || text[0] == 'H';
  ReadText("TmpDirectory", text, sizeof text);
  SetHeapString(&TmpDirectory, text);
  if (GetProfileString(ProfileSection, "Tags", "tags", text, sizeof text) <= 0) text[0] = 0;
  SetHeapString(&Tags, text);
  PageThreshold = static_cast<LONG>(LimitedValue(ReadProfileCNumber("PageThreshold", PageThreshold),
                                                 PAGE_THRESHOLD_MIN, PAGE_THRESHOLD_MAX, 500));
  SearchBoxX = GetProfileInt(ProfileSection, "SearchBox-X", -500);
  SearchBoxPlaced = SearchBoxX != -500;
  if (SearchBoxPlaced) SearchBoxY = GetProfileInt(ProfileSection, "SearchBox-Y", 50);
}

void SaveWindowPlacement() {
  if (SearchBoxPlaced) {
    WriteProfileNumber("SearchBox-X", SearchBoxX);
    WriteProfileNumber("SearchBox-Y", SearchBoxY);
  }
  // Only a window that was moved or sized in its normal state, or maximised or restored,
  // has a placement to keep.
  bool zoomed = MainWindow ? IsZoomed(MainWindow) != 0 : Maximized;
  if (!PositionChanged && zoomed == Maximized) return;
  Maximized = zoomed;
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (WindowX + WindowWidth / 2 < screenWidth && WindowY + WindowHeight / 2 < screenHeight) {
    WriteProfileNumber("X-Position", WindowX);
    WriteProfileNumber("Y-Position", WindowY);
  }
  WriteProfileNumber("Width", WindowWidth);
  WriteProfileNumber("Height", WindowHeight);
  WriteProfileFlag("Maximized", Maximized);
}

void AddRecentFile(const char *name) {
  if (!name || !*name) return;
  char cwd[PATH_SIZE];
  if (!DosGetCwd(cwd, sizeof cwd)) cwd[0] = 0;
  int order[RECENT_SLOTS];
  int n = ReadOrder(order);
  char key[20];
  int found = FindRecent(order, n, name, cwd);
  if (found != NO_SLOT_ORDER) {
    char dir[PATH_SIZE];
    SlotKey(key, "RecentDir", order[found]);
    ReadText(key, dir, sizeof dir);
    if (std::strcmp(dir, cwd) != 0) WriteProfileString(ProfileSection, key, cwd);
    MoveToFront(order, found);
    WriteOrder(order, n);
    return;
  }
  int slot;
  if (n == RECENT_SLOTS) {
    slot = order[n - 1];
    MoveToFront(order, n - 1);
  } else {
    for (slot = 0;; ++slot) {
      bool used = false;
      for (int i = 0; i < n; ++i) used = used || order[i] == slot;
      if (!used) break;
    }
    order[n++] = slot;
    MoveToFront(order, n - 1);
  }
  WriteOrder(order, n);
  SlotKey(key, "RecentFile", slot);
  WriteProfileString(ProfileSection, key, name);
  SlotKey(key, "RecentDir", slot);
  WriteProfileString(ProfileSection, key, cwd);
}

int SystemLanguageBase(bool systemOnly) {
  char windows[6];
  char own[4];
  GetProfileString("intl", "sLanguage", "", windows, sizeof windows);
  GetProfileString(ProfileSection, "Language", "", own, sizeof own);
  const char *code = (!systemOnly && own[0]) ? own : windows;
  char a = static_cast<char>(code[0] | 0x20);
  char b = code[0] ? static_cast<char>(code[1] | 0x20) : 0;
  if (a == 'd' && b == 'e') return 7000;
  if (a == 'e' && b == 's') return 10000;
  if (a == 'f' && b == 'r') return 12000;
  return 9000;
}

bool DebugEnabled() { return ReadProfileFlag("Debug", false); }

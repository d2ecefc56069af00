// The resource mechanism: converts the UTF-8 tables of resources/ to code page 1252 once and
// finds strings, menus, dialogs, the bitmap and the icon by number.
//
// The converted store keeps every text in a std::string that is never moved after the store
// is built (the strings live in a std::deque), so the const char * handed out stay valid.
#include "platform/resource.h"

#include "resources/tables.h"

#include <array>
#include <cstring>
#include <deque>
#include <map>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F of code page 1252; 0 where the byte is unused.
constexpr std::array<char32_t, 32> kAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
static_assert(kAnsiHigh.size() == 0x20);

constexpr int kNoByte = 256; // a code point without a 1252 byte

// The 1252 byte of code point c, or kNoByte.
int AnsiByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kAnsiHigh.size(); ++i)
    if (kAnsiHigh[i] != 0 && kAnsiHigh[i] == c) return static_cast<int>(0x80 + i);
  return kNoByte;
}

// Decodes one UTF-8 sequence at s; stores its length in *len. Returns false when malformed.
bool DecodeUtf8(const unsigned char *s, std::size_t *len, char32_t *out) {
  unsigned char b = s[0];
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0) return false;
  char32_t c = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
  for (std::size_t i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return false;
    c = (c << 6) | (s[i] & 0x3F);
  }
  constexpr std::array<char32_t, 5> kMin = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  *len = n;
  *out = c;
  return true;
}

// The converted copy of every language's tables.
struct Store {
  std::deque<std::string> texts;                           // every converted text
  std::map<UINT, const char *> ownStrings;                 // absolute id -> text, own table only
  std::deque<std::vector<MenuItemResource>> menuItems;     // converted items per menu
  std::deque<std::vector<DialogControlResource>> controls; // converted controls per dialog
  std::map<UINT, MenuResource> menus;                      // absolute id -> menu
  std::map<UINT, DialogResource> dialogs;                  // absolute id -> dialog
  std::vector<ResourceConversionFault> faults;             // texts that did not convert
};

// Converts one text into the store; records a fault naming `where` when it does not convert.
const char *Convert(Store &store, UINT base, const char *utf8, const std::string &where) {
  std::string ansi;
  if (!Utf8ToAnsi(utf8 ? utf8 : "", &ansi)) store.faults.push_back({base, where});
  store.texts.push_back(std::move(ansi));
  return store.texts.back().c_str();
}

void AddStrings(Store &store, const LanguageResources &lang) {
  for (std::size_t i = 0; i < lang.stringCount; ++i) {
    const StringResource &s = lang.strings[i];
    const char *text = Convert(store, lang.base, s.text, "string " + std::to_string(s.id));
    store.ownStrings.emplace(lang.base + s.id, text);
  }
}

void AddMenus(Store &store, const LanguageResources &lang) {
  for (std::size_t m = 0; m < lang.menuCount; ++m) {
    const MenuResource &menu = lang.menus[m];
    std::vector<MenuItemResource> items(menu.items, menu.items + menu.count);
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i].text = Convert(store, lang.base, items[i].text,
                              "menu " + std::to_string(menu.id) + " item " + std::to_string(i));
    store.menuItems.push_back(std::move(items));
    const std::vector<MenuItemResource> &kept = store.menuItems.back();
    store.menus.emplace(lang.base + menu.id, MenuResource{lang.base + menu.id, kept.data(), kept.size()});
  }
}

void AddDialogs(Store &store, const LanguageResources &lang) {
  for (std::size_t d = 0; d < lang.dialogCount; ++d) {
    DialogResource dialog = lang.dialogs[d];
    std::string where = "dialog " + std::to_string(dialog.id);
    std::vector<DialogControlResource> controls(dialog.controls, dialog.controls + dialog.count);
    for (DialogControlResource &c : controls)
      c.text = Convert(store, lang.base, c.text, where + " control " + std::to_string(c.id));
    dialog.caption = Convert(store, lang.base, dialog.caption, where + " caption");
    store.controls.push_back(std::move(controls));
    dialog.controls = store.controls.back().data();
    dialog.id += lang.base;
    store.dialogs.emplace(dialog.id, dialog);
  }
}

const Store &TheStore() {
  static const Store store = [] {
    Store s;
    std::size_t count = 0;
    const LanguageResources *langs = LanguageTables(&count);
    for (std::size_t i = 0; i < count; ++i) {
      AddStrings(s, langs[i]);
      AddMenus(s, langs[i]);
      AddDialogs(s, langs[i]);
    }
    return s;
  }();
  return store;
}

// The English number of an absolute number of another language, or 0 when it has none.
UINT EnglishFallback(UINT id) {
  constexpr std::array<UINT, 3> kOthers = {LANG_BASE_GERMAN, LANG_BASE_SPANISH, LANG_BASE_FRENCH};
  for (UINT base : kOthers)
    if (id >= base && id < base + LANG_SPAN) return id - base + LANG_BASE_ENGLISH;
  return 0;
}

template <class Map> const typename Map::mapped_type *FindWithFallback(const Map &map, UINT id) {
  auto it = map.find(id);
  if (it == map.end()) {
    UINT english = EnglishFallback(id);
    if (english == 0) return nullptr;
    it = map.find(english);
    if (it == map.end()) return nullptr;
  }
  return &it->second;
}

} // namespace

int Utf8ToAnsi(const char *utf8, std::string *ansi) {
  ansi->clear();
  int ok = 1;
  const auto *s = reinterpret_cast<const unsigned char *>(utf8);
  while (*s) {
    std::size_t len = 1;
    char32_t c = 0;
    if (!DecodeUtf8(s, &len, &c)) {
      ansi->push_back('?');
      ok = 0;
      ++s;
      while ((*s & 0xC0) == 0x80) ++s;
      continue;
    }
    int b = AnsiByteOf(c);
    if (b == kNoByte) {
      ansi->push_back('?');
      ok = 0;
    } else {
      ansi->push_back(static_cast<char>(b));
    }
    s += len;
  }
  return ok;
}

namespace {
LanguageResources Language(UINT base, std::span<const StringResource> strings,
                           std::span<const MenuResource> menus, std::span<const DialogResource> dialogs) {
  return {base, strings.data(), strings.size(), menus.data(), menus.size(), dialogs.data(), dialogs.size()};
}
} // namespace

const LanguageResources *LanguageTables(std::size_t *count) {
  static const LanguageResources langs[LANG_COUNT] = {
      Language(LANG_BASE_ENGLISH, StringsEnglish(), MenusEnglish(), DialogsEnglish()),
      Language(LANG_BASE_GERMAN, StringsGerman(), MenusGerman(), DialogsGerman()),
      Language(LANG_BASE_SPANISH, StringsSpanish(), MenusSpanish(), DialogsSpanish()),
      Language(LANG_BASE_FRENCH, StringsFrench(), MenusFrench(), DialogsFrench()),
  };
  *count = LANG_COUNT;
  return langs;
}

const std::vector<ResourceConversionFault> &ResourceConversionFaults() { return TheStore().faults; }

const char *FindOwnStringResource(UINT id) {
  const Store &store = TheStore();
  auto it = store.ownStrings.find(id);
  return it == store.ownStrings.end() ? nullptr : it->second;
}

const char *FindStringResource(UINT id) {
  const char *const *text = FindWithFallback(TheStore().ownStrings, id);
  return text ? *text : nullptr;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const char *text = FindStringResource(id);
  if (text == nullptr) return 0;
  std::size_t len = std::strlen(text);
  if (len > static_cast<std::size_t>(size - 1)) len = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text, len);
  buffer[len] = '\0';
  return static_cast<int>(len);
}

const MenuResource *FindMenuTemplate(UINT id) { return FindWithFallback(TheStore().menus, id); }

const DialogResource *FindDialogTemplate(UINT id) { return FindWithFallback(TheStore().dialogs, id); }

const BinaryResource *FindBitmapResource(UINT id) {
  return id == ToolbarBitmapResource.id && ToolbarBitmapResource.size != 0 ? &ToolbarBitmapResource : nullptr;
}

const BinaryResource *FindIconResource(UINT id) {
  return id == MainIconResource.id && MainIconResource.size != 0 ? &MainIconResource : nullptr;
}

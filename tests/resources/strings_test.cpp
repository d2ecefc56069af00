// The string tables: completeness in every language, formats, 1252, buffer sizes, the
// comma lists, and LoadString's copying rules.
#include "restest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace {

// Turns an absent text into an empty string, because a std::string must not be built from null.
// Absent and empty look the same here, so the completeness test asks FindOwnStringResource
// directly.
std::string Own(UINT id) {
  const char *t = FindOwnStringResource(id);
  return t ? t : "";
}

// Counts separators plus one, so an empty string has one part and "a,,b" has three. The list test
// therefore looks for ",," separately.
std::size_t CommaParts(const std::string &s) {
  std::size_t n = 1;
  for (char c : s) n += c == ',';
  return n;
}

TEST(StringTable, EveryNamedIdExistsInEveryLanguage) {
  // 128 ids written out, 88 from 401 to 488 and 16 from the 700 family make 232. A change to the
  // list has to change this number too.
  EXPECT_EQ(RequiredStringIds().size(), 232u);
  for (UINT base : AllBases())
    for (UINT id : AllStringIds())
      EXPECT_NE(FindOwnStringResource(base + id), nullptr) << "string " << id << " of base " << base;
}

// The reverse of the completeness test: it walks the raw tables instead of looking ids up, and so
// finds entries that no list names. Table ids are relative to the base, which is why they compare
// directly with AllStringIds.
TEST(StringTable, NoTextOutsideTheNamedIds) {
  std::set<UINT> required(AllStringIds().begin(), AllStringIds().end());
  std::size_t count = 0;
  const LanguageResources *langs = LanguageTables(&count);
  ASSERT_EQ(count, 4u);
  for (std::size_t l = 0; l < count; ++l) {
    std::set<UINT> seen;
    for (std::size_t i = 0; i < langs[l].stringCount; ++i) {
      UINT id = langs[l].strings[i].id;
      EXPECT_TRUE(required.count(id)) << "unexpected string " << id << " of base " << langs[l].base;
      // insert reports false for an id already seen in this language, which a lookup by id could
      // not reveal.
      EXPECT_TRUE(seen.insert(id).second) << "string " << id << " twice in base " << langs[l].base;
    }
  }
}

TEST(StringTable, EveryTextConvertsToAnsi) {
  // Reports each fault with its place, so one run lists the texts to correct instead of just
  // failing.
  for (const ResourceConversionFault &f : ResourceConversionFaults())
    ADD_FAILURE() << "base " << f.base << ": " << f.where << " has characters outside code page 1252";
  EXPECT_TRUE(ResourceConversionFaults().empty());
}

TEST(StringTable, GuillemetsAreAnsiBytes) {
  std::string t = Own(LANG_BASE_ENGLISH + 205);
  ASSERT_FALSE(t.empty());
  // The cast matters where char is signed: 0xAB would otherwise compare as a negative number.
  // Index 3 is the closing mark, behind the opening one and the two bytes of "%s".
  EXPECT_EQ(static_cast<unsigned char>(t[0]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(t[3]), 0xBB);
  EXPECT_EQ(t, "\xAB%s\xBB  not saved yet.\n\nWrite now?");
}

// Order, flags and length must be equal, since the same arguments are passed whatever the
// language. A translation that swaps "%s" and "%ld" would make printf read an argument as the
// wrong type.
TEST(StringTable, FormatsMatchEnglishInEveryLanguage) {
  for (UINT base : AllBases())
    for (UINT id : AllStringIds()) {
      std::string english = Own(LANG_BASE_ENGLISH + id);
      std::string own = Own(base + id);
      EXPECT_EQ(Conversions(own), Conversions(english))
          << "string " << id << " of base " << base << ": " << own;
    }
}

TEST(StringTable, TextsFitTheBuffersTheyAreLoadedInto) {
  // Buffer sizes the callers use; the text must fit with its NUL.
  const std::map<UINT, std::size_t> buffers = {{314, 16},  {902, 10},  {903, 10}, {909, 10}, {237, 30},
                                               {912, 100}, {120, 170}, {121, 50}, {123, 30}, {124, 60},
                                               {240, 36},  {241, 36},  {242, 36}, {243, 36}};
  for (UINT base : AllBases())
    for (UINT id : AllStringIds()) {
      std::string t = Own(base + id);
      auto it = buffers.find(id);
      // Ids without an entry in the map are held to 200 bytes. The strict comparison leaves room
      // for the NUL: id 314 has 13 bytes in English and needs 14 of its 16.
      std::size_t limit = it == buffers.end() ? 200 : it->second;
      EXPECT_LT(t.size(), limit) << "string " << id << " of base " << base << ": " << t;
    }
}

// A translation with a comma too many or too few would shift the later parts. For 912 the English
// text has six commas, hence seven parts.
TEST(StringTable, ListsHaveTheirPartCounts) {
  const std::map<UINT, std::size_t> parts = {{904, 12}, {905, 13}, {906, 7}, {907, 3}, {908, 3}, {912, 7}};
  for (UINT base : AllBases())
    for (auto [id, n] : parts) {
      std::string t = Own(base + id);
      EXPECT_EQ(CommaParts(t), n) << "string " << id << " of base " << base << ": " << t;
      EXPECT_EQ(t.find(",,"), std::string::npos) << "empty part in string " << id << " of base " << base;
    }
  for (UINT base : AllBases()) {
    EXPECT_EQ(Own(base + 902), "Num");
    EXPECT_EQ(Own(base + 913).size(), 3u);
    EXPECT_EQ(Own(base + 291).back(), ',');
    EXPECT_EQ(Own(base + 292).back(), ',');
  }
}

TEST(StringTable, ContextMenuMnemonicsAreUnique) {
  for (UINT base : AllBases()) {
    std::string t = Own(base + 904);
    std::set<int> seen;
    std::size_t start = 0;
    // Splits at commas: in "&Cut,&Paste" the first comma is at 4, so the part is "&Cut" and the
    // next search starts at 5. Allowing start to equal the size means a trailing comma yields an
    // empty last part, which then fails for want of a mnemonic.
    while (start <= t.size()) {
      std::size_t end = t.find(',', start);
      std::string part = t.substr(start, end == std::string::npos ? std::string::npos : end - start);
      int m = Mnemonic(part);
      EXPECT_NE(m, 0) << part;
      // Mnemonic upper-cases ASCII letters, so "&c" and "&C" count as a clash.
      EXPECT_TRUE(seen.insert(m).second) << "mnemonic of " << part << " repeats in base " << base;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

TEST(StringTable, EnglishTextsAreThoseQuoted) {
  const std::map<UINT, const char *> quoted = {
      {102, "%s: not an editor command"},
      {231, "Invalid grouping of \\( and \\)"},
      {252, "\\| only within \\( \\)"},
      {289, " %ld lines, %ld characters"},
      {314, "Olmar - Error"},
      {402, "file not found"},
      {405, "access denied"},
      {713, "cannot execute DOS 4.0 application"},
      {912, "Display,Edit,Files,Colors,Fonts,Print,Language"},
      {913, "APT"},
  };
  for (auto [id, text] : quoted) EXPECT_EQ(Own(LANG_BASE_ENGLISH + id), text) << id;
}

struct LoadCase {
  UINT id;              // absolute number
  int size;             // buffer size
  int expectedLength;   // LoadString's result
  const char *expected; // buffer afterwards
};

// The numbers are base plus id: 9902 is English 902. With size 3, "Num" is cut to "Nu" plus the
// NUL and the result is 2, the length without the NUL. An id that is not found gives 0 and an
// empty string.
TEST(LoadString, CopiesAtMostSizeMinusOneBytes) {
  const LoadCase cases[] = {
      {9902, 10, 3, "Num"},  {9902, 4, 3, "Num"}, {9902, 3, 2, "Nu"},
      {9902, 2, 1, "N"},     {9902, 1, 0, ""},    {9314, 16, 13, "Olmar - Error"},
      {9314, 6, 5, "Olmar"}, {9101, 50, 0, ""}, // absent in English
      {7101, 50, 0, ""},                        // absent in German and in the English fallback
      {9999, 50, 0, ""},     {100, 50, 0, ""},  // no base at all
      {20000, 50, 0, ""},
  };
  for (const LoadCase &c : cases) {
    char buffer[64];
    // The filler makes a stray write visible: the byte at index size must still be 'x'. The
    // largest size in the table is 50, so that index stays inside the 64 bytes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(HINSTANCE(), c.id, buffer, c.size), c.expectedLength) << c.id << " size " << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.id << " size " << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer for " << c.id;
  }
}

// With size 0 there is no room even for the NUL, so the byte must stay as it was.
TEST(LoadString, NullOrEmptyBufferIsLeftAlone) {
  char b = 'x';
  EXPECT_EQ(LoadString(HINSTANCE(), 9902, &b, 0), 0);
  EXPECT_EQ(b, 'x');
  EXPECT_EQ(LoadString(HINSTANCE(), 9902, nullptr, 10), 0);
}

TEST(LoadString, LanguagesGiveTheirOwnTexts) {
  char en[64], de[64];
  ASSERT_GT(LoadString(HINSTANCE(), LANG_BASE_ENGLISH + 220, en, sizeof en), 0);
  ASSERT_GT(LoadString(HINSTANCE(), LANG_BASE_GERMAN + 220, de, sizeof de), 0);
  // German falls back to English for a missing text, so a result above 0 alone would not prove
  // that a German one exists.
  EXPECT_STRNE(en, de);
  EXPECT_STREQ(FindStringResource(LANG_BASE_SPANISH + 902), "Num");
}

struct AnsiCase {
  const char *utf8; // input
  int ok;           // Utf8ToAnsi's result
  const char *ansi; // converted bytes
};

// A character without a 1252 byte becomes one "?" and clears the result, but conversion goes on:
// "a", U+0081, "b" gives "a?b". The four bytes of the emoji also give a single "?".
TEST(Utf8ToAnsi, MapsCodePage1252AndRejectsTheRest) {
  // Some literals are split because a hex escape takes in the hex digits that follow: "\xDF"
  // directly before "e" would be read as one longer number.
  const AnsiCase cases[] = {
      {"plain", 1, "plain"},
      {"«x»", 1,
       "\xAB"
       "x\xBB"},
      {"Größe é ñ ç", 1,
       "Gr\xF6\xDF"
       "e \xE9 \xF1 \xE7"},
      {"€ … – Œ Ÿ", 1, "\x80 \x85 \x96 \x8C \x9F"},
      {"Ā", 0, "?"}, // U+0100 has no 1252 byte
      {"a\xC2\x81"
       "b",
       0, "a?b"}, // U+0081, a control the code page leaves out
      {"\xFF"
       "z",
       0, "?z"},        // malformed
      {"\xC3", 0, "?"}, // truncated sequence
      {"😀", 0, "?"},
  };
  for (const AnsiCase &c : cases) {
    std::string out;
    EXPECT_EQ(Utf8ToAnsi(c.utf8, &out), c.ok) << c.utf8;
    EXPECT_EQ(out, c.ansi) << c.utf8;
  }
}

} // namespace

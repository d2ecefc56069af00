// wsprintf: the conversions the program's messages use, as a table of cases.
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Compares the text made by wsprintf and wsnprintf with the expected text. One loop runs the table
// of single integer conversions and also checks the returned length; the other tests cover
// strings, mixed formats and the output limits.
struct IntCase {
  const char *format; // a format with one integer conversion
  long value;         // its argument
  const char *expect; // the text
};

const IntCase IntCases[] = {
    {"%d", 0, "0"},
    {"%d", -42, "-42"},
    {"%d", 2147483647, "2147483647"},
    {"%d", -2147483647L - 1, "-2147483648"},
    {"%ld", 123456789, "123456789"},
    {"%ld", -1, "-1"},
    {"%u", 65535, "65535"},
    {"%lu", 4294967295L, "4294967295"},
    {"%lu", -1, "4294967295"},
    {"%x", 255, "ff"},
    {"%X", 255, "FF"},
    {"%02x", 5, "05"},
    {"%02X", 0xAB, "AB"},
    {"%04x", 0x1F, "001f"},
    {"%04x", 0x12345, "12345"},
    {"%04lx", 0x9290, "9290"},
    {"0x%06lx", 0xFF00AA, "0xff00aa"},
    {" %06lx:", 0x10, " 000010:"},
    {"%07lx:", 0xABCDEF, "0abcdef:"},
    {" %06ld:", 1234, " 001234:"},
    {"%07ld:", 42, "0000042:"},
    {"%05lu", 77, "00077"},
    {"%03lu", 7, "007"},
    {"%03lu", 12345, "12345"},
    {"%5d", 42, "   42"},
    {"%-5d|", 42, "42   |"},
    {"%05d", -42, "-0042"},
    {"--%d%%--", 50, "--50%--"},
    {"\\%%%02x", 0x1b, "\\%1b"},
    {"%#x", 255, "0xff"},
    {"%hd", 65535, "-1"},
    {"%hu", 65537, "1"},
    {"%i", 9, "9"},
};

TEST(Wsprintf, IntegerConversions) {
  for (const IntCase &c : IntCases) {
    char out[64];
    // The cast to int means 4294967295 and -1 arrive as the same 32 bits, and %lu prints
    // 4294967295 for both. A width is a minimum, so %04x of 0x12345 keeps five digits, and the
    // sign counts towards it: %05d of -42 gives -0042.
    int n = wsprintf(out, c.format, static_cast<int>(c.value));
    EXPECT_STREQ(out, c.expect) << c.format;
    EXPECT_EQ(n, static_cast<int>(std::string(c.expect).size())) << c.format;
  }
}

TEST(Wsprintf, StringsCharactersAndMixedFormats) {
  char out[128];
  wsprintf(out, "%s: file error %d", "a.txt", 5);
  EXPECT_STREQ(out, "a.txt: file error 5");
  wsprintf(out, "%c\\<%s\\>", 'x', "word");
  EXPECT_STREQ(out, "x\\<word\\>");
  wsprintf(out, ":tag%s %s", "!", "main");
  EXPECT_STREQ(out, ":tag! main");
  wsprintf(out, "%d%s%d", 3, " of ", 7);
  EXPECT_STREQ(out, "3 of 7");
  wsprintf(out, "&%c   ", '1');
  EXPECT_STREQ(out, "&1   ");
  wsprintf(out, "\\%02X", 0xE9);
  EXPECT_STREQ(out, "\\E9");
  wsprintf(out, "^%c", 'A');
  EXPECT_STREQ(out, "^A");
  // %% yields one percent sign, %d yields 6 and lu is copied, which makes %06lu.
  wsprintf(out, "%%0%dlu", 6); // builds a format for a later call
  EXPECT_STREQ(out, "%06lu");
  char again[32];
  wsprintf(again, out, 42);
  EXPECT_STREQ(again, "000042");
  wsprintf(out, "\xab%s\xbb", "caf\xe9"); // 1252 bytes pass unchanged
  // The literal is split because c, a and f are hex digits and would otherwise extend the \xab
  // escape.
  EXPECT_STREQ(out, "\xab"
                    "caf\xe9\xbb");
  wsprintf(out, "[%5s][%-5s][%.2s]", "ab", "ab", "abc");
  EXPECT_STREQ(out, "[   ab][ab   ][ab]");
  wsprintf(out, "%s", static_cast<const char *>(nullptr));
  EXPECT_STREQ(out, "(null)");
  wsprintf(out, "100%");
  EXPECT_STREQ(out, "100%") << "a lone % at the end stays";
  // Had %q taken the 4, nothing would be left for %d.
  wsprintf(out, "%q%d", 4);
  EXPECT_STREQ(out, "%q4") << "an unknown conversion is copied and takes no argument";
}

TEST(Wsprintf, OutputIsBounded) {
  std::string big(3000, 'z');
  // Filled with a byte other than NUL so that the terminator and untouched bytes can be told
  // apart.
  std::string out(3000, '\xff');
  int n = wsprintf(out.data(), "%s", big.c_str());
  // The limit counts text without the NUL, so a full result needs WSPRINTF_LIMIT + 1 bytes.
  EXPECT_EQ(n, WSPRINTF_LIMIT);
  EXPECT_EQ(out[WSPRINTF_LIMIT], '\0');
  EXPECT_EQ(out[WSPRINTF_LIMIT + 1], '\xff') << "nothing written past the limit";

  char small[8];
  std::memset(small, '\xff', sizeof small);
  // The size of 6 includes the NUL: of the nine characters in abcd-1234 five fit. The result is
  // the number stored, not the number wanted.
  n = wsnprintf(small, 6, "%s-%d", "abcd", 1234);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(small, "abcd-");
  EXPECT_EQ(small[6], '\xff');
}
} // namespace

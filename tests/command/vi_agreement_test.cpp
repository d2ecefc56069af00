// Agreement with POSIX vi on plain LF files: each case's expected bytes are what an
// installed vi (run in its compatible mode) wrote after the same keys from the same
// cursor byte. Only behaviour this editor shares with vi is listed here; where it
// deliberately differs (Ctrl+V pastes, Backspace crosses the insertion start, whole-row
// multi-line operators) the other tables hold.
#include "tests/command/cmdtest.h"

#include "command/interp.h"

#include <string>

namespace {

struct ViCase {
  // Text and keys are C strings, so a row cannot contain a zero byte.
  const char *text;     // the file
  // Counted from 0 over the whole file with line ends included: in "a\nb\nc\n" the value 2 is the
  // b and 4 is the c.
  DWORD start;          // cursor byte before the keys
  const char *keys;     // typed from command mode
  const char *expected; // the bytes vi wrote
};

// googletest finds this overload through the namespace of ViCase, so it has to stay beside the
// struct. Going through std::string prints control keys such as \x1b as escapes instead of sending
// them raw to the terminal. The expected bytes are left out because a failed comparison shows
// them.
void PrintTo(const ViCase &c, std::ostream *os) {
  *os << testing::PrintToString(std::string(c.text)) << " at " << c.start << " keys "
      << testing::PrintToString(std::string(c.keys));
}

// CommandTest supplies the editor helpers and the interface supplies GetParam. Each row runs as a
// test of its own with a fresh fixture, so registers, marks and the last change are set up by the
// row's own keys.
class ViAgreementTest : public CommandTest, public ::testing::WithParamInterface<ViCase> {};

TEST_P(ViAgreementTest, WritesWhatViWrites) {
  const ViCase &c = GetParam();
  LoadFile(c.text);
  PutCursor(c.start);
  Type(c.keys);
  // The whole file is compared, final line end included: "dG" from the first line leaves "", while
  // "5x" on "abc" leaves "\n". The cursor is not compared, so rows about motions end in an edit
  // that shows where it stood, as "fc;x" does.
  EXPECT_EQ(Text(), c.expected);
  // A row that enters insert or replace mode must leave it with \x1b, or it fails here even when
  // the bytes match.
  EXPECT_EQ(Mode, MODE_COMMAND);
}

// Some rows pin rules that are easy to break. Counts multiply: "2d3w" deletes six words. "cw" on a
// word spares the blank after it, which "dw" removes, and "dw" on a line's last word keeps the
// line end. A count given to "." replaces the old one: "dw3." deletes one word, then three. A
// second "u" undoes the first, so "xuu" leaves "bc". Shifts move four columns, and two of them
// after a tab become another tab.
const ViCase ViCases[] = {
    {"foo bar baz\n", 0, "dw", "bar baz\n"},
    {"foo bar baz\n", 0, "2dw", "baz\n"},
    {"one two three four five six seven eight\n", 0, "2d3w", "seven eight\n"},
    {"foo bar\nbaz\n", 4, "dw", "foo \nbaz\n"},
    {"foo bar\nbaz\n", 4,
     "cwX\x1b"
     "",
     "foo X\nbaz\n"},
    {"foo bar baz\n", 0,
     "cwX\x1b"
     "",
     "X bar baz\n"},
    {"foo bar baz\n", 4, "de", "foo  baz\n"},
    {"foo bar baz\n", 2, "de", "fo baz\n"},
    {"foo bar baz qux\n", 2, "d2e", "fo qux\n"},
    {"a b c\n", 0, "de", " c\n"},
    {"foo bar\n", 6, "de", "foo ba\n"},
    {"foo.bar baz\n", 6, "dE", "foo.ba\n"},
    {"foo bar\n", 2,
     "ceX\x1b"
     "",
     "foX\n"},
    {"foo bar\n", 2,
     "cwX\x1b"
     "",
     "foX bar\n"},
    {"foo bar baz\n", 4, "d$", "foo \n"},
    {"foo bar baz\n", 4, "d0", "bar baz\n"},
    {"foo bar baz\n", 8, "db", "foo baz\n"},
    {"foo.bar baz\n", 0, "dW", "baz\n"},
    {"foo.bar baz\n", 0, "dw", ".bar baz\n"},
    {"foo.bar baz\n", 10, "dB", "foo.bar z\n"},
    {"foo.bar baz\n", 0, "dE", " baz\n"},
    {"a\nb\nc\n", 0, "dd", "b\nc\n"},
    {"a\nb\nc\n", 2, "2dd", "a\n"},
    {"a\nb\nc\nd\n", 2, "dj", "a\nd\n"},
    {"a\nb\nc\n", 4, "dk", "a\n"},
    {"a\nb\nc\n", 0, "ddp", "b\na\nc\n"},
    {"a\nb\n", 2, "J", "a\nb\n"},
    {"a\n\n", 2, "J", "a\n\n"},
    {"a\nb\nc\n", 0, "5J", "a b c\n"},
    {"a\nb\nc\n", 2, "ddP", "a\nb\nc\n"},
    {"a\nb\nc\n", 0, "yyp", "a\na\nb\nc\n"},
    {"a\nb\nc\n", 0, "yy2p", "a\na\na\nb\nc\n"},
    {"abc\n", 0, "xp", "bac\n"},
    {"abc\n", 0, "ylp", "aabc\n"},
    {"abc def\n", 0, "ywP", "abc abc def\n"},
    {"a(b c)d\n", 1, "d%", "ad\n"},
    {"a(b c)d\n", 5, "d%", "ad\n"},
    {"a(b [c] {d})e\n", 1, "d%", "ae\n"},
    {"abcabc\n", 0, "dfc", "abc\n"},
    {"abcabc\n", 0, "dtc", "cabc\n"},
    {"abcabc\n", 0, "d2fc", "\n"},
    {"abcabc\n", 5, "dFa", "abcc\n"},
    {"abcabc\n", 5, "dTa", "abcac\n"},
    {"abcabcabc\n", 0, "fc;x", "abcababc\n"},
    {"abcabcabc\n", 0, "fcd;", "ababc\n"},
    {"a\nb\nc\nd\ne\n", 0, "dG", ""},
    {"a\nb\nc\nd\ne\n", 4, "dG", "a\nb\n"},
    {"a\nb\nc\nd\ne\n", 4, "d1G", "d\ne\n"},
    {"a\nb\nc\nd\ne\n", 0, "2Gdd", "a\nc\nd\ne\n"},
    {"a\nb\nc\nd\ne\n", 0, "jmajjd'a", "a\ne\n"},
    {"abc def ghi\n", 0, "wmbwd`b", "abc ghi\n"},
    {"  a\n  b\n", 0, ">>", "      a\n  b\n"},
    {"  a\n  b\n", 0, "<<", "a\n  b\n"},
    {"a\nb\nc\n", 0, "2>>", "    a\n    b\nc\n"},
    {"a\nb\nc\n", 0, ">j", "    a\n    b\nc\n"},
    {"a\nb\nc\n", 0, "J", "a b\nc\n"},
    {"a\nb\nc\n", 0, "3J", "a b c\n"},
    {"a\n  b\nc\n", 0, "J", "a b\nc\n"},
    {"abc\n", 0, "~~~", "ABC\n"},
    {"abc\n", 0, "3~", "ABC\n"},
    {"abc\n", 0, "rx", "xbc\n"},
    {"abc\n", 0, "3rx", "xxx\n"},
    {"abc\n", 0,
     "Rxy\x1b"
     "",
     "xyc\n"},
    {"x\n", 0,
     "3ihi\x1b"
     "",
     "hihihix\n"},
    {"x\n", 0,
     "ihi\x1b"
     ".",
     "hhiix\n"},
    {"x\n", 0,
     "2ofoo\x1b"
     "",
     "x\nfoo\nfoo\n"},
    {"x\ny\n", 0,
     "Ofoo\x1b"
     "",
     "foo\nx\ny\n"},
    {"abc def\n", 0, "dw.", "\n"},
    {"a b c d e f\n", 0, "dw3.", "e f\n"},
    {"a\nb\nc\nd\n", 0, "dd.", "c\nd\n"},
    {"abc\n", 0,
     "A!\x1b"
     "",
     "abc!\n"},
    {"  abc\n", 4,
     "I!\x1b"
     "",
     "  !abc\n"},
    {"abc\n", 1,
     "a!\x1b"
     "",
     "ab!c\n"},
    {"abc def\n", 0,
     "C!\x1b"
     "",
     "!\n"},
    {"abc def\n", 4, "D", "abc \n"},
    {"abc\n", 1,
     "s!\x1b"
     "",
     "a!c\n"},
    {"abc\n", 2, "X", "ac\n"},
    {"abc\n", 0, "5x", "\n"},
    {"abc\ndef\n", 0, "Yjp", "abc\ndef\nabc\n"},
    {"l1\nl2\nl3\n", 0, "dddd\"2p", "l3\nl1\n"},
    {"abc\n", 0, "xu", "abc\n"},
    {"abc\n", 0, "xuu", "bc\n"},
    {"abc\n", 2, "hx", "ac\n"},
    {"abc\n", 0, "$x", "ab\n"},
    {"abc\n", 0, "3lx", "ab\n"},
    {"abc\nde\n", 2, "jx", "abc\nd\n"},
    {"abc\nde\n", 0, "$jx", "abc\nd\n"},
    {"a\tb c\n", 0, "3|x", "ab c\n"},
    {"  abc\n", 5, "^x", "  bc\n"},
    {"  abc\n  def\n", 8, "-x", "  bc\n  def\n"},
    {"  abc\n  def\n", 0, "+x", "  abc\n  ef\n"},
    {"one two\n", 0, "ex", "on two\n"},
    {"one two\n", 0, "2ex", "one tw\n"},
    {"a\n\nb\n", 0, "jx", "a\n\nb\n"},
    {"a b\n", 0,
     "10ix\x1b"
     "",
     "xxxxxxxxxxa b\n"},
    {"abc\n", 0,
     "i\x14"
     "x\x1b"
     "",
     "    xabc\n"},
    {"    foo\n", 0,
     "A\x04"
     "\x1b"
     "",
     "foo\n"},
    {"x\n", 0,
     "ia\x1b"
     "0ib\x1b"
     "",
     "bax\n"},
    {"a\nb\nc\n", 2, "2yyP", "a\nb\nc\nb\nc\n"},
    {"  a\n\tb\n", 0, "2>>", "      a\n\t    b\n"},
    {"\ta\n", 0, ">>>>", "\t\ta\n"},
    {"a\nb\nc\nd\n", 0, "2dd.", ""},
    {"abc\n", 0, "~.", "ABc\n"},
    {"ab cd ef\n", 0,
     "cwX\x1b"
     "w.",
     "X X ef\n"},
    {"a (b) c\n", 3, "%x", "a b) c\n"},
    {"abc\n", 2,
     "i\x1b"
     "x",
     "ac\n"},
    {"one two\nthree\n", 4, "2dw", "one \n"},
};
// One test is made per row, and with no name generator given the tests are numbered by position
// from 0. A row inserted in the middle renumbers those after it, which matters to a filter that
// picks a test by number; a row added at the end does not.
INSTANTIATE_TEST_SUITE_P(Vi, ViAgreementTest, ::testing::ValuesIn(ViCases));

} // namespace

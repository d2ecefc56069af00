// The substitute command over the real store and undo log: a table of (text, range,
// argument, expected bytes, message), then confirmation, undo, line ends, the empty-match
// guard and the failures.
#include "tests/search/searchtest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "platform/user.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One row is one command on a fresh text. TableOnTinyPages runs the same rows but does not compare
// the message.
struct SubstCase {
  std::string text;     // the text before
  LONG first;           // first line (1-based)
  LONG last;            // last line or LINE_END
  const char *arg;      // the argument behind "s"
  std::string expected; // the text after
  const char *message;  // the message shown
  // The option swaps the roles of & and \&: on "ab", s/a/[\&]/ gives "[&]b" with magic on and
  // "[a]b" with it off.
  bool magicOn;         // option magic
};

const SubstCase SubstCases[] = {
    {"aaa", 1, 1, "/a/b/", "baa", "1 substitution", true},
    {"aaa", 1, 1, "/a/b/g", "bbb", "3 substitutions", true},
    {"aa\naa\n", 1, LINE_END, "/a/b/g", "bb\nbb\n", "4 substitutions in 2 lines", true},
    {"aa\naa\n", 1, 2, "/a/b/g", "bb\nbb\n", "4 substitutions in 2 lines", true},
    {"aa\naa\n", 1, 2, "/a/b/", "ba\nba\n", "2 substitutions", true},
    {"xa\naa\n", 1, 2, "/a/b/g", "xb\nbb\n", "3 substitutions in 2 lines", true},
    {"aa\nxx\n", 1, 2, "/a/b/g", "bb\nxx\n", "2 substitutions in 1 line", true},
    {"a\nb\na\n", 2, 3, "/a/z/", "a\nb\nz\n", "1 substitution", true},
    {"a\na\na\n", 2, 2, "/a/z/", "a\nz\na\n", "1 substitution", true},
    {"abc", 1, 1, "/x*/-/g", "-a-b-c", "3 substitutions", true},
    {"ab", 1, 1, "/\\(a\\)\\(b\\)/\\2\\1/", "ba", "1 substitution", true},
    {"ab", 1, 1, "/\\(a\\)\\(b\\)/\\3/", "\x03", "1 substitution", true},
    {"ab", 1, 1, "/a/&&/", "aab", "1 substitution", true},
    {"ab", 1, 1, "/a/[\\&]/", "[&]b", "1 substitution", true},
    {"ab", 1, 1, "/a/&/", "&b", "1 substitution", false},
    {"ab", 1, 1, "/a/[\\&]/", "[a]b", "1 substitution", false},
    {"ab\n", 1, 1, "/$/x/", "abx\n", "1 substitution", true},
    {"ab\r\ncd\r\n", 1, LINE_END, "/$/;/g", "ab;\r\ncd;\r\n", "2 substitutions in 2 lines", true},
    {"ab\r\ncd\r\n", 1, LINE_END, "/x*/-/g", "-a-b-\r\n-c-d-\r\n", "6 substitutions in 2 lines", true},
    {"ab\rcd\r", 1, LINE_END, "/$/;/g", "ab;\rcd;\r", "2 substitutions in 2 lines", true},
    {"a\nb\nc\n", 1, 2, "/\\012/+/", "a+b+c\n", "2 substitutions", true},
    {"a\nb\nc\n", 1, 2, "/\\012/+/g", "a+b+c\n", "2 substitutions in 1 line", true},
    {"a,b\nc,d\ne,f\n", 1, 2, "/,/\\%0a/g", "a\nb\nc\nd\ne,f\n", "2 substitutions in 2 lines", true},
    {"a,b\nc,d\n", 1, LINE_END, "/,/\\015\\012/", "a\r\nb\nc\r\nd\n", "2 substitutions", true},
    {"ab\ncd\n", 1, LINE_END, "/b$/X\\%0d/", "aX\r\ncd\n", "1 substitution", true},
    {"a/b", 1, 1, "#/#\\##", "a#b", "1 substitution", true},
    {"a/b", 1, 1, "/\\//-", "a-b", "1 substitution", true},
    {"abc", 1, 1, "/b", "ac", "1 substitution", true},
    {"a%b", 1, 1, "/%/\\%/", "a%b", "1 substitution", true},
    {"ab", 1, 1, "/b/\\n\\/\\\\/", "an/\\", "1 substitution", true},
    {"abc", 1, 1, "/x/y/", "abc", "No match", true},
    {"abc", 1, 1, "/b/y/q", "abc", "Rubbish after command", true},
    {"ab", 1, 1, "/\\(a\\)\\(b\\)/\\9/", "ab", "Illegal escaped digit", true},
    {"ab", 1, 1, "/a\\)/x/", "ab", "Too many \\)", true},
    {"ab", 1, 1, "/\\(a/x/", "ab", "Too many \\(", true},
};

// Every page's count of line ends up to its end is exact (a CR LF pair once, also where two
// pages meet), once the amount still pending behind the last edit is settled; what names
// the case in a failure.
void ExpectPageLineEndsExact(const std::string &what) {
  SettleLineEndsThrough(LastPage);
  long upTo = 0;
  bool endsWithCr = false;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    if (p->count > 0) {
      TextPos t = {p, 0};
      ASSERT_NE(PeekChar(&t), CODE_FAIL) << what << "page " << p->ordinal;
      std::string bytes(reinterpret_cast<const char *>(p->bytes), p->count);
      upTo += CountEnds(bytes) - (endsWithCr && bytes[0] == '\n' ? 1 : 0);
      endsWithCr = bytes.back() == '\r';
    }
    ASSERT_EQ(static_cast<long>(p->lineEnds), upTo) << what << "page " << p->ordinal;
  }
}

class SubstituteTest : public SearchTest {
protected:
  // The status field keeps its text between tests, so it is cleared after the base fixture has
  // reset the rest.
  void SetUp() override {
    SearchTest::SetUp();
    ClearMessage();
  }
};

TEST_F(SubstituteTest, TableOfCommands) {
  for (const SubstCase &c : SubstCases) {
    // Without this reset a row could pick up the pattern or replacement of the row before it.
    ResetSubstituteState();
    magic = c.magicOn ? 1 : 0;
    LoadText(c.text);
    ClearMessage();
    Substitute(c.first, c.last, c.arg);
    EXPECT_EQ(TextBytes(), c.expected) << "s" << c.arg << " on " << c.text;
    EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), c.message) << "s" << c.arg << " on " << c.text;
    // The expected count is computed afresh from the bytes, so wrong line-end bookkeeping shows
    // even when the text itself is right.
    EXPECT_EQ(TotalLineEnds, CountEnds(c.expected)) << "s" << c.arg << " on " << c.text;
  }
}

// The same commands on texts cut into tiny pages: matches, groups and replacements
// cross page boundaries.
TEST_F(SubstituteTest, TableOnTinyPages) {
  for (const SubstCase &c : SubstCases) {
    ResetSubstituteState();
    magic = c.magicOn ? 1 : 0;
    // With two bytes to a page, "aa\naa\n" becomes "aa", "\na" and "a\n", so even short matches
    // straddle pages.
    LoadText(c.text, 2);
    Substitute(c.first, c.last, c.arg);
    EXPECT_EQ(TextBytes(), c.expected) << "s" << c.arg << " on " << c.text;
    EXPECT_EQ(TotalLineEnds, CountEnds(c.expected)) << "s" << c.arg << " on " << c.text;
  }
}

TEST_F(SubstituteTest, RepeatingTheLastSubstitution) {
  LoadText("aaa\naaa\n");
  // SetUp has reset the substitute state, so an empty argument has nothing to repeat and the
  // command returns 0.
  EXPECT_EQ(Substitute(1, 1, ""), 0);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No previous substitute");
  ASSERT_EQ(Substitute(1, 1, "/a/b/"), 1);
  EXPECT_EQ(TextBytes(), "baa\naaa\n");
  ASSERT_EQ(Substitute(2, 2, ""), 1);
  EXPECT_EQ(TextBytes(), "baa\nbaa\n");
  ASSERT_EQ(Substitute(2, 2, "g"), 1);
  EXPECT_EQ(TextBytes(), "baa\nbbb\n");
  ASSERT_EQ(Substitute(1, 1, " g"), 1);
  EXPECT_EQ(TextBytes(), "bbb\nbbb\n");
  // An empty pattern keeps the last one; the replacement is new.
  LoadText("xax");
  ASSERT_EQ(Substitute(1, 1, "//c-/"), 1);
  EXPECT_EQ(TextBytes(), "xc-x");
  // "n" after ":s#a#b#" searches forward and shows the pattern after "/".
  LoadText("a a a");
  // A backward pattern comes first, so that the forward direction checked below has to come from
  // the substitute and is not left over from earlier.
  CompilePattern("?z", DELIM_TO_END, nullptr);
  ASSERT_EQ(Substitute(1, 1, "#a#b#"), 1);
  EXPECT_EQ(PatternForward, 1);
  EXPECT_STREQ(PatternText, "/a");
}

TEST_F(SubstituteTest, ViewOnlyRefuses) {
  LoadText("abc");
  // Set only after the text is loaded; SetUp puts it back to 0 for the next test.
  viewonly = 1;
  EXPECT_EQ(Substitute(1, 1, "/a/b/"), 0);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "File cannot be changed");
  EXPECT_EQ(TextBytes(), "abc");
}

// Pattern and replacement are written in ANSI and converted to the text's character set. The ANSI
// code e4 (a umlaut) is stored as the OEM code 84. In EBCDIC the byte a7 is "x", so the pattern
// matches it, and "a b" is stored as 81 40 82.
TEST_F(SubstituteTest, DosModeStoresTheOemCode) {
  CharSetMode = CHARSET_DOS;
  LoadText("x");
  ASSERT_EQ(Substitute(1, 1, "/x/\xe4/"), 1);
  EXPECT_EQ(TextBytes(), "\x84");
  CharSetMode = CHARSET_EBCDIC;
  LoadText("\xa7");
  ASSERT_EQ(Substitute(1, 1, "/x/a b/"), 1);
  EXPECT_EQ(TextBytes(), "\x81\x40\x82");
}

TEST_F(SubstituteTest, UndoRestoresEveryByteInOneStep) {
  std::string text;
  // Each round adds 14 bytes and three lines with three kinds of line end. Only two of the lines
  // hold an "a" or a comma, one each, hence 6000 substitutions in 6000 lines out of 9000. The
  // 42000 bytes also spread over several pages.
  for (int i = 0; i < 3000; i++) text += "line a\r\nx,y\rz\n";
  LoadText(text);
  ASSERT_EQ(Substitute(1, LINE_END, "/a\\|,/\\%0a/g"), 0); // "\|" outside a group fails
  ASSERT_EQ(Substitute(1, LINE_END, "/\\(a\\|,\\)/[\\1]\\%0a/g"), 1);
  std::string changed = TextBytes();
  EXPECT_NE(changed, text);
  EXPECT_EQ(TotalLineEnds, CountEnds(changed));
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "6000 substitutions in 6000 lines");
  // The first toggle must take back all 6000 replacements at once, and the second brings them
  // back. The refused command before them must not leave a step of its own in between.
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(TextBytes(), text);
  EXPECT_EQ(TotalLineEnds, CountEnds(text));
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(TextBytes(), changed);
}

// A substitution over a text of several hundred pages, most of them in the page file, that
// turns every "x" into a line end and every "q" into nothing: the bytes and line counts
// agree with the same replacement done on a string, and one undo gives the text back.
TEST_F(SubstituteTest, LargePagedTextAgreesWithAStringModel) {
  std::mt19937 random(99);
  std::string text, line;
  while (text.size() < 800000) {
    line.clear();
    int length = static_cast<int>(random() % 90);
    for (int i = 0; i < length; i++) line += static_cast<char>('a' + random() % 26);
    text += line + ((random() % 3) == 0 ? "\r\n" : "\n");
  }
  LoadText(text);
  ASSERT_GT(PageCount, 128u) << "the text must not fit the buffers in memory";
  std::string expected;
  for (char c : text) {
    if (c == 'x') expected += "\r\n";
    else if (c != 'q') expected += c;
  }
  ASSERT_EQ(Substitute(1, LINE_END, "/x/\\015\\012/g"), 1);
  ASSERT_EQ(Substitute(1, LINE_END, "/q//g"), 1);
  // Line ends removed: "z" and the LF behind it become "Z".
  ASSERT_EQ(Substitute(1, LINE_END, "/z\\012/Z/g"), 1);
  std::string joined;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == 'z' && i + 1 < expected.size() && expected[i + 1] == '\n') {
      joined += 'Z';
      ++i;
    } else {
      joined += expected[i];
    }
  }
  std::string changed = TextBytes();
  EXPECT_TRUE(changed == joined) << "sizes " << changed.size() << "/" << joined.size();
  EXPECT_EQ(TotalLineEnds, CountEnds(joined));
  ASSERT_NO_FATAL_FAILURE(ExpectPageLineEndsExact(""));
  EXPECT_LE(PagesInMemory, 128);
  Undo(UNDO_TOGGLE);
  Undo(UNDO_ONE_STEP);
  Undo(UNDO_ONE_STEP);
  EXPECT_TRUE(TextBytes() == text) << "the three substitutions undone";
  EXPECT_EQ(TotalLineEnds, CountEnds(text));
}

// Literal patterns with matches at the starts and ends of pages, several in one page, and
// across two pages, on pages of several sizes (full ones among them): the bytes, the line
// counts (each page's too) and the message agree with the same replacement done on a
// string, and one undo gives the text back. Replacements of the same length or shorter
// change a page in place; longer ones, empty ones and line ends go the long way.
TEST_F(SubstituteTest, MatchesAtPageEdgesAgreeWithAStringModel) {
  struct EdgeCase {
    const char *pattern;
    const char *arg;
    std::string with; // what the replacement makes
  };
  const EdgeCase cases[] = {
      {"a", "/a/b/g", "b"},      {"ab", "/ab/Z/g", "Z"},     {"ab", "/ab/ba/g", "ba"},
      {"abc", "/abc/-/g", "-"},  {"ab", "/ab/XYZ/g", "XYZ"}, {"a", "/a//g", ""},
      {"a", "/a/\\%0a/g", "\n"}, {"b", "/b/\\%0d/g", "\r"},  {"c", "/c/\\%0d\\%0a/g", "\r\n"},
  };
  std::mt19937 random(7);
  std::string text;
  // Mostly letters, with line ends of every kind (NUL and RS too) and a tab.
  const std::string alphabet = "aabbcxyzxyzxyzxyzxyzxyz\n\n\r\t\x1e"s + '\0';
  while (text.size() < 12000) text += alphabet[random() % alphabet.size()];
  for (size_t pageSize : {size_t{1}, size_t{7}, size_t{50}, size_t{4000}}) {
    for (const EdgeCase &c : cases) {
      std::string what = std::string(c.arg) + " on pages of " + std::to_string(pageSize);
      ResetSubstituteState();
      // Pages of pageSize bytes, a CR LF pair kept in one (as every read and edit keeps it).
      std::vector<std::string> pieces;
      for (size_t at = 0; at < text.size();) {
        size_t n = std::min(pageSize, text.size() - at);
        if (text[at + n - 1] == '\r' && at + n < text.size() && text[at + n] == '\n') ++n;
        pieces.push_back(text.substr(at, n));
        at += n;
      }
      LoadPieces(pieces);
      ClearMessage();
      // The expected text, and its line ends so far as the store counts them (CR LF once):
      // a match lies in the line of the text as changed up to it.
      std::string expected;
      long line = 0;
      auto append = [&](char b) {
        if (b == '\r' || b == '\0' || b == '\x1e' ||
            (b == '\n' && (expected.empty() || expected.back() != '\r')))
          ++line;
        expected += b;
      };
      std::string pattern = c.pattern;
      long substitutions = 0, lines = 0, lastLine = -1;
      for (size_t i = 0; i < text.size();) {
        if (text.compare(i, pattern.size(), pattern) == 0) {
          if (line != lastLine) ++lines;
          lastLine = line;
          for (char b : c.with) append(b);
          ++substitutions;
          i += pattern.size();
          continue;
        }
        append(text[i++]);
      }
      ASSERT_EQ(Substitute(1, LINE_END, c.arg), 1) << what;
      std::string changed = TextBytes();
      size_t differ = 0;
      while (differ < changed.size() && differ < expected.size() && changed[differ] == expected[differ])
        ++differ;
      ASSERT_TRUE(changed == expected)
          << what << ": sizes " << changed.size() << "/" << expected.size() << ", first difference at "
          << differ << ": " << testing::PrintToString(changed.substr(differ > 5 ? differ - 5 : 0, 12))
          << " / " << testing::PrintToString(expected.substr(differ > 5 ? differ - 5 : 0, 12));
      EXPECT_EQ(StatusFieldText(FIELD_MESSAGE),
                std::to_string(substitutions) + " substitutions in " + std::to_string(lines) + " lines")
          << what;
      EXPECT_EQ(TotalLineEnds, CountEnds(expected)) << what;
      ASSERT_NO_FATAL_FAILURE(ExpectPageLineEndsExact(what + ", "));
      Undo(UNDO_TOGGLE);
      EXPECT_TRUE(TextBytes() == text) << what << ", undone";
      EXPECT_EQ(TotalLineEnds, CountEnds(text)) << what << ", undone";
      Undo(UNDO_TOGGLE);
      EXPECT_TRUE(TextBytes() == expected) << what << ", redone";
    }
  }
}

// Scripted answers for the confirmation; after the script every answer is Stop.
std::vector<int> Answers;
// Calls beyond the script are counted too, so a test notices when it was asked too often.
int AnswerCalls = 0;
int ScriptedAnswer() {
  int i = AnswerCalls++;
  // Answering Stop after the script ends the command even if it asks more often than expected.
  return i < static_cast<int>(Answers.size()) ? Answers[static_cast<size_t>(i)] : CONFIRM_STOP;
}

TEST_F(SubstituteTest, ConfirmedSubstitution) {
  struct ConfirmCase {
    std::string text;         // before
    const char *arg;          // argument
    std::vector<int> answers; // the answers given in turn
    std::string expected;     // after
    int asked;                // confirmations shown
    const char *message;      // message
  };
  const ConfirmCase cases[] = {
      {"aaa", "/a/b/gc", {CONFIRM_STOP}, "aaa", 1, "No match"},
      {"aaa", "/a/b/gc", {CONFIRM_SKIP, CONFIRM_REPLACE, CONFIRM_SKIP}, "aba", 3, "1 substitution"},
      {"aaa\naa", "/a/b/c", {CONFIRM_SKIP, CONFIRM_REPLACE}, "aaa\nba", 2, "1 substitution"},
      {"ab\ncd\n", "/^/# /gc", {CONFIRM_SKIP, CONFIRM_REPLACE}, "ab\n# cd\n", 2, "1 substitution"},
      {"ab\ncd\n",
       "/x*/-/gc",
       {CONFIRM_SKIP, CONFIRM_SKIP, CONFIRM_REPLACE, CONFIRM_STOP},
       "ab-\ncd\n",
       4,
       "1 substitution"},
  };
  ConfirmReplaceHook = ScriptedAnswer;
  for (const ConfirmCase &c : cases) {
    LoadText(c.text);
    Answers = c.answers;
    AnswerCalls = 0;
    ASSERT_EQ(Substitute(1, LINE_END, c.arg), 1) << c.arg;
    EXPECT_EQ(TextBytes(), c.expected) << c.arg << " on " << c.text;
    EXPECT_EQ(AnswerCalls, c.asked) << c.arg << " on " << c.text;
    EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), c.message) << c.arg;
    EXPECT_EQ(SelectionLength, 0u);
  }
}

TEST_F(SubstituteTest, InterruptStopsTheCommand) {
  std::string text;
  for (int i = 0; i < 100; i++) text += "a\n";
  LoadText(text);
  int nesting = BusyNesting;
  BeginBusy(1);
  // The quit message waiting in the queue is what the running command takes as the interrupt.
  PostQuitMessage(0);
  // An interrupt is not a failure: the result is still 1, and here it comes before the first
  // replacement, so the text stays as it was.
  EXPECT_EQ(Substitute(1, LINE_END, "/a/b/"), 1);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Interrupt");
  EXPECT_EQ(TextBytes(), text);
  EndBusy();
  // After the matching EndBusy the level must be back at its start, which shows that Substitute
  // closed every level it opened, even when interrupted.
  EXPECT_EQ(BusyNesting, nesting);
  MSG msg;
  // Empties the queue so that a leftover quit message cannot interrupt a later test.
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {}
}

// BuildReplacement needs a compiled pattern with its groups counted, because & is filled from the
// match it is given: offset 1, length 1, the "y" of "xyz".
TEST_F(SubstituteTest, BuildReplacementModes) {
  LoadText("xyz");
  ASSERT_TRUE(Compile("y"));
  ASSERT_TRUE(CountGroups());
  struct BuildCase {
    const char *text;     // replacement text
    int flags;            // REPL_ flags
    int result;           // expected result
    std::string expected; // bytes built
  };
  // In hex mode blanks are skipped and a last single digit makes a byte of its own, so "41 4a4"
  // gives 41, 4a and 04. Any other letter fails the build. A lone backslash at the end stands for
  // itself.
  const BuildCase cases[] = {
      {"<&>", 0, 1, "<y>"},
      {"<&>", REPL_LITERAL, 1, "<&>"},
      {"a\\b", REPL_LITERAL, 1, "a\\b"},
      {"41 4a4", REPL_HEX, 1, "AJ\x04"},
      {"0D0a", REPL_HEX, 1, "\r\n"},
      {"4g", REPL_HEX, 0, ""},
      {"\\%41\\%4", 0, 1, "A\x04"},
      {"\\", 0, 1, "\\"},
  };
  for (const BuildCase &c : cases) {
    LONG length = -1;
    int r = BuildReplacement(c.text, &length, At(1), 1, c.flags);
    EXPECT_EQ(r, c.result) << c.text;
    // A failed build is neither copied nor freed here.
    if (!r) continue;
    // The buffer takes its size from the length reported by the build, since CopyReplacement is
    // given no size. The copy must come before FreeReplacement.
    std::string out(static_cast<size_t>(length), '\0');
    CopyReplacement(reinterpret_cast<BYTE *>(out.data()));
    EXPECT_EQ(out, c.expected) << c.text;
    FreeReplacement();
  }
  // A replacement longer than one chunk keeps every byte.
  std::string longText(1000, 'q');
  LONG length = 0;
  ASSERT_EQ(BuildReplacement(longText.c_str(), &length, At(1), 1, 0), 1);
  std::string out(static_cast<size_t>(length), '\0');
  CopyReplacement(reinterpret_cast<BYTE *>(out.data()));
  EXPECT_EQ(out, longText);
  FreeReplacement();
}

} // namespace

// The pattern compiler: node lists, anchors, the kept pattern text, errors.
#include "tests/search/searchtest.h"

#include "display/modes.h"
#include "display/status.h"
#include "excmd/options.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"

#include <string>

namespace {

// A compact picture of the node list: R<chars> for a run, C for a class (C* starred,
// C^ negated), and the op of a special node.
std::string Shape() {
  // Walks the list from PatternHead, so it shows whichever pattern was compiled last. The anchors
  // are no nodes and do not appear; the tests compare AnchorStart and AnchorEnd separately.
  std::string s;
  for (const PatternNode *n = PatternHead; n; n = n->next) {
    if (!s.empty()) s += ' ';
    if (n->kind == NODE_RUN) {
      s += "R" + std::string(n->chars);
    } else if (n->kind == NODE_CLASS) {
      s += "C";
      if (n->negated) s += "^";
      if (n->starred) s += "*";
    } else {
      s += static_cast<char>(n->op);
    }
  }
  return s;
}

struct ShapeCase {
  const char *pattern; // behind the introducer "/"
  bool magicOn;        // the option magic
  const char *shape;   // expected Shape()
  int anchorStart;     // AnchorStart
  int anchorEnd;       // AnchorEnd
};

// A star takes only the character before it out of a run: "ab*c" gives "Ra C* Rc". Behind a group
// it adds nothing to the list, and in "**" the first star is the literal that the second one
// repeats. "^" and "$" are anchors only at the very start and end, otherwise plain characters.
// With magic, "[]a]" is an empty class followed by the run "a]", and an unclosed "[abc" still
// compiles to a class.
const ShapeCase ShapeCases[] = {
    {"abc", true, "Rabc", 0, 0},
    {"abc/", true, "Rabc", 0, 0},
    {"a.c", true, "Ra C Rc", 0, 0},
    {"a.c", false, "Ra.c", 0, 0},
    {"a\\.c", false, "Ra C Rc", 0, 0},
    {"x*", true, "C*", 0, 0},
    {"[0-9]*", true, "C*", 0, 0},
    {"\\(ab\\)*", true, "( Rab )", 0, 0},
    {"**", true, "C*", 0, 0},
    {"a\\*", false, "C*", 0, 0},
    {"a*", false, "Ra*", 0, 0},
    {"^abc$", true, "Rabc", 1, 1},
    {"$x", true, "R$x", 0, 0},
    {"x$", true, "Rx", 0, 1},
    {"a^b", true, "Ra^b", 0, 0},
    {"[]a]", true, "C Ra]", 0, 0},
    {"[^a-c]", true, "C^", 0, 0},
    {"\\(a\\|b\\)", true, "( Ra | Rb )", 0, 0},
    {"\\<ab\\>", true, "< Rab >", 0, 0},
    {"ab*c", true, "Ra C* Rc", 0, 0},
    {"^", true, "", 1, 0},
    {"[abc", true, "C", 0, 0},
};

class CompileTest : public SearchTest {};

TEST_F(CompileTest, NodeListsOfPatterns) {
  for (const ShapeCase &c : ShapeCases) {
    // Has to be set before Compile, because the option decides how the pattern is split into
    // nodes.
    magic = c.magicOn ? 1 : 0;
    EXPECT_TRUE(Compile(c.pattern)) << c.pattern;
    EXPECT_EQ(Shape(), c.shape) << c.pattern;
    EXPECT_EQ(AnchorStart, c.anchorStart) << c.pattern;
    EXPECT_EQ(AnchorEnd, c.anchorEnd) << c.pattern;
  }
}

struct ErrorCase {
  const char *pattern; // behind "/"
  int error;           // expected PatternError
};

// The last pattern nests ten groups, one more than the nine that are accepted at the end of the
// test below.
const ErrorCase ErrorCases[] = {
    {"\\(a", IDS_TOO_MANY_OPEN},
    {"a\\)", IDS_TOO_MANY_CLOSE},
    {"a\\|b", IDS_ALT_OUTSIDE},
    {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)\\)", IDS_TOO_DEEP},
};

TEST_F(CompileTest, ErrorsAreRememberedBeepedAndShownOnUse) {
  for (const ErrorCase &c : ErrorCases) {
    // Read anew for each case, so that the comparison below demands exactly one beep per failed
    // compile.
    int beeps = MessageBeepCount;
    int out = 0;
    std::string text = std::string("/") + c.pattern;
    CompilePattern(text.c_str(), '/', &out);
    EXPECT_EQ(PatternValid, 0) << c.pattern;
    EXPECT_EQ(PatternError, c.error) << c.pattern;
    EXPECT_EQ(out, c.error) << c.pattern;
    EXPECT_EQ(MessageBeepCount, beeps + 1) << c.pattern;
    // A failed compile leaves no usable pattern, so a search that asks here first is refused.
    EXPECT_EQ(HavePattern(), 0);
  }
  // Nine nested groups are allowed.
  EXPECT_TRUE(Compile("\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)"));
}

// Compiles nothing beforehand and so relies on the fixture starting without a pattern. The option
// terse is consulted at the time of the call: the same state gives the other message id once it is
// set.
TEST_F(CompileTest, NoPreviousPatternFollowsTerse) {
  EXPECT_EQ(HavePattern(), 0);
  EXPECT_EQ(PatternError, IDS_NO_PREVIOUS_RE);
  terse = 1;
  EXPECT_EQ(HavePattern(), 0);
  EXPECT_EQ(PatternError, IDS_NO_PREVIOUS_RE_TERSE);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No previous re");
}

TEST_F(CompileTest, ReturnsBehindTheDelimiter) {
  // The escaped slash does not end the pattern. It enters the run as a plain "/", and the scan
  // stops at the next bare one, leaving "rest".
  const char *text = "/ab\\/c/rest";
  const char *rest = CompilePattern(text, '/', nullptr);
  EXPECT_STREQ(rest, "rest");
  EXPECT_EQ(Shape(), "Rab/c");
  const char *toEnd = "/ab/c";
  // With DELIM_TO_END a slash has no special role, so the pattern reaches to the NUL and the
  // returned pointer stands on it.
  EXPECT_STREQ(CompilePattern(toEnd, DELIM_TO_END, nullptr), "");
  EXPECT_EQ(Shape(), "Rab/c");
  // The kept text begins with the introducer and has the slash escaped, although it was typed
  // without a backslash.
  EXPECT_STREQ(PatternText, "/ab\\/c");
  // A failed pattern still returns behind its delimiter.
  EXPECT_STREQ(CompilePattern("/a\\)b/x", '/', nullptr), "x");
}

TEST_F(CompileTest, EmptyPatternReusesThePreviousWithItsNewDirection) {
  ASSERT_TRUE(Compile("abc"));
  PatternNode *head = PatternHead;
  // The first "?" introduces the pattern and the second closes it at once, so it is empty. The
  // node list stays, shown by the unchanged head pointer; only the direction and the first
  // character of the kept text follow the new introducer.
  const char *rest = CompilePattern("??z", '?', nullptr);
  EXPECT_STREQ(rest, "z");
  EXPECT_EQ(PatternHead, head);
  EXPECT_EQ(PatternForward, 0);
  EXPECT_STREQ(PatternText, "?abc");
  CompilePattern("//", '/', nullptr);
  EXPECT_EQ(PatternForward, 1);
  EXPECT_STREQ(PatternText, "/abc");
  EXPECT_EQ(PatternValid, 1);
}

// A run holds at most 95 characters here, so 100 become nodes of 95 and 5. The kept text is cut on
// its own account: the introducer, 95 characters and "...".
TEST_F(CompileTest, LongPatternsSplitRunsAndCutTheText) {
  std::string hundred(100, 'k');
  ASSERT_TRUE(Compile(hundred));
  ASSERT_NE(PatternHead, nullptr);
  ASSERT_NE(PatternHead->next, nullptr);
  EXPECT_EQ(PatternHead->length, 95);
  EXPECT_EQ(PatternHead->next->length, 5);
  EXPECT_EQ(PatternHead->next->next, nullptr);
  EXPECT_EQ(std::string(PatternText), "/" + std::string(95, 'k') + "...");
  EXPECT_EQ(AnchorRun, PatternHead);
}

TEST_F(CompileTest, AnchorRunCountsTheNodesBeforeIt) {
  ASSERT_TRUE(Compile("[0-9].x*abc"));
  ASSERT_NE(AnchorRun, nullptr);
  EXPECT_STREQ(AnchorRun->chars, "abc");
  // Two nodes of fixed width, "[0-9]" and ".", and one starred node, "x*", stand before "abc".
  EXPECT_EQ(FixedBeforeAnchor, 2);
  EXPECT_EQ(StarBeforeAnchor, 1);
  ASSERT_TRUE(Compile("\\(ab\\)cd"));
  ASSERT_NE(AnchorRun, nullptr);
  // The run "ab" comes first but lies within a group, and the one behind the group is chosen.
  EXPECT_STREQ(AnchorRun->chars, "cd");
  ASSERT_TRUE(Compile("[0-9]*x"));
  ASSERT_NE(AnchorRun, nullptr);
  ASSERT_TRUE(Compile(".*"));
  // Without a run there is no anchor, so code that uses AnchorRun has to expect null.
  EXPECT_EQ(AnchorRun, nullptr);
}

// firstA and firstB hold the first character of the anchor run in upper and lower case, as bytes
// of the file's character set. A character escaped as "\a" or given as a raw byte like "\%41" is
// exact, so both hold the same value.
TEST_F(CompileTest, FirstFormsFollowCaseAndCharacterSet) {
  ASSERT_TRUE(Compile("abc"));
  EXPECT_EQ(AnchorRun->firstA, 'A');
  EXPECT_EQ(AnchorRun->firstB, 'a');
  ASSERT_TRUE(Compile("\\abc"));
  EXPECT_EQ(AnchorRun->firstA, 'a');
  EXPECT_EQ(AnchorRun->firstB, 'a');
  // Plain assignment affects only patterns compiled afterwards; the existing one keeps its bytes
  // until the next Compile.
  CharSetMode = CHARSET_EBCDIC;
  ASSERT_TRUE(Compile("abc"));
  // EBCDIC has "A" at 0xC1 and "a" at 0x81, whereas the raw byte 0x41 further down is taken
  // without conversion.
  EXPECT_EQ(AnchorRun->firstA, 0xC1);
  EXPECT_EQ(AnchorRun->firstB, 0x81);
  ASSERT_TRUE(Compile("\\%41bc"));
  EXPECT_EQ(AnchorRun->firstA, 0x41);
  EXPECT_EQ(AnchorRun->firstB, 0x41);
  CharSetMode = CHARSET_DOS;
  ASSERT_TRUE(Compile("\xe4x")); // a-umlaut: OEM 0x84, upper case 0x8E
  EXPECT_EQ(AnchorRun->firstA, 0x8E);
  EXPECT_EQ(AnchorRun->firstB, 0x84);
  // A mode change recomputes the forms of the existing pattern.
  SetCharSetMode(CHARSET_ANSI, 0);
  // The same a-umlaut without a new Compile: OEM 0x8E and 0x84 become ANSI 0xC4 and 0xE4.
  EXPECT_EQ(AnchorRun->firstA, 0xC4);
  EXPECT_EQ(AnchorRun->firstB, 0xE4);
}

TEST_F(CompileTest, SaveAndRestoreKeepTheUsersPattern) {
  ASSERT_TRUE(Compile("user"));
  // Compiled a second time with "?" so that the saved direction differs from that of the temporary
  // pattern, which is compiled forward. Otherwise a direction that was not restored would go
  // unnoticed.
  CompilePattern("?user?", '?', nullptr);
  ASSERT_EQ(SavePattern(), 1);
  // Saving takes the pattern away instead of copying it: until something is compiled or restored,
  // there is none.
  EXPECT_EQ(PatternHead, nullptr);
  EXPECT_EQ(PatternValid, 0);
  ASSERT_TRUE(Compile("temp\\(x\\)"));
  EXPECT_EQ(RestorePattern(), 1);
  EXPECT_STREQ(PatternHead->chars, "user");
  EXPECT_EQ(PatternForward, 0);
  EXPECT_STREQ(PatternText, "?user");
  EXPECT_EQ(PatternValid, 1);
  // The first restore uses up what was saved, so a second one finds nothing and returns 0.
  EXPECT_EQ(RestorePattern(), 0);
}

} // namespace

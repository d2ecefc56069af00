// Every motion key through the real window procedure, alone and under an operator: the
// motion lands where it should, and afterwards the editor is idle and takes keys again (no
// busy level left behind, no pending state, the view where it was).
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <ostream>
#include <string>

namespace {

// "a" 0, "{" 2, "b" 4, "{" 6, "c" 8, "d e d" 10-14, end 16: "{" lines for the sections.
const std::string Sections = "a\n{\nb\n{\nc\nd e d\n";

struct MotionCase {
  const char *keys;  // typed in command mode after the set-up keys
  DWORD from;        // the cursor before
  long cursor;       // where it ends; -1: not checked
  const char *text;  // the text afterwards; null: unchanged
  const char *setup; // keys typed first (a mark, a pattern, a find); null: none
};

const MotionCase MotionCases[] = {
    {"]]", 0, 2, nullptr, nullptr},
    {"2]]", 0, 6, nullptr, nullptr},
    {"]]", 6, 10, nullptr, nullptr}, // no "{" below: the last line
    {"[[", 8, 6, nullptr, nullptr},
    {"[[", 2, 0, nullptr, nullptr},             // no "{" above: the first line
    {"d]]", 0, 0, "b\n{\nc\nd e d\n", nullptr}, // line-wise, to the "{" line

    {"y]]", 0, 0, nullptr, nullptr},
    {"d[[", 8, 6, "a\n{\nb\nd e d\n", nullptr},
    {"h", 11, 10, nullptr, nullptr},
    {"\b", 11, 10, nullptr, nullptr},
    {"l", 10, 11, nullptr, nullptr},
    {" ", 10, 11, nullptr, nullptr},
    {"0", 12, 10, nullptr, nullptr},
    {"^", 12, 10, nullptr, nullptr},
    {"$", 10, 14, nullptr, nullptr},
    {"3|", 10, 12, nullptr, nullptr},
    {"j", 0, 2, nullptr, nullptr},
    {"\x0e", 0, 2, nullptr, nullptr},
    {"k", 2, 0, nullptr, nullptr},
    {"\x10", 2, 0, nullptr, nullptr},
    {"+", 0, 2, nullptr, nullptr},
    {"\r", 0, 2, nullptr, nullptr},
    {"-", 2, 0, nullptr, nullptr},
    {"G", 0, 10, nullptr, nullptr},
    {"2G", 8, 2, nullptr, nullptr},
    {"H", 8, 0, nullptr, nullptr},
    {"M", 0, -1, nullptr, nullptr},
    {"L", 0, 10, nullptr, nullptr},
    {"w", 10, 12, nullptr, nullptr},
    {"W", 10, 12, nullptr, nullptr},
    {"e", 8, 10, nullptr, nullptr},
    {"E", 8, 10, nullptr, nullptr},
    {"b", 12, 10, nullptr, nullptr},
    {"B", 12, 10, nullptr, nullptr},
    {"fe", 10, 12, nullptr, nullptr},
    {"te", 10, 11, nullptr, nullptr},
    {"Fd", 12, 10, nullptr, nullptr},
    {"Td", 12, 11, nullptr, nullptr},
    {";", 10, 12, nullptr, "6Gfe"},
    {",", 14, 12, nullptr, "6Gfe"},
    {"'a", 0, 4, nullptr, "jjma1G"},
    {"`a", 0, 4, nullptr, "jjma1G"},
    {"''", 0, 8, nullptr, "5G1G"},
    {"%", 0, -1, nullptr, nullptr},
    {"n", 0, 4, nullptr, "/b\r"},
    {"N", 8, 4, nullptr, "/b\r"},
    {"*", 8, -1, nullptr, nullptr},
    {"#", 8, -1, nullptr, nullptr},
    {"\x02", 8, -1, nullptr, nullptr},
    {"\x15", 8, -1, nullptr, nullptr},
    {"\x19", 8, -1, nullptr, nullptr},
    {"\x06", 0, -1, nullptr, nullptr},
    {"\x04", 0, -1, nullptr, nullptr},
    {"\x05", 0, -1, nullptr, nullptr},
    {"dw", 10, 10, "a\n{\nb\n{\nc\ne d\n", nullptr},
    {"dn", 0, 0, "{\nc\nd e d\n", "/b\r"},
};

// The keys as a test parameter's description.
void PrintTo(const MotionCase &c, std::ostream *out) {
  *out << '"';
  for (const char *k = c.keys; *k; ++k) {
    if (static_cast<unsigned char>(*k) < 0x20) {
      *out << '^' << static_cast<char>(*k + 64);
    } else {
      *out << *k;
    }
  }
  *out << "\" from " << c.from;
}

class MotionKeys : public DesktopTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionKeys, LandsAndLeavesTheEditorTakingKeys) {
  const MotionCase &c = GetParam();
  Start(Sections);
  if (c.setup) Type(c.setup);
  Type("\x1b");
  FollowCursor(PosAtOffset(c.from));
  // A search started long after the last one must behave as a fresh one.
  RunFor(300);
  Type(c.keys);
  RunFor(50);
  std::string text = c.text ? c.text : Sections;
  EXPECT_EQ(Text(), text) << c.keys;
  if (c.cursor >= 0) { EXPECT_EQ(CursorAt(), static_cast<DWORD>(c.cursor)) << c.keys; }
  EXPECT_EQ(BusyLevel, 0) << c.keys;
  EXPECT_EQ(BusyNesting, 0) << c.keys;
  EXPECT_EQ(Mode, MODE_COMMAND) << c.keys;
  EXPECT_STREQ(EchoText, "") << c.keys;
  EXPECT_EQ(TopAt(), 0u) << c.keys;
  // The editor still takes keys: an insert at the cursor, then an ex command.
  DWORD at = CursorAt();
  Type("iX\x1b");
  EXPECT_EQ(Text(), text.substr(0, at) + "X" + text.substr(at)) << c.keys;
  Type(":s/X/Y/\r");
  EXPECT_EQ(Text(), text.substr(0, at) + "Y" + text.substr(at)) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(EveryMotion, MotionKeys, ::testing::ValuesIn(MotionCases));

} // namespace

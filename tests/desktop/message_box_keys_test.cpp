// The save question of the built program under a real X server, answered from the keyboard:
// a button's mnemonic letter presses it with Alt or without, Esc cancels.
#include "tests/desktop/xsession.h"

#include <ostream>
#include <string>

namespace {

struct BoxKeyCase {
  const char *keys;    // xdotool key arguments typed into the box
  const char *caption; // the main window's name afterwards (a pattern)
  bool written;        // the change was written to the file
};

const BoxKeyCase BoxKeyCases[] = {
    {"n", "^\\(untitled\\) - Olmar$", false},     {"N", "^\\(untitled\\) - Olmar$", false},
    {"alt+n", "^\\(untitled\\) - Olmar$", false}, {"y", "^\\(untitled\\) - Olmar$", true},
    {"Escape", "^x.txt\\* - Olmar$", false},
};

void PrintTo(const BoxKeyCase &c, std::ostream *out) { *out << c.keys; }

class BoxKeys : public XSession, public ::testing::WithParamInterface<BoxKeyCase> {};

TEST_P(BoxKeys, ALetterPressesItsButton) {
  const BoxKeyCase &c = GetParam();
  StartProgram("one\n", false);
  if (IsSkipped() || HasFatalFailure()) return;
  // x changes the text; File > New (F2) asks whether to write it.
  ASSERT_TRUE(X("key x"));
  ASSERT_NE(WaitWindow("^x.txt\\* - Olmar$"), 0ul) << "x did not change the text";
  ASSERT_TRUE(X("key F2"));
  ASSERT_NE(WaitWindow("^Olmar$"), 0ul) << "the save question did not appear";
  ASSERT_TRUE(X(std::string("key --clearmodifiers ") + (c.keys[0] == 'N' ? "shift+n" : c.keys)));
  EXPECT_TRUE(WaitGone("^Olmar$", 5)) << c.keys << " did not answer the box";
  EXPECT_NE(WaitWindow(c.caption, 5), 0ul)
      << c.keys << ": " << Output("xdotool getwindowname " + std::to_string(main));
  EXPECT_EQ(File(), c.written ? "ne\n" : "one\n") << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, BoxKeys, ::testing::ValuesIn(BoxKeyCases));

} // namespace

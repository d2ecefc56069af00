// The message functions and the status line fields, read as plain text.
#include "tests/display/displaytest.h"

#include "app/pump.h"
#include "display/status.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"

#include <string>

namespace {

// Drives the status line and the message boxes and reads the results back as text, style, colour
// and width. The fixture sets a client size and lays the line out first, since that gives the
// fields their widths, and clears the beep counter so that counts start at 0. A field keeps its
// text until something writes to it, so several tests make a second call and look at what it kept
// or replaced.
class StatusTest : public DisplayTest {
protected:
  void SetUp() override {
    DisplayTest::SetUp();
    SetClientSize(800, 500);
    LayoutStatusLine();
    MessageBeepCount = 0;
  }
};

TEST_F(StatusTest, ErrorMessageIsRedAndBeepsOnce) {
  ShowMessage(IDS_INTERRUPT);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Interrupt");
  EXPECT_EQ(StatusFieldStyle(FIELD_MESSAGE), STYLE_ERROR);
  EXPECT_EQ(StatusFieldColor(FIELD_MESSAGE), RGB(255, 0, 0));
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_EQ(LastBeepType, MB_ICONEXCLAMATION);
}

TEST_F(StatusTest, MessagesAreFormattedFromTheLanguagesStrings) {
  ShowMessage(114, "«a.txt»", "gone");
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "«a.txt»: gone");
  ShowMessage(243, 12, 3);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "12 substitutions in 3 lines");
  SetLockIndicator(FIELD_CAPS, true);
  EXPECT_EQ(StatusFieldText(FIELD_CAPS), "Caps");
  LanguageBase = LANG_GERMAN_BASE;
  // The Caps text is already in its field, so it has to be fetched again for the new language.
  ReloadStatusTexts();
  EXPECT_EQ(StatusFieldText(FIELD_CAPS), "Fest");
  ShowMessage(IDS_INTERRUPT);
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE), "Interrupt");
}

TEST_F(StatusTest, AMessageThatQuotesTheFieldItselfIsNotGarbled) {
  ShowMessage(114, "first", "x");
  std::string shown = StatusFieldText(FIELD_MESSAGE);
  // The argument points at the field's own text. Formatting straight into that buffer would
  // overwrite the argument while it is being read; the result must be "first: x: y".
  ShowMessage(114, StatusFields[FIELD_MESSAGE].text, "y");
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), shown + ": y");
}

TEST_F(StatusTest, LongArgumentsAreCutAtTheBuffer) {
  std::string name(2000, 'n');
  ShowMessage(114, name.c_str(), "end");
  // One byte of the buffer is left for the terminating NUL.
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE).size(), static_cast<std::size_t>(MESSAGE_SIZE - 1));
}

TEST_F(StatusTest, SuppressedAndOtherStylesDoNotBeep) {
  ErrorBeepSuppressed = true;
  ShowMessage(IDS_INTERRUPT);
  EXPECT_EQ(MessageBeepCount, 0);
  // Switched back so that the next zero count comes from the progress style, not from the
  // suppression.
  ErrorBeepSuppressed = false;
  EXPECT_EQ(ShowStatusMessage(STYLE_PROGRESS, 218), 1);
  EXPECT_EQ(StatusFieldColor(FIELD_MESSAGE), RGB(0, 128, 0));
  EXPECT_EQ(MessageBeepCount, 0);
}

TEST_F(StatusTest, MissingStringsShowNothing) {
  ShowMessage(IDS_INTERRUPT);
  // No string has this number, so the earlier message stays, and the message box below returns
  // without opening.
  ShowMessage(999);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Interrupt");
  EXPECT_EQ(MessageBoxId(MB_OK, 999), STRING_MISSING_RESULT);
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(StatusTest, MessageBoxTitles) {
  // The icon bits of the type choose the title: the warning and hand icons add "Error", the
  // information icon does not.
  struct Case {
    UINT type;
    const char *title;
  } cases[] = {{MB_ICONWARNING | MB_OK, "Olmar - Error"},
               {MB_ICONHAND | MB_OK, "Olmar - Error"},
               {MB_ICONINFORMATION | MB_OK, "Olmar"}};
  for (const Case &c : cases) {
    MessageBoxResetLog();
    // The answer is queued before the call, as nobody is there to press a button. The log was
    // cleared so that the size check counts this box alone.
    MessageBoxScriptAnswer(IDOK);
    EXPECT_EQ(MessageBoxId(c.type, 315), IDOK);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].title, c.title);
    EXPECT_EQ(MessageBoxLog()[0].text, "More files to edit!\n\nClose again to quit anyway.");
    EXPECT_EQ(MessageBoxLog()[0].type, c.type);
  }
}

TEST_F(StatusTest, CommandFieldPendingThenFinished) {
  SetCommandField("2d", true);
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "2d");
  EXPECT_EQ(StatusFieldStyle(FIELD_COMMAND), STYLE_NORMAL);
  // A null text keeps what the field shows; the false flag marks the command as finished and turns
  // it grey.
  SetCommandField(nullptr, false);
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), "2d");
  EXPECT_EQ(StatusFieldColor(FIELD_COMMAND), RGB(128, 128, 128));
  std::string longCommand(300, 'c');
  SetCommandField(longCommand.c_str(), true);
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND).size(), static_cast<std::size_t>(COMMAND_FIELD_SIZE - 1));
}

TEST_F(StatusTest, PositionFieldsGrowTheirDigits) {
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00001");
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "001");
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--100%--");
  UpdatePositionFields(50, 7, 200);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00050");
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "007");
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--25%--");
  int lineWidth = StatusFields[FIELD_LINE].width;
  // 99999 still fits five digits, so the width stays; 100000 below needs a sixth and widens the
  // field.
  UpdatePositionFields(99999, 7, 200000);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "99999");
  EXPECT_EQ(StatusFields[FIELD_LINE].width, lineWidth);
  UpdatePositionFields(100000, 7, 200000);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "100000");
  EXPECT_GT(StatusFields[FIELD_LINE].width, lineWidth);
  UpdatePositionFields(100000, 1000, 200000);
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "1000");
  // 30000000 * 100 is 3000000000, more than a signed 32-bit integer holds, so a plain int product
  // would overflow.
  UpdatePositionFields(30000000, 1, 30000000);
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--100%--");
  // A total of zero lines must give 0 without a division by zero.
  UpdatePositionFields(1, 1, 0);
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--0%--");
}

TEST_F(StatusTest, NarrowWindowsHideFieldsInOrder) {
  // Each narrower width hides at least as much as the one before, in the fixed order:
  // Caps and Num, the per cent, line and column, the command; the message field stays.
  const int order[STATUS_FIELDS] = {FIELD_CAPS, FIELD_NUM,    FIELD_PERCENT,
                                    FIELD_LINE, FIELD_COLUMN, FIELD_COMMAND};
  int hiddenBefore = 0;
  for (int width = 800; width >= 40; width -= 10) {
    SetClientSize(width, 500);
    LayoutStatusLine();
    // Counts the hidden fields from the front of the order. The loop after it requires a width for
    // the rest, so a field hidden out of turn fails the test.
    int hidden = 0;
    while (hidden < 6 && StatusFields[order[hidden]].width == 0) ++hidden;
    for (int k = hidden; k < 6; ++k)
      EXPECT_GT(StatusFields[order[k]].width, 0) << "width " << width << " field " << order[k];
    EXPECT_GE(hidden, hiddenBefore) << "width " << width;
    EXPECT_GT(StatusFields[FIELD_MESSAGE].width, 0);
    hiddenBefore = hidden;
  }
  EXPECT_EQ(hiddenBefore, 6);
  // Fields whose width went to 0 must come back when there is room again.
  SetClientSize(2000, 500);
  LayoutStatusLine();
  for (int n = 0; n < STATUS_FIELDS; ++n) EXPECT_GT(StatusFields[n].width, 0) << n;
  for (int n = 1; n < STATUS_FIELDS; ++n)
    EXPECT_LT(StatusFields[n - 1].x + StatusFields[n - 1].width, StatusFields[n].x) << n;
}

TEST_F(StatusTest, LockIndicators) {
  SetLockIndicator(FIELD_NUM, true);
  SetLockIndicator(FIELD_CAPS, true);
  EXPECT_EQ(StatusFieldText(FIELD_NUM), "Num");
  EXPECT_EQ(StatusFieldText(FIELD_CAPS), "Caps");
  SetLockIndicator(FIELD_CAPS, false);
  EXPECT_EQ(StatusFieldText(FIELD_CAPS), "");
}

} // namespace

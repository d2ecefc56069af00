// Copy, cut and paste through the real window (keys and menu commands) and the real
// clipboard: the trailer that keeps NUL bytes, what other programs see, text from other
// programs, forged and cut-off trailers, large pastes, undo, the status-field commands.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_clipboard_test.h"
#include "platform/user_test.h"
#include "store/charclass.h"

#include <cstring>

namespace {

constexpr unsigned C = TEST_MOD_CTRL, S = TEST_MOD_SHIFT;

// The bytes of the clipboard block in a format, as this process reads it.
std::string ClipboardBytes(UINT format) {
  // An empty result means there is no block in that format. A clipboard that cannot be opened
  // gives a text of its own, so the two failures look different in a failed comparison.
  std::string out;
  if (!OpenClipboard(MainWindow)) return "<cannot open>";
  HGLOBAL h = GetClipboardData(format);
  if (h) {
    const char *p = static_cast<const char *>(GlobalLock(h));
    // Copied by the block's size and not up to a NUL, so the trailer and the closing NULs are part
    // of the comparison.
    if (p) out.assign(p, GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

// Puts a block of exactly these bytes on the clipboard as CF_TEXT.
void PutBlock(const std::string &bytes) {
  // No terminating NUL is added, so a test can end the block at any byte. Once SetClipboardData
  // has taken the handle it belongs to the clipboard, which is why it is not freed here.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  ASSERT_TRUE(OpenClipboard(MainWindow));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

void Select(DWORD from, DWORD length) { SetSelection(PosAtOffset(from), from, length); }

// SendMessage returns only after the window procedure has handled the command, so a test can check
// the result on the next line. Here 111 cuts, 112 copies and 113 pastes.
void Menu(int command) { SendMessage(MainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0); }

TEST_F(DesktopTest, NulBytesAreAskedAboutAndKeptBehindTheMarker) {
  // The length is given because a string built from the literal alone would end at the NUL.
  // Offsets 1 to 3 are then A, NUL and B.
  Start(std::string("xA\0By", 5), true);
  Select(1, 3);
  // The answer has to be waiting before the key is sent, because the question comes up while the
  // key is being handled.
  MessageBoxScriptAnswer(IDOK);
  Key(VK_INSERT, C);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find("null bytes"), std::string::npos);
  EXPECT_EQ(MessageBoxLog()[0].type, MB_ICONINFORMATION | MB_OKCANCEL);
  // The text up to the NUL, a NUL, the 13 marker characters, a four-byte count with the low byte
  // first, the counted bytes and two closing NULs: 1 + 1 + 13 + 4 + 2 + 2 = 23. The count is 2
  // because the data behind it starts with the NUL of the text itself: NUL and B.
  const char expected[] = "A\0Olmar binary:\x02\0\0\0\0B\0\0";
  EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string(expected, 23));
  EXPECT_EQ(ClipboardSystemText(), "A") << "other programs see the text up to the NUL";
  // Another instance of ours pastes every byte.
  ClipboardForgetOwnBlock();
  // Without this the paste would replace the selected bytes. Offset 5 is the end of the text, so
  // three pasted bytes leave the cursor at 8.
  ClearSelection(SEL_QUIET);
  FollowCursor(PosAtOffset(5));
  Key(VK_INSERT, S);
  EXPECT_EQ(Text(), std::string("xA\0ByA\0B", 8));
  EXPECT_EQ(CursorAt(), 8u);
}

TEST_F(DesktopTest, CancelAtTheNulQuestionLeavesTheClipboard) {
  Start(std::string("a\0b", 3), true);
  ClipboardSetSystemText("before");
  Select(0, 3);
  MessageBoxScriptAnswer(IDCANCEL);
  Menu(112);
  EXPECT_EQ(ClipboardSystemText(), "before");
  MessageBoxScriptAnswer(IDCANCEL);
  Menu(111);
  EXPECT_EQ(Text(), std::string("a\0b", 3)) << "a cut that did not copy deletes nothing";
}

TEST_F(DesktopTest, TextFromOtherProgramsPastesInTheAnsiSet) {
  Start("[]\r\n", true);
  // Given in UTF-8 and pasted as one byte per character: the e with acute becomes E9 and the euro
  // sign 80. Seven characters inserted at offset 1 put the cursor at 8.
  ClipboardSetSystemText("h\xc3\xa9llo \xe2\x82\xac");
  FollowCursor(PosAtOffset(1));
  Key(VK_INSERT, S);
  EXPECT_EQ(Text(), "[h\xe9llo \x80]\r\n");
  EXPECT_EQ(CursorAt(), 8u);
}

TEST_F(DesktopTest, PasteTrustsNothingInTheBlock) {
  // Each block is paired with the bytes a paste may insert. The data counts only if the block
  // holds all of it: a count of 2 needs 1 + 1 + 13 + 4 + 2 = 21 bytes. The 20-byte block claims 3
  // but holds one, so only the text before the NUL goes in.
  struct Case {
    std::string block;
    std::string inserted;
  } cases[] = {
      {std::string("ab\0cd", 5), "ab"}, // NUL without a marker
      {std::string("a\0Olmar binary:\xf0\xff\xff\xff"
                   "zz\0\0",
                   21),
       "a"},                                                                      // a count past the block
      {std::string("a\0Olmar binary:\x03\0\0\0\0b", 20), "a"},                    // data cut short
      {std::string("a\0Olmar binary:\x02\0\0\0\0b", 21), std::string("a\0b", 3)}, // exactly enough
      {std::string("a\0Olmar binar", 14), "a"},                                   // marker cut short
      {std::string("plain", 5), "plain"},                                         // no NUL: every byte
  };
  Start("<>", true);
  for (const Case &c : cases) {
    PutBlock(c.block);
    DWORD before = static_cast<DWORD>(Text().size());
    FollowCursor(PosAtOffset(1));
    Menu(113);
    std::string text = Text();
    EXPECT_EQ(text.size(), before + c.inserted.size());
    EXPECT_EQ(text.substr(1, c.inserted.size()), c.inserted);
    // back to "<>"
    Select(1, static_cast<DWORD>(text.size() - 2));
    // The selection leaves out the two brackets, so this removes just what was pasted. The check
    // after it stops the loop if the next case would not start from the same text.
    Key(VK_DELETE);
    ASSERT_EQ(Text(), "<>");
  }
}

TEST_F(DesktopTest, LargePasteInsertsEveryByteAndUndoesAsOneStep) {
  Start("ab\r\n");
  std::string big;
  // The rows come to 79890 bytes, past what a 16-bit size can hold. They end in a bare LF, and the
  // comparison below expects the paste to keep it so.
  for (int i = 0; i < 9000; ++i) big += "row " + std::to_string(i) + "\n";
  ASSERT_GT(big.size(), 65536u);
  ClipboardSetSystemText(big.c_str());
  FollowCursor(PosAtOffset(1));
  Menu(113);
  EXPECT_EQ(Text(), "a" + big + "b\r\n");
  EXPECT_TRUE(MessageBoxLog().empty()) << "no size limit";
  Type("u");
  EXPECT_EQ(Text(), "ab\r\n") << "the paste is one undo step";
}

TEST_F(DesktopTest, PasteReplacesTheSelection) {
  Start("one two\r\n");
  ClipboardSetSystemText("2");
  Select(4, 3);
  Menu(113);
  EXPECT_EQ(Text(), "one 2\r\n");
  EXPECT_EQ(SelectionLength, 0u);
}

TEST_F(DesktopTest, CutCopiesDeletesAndUndoesAsOneStep) {
  Start("  one two\r\nthree\r\n");
  // Three steps from offset 2 select "one". Shift+Right also enters insert mode, so Escape is
  // needed further down before "u" can act as the undo command.
  FollowCursor(PosAtOffset(2));
  Key(VK_RIGHT, S);
  Key(VK_RIGHT, S);
  Key(VK_RIGHT, S);
  Key(VK_DELETE, S);
  EXPECT_EQ(ClipboardSystemText(), "one");
  EXPECT_EQ(Text(), "   two\r\nthree\r\n");
  Type("\x1b");
  Type("u");
  EXPECT_EQ(Text(), "  one two\r\nthree\r\n");
}

TEST_F(DesktopTest, CutOfWholeLinesFillsRegisterOneToo) {
  Start("one\r\ntwo\r\nthree\r\n");
  // "one" and its line end take offsets 0 to 4, so this is the whole second line with its CR LF.
  Select(5, 5);
  Menu(111);
  EXPECT_EQ(Text(), "one\r\nthree\r\n");
  EXPECT_EQ(ClipboardSystemText(), "two\r\n");
  BYTE reg[16] = {};
  int n = RegisterBytes(1, reg, sizeof reg);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(reg), static_cast<std::size_t>(n)), "two\r\n");
}

TEST_F(DesktopTest, CopyWithoutASelectionSaysSo) {
  Start("abc");
  ClipboardSetSystemText("kept");
  Key(VK_INSERT, C);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Nothing selected");
  EXPECT_EQ(ClipboardSystemText(), "kept");
}

TEST_F(DesktopTest, PasteFromAnEmptyClipboardSaysSo) {
  Start("abc");
  ASSERT_TRUE(OpenClipboard(MainWindow));
  EmptyClipboard();
  CloseClipboard();
  Menu(113);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Clipboard text is not available");
  EXPECT_EQ(Text(), "abc");
}

TEST_F(DesktopTest, ViewOnlyRefusesCutAndPaste) {
  Start("abc");
  Type(":set viewonly\r");
  ClipboardSetSystemText("x");
  // The selection has to outlast both refused commands, since the copy at the end takes its "a"
  // from it.
  Select(0, 1);
  Menu(111);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "File cannot be changed");
  Menu(113);
  EXPECT_EQ(Text(), "abc");
  Menu(112);
  EXPECT_EQ(ClipboardSystemText(), "a") << "copying is still allowed";
}

TEST_F(DesktopTest, DosCharacterSetCopiesOemText) {
  Start("\x84\x94\r\n");
  Menu(151); // the DOS character set
  ASSERT_EQ(CharSetMode, CHARSET_DOS);
  Select(0, 2);
  Menu(112);
  EXPECT_EQ(ClipboardSystemText(), "\xc3\xa4\xc3\xb6")
      << "437 bytes reach other programs as their characters";
  // Only the first two bytes are compared, as the block may go on after the text.
  EXPECT_EQ(ClipboardBytes(CF_OEMTEXT).substr(0, 2), "\x84\x94");
  Menu(152);
}

TEST_F(DesktopTest, StatusFieldCommandsCopyTheMessageOrTheName) {
  Start("abc");
  // This message carries a name, so 910 yields the full text with the name in its quotes and 911
  // the name alone.
  ShowMessage(228, "/tmp/some file");
  Menu(910);
  EXPECT_EQ(ClipboardSystemText(), "Cd failed  \xc2\xab/tmp/some file\xc2\xbb");
  Menu(911);
  EXPECT_EQ(ClipboardSystemText(), "/tmp/some file");
  ShowMessage(218);
  ClipboardSetSystemText("kept");
  Menu(911);
  EXPECT_EQ(ClipboardSystemText(), "kept") << "no name in the message: nothing happens";
}

} // namespace

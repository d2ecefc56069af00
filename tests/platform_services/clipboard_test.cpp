// The clipboard: our instances get every byte back, NUL bytes included; other programs
// see Unicode text up to the first NUL; text from other programs arrives in 1252 as
// CF_TEXT and in 437 as CF_OEMTEXT.
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_clipboard_test.h"
#include "tests/platform_services/child_process.h"
#include "tests/platform_services/services_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The block the editor writes for the bytes 65, 0, 66: the text, the NUL, the marker, the
// 32-bit count of the bytes from the first NUL, those bytes, then zeros.
std::string MarkedBlock(const std::string &bytes) {
  std::size_t k = bytes.find('\0');
  std::string block = bytes.substr(0, k + 1) + "Olmar binary:";
  std::uint32_t n = static_cast<std::uint32_t>(bytes.size() - k);
  for (int i = 0; i < 4; ++i) block += static_cast<char>((n >> (8 * i)) & 0xFF);
  block += bytes.substr(k);
  block += std::string(2, '\0');
  return block;
}

HGLOBAL BlockOf(const std::string &bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
  if (auto *p = static_cast<char *>(GlobalLock(h))) {
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
  }
  return h;
}

bool Copy(HWND owner, UINT format, const std::string &bytes) {
  if (!OpenClipboard(owner)) return false;
  bool ok = EmptyClipboard() && SetClipboardData(format, BlockOf(bytes));
  return CloseClipboard() && ok;
}

// The clipboard's block in format, its first `size` bytes (all when size is npos).
bool Paste(UINT format, std::string *bytes, std::size_t size = std::string::npos) {
  if (!OpenClipboard(HWND())) return false;
  HGLOBAL h = GetClipboardData(format);
  bool ok = false;
  if (h) {
    std::size_t n = std::min<std::size_t>(GlobalSize(h), size);
    if (auto *p = static_cast<const char *>(GlobalLock(h))) {
      bytes->assign(p, n);
      GlobalUnlock(h);
      ok = true;
    }
  }
  CloseClipboard();
  return ok;
}

std::string TextPart(const std::string &bytes) { return bytes.substr(0, bytes.find('\0')); }

TEST(Clipboard, BytesWithNulsComeBackWholeAndOthersSeeTheText) {
  ServicesWindow w;
  std::string block = MarkedBlock(std::string("A\0B", 3));
  ASSERT_EQ(block.size(), 23u);
  ASSERT_TRUE(Copy(w.hwnd, CF_TEXT, block));
  EXPECT_EQ(ClipboardSystemText(), "A"); // other programs: the text up to the first NUL
  EXPECT_TRUE(ClipboardHasPrivateData());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));

  // Read back through the system clipboard, as another instance reads it.
  ClipboardForgetOwnBlock();
  std::string back;
  ASSERT_TRUE(Paste(CF_TEXT, &back, block.size()));
  EXPECT_EQ(back, block);

  ClipboardForgetOwnBlock();
  ASSERT_TRUE(Paste(CF_OEMTEXT, &back, block.size()));
  EXPECT_EQ(back, block); // ASCII text: the same in 437, the bytes after the NUL untouched
}

TEST(Clipboard, EveryByteValueSurvives) {
  ServicesWindow w;
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  all += '\0';
  for (int c = 255; c >= 0; --c) all += static_cast<char>(c);
  ASSERT_TRUE(Copy(w.hwnd, CF_TEXT, all));
  ClipboardForgetOwnBlock();
  std::string back;
  ASSERT_TRUE(Paste(CF_TEXT, &back, all.size()));
  EXPECT_EQ(back, all);
}

struct ForeignCase {
  const char *utf8; // what another program copied
  const char *ansi; // CF_TEXT
  const char *oem;  // CF_OEMTEXT
};

TEST(Clipboard, TextOfOtherProgramsInBothCodePages) {
  const ForeignCase cases[] = {
      {"plain", "plain", "plain"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       "Gr\xfc\xdf"
       "e",
       "Gr\x81\xe1"
       "e"},                                          // ü ß
      {"\xe2\x82\xac 5", "\x80 5", "? 5"},            // € only in 1252
      {"\xe2\x96\x91\xe2\x94\x80", "??", "\xb0\xc4"}, // ░ ─ only in 437
      {"\xe6\x97\xa5\xe6\x9c\xac", "??", "??"},       // neither
      {"caf\xc3\xa9\nline", "caf\xe9\nline", "caf\x82\nline"},
  };
  for (const ForeignCase &c : cases) {
    SCOPED_TRACE(c.utf8);
    ClipboardSetSystemText(c.utf8);
    EXPECT_FALSE(ClipboardHasPrivateData());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    std::string ansi, oem;
    ASSERT_TRUE(Paste(CF_TEXT, &ansi));
    ASSERT_TRUE(Paste(CF_OEMTEXT, &oem));
    EXPECT_EQ(TextPart(ansi), c.ansi);
    EXPECT_EQ(TextPart(oem), c.oem);
    EXPECT_NE(ansi.find('\0'), std::string::npos); // NUL-terminated
  }
}

TEST(Clipboard, OemTextIsOfferedAsUnicodeAndConvertedForAnsi) {
  ServicesWindow w;
  std::string oem = std::string("\x82\xb0 x", 4) + std::string(1, '\0');
  ASSERT_TRUE(Copy(w.hwnd, CF_OEMTEXT, oem));
  EXPECT_EQ(ClipboardSystemText(), "\xc3\xa9\xe2\x96\x91 x"); // é░ as 437 means them
  std::string ansi;
  ASSERT_TRUE(Paste(CF_TEXT, &ansi));
  std::string expected = oem;
  OemToAnsiBuff(expected.data(), expected.data(), static_cast<UINT>(expected.size()));
  EXPECT_EQ(TextPart(ansi), TextPart(expected));
  EXPECT_EQ(static_cast<BYTE>(ansi[0]), 0xE9);
  std::string same;
  ASSERT_TRUE(Paste(CF_OEMTEXT, &same, oem.size()));
  EXPECT_EQ(same, oem);
}

// UTF-8 text: other programs get exactly its characters (a byte that is not UTF-8 as
// U+FFFD), our instances every byte; the code-page formats are converted from it; text of
// other programs arrives as its UTF-8 bytes.
TEST(Clipboard, Utf8TextBothWays) {
  ServicesWindow w;
  const std::string bytes = "Gr\xc3\xbc\xc3\x9f"
                            "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xff!";
  ASSERT_TRUE(Copy(w.hwnd, CF_UTF8TEXT, bytes + std::string(1, '\0')));
  EXPECT_EQ(ClipboardSystemText(), "Gr\xc3\xbc\xc3\x9f"
                                   "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xef\xbf\xbd!");
  std::string back, ansi;
  ASSERT_TRUE(Paste(CF_UTF8TEXT, &back));
  EXPECT_EQ(TextPart(back), bytes);
  ASSERT_TRUE(Paste(CF_TEXT, &ansi));
  EXPECT_EQ(TextPart(ansi).substr(0, 6), "Gr\xfc\xdf"
                                         "e ");

  const struct {
    const char *utf8;
    const char *ansi;
  } foreign[] = {{"Gr\xc3\xbc\xc3\x9f"
                  "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
                  "Gr\xfc\xdf"
                  "e ?? ??"},
                 {"plain", "plain"}};
  for (const auto &c : foreign) {
    SCOPED_TRACE(c.utf8);
    ClipboardSetSystemText(c.utf8);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UTF8TEXT));
    std::string utf8;
    ASSERT_TRUE(Paste(CF_UTF8TEXT, &utf8));
    EXPECT_EQ(TextPart(utf8), c.utf8);
    ASSERT_TRUE(Paste(CF_TEXT, &ansi));
    EXPECT_EQ(TextPart(ansi), c.ansi) << "1252 as before";
  }
}

TEST(Clipboard, OpeningRulesAndFormats) {
  ServicesWindow w;
  EXPECT_FALSE(EmptyClipboard()); // not open
  EXPECT_FALSE(GetClipboardData(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(w.hwnd));
  EXPECT_FALSE(OpenClipboard(w.hwnd)); // already open
  HGLOBAL early = BlockOf("x");
  EXPECT_FALSE(SetClipboardData(CF_TEXT, early)); // not emptied by us
  GlobalFree(early);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)); // emptied, nothing set yet
  EXPECT_FALSE(GetClipboardData(CF_TEXT));
  HGLOBAL bitmap = BlockOf("bm");
  EXPECT_FALSE(SetClipboardData(CF_BITMAP, bitmap)); // only text is carried
  GlobalFree(bitmap);
  HGLOBAL text = BlockOf(std::string("hi\0", 3));
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  EXPECT_EQ(GetClipboardData(CF_TEXT), text); // the clipboard's own block
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(ClipboardSystemText(), "hi");
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

  // Emptied and closed without data: nothing is there for anyone.
  ASSERT_TRUE(OpenClipboard(w.hwnd));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(ClipboardSystemText(), "");
}

TEST(Clipboard, AnotherProgramsCopyReplacesOurs) {
  ServicesWindow w;
  ASSERT_TRUE(Copy(w.hwnd, CF_TEXT, std::string("ours\0", 5)));
  ClipboardSetSystemText("theirs");
  std::string back;
  ASSERT_TRUE(Paste(CF_TEXT, &back));
  EXPECT_EQ(TextPart(back), "theirs");
}

// --- between two processes on the same display --------------------------------------

std::string Hex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The child that copies: keeps the clipboard (and so keeps answering for it) until told.
TEST(ClipboardPeer, DISABLED_Writer) {
  ServicesWindow w("Writer");
  std::string block = MarkedBlock(std::string("Z\0\0\xff\x01 end", 9));
  ASSERT_TRUE(Copy(w.hwnd, CF_TEXT, block));
  TellParent("copied " + Hex(block));
  std::string line;
  while (ReadParentLine(&line) && line != "quit") {}
}

// The child that pastes.
TEST(ClipboardPeer, DISABLED_Reader) {
  ServicesWindow w("Reader");
  std::string back;
  std::size_t size = static_cast<std::size_t>(std::atoi(std::getenv("PS_CLIP_SIZE")));
  bool ok = PumpUntil([&] { return Paste(CF_TEXT, &back, size) && back.size() == size; }, 5000);
  TellParent(std::string(ok ? "pasted " : "failed ") + Hex(back));
  TellParent("text " + Hex(ClipboardSystemText()));
}

TEST(Clipboard, BytesWithNulsBetweenTwoProcesses) {
  const char *display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";
  std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "xcb"}};
  ChildProcess writer("ClipboardPeer.DISABLED_Writer", env);
  ASSERT_TRUE(writer.Started());
  std::string line;
  ASSERT_TRUE(writer.ReadLine(&line, 20000)) << "the writer did not copy";
  ASSERT_EQ(line.rfind("copied ", 0), 0u) << line;
  std::string copied = line.substr(7);

  env.push_back({"PS_CLIP_SIZE", std::to_string(copied.size() / 2)});
  ChildProcess reader("ClipboardPeer.DISABLED_Reader", env);
  ASSERT_TRUE(reader.Started());
  ASSERT_TRUE(reader.ReadLine(&line, 20000));
  EXPECT_EQ(line, "pasted " + copied); // every byte, NULs and all
  ASSERT_TRUE(reader.ReadLine(&line, 20000));
  EXPECT_EQ(line, "text " + Hex("Z")); // another program sees the text up to the first NUL
  EXPECT_EQ(reader.Wait(), 0);
  writer.WriteLine("quit");
  EXPECT_EQ(writer.Wait(), 0);
}

} // namespace

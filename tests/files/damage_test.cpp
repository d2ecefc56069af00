// The user's file on disk is never left damaged by a read or write that fails: a page of
// the text that cannot be read back from the page file stops the save before the file is
// touched, and a text read only in part is not written over the whole file unasked.
#include "display/status.h"
#include "excmd/excmd.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

class DamageTest : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    MessageBoxClearScript();
    MessageBoxResetLog();
    Modified = false;
    SetForceFlag(0);
    CurrentName[0] = 0;
    NewUntitledText(HWND(), false);
  }
  void TearDown() override { ResetFaults(); }
};

std::string Disk(const std::string &name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(name, bytes)) << name;
  return bytes;
}

// Lines of every kind of end, with CR LF pairs across the 4000-byte edges.
std::string ManyPages() {
  std::string bytes;
  for (int i = 0; bytes.size() < 300000; ++i) bytes += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  for (std::size_t at = 3999; at + 1 < bytes.size(); at += 4000) bytes[at] = '\r', bytes[at + 1] = '\n';
  return bytes;
}

TEST_F(DamageTest, AnUnreadablePageStopsTheSaveAndKeepsTheFile) {
  std::string bytes = ManyPages();
  ASSERT_TRUE(WriteWholeFile("paged.txt", bytes));
  LONG threshold = PageThreshold;
  PageThreshold = 8; // two page buffers: nearly every page lives in the page file
  ASSERT_TRUE(ReadTextFile("paged.txt", false));
  ASSERT_NE(PageFileHandle, HFILE_ERROR);
  SetModified();
  // Every read of the page file fails from now on: the save cannot gather the text.
  FailNext(FAULT_READ, 1000000, EIO);
  EXPECT_FALSE(WriteCurrent(""));
  ResetFaults();
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("CANNOT RELOAD"), std::string::npos)
      << StatusFieldText(FIELD_MESSAGE);
  EXPECT_TRUE(Disk("paged.txt") == bytes) << "the file was changed by a save that could not read its text";
  EXPECT_TRUE(Modified);
  // Once the page file reads again, the save writes every byte.
  MessageBoxResetLog();
  EXPECT_TRUE(WriteCurrent(""));
  EXPECT_TRUE(Disk("paged.txt") == bytes);
  PageThreshold = threshold;
  std::remove("paged.txt");
}

TEST_F(DamageTest, APartlyReadTextIsNotWrittenOverTheFileUnasked) {
  std::string bytes = ManyPages();
  ASSERT_TRUE(WriteWholeFile("part.txt", bytes));
  FailAfter(FAULT_READ, 3, 1, EIO); // the read stops after a few blocks
  ReadTextFile("part.txt", false);
  ResetFaults();
  ASSERT_TRUE(NotEdited);
  MessageBoxResetLog();
  // The question takes its default answer, Cancel: the file keeps all its bytes.
  EXPECT_FALSE(WriteCurrent(""));
  ASSERT_FALSE(MessageBoxLog().empty()) << "the save of a partly read text must ask";
  EXPECT_TRUE(Disk("part.txt") == bytes);
  std::remove("part.txt");
}

} // namespace

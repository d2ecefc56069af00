// Printing on a real CUPS queue: a scheduler of the test's own (private configuration,
// socket, spool and logs), a cups-pdf queue on it, and the built program printing there
// with "-p:queue,CUPS,queue". The PDF that cups-pdf writes is compared with the same text
// printed straight into a PDF.
#include "tests/print/printtest.h"

#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char *CUPSD = "/usr/sbin/cupsd";
constexpr const char *CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf";
constexpr const char *CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char *QUEUE = "olmar_test_pdf";

std::set<std::string> FilesIn(const std::string &dir) {
  std::set<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// The private scheduler: started in SetUp, stopped and removed in TearDown.
class CupsQueue : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a private cupsd needs root (its backends change user)";
    for (const char *needed : {CUPSD, CUPS_PDF_BACKEND, CUPS_PDF_PPD})
      if (access(needed, R_OK) != 0) GTEST_SKIP() << needed << " is not installed";
    // The filters run as the scheduler's user "lp": the directory must be open to it, so
    // it lives in /tmp rather than in the test's private directory.
    char templ[] = "/tmp/olmar-cups-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    dir_ = templ;
    chmod(dir_.c_str(), 0755);
    for (const char *sub : {"state", "cache", "spool", "ppd"}) mkdir((dir_ + "/" + sub).c_str(), 0755);
    mkdir((dir_ + "/tmp").c_str(), 01777);
    chmod((dir_ + "/tmp").c_str(), 01777);
    socket_ = dir_ + "/cups.sock";
    ASSERT_TRUE(
        WriteWholeFile(dir_ + "/cupsd.conf", "Listen " + socket_ +
                                                 "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                                 "DefaultAuthType None\n<Location />\nOrder allow,deny\n"
                                                 "Allow all\n</Location>\n"));
    ASSERT_TRUE(WriteWholeFile(dir_ + "/cups-files.conf",
                               "ServerRoot " + dir_ + "\nStateDir " + dir_ + "/state\nCacheDir " + dir_ +
                                   "/cache\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
                                   "/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                   "DocumentRoot /usr/share/cups/doc-root\nErrorLog " +
                                   dir_ + "/error_log\nAccessLog " + dir_ + "/access_log\nPageLog " + dir_ +
                                   "/page_log\nSystemGroup root\nSandboxing Relaxed\n"));
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      execl(CUPSD, CUPSD, "-f", "-c", (dir_ + "/cupsd.conf").c_str(), "-s",
            (dir_ + "/cups-files.conf").c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    struct stat st;
    for (int i = 0; i < 100 && stat(socket_.c_str(), &st) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(stat(socket_.c_str(), &st), 0) << "cupsd did not start";
    std::string add = Env() + "lpadmin -p " + QUEUE + " -E -v cups-pdf:/ -P " + CUPS_PDF_PPD + " 2>/dev/null";
    ASSERT_EQ(std::system(add.c_str()), 0);
    passwd *root = getpwuid(0);
    outDir_ = std::string(root && root->pw_dir ? root->pw_dir : "/root") + "/PDF";
    stem_ = "olmarcups" + std::to_string(getpid());
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    for (const std::string &name : FilesIn(outDir_))
      if (name.find(stem_) != std::string::npos) std::remove((outDir_ + "/" + name).c_str());
    if (!dir_.empty()) {
      std::string rm = "rm -rf '" + dir_ + "'";
      if (std::system(rm.c_str()) != 0) ADD_FAILURE() << "could not remove " << dir_;
    }
  }

  std::string Env() const { return "CUPS_SERVER='" + socket_ + "' "; }

  int RunOlmar(const std::string &args) {
    std::string runtime = TestDir() + "/runtime-cups";
    mkdir(runtime.c_str(), 0700);
    std::string command = Env() + "XDG_RUNTIME_DIR='" + runtime + "' timeout 60 '" OLMAR_EXE "' " + args +
                          " </dev/null >olmar.out 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The file cups-pdf writes for the job, once it is complete ("" after two minutes). Its
  // name comes from the job's title, which holds this run's own stem (several runs of the
  // test may share the output folder).
  std::string WaitForOutput() {
    for (int i = 0; i < 1200; ++i) {
      for (const std::string &name : FilesIn(outDir_))
        if (name.find(stem_) != std::string::npos && name.find(".pdf") != std::string::npos) {
          std::string path = outDir_ + "/" + name;
          std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
          if (info.find("Pages:") != std::string::npos) return path;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  pid_t pid_ = -1;
  std::string dir_, socket_, outDir_, stem_;
};

TEST_F(CupsQueue, PrintsTheSamePagesAsThePdfDevice) {
  std::string text;
  for (int i = 1; i <= 120; ++i) text += "Line " + std::to_string(i) + " of the text\n";
  std::string name = stem_ + ".txt";
  ASSERT_TRUE(WriteWholeFile(name, text));
  std::remove("direct.pdf");
  ASSERT_EQ(RunOlmar("'-p:PDF,PDF,direct.pdf' " + name), 0);
  ASSERT_EQ(RunOlmar(std::string("'-p:") + QUEUE + ",CUPS," + QUEUE + "' " + name), 0);
  std::string printed = WaitForOutput();
  ASSERT_FALSE(printed.empty()) << "no output from cups-pdf; its log ends:\n"
                                << CommandOutput("grep -E '^[EW]' '" + dir_ + "/error_log' | tail -20");
  // cups-pdf converts the pages through PostScript, which loses the text behind the glyphs
  // (pdftotext reads other characters), so the pages are compared by their words' boxes:
  // every word arrives, in rows of the same pitch, inside the printer's printable area.
  std::vector<PdfPage> pages = ReadPdf(printed), direct = ReadPdf("direct.pdf");
  ASSERT_EQ(direct.size(), 3u);
  ASSERT_EQ(pages.size(), direct.size());
  std::size_t words = 0, directWords = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_NEAR(pages[i].width, direct[i].width, 1);
    EXPECT_NEAR(pages[i].height, direct[i].height, 1);
    words += pages[i].words.size();
    directWords += direct[i].words.size();
  }
  EXPECT_EQ(words, directWords);
  EXPECT_GT(directWords, 120u * 5) << "every line has five words";
  auto pitch = [](const PdfPage &p) {
    // The rows of the body: the first words of lines share the left edge of the third word.
    double left = p.words.size() > 3 ? p.words[1].xMin : 0;
    std::vector<double> tops;
    for (const PdfWord &w : p.words)
      if (std::abs(w.xMin - left) < 0.5) tops.push_back(w.yMin);
    return tops.size() > 2 ? (tops.back() - tops.front()) / static_cast<double>(tops.size() - 1) : 0.0;
  };
  EXPECT_GT(pitch(direct[0]), 5);
  EXPECT_NEAR(pitch(pages[0]), pitch(direct[0]), 0.2);
}

} // namespace

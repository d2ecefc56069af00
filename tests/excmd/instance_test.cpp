// ":vi" starts another instance of the program on a file name. The instance started is
// this test program itself (the module file name): when it finds the recording variable
// in its environment it writes the arguments it was given to that file and ends before
// any test runs, so the test sees exactly what a new editor instance would get.
#include "tests/excmd/fixture.h"

#include "files/readfile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr char RECORD_VARIABLE[] = "OLMAR_EXCMD_RECORD_ARGS";

// In the started copy: record the arguments (NUL-separated, as the system keeps them).
struct ArgumentRecorder {
  ArgumentRecorder() {
    const char *out = std::getenv(RECORD_VARIABLE);
    if (!out) return;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string temporary = std::string(out) + ".part";
    {
      std::ofstream file(temporary, std::ios::binary);
      file << bytes.str();
    }
    std::rename(temporary.c_str(), out);
    _exit(0);
  }
} Recorder;

class InstanceTest : public ExFixture {
protected:
  // Runs the command and returns the arguments the started instance got (its own name
  // left out), or {"<none>"} when none was started within a few seconds.
  std::vector<std::string> StartedWith(const std::string &line) {
    std::string record = workDir + "/args.record";
    std::remove(record.c_str());
    setenv(RECORD_VARIABLE, record.c_str(), 1);
    int result = Run(line);
    unsetenv(RECORD_VARIABLE);
    EXPECT_EQ(result, 1) << Message();
    for (int i = 0; i < 100 && access(record.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record, std::ios::binary);
    if (!in) return {"<none>"};
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    if (!args.empty()) args.erase(args.begin());
    return args;
  }
};

using Args = std::vector<std::string>;

// The name arrives as one argument of its own, and a name that would read as an option
// or a "+" command is given so that it can only be a file.
TEST_F(InstanceTest, NameIsOneArgumentThatCannotReadAsAnOption) {
  EXPECT_EQ(StartedWith(":vi plain.txt"), Args{"plain.txt"});
  EXPECT_EQ(StartedWith(":vi my file.txt"), Args{"my file.txt"});
  EXPECT_EQ(StartedWith(":vi -R"), Args{"./-R"});
  EXPECT_EQ(StartedWith(":vi +!touch x"), Args{"./+!touch x"});
  EXPECT_EQ(StartedWith(":vi x\" -p \"y"), Args{"x\" -p \"y"});
  EXPECT_EQ(StartedWith(":vi"), Args{}) << "no name: an untitled instance";
  EXPECT_STREQ(AlternateFile.name, "x\" -p \"y") << "the last name became the alternate file";
}

} // namespace

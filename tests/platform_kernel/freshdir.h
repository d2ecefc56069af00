// A fresh directory per test case, so cases run in one process do not see each other's files.
#pragma once

#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Creates TestDir()/cases/<suite>.<test> anew, makes it the working directory and returns it.
inline std::string EnterFreshDir() {
  const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
  std::string base = TestDir() + "/cases";
  mkdir(base.c_str(), 0755);
  std::string dir = base + "/" + info->test_suite_name() + "." + info->name();
  std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0 || mkdir(dir.c_str(), 0755) != 0 || chdir(dir.c_str()) != 0)
    ADD_FAILURE() << "cannot make " << dir;
  return dir;
}

// The main of a benchmark program: the benchmarks run in a private temporary directory (the
// files they make, the page file and the profile live there), removed at the end unless
// OLMAR_BENCH_DIR names one to keep, under Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

inline int RunBenchmarksInPrivateDir(int argc, char **argv) {
  char dir[] = "/tmp/olmar-bench-XXXXXX";
  const char *keep = std::getenv("OLMAR_BENCH_DIR");
  const char *work = keep ? keep : mkdtemp(dir);
  if (!work) return 2;
  setenv("TMPDIR", work, 1);
  setenv("TMP", work, 1);
  setenv("TEMP", work, 1);
  setenv("OLMAR_PROFILE", (std::string(work) + "/win.ini").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (chdir(work) != 0) return 2;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!keep) std::system((std::string("rm -rf '") + work + "'").c_str());
  return 0;
}

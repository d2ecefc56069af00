#!/usr/bin/env bash
# Writes the benchmarks' text to standard output: about MB megabytes of lines of about 80
# bytes, one "x" in each, nothing that matches "zzzz"; the same text for the same size.
# Usage: bench/maketext.sh MB
set -euo pipefail
awk -v bytes=$((${1:?size in MB} * 1048576)) 'BEGIN {
  srand(7); n = 0; w[0] = "alpha"; w[1] = "beta"; w[2] = "gamma"; w[3] = "delta"; w[4] = "omega"
  while (n < bytes) {
    line = ""; while (length(line) < 70) line = line w[int(rand() * 5)] " "
    line = line "x" int(rand() * 1000); print line; n += length(line) + 1
  }
}'

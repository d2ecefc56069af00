#!/usr/bin/env bash
# Opening and writing large files, beside the limits the machine sets: cat reading the
# file, and vim going to the last line and quitting, measured in the same run.
# Usage: bench/compare_files.sh [build-dir]
set -euo pipefail
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp QT_QPA_PLATFORM=offscreen OLMAR_PROFILE=$tmp/win.ini
"$build/bench/bench_files_read_write" --benchmark_counters_tabular=true
for f in "$tmp"/olmar-bench-*.txt; do
  [ -e "$f" ] || continue
  echo "== $(basename "$f") ($(stat -c %s "$f") bytes)"
  /usr/bin/time -f "cat: %e s, %M KB peak" cat "$f" > /dev/null
  if command -v vim > /dev/null; then
    /usr/bin/time -f "vim -u NONE -es +\$ +q: %e s, %M KB peak" vim -u NONE -es +'$' +q "$f" < /dev/null || true
  fi
done

#!/usr/bin/env bash
# Whole-program timings of Olmar beside vim and the command-line tools that set the limit, in
# one run, on a generated text with about one "x" per line: opening and quitting, going to the
# last line, a failing search, ":%s/x/y/g", ":%s/x/\%0a/g" (a line end made per match),
# writing the text unchanged and ":%d". Each figure is the median of 3 runs (seconds, peak
# resident MB); every run that changes the text gets a fresh copy of the file. With a second
# build directory its olmar runs too, in a column of its own before the first (a build of the
# code before a change, timed in the same run).
# Usage: bench/compare_editors.sh [size-in-MB] [build-dir] [build-dir-before]
#        (default 100 MB, build/, no second build)
set -euo pipefail
mb=${1:-100}
build=${2:-build}
olmar=$(cd "$build" && pwd)/olmar
before=${3:-}
[ -n "$before" ] && before=$(cd "$before" && pwd)/olmar
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp QT_QPA_PLATFORM=offscreen OLMAR_PROFILE=$tmp/win.ini
text=$tmp/text.txt
work=$tmp/work.txt

"$(dirname "$0")/maketext.sh" "$mb" > "$text" # about 80 bytes a line, one "x" in each

have_vim=0
command -v vim > /dev/null && have_vim=1

# median of three "seconds megabytes" lines
median() { sort -n | awk '{ t[NR] = $1; m[NR] = $2 } END { printf "%.2f s (%d MB)", t[2], m[2] / 1024 }'; }

# run <fresh> <command...>: the median of three runs; fresh 1 copies the text to $work first.
run() {
  local fresh=$1
  shift
  for i in 1 2 3; do
    [ "$fresh" = 1 ] && cp "$text" "$work"
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > /dev/null 2>&1 < /dev/null || true
    grep -E '^[0-9.]+ [0-9]+$' "$tmp/time" # "Command exited with non-zero status" lines aside
  done | median
}

row() { # row <name> <olmar result> <vim result> <limit result>
  printf "| %s | %s | %s | %s |\n" "$1" "$2" "$3" "$4"
}

# olmar_run <fresh> <arguments...>: the Olmar cell, or the two cells (before | now).
olmar_run() {
  local fresh=$1
  shift
  if [ -n "$before" ]; then
    local then_
    then_=$(run "$fresh" "$before" "$@")
    printf "%s | " "$then_"
  fi
  run "$fresh" "$olmar" "$@"
}

vim_run() {
  if [ $have_vim = 1 ]; then run "$@"; else echo "-"; fi
}

cp "$text" "$work"
echo "text: $(stat -c %s "$text") bytes, $(wc -l < "$text") lines"
echo
if [ -n "$before" ]; then
  echo "| operation, $mb MB | Olmar before | Olmar | vim -u NONE | limit |"
  echo "|---|---|---|---|---|"
else
  echo "| operation, $mb MB | Olmar | vim -u NONE | limit |"
  echo "|---|---|---|---|"
fi
row "open and quit" "$(olmar_run 0 +q "$work")" "$(vim_run 0 vim -u NONE -es +q "$work")" \
  "wc -l: $(run 0 wc -l "$work")"
row ":\$" "$(olmar_run 0 '+$' +q "$work")" "$(vim_run 0 vim -u NONE -es '+$' +q "$work")" "-"
row "failing search" "$(olmar_run 0 '+/zzzz' +q "$work")" \
  "$(vim_run 0 vim -u NONE -es '+silent! /zzzz' +q "$work")" "grep -c: $(run 0 grep -c zzzz "$work")"
row ":%s/x/y/g" "$(olmar_run 1 '+%s/x/y/g' +wq "$work")" \
  "$(vim_run 1 vim -u NONE -es '+%s/x/y/g' +wq "$work")" "sed: $(run 1 sed -i 's/x/y/g' "$work")"
row ":%s/x/\\%0a/g" "$(olmar_run 1 '+%s/x/\%0a/g' +wq "$work")" \
  "$(vim_run 1 vim -u NONE -es '+%s/x/\r/g' +wq "$work")" "sed: $(run 1 sed -i 's/x/\n/g' "$work")"
row "write unchanged" "$(olmar_run 0 "+w! $tmp/copy.txt" +q "$work")" \
  "$(vim_run 0 vim -u NONE -es "+w! $tmp/copy.txt" +q "$work")" "cp: $(run 0 cp "$work" "$tmp/copy.txt")"
row ":%d" "$(olmar_run 1 '+%d' +q! "$work")" "$(vim_run 1 vim -u NONE -es '+%d' +q! "$work")" "-"

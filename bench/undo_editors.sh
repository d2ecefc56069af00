#!/usr/bin/env bash
# ":%d" then "u", and ":%s/x/y/g" then "u", on a generated text of about one "x" per line:
# Olmar (bench_undo_scale: the editor's reading, command line, key interpreter and writing
# in one process) beside vim -u NONE, each run under /usr/bin/time for the peak resident
# set, and the text written after the undo compared byte for byte with the original.
# Usage: bench/undo_editors.sh [size-in-MB] [build-dir] [runs]   (default 100 MB, build/, 1)
# NO_VIM=1 leaves vim out (its :%s undo over 1 GB takes minutes); OPS="d s n" adds
# ":%s/x/\%0a/g" (vim: ":%s/x/\r/g").
set -euo pipefail
mb=${1:-100}
build=${2:-build}
runs=${3:-1}
bench=$(cd "$build" && pwd)/bench/bench_undo_scale
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp QT_QPA_PLATFORM=offscreen OLMAR_PROFILE=$tmp/win.ini
text=$tmp/text.txt
out=$tmp/out.txt

"$(dirname "$0")/maketext.sh" "$mb" > "$text" # about 80 bytes a line, one "x" in each
echo "text: $(stat -c %s "$text") bytes, $(wc -l < "$text") lines; $runs run(s) each"
echo
echo "| $mb MB | editor | command | u | whole run | peak RSS | undo result |"
echo "|---|---|---|---|---|---|---|"

# peak <time file>: "seconds MB" from /usr/bin/time -f "%e %M"
peak() { grep -E '^[0-9.]+ [0-9]+$' "$1" | awk '{ printf "%.2f s | %d MB", $1, $2 / 1024 }'; }
same() { if cmp -s "$text" "$out"; then echo "identical (cmp)"; else echo "DIFFERS"; fi; }

for op in ${OPS:-d s}; do
  cmd=':%d' vimcmd='%d'
  [ $op = s ] && cmd=':%s/x/y/g' vimcmd='%s/x/y/g'
  [ $op = n ] && cmd=':%s/x/\%0a/g' vimcmd='%s/x/\r/g'
  for i in $(seq "$runs"); do
    rm -f "$out"
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$bench" "$text" $op "$out" > "$tmp/log" 2> "$tmp/err" || true
    c=$(sed -n 2p "$tmp/log" | awk '{ print $2 " s" }')
    u=$(awk '$1 == "u" { print $2 " s" }' "$tmp/log")
    echo "| $cmd | Olmar | $c | $u | $(peak "$tmp/time") | $(same) |"
    rm -f "$out" "$tmp"/~olm*.tmp
    if [ -z "${NO_VIM:-}" ] && command -v vim > /dev/null; then
      /usr/bin/time -f "%e %M" -o "$tmp/time" vim -u NONE -es "+$vimcmd" '+u' "+w! $out" '+q!' "$text" \
        > /dev/null 2>&1 < /dev/null || true
      echo "| $cmd | vim -u NONE | - | - | $(peak "$tmp/time") | $(same) |"
    fi
  done
done

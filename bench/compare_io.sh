#!/usr/bin/env bash
# Opening a large text and quitting, and writing it unchanged over itself (+w +q: the safe
# save, flushed and renamed over the old file), beside what the machine's own tools take for
# the same bytes in the same run: wc -l reading it, cp to a new file and over an existing
# copy, each also followed by sync (the flush every safe save pays). Medians of 5 (seconds,
# peak resident MB); every write run gets a fresh copy of the text, flushed first. With a
# second build directory its olmar runs too, in a column of its own (the code before a change).
# Usage: bench/compare_io.sh [size-in-MB] [build-dir] [build-dir-before]
#        (default 1024 MB, build/, no second build)
set -euo pipefail
mb=${1:-1024}
olmar=$(cd "${2:-build}" && pwd)/olmar
before=${3:-}
[ -n "$before" ] && before=$(cd "$before" && pwd)/olmar
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp QT_QPA_PLATFORM=offscreen OLMAR_PROFILE=$tmp/win.ini
text=$tmp/text.txt
work=$tmp/work.txt
copy=$tmp/copy.txt

"$(dirname "$0")/maketext.sh" "$mb" > "$text"

median() { sort -n | awk '{ t[NR] = $1; m[NR] = $2 } END { printf "%.2f s (%d MB)", t[3], m[3] / 1024 }'; }

# run <prepare> <command...>: the median of five runs; prepare is a command run untimed first.
run() {
  local prepare=$1
  shift
  for i in 1 2 3 4 5; do
    eval "$prepare"
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > /dev/null 2>&1 < /dev/null || true
    grep -E '^[0-9.]+ [0-9]+$' "$tmp/time"
  done | median
}

fresh_work='cp "$text" "$work" && sync'
no_copy='rm -f "$copy" && sync'
old_copy='cp "$text" "$copy" && sync'

cell() { # cell <prepare> <arguments...>: the Olmar cell or cells
  local prepare=$1
  shift
  if [ -n "$before" ]; then printf "%s | " "$(run "$prepare" "$before" "$@")"; fi
  run "$prepare" "$olmar" "$@"
}

cp "$text" "$work"
echo "text: $(stat -c %s "$text") bytes, $(wc -l < "$text") lines"
echo
if [ -n "$before" ]; then
  echo "| operation, $mb MB | Olmar before | Olmar | limits |"
  echo "|---|---|---|---|"
else
  echo "| operation, $mb MB | Olmar | limits |"
  echo "|---|---|---|"
fi
echo "| open and quit | $(cell : +q "$work") | wc -l: $(run : wc -l "$work") |"
echo "| write unchanged (+w +q) | $(cell "$fresh_work" +w +q "$work") |" \
  "cp: $(run "$no_copy" cp "$work" "$copy"); cp over a copy: $(run "$old_copy" cp "$work" "$copy");" \
  "cp+sync: $(run "$no_copy" sh -c 'cp "$0" "$1" && sync' "$work" "$copy");" \
  "cp over a copy+sync: $(run "$old_copy" sh -c 'cp "$0" "$1" && sync' "$work" "$copy") |"

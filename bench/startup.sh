#!/usr/bin/env bash
# Start-up of the game against the minimal Qt window, measured from outside
# and identically for both: first_frame starts the program (through
# /usr/bin/time -v) and reports the time from fork to the first drawing into
# its window; the program is then ended and time reports its peak RSS.
# Runs alternate between the two programs.
#
# Usage: startup.sh <build dir> [runs]
# Prints one line per run: "<program> <first-frame ms> <peak RSS KiB>".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
runs=${2:-10}
source "$here/xvfb.sh"

probe=$build/bench/first_frame
game=$build/wanderer/wanderer
minimal=$build/bench/minimal_window
for program in "$probe" "$game" "$minimal"; do
    [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (apt package time)" >&2; exit 1; }

trap stop_xvfb EXIT
start_xvfb
rss=$(mktemp)

measure() {
    local name=$1 program=$2 out ms kib
    out=$("$probe" --timeout-ms 20000 -- /usr/bin/time -v -o "$rss" "$program" 2>/dev/null) || {
        echo "$name: no first frame" >&2
        return 1
    }
    ms=$(awk '/^first-frame-ms/ {print $2}' <<<"$out")
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$rss")
    echo "$name $ms $kib"
}

# One run of each first, unreported: the page cache holds both programs and
# their libraries afterwards, as on any start but the very first after boot.
measure warmup-game "$game" >/dev/null
measure warmup-minimal "$minimal" >/dev/null
for ((i = 0; i < runs; i++)); do
    measure wanderer "$game"
    measure minimal_window "$minimal"
done
rm -f "$rss"

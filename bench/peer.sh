#!/usr/bin/env bash
# The editor against its peer, the packaged Qt map editor `tiled`, both
# opening the same map, measured from outside and alike under one private
# Xvfb, runs alternating:
#
# - mapsmith: map 44 on its command line (a copy of the game's 44.txt). Exec
#   to the splash's first frame, then a real click (XTest) on the splash, to
#   the canvas (with the map loaded onto it) and the tool window drawn and
#   the program idle: their sum is the time to a usable editor on that map.
# - tiled: the TMX that `mapsmith --convert` makes of the same 44.txt on its
#   command line (its tile sets name the editor's own picture files), from
#   exec to its windows drawn and the program idle.
#
# "Drawn" is decided the same way for both: one second without any drawing
# into any of the program's windows (X DAMAGE on the root window), the
# waiting itself not counted. "Idle": the program's CPU time (schedstat, all
# threads) grew by at most 3 ms over the last 300 ms. The time taken is the
# later of the last drawing and the last 10 ms sample at which its CPU time
# still grew (first_frame --settle-ms 1000 --cpu-flat-ms 300). Peak RSS of
# each run from /usr/bin/time -v. Both programs run with a fresh home folder
# of this script's own (no settings, no recovery file, no recent files),
# after one unreported run of each that fills the page cache and writes the
# peer's first settings. One screenshot of each is kept. The peer is only
# ever run, as a black box.
#
# Usage: peer.sh <build dir> [runs] [results dir]
# Prints one line per run: "mapsmith <ms> <peak KiB> <splash ms> <click ms>"
# or "tiled <ms> <peak KiB>".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$1
runs=${2:-10}
shots=${3:-}
source "$here/xvfb.sh"

probe=$build/bench/first_frame
editor=$build/mapsmith/mapsmith
peer=$(command -v tiled || true)
[ -x "$probe" ] || { echo "missing $probe" >&2; exit 1; }
[ -x "$editor" ] || { echo "missing $editor" >&2; exit 1; }
[ -n "$peer" ] || { echo "missing tiled (BENCH_PACKAGES in tools/deps.sh)" >&2; exit 1; }
for tool in /usr/bin/time import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/map"
map=$work/map/44.txt
cp "$root/data/wanderer/data/maps/44.txt" "$map"
"$editor" --convert "$map" "$work/map/map.tmx" || { echo "mapsmith --convert failed" >&2; exit 1; }
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
start_xvfb 1600x1200

settle=1000
measure_editor() {
    local out first click windows kib
    out=$("$probe" --timeout-ms 30000 --min-side 50 --settle-ms $settle --cpu-flat-ms 300 --click-windows 2 -- \
        /usr/bin/time -v -o "$work/rss" "$editor" "$map" 2>/dev/null) || {
        echo "mapsmith: no frames" >&2
        return 1
    }
    first=$(awk '/^first-frame-ms/ {print $2}' <<<"$out")
    click=$(awk '/^click-idle-ms/ {print $2}' <<<"$out")
    windows=$(awk '/^click-windows/ {print $2}' <<<"$out")
    [ "$windows" = 2 ] || { echo "mapsmith: $windows windows after the click" >&2; return 1; }
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/rss")
    echo "mapsmith $(awk -v a="$first" -v b="$click" 'BEGIN { printf "%.2f", a + b }') $kib $first $click"
}
measure_peer() {
    local out ms kib
    out=$("$probe" --timeout-ms 30000 --settle-ms $settle --cpu-flat-ms 300 -- \
        /usr/bin/time -v -o "$work/rss" "$peer" "$work/map/map.tmx" 2>/dev/null) || {
        echo "tiled: no frames" >&2
        return 1
    }
    ms=$(awk '/^idle-ms/ {print $2}' <<<"$out")
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/rss")
    echo "tiled $ms $kib"
}

measure_editor >/dev/null
measure_peer >/dev/null
for ((i = 0; i < runs; i++)); do
    measure_editor
    measure_peer
done

# What each program showed, for the record.
if [ -n "$shots" ]; then
    "$peer" "$work/map/map.tmx" >/dev/null 2>&1 &
    pid=$!
    sleep 4
    import -window root "$shots/peer-tiled.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    "$editor" "$map" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    xdotool mousemove 918 501 click 1
    sleep 3
    import -window root "$shots/peer-mapsmith.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
fi

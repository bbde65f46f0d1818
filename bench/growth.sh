#!/usr/bin/env bash
# The editor started with palettes of 68, 1 000 and 10 000 pictures each,
# measured from outside under Xvfb: a temporary copy of the editor (program
# and data tree, since it reads everything below its own folder) whose
# picture folders hold copies of the shipped pictures, each with a few bytes
# of its own after the picture's end (no two files alike), and count files
# that name them all. first_frame clicks the splash and times the click to the
# last drawing into the canvas and the tool window before they settle; peak
# RSS from /usr/bin/time -v. Sizes alternate, after one unreported run each.
#
# Usage: growth.sh <build dir> [runs]
# Prints one line per run: "<pictures per palette> <click ms> <peak KiB>".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
runs=${2:-3}
source "$here/xvfb.sh"

probe=$build/bench/first_frame
editor=$build/mapsmith/mapsmith
[ -x "$probe" ] || { echo "missing $probe" >&2; exit 1; }
[ -x "$editor" ] || { echo "missing $editor" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

sizes=(68 1000 10000)
for n in "${sizes[@]}"; do
    python3 - "$build/mapsmith" "$work/editor-$n" "$n" <<'EOF'
import os, shutil, sys
source, target, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(os.path.join(target, "pic"))
os.makedirs(os.path.join(target, "thi"))
shutil.copy2(os.path.join(source, "mapsmith"), target)
for name in ("pic/2.jpg", "thi/0.gif"):
    shutil.copy2(os.path.join(source, name), os.path.join(target, name))
for folder in ("pic", "thi"):
    with open(os.path.join(target, folder, "块数量.txt"), "wb") as f:
        f.write(b"%d\r\n" % n)
read = lambda p: open(os.path.join(source, p), "rb").read()
backgrounds = [read(f"pic/{k}.jpg") for k in range(1, 42)]
things = [read(f"thi/-{k}.gif") for k in range(1, 46)]
for k in range(1, n + 1):
    tail = b"copy %d" % k
    with open(os.path.join(target, "pic", f"{k}.jpg"), "wb") as f:
        f.write(backgrounds[(k - 1) % len(backgrounds)] + tail)
    with open(os.path.join(target, "thi", f"-{k}.gif"), "wb") as f:
        f.write(things[(k - 1) % len(things)] + tail)
EOF
done
start_xvfb 1600x1200

measure() {
    local n=$1 out click windows kib
    out=$("$probe" --timeout-ms 60000 --min-side 50 --settle-ms 1000 --click-windows 2 -- \
        /usr/bin/time -v -o "$work/rss" "$work/editor-$n/mapsmith" 2>/dev/null) || {
        echo "$n: no frames" >&2
        return 1
    }
    click=$(awk '/^click-ms/ {print $2}' <<<"$out")
    windows=$(awk '/^click-windows/ {print $2}' <<<"$out")
    [ "$windows" = 2 ] || { echo "$n: $windows windows after the click" >&2; return 1; }
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/rss")
    echo "$n $click $kib"
}

for n in "${sizes[@]}"; do measure "$n" >/dev/null; done
for ((i = 0; i < runs; i++)); do
    for n in "${sizes[@]}"; do measure "$n"; done
done

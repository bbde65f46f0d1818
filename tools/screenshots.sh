#!/usr/bin/env bash
# Takes the README's screenshots from the real programs under Xvfb:
# the start menu, the story, the map with the figure, the bag over the map,
# and the editor. Needs a build (./run.sh builds one), Xvfb, xdotool and
# ImageMagick's import. Usage: tools/screenshots.sh [build folder]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
OUT=$ROOT/docs/screenshots
mkdir -p "$OUT"

export DISPLAY=:93
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

shot() { import -window root "$OUT/$1.png"; echo "wrote docs/screenshots/$1.png"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }

# The game: start menu, story, map, bag.
"$BUILD/wanderer/wanderer" >/dev/null 2>&1 &
pids+=($!)
sleep 2
xdotool mousemove 600 170          # over START: its hover picture
sleep 0.5
shot start-menu
click 600 250                      # LOAD: the bag file fills the bag
sleep 0.5
click 600 170                      # START
sleep 6                            # the first lines fade in
shot story
click 752 40                       # SKIP
sleep 3                            # the prompt falls and comes to rest
click 350 337                      # the prompt: on to the map
sleep 2
xdotool keydown d; sleep 1.3; xdotool keyup d
sleep 0.5
xdotool keydown s; sleep 1.6; xdotool keyup s
sleep 0.5
shot map
xdotool key b                      # the bag over the map
sleep 2
xdotool mousemove 228 168; sleep 0.2; xdotool click 1   # select the first item
sleep 1.5                          # its tooltip shows
shot bag
kill "${pids[@]}" 2>/dev/null || true
pids=()
sleep 1

# The editor, on a larger screen so its two windows fit side by side.
kill "$xvfb"; sleep 1
Xvfb "$DISPLAY" -screen 0 1440x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
"$BUILD/mapsmith/mapsmith" >/dev/null 2>&1 &
pids+=($!)
sleep 2
click 900 500                      # the splash: build the canvas
sleep 3
canvas=$(xdotool search --name '^Form1$' | head -1)
tools=$(xdotool search --name '地图编辑器' | head -1)
xdotool windowmove "$canvas" 10 10
xdotool windowmove "$tools" 830 10
sleep 0.5
# Pick a thing brush and paint a few cells.
click 910 110                      # thing palette entry 1
for x in 200 232 264; do click "$x" 200; done
sleep 0.5
shot editor

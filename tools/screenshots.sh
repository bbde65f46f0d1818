#!/usr/bin/env bash
# Takes the README's screenshots from the real programs under Xvfb:
# the start menu, the story, the map with the figure, the bag over the map,
# and the editor: painted by dragging and filling, the offer to restore its
# work after it was killed, and the question about unsaved changes. Needs a
# build (./run.sh builds one), Xvfb, xdotool and ImageMagick's import.
# Then the game where the display cannot be switched: filling a 1600 x 1200
# screen at twice its size, and in a window (--window) under a window
# manager. With "scaled" as the second argument only those are taken, with
# "playtest" only the editor's play-test and check window, with "firsthour"
# only a map maker's first hour (a brush of the other layer, the blocking
# view, "设为游戏地图" and the game playing that map).
# Usage: tools/screenshots.sh [build folder] [scaled|playtest|firsthour]   (SCREENSHOT_DISPLAY=:NN to pick the display)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
OUT=$ROOT/docs/screenshots
mkdir -p "$OUT"

ONLY=${2:-}

export DISPLAY=${SCREENSHOT_DISPLAY:-:93}
# The editor keeps its recovery file in the user's data folder and its window
# places in the user's settings: folders of this run's own, so nothing of the
# user's is offered or touched.
XDG_DATA_HOME=$(mktemp -d)
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_DATA_HOME XDG_CONFIG_HOME
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}
trap cleanup EXIT
sleep 1

shot() { import -window root "$OUT/$1.png"; echo "wrote docs/screenshots/$1.png"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
# The centre of a canvas cell (column, row) with the canvas at (10, 10).
cell() { echo $((10 + $1 * 32 + 16)) $((10 + $2 * 32 + 16)); }
# A fresh screen of the given size (WIDTHxHEIGHT) for what follows.
new_screen() {
    kill "$xvfb"; sleep 1
    Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
}
# The editor started with the given arguments and its splash clicked; the
# canvas goes to (10, 10), the tool window to TOOLS_X, TOOLS_Y.
start_editor() {
    local tools_x=$1 tools_y=$2
    shift 2
    "${EDITOR_PROGRAM:-$BUILD/mapsmith/mapsmith}" "$@" >/dev/null 2>&1 &
    pids+=($!)
    sleep 2
    click 900 500                  # the splash: build the canvas
    sleep 3
    canvas=$(xdotool search --name '^Form1$' | head -1)
    tools=$(xdotool search --name '地图编辑器' | head -1)
    xdotool windowmove "$canvas" 10 10
    xdotool windowmove "$tools" "$tools_x" "$tools_y"
    sleep 0.5
}

# Where a window's client area lies on the screen: sets X and Y (xwininfo,
# since under a window manager xdotool counts the frame's offset twice).
window_geometry() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

first_hour() {
    local copy
    copy=$(mktemp -d)
    mkdir -p "$copy/mapsmith" "$copy/wanderer"
    cp -r "$BUILD/mapsmith/mapsmith" "$BUILD/mapsmith/pic" "$BUILD/mapsmith/thi" "$copy/mapsmith/"
    cp -r "$BUILD/wanderer/wanderer" "$BUILD/wanderer/bases" "$BUILD/wanderer/data" "$BUILD/wanderer/story.txt" \
        "$copy/wanderer/"
    [ -x "$BUILD/wanderer/wanderer-guardian" ] && cp "$BUILD/wanderer/wanderer-guardian" "$copy/wanderer/"
    new_screen 1440x960
    if command -v openbox >/dev/null; then
        openbox >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
    fi
    EDITOR_PROGRAM="$copy/mapsmith/mapsmith" start_editor 830 10 "$ROOT/data/wanderer/data/maps/44.txt"
    window_geometry "$tools"; local tx=$X ty=$Y
    window_geometry "$canvas"; local cx=$X cy=$Y
    # The thing layer is edited at start; background 8, the river, is chosen
    # and a cell clicked: nothing is painted, and the line says why.
    click $((tx + 8 * 32 + 16)) $((ty + 16))
    click $((cx + 12 * 32 + 16)) $((cy + 4 * 32 + 16))
    xdotool windowfocus "$canvas"; xdotool key ctrl+b
    sleep 0.5
    # The pointer on the thing palette's "水面" (entry 29): its tooltip.
    xdotool mousemove $((tx + 11 * 32 + 16)) $((ty + 96 + 32 + 16))
    sleep 2
    shot editor-first-hour
    # Fir trees (thing 2) along the top row, then "设为游戏地图".
    click $((tx + 2 * 32 + 16)) $((ty + 96 + 16))
    for c in 2 3 4 5 6 7; do click $((cx + c * 32 + 16)) $((cy + 16)); done
    click $((tx + 599 - 6 - 50)) $((ty + 275 + 14))
    sleep 1
    check=$(xdotool search --onlyvisible --name '^检查地图$' | head -1)
    [ -n "$check" ] && xdotool windowmove "$check" 830 520
    sleep 0.5
    shot editor-game-map
    kill "${pids[@]}" 2>/dev/null || true
    pids=()
    sleep 1
    # The game the map went into, as a player starts it.
    new_screen 800x600
    "$copy/wanderer/wanderer" >/dev/null 2>&1 &
    pids+=($!)
    sleep 2
    click 600 170                      # START
    sleep 1
    click 752 40                       # SKIP
    sleep 3
    click 350 337                      # the prompt
    sleep 2
    xdotool keydown s; sleep 0.8; xdotool keyup s
    sleep 0.5
    shot game-new-map
    kill "${pids[@]}" 2>/dev/null || true
    pids=()
    sleep 1
    rm -rf "$copy"
}

if [ -z "$ONLY" ]; then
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
new_screen 1440x960
start_editor 830 10
# Pick a thing brush and paint a few cells.
click 910 110                      # thing palette entry 1
for x in 200 232 264; do click "$x" 200; done
sleep 0.5
shot editor

# Painting by dragging: the background layer, a path of dirt drawn round a
# rectangle in one stroke, water filled into it with Shift+click, then a
# row of trees dragged on the thing layer, undone and redone.
layer() { click 1149 262; }         # the layer switch
layer
click 1070 26                      # background entry 7, dirt
xdotool mousemove $(cell 3 3) mousedown 1
for p in "10 3" "10 9" "3 9" "3 3"; do xdotool mousemove $(cell $p); sleep 0.1; done
xdotool mouseup 1
click 1166 26                      # background entry 10, water
xdotool keydown shift mousemove $(cell 6 6) click 1 keyup shift
layer
click 910 122                      # thing entry 2, a fir
xdotool mousemove $(cell 13 12) mousedown 1
for p in "16 12" "20 12" "22 14"; do xdotool mousemove $(cell $p); sleep 0.1; done
xdotool mouseup 1
xdotool mousemove 1300 320 click 1 # focus the tool window
xdotool key ctrl+z ctrl+y
sleep 0.5
shot editor-drag

# The editor killed once its recovery file is written; started again, it
# offers the work back.
sleep 4
kill -9 "${pids[@]}" 2>/dev/null || true
pids=()
sleep 0.5
start_editor 830 10
shot editor-recovery
xdotool key Return                 # "恢复"
sleep 0.5
click 1352 262                     # "结束" with the restored, unsaved work
sleep 0.7
shot editor-unsaved
xdotool key Escape                 # "取消"
sleep 0.5
kill "${pids[@]}" 2>/dev/null || true
pids=()
sleep 1
fi

if [ -z "$ONLY" ] || [ "$ONLY" = playtest ]; then
# The play-test: the editor on the shipped map, the pointer on a cell, F5;
# the game opens beside the canvas with the figure there, and cells painted
# after that show in it. The check ran first: its window lists the finding.
new_screen 1640x1240
start_editor 10 620 "$ROOT/data/wanderer/data/maps/44.txt"
xdotool mousemove $(cell 5 9)      # the figure's cell, on the bridge
sleep 0.3
xdotool windowfocus "$canvas"; xdotool key F5
sleep 3
game=$(xdotool search --onlyvisible --name '^44\.txt' | head -1)
check=$(xdotool search --onlyvisible --name '^检查地图$' | head -1)
[ -n "$game" ] && xdotool windowmove "$game" 830 10
[ -n "$check" ] && xdotool windowmove "$check" 630 980
sleep 0.5
click 90 720                       # thing palette entry 2, a fir
for c in 6 7 8 9 10; do click $(cell "$c" 12); done
sleep 1.5                          # the game reloads the map
shot editor-playtest
kill "${pids[@]}" 2>/dev/null || true
pids=()
sleep 1

# Ctrl+L: the check window on a damaged copy of the map (a background id
# that no folder has a picture for, a thing id that is not negative); a
# double-click on a finding shows its cell on the canvas with a red frame.
damaged="$XDG_DATA_HOME/damaged.txt"
sed -e '61s/.*/"99","0"\r/' -e '100s/.*/"2","5"\r/' "$ROOT/data/wanderer/data/maps/44.txt" >"$damaged"
start_editor 830 10 "$damaged"
xdotool windowfocus "$canvas"; xdotool key ctrl+l
sleep 1
check=$(xdotool search --onlyvisible --name '^检查地图$' | head -1)
xdotool windowmove "$check" 830 400
xdotool windowsize "$check" 800 240
sleep 0.5
xdotool mousemove 900 470 click --repeat 2 --delay 80 1   # the second finding
sleep 0.5
shot editor-check
kill "${pids[@]}" 2>/dev/null || true
pids=()
sleep 1
fi

if [ -z "$ONLY" ] || [ "$ONLY" = firsthour ]; then
# A map maker's first hour, under a window manager: a background brush on
# the thing layer explains itself, Ctrl+B hatches what blocks the figure, the
# game's own things are outlined, and "设为游戏地图" puts the map into the
# game, which then plays it. The programs run from a copy of the build, so
# the build's own game keeps its map.
first_hour
fi

if [ "$ONLY" != playtest ] && [ "$ONLY" != firsthour ]; then
# A 1600 x 1200 screen that offers no 800 x 600 mode: the game fills it at
# twice its size, every pixel a sharp 2 x 2 square.
new_screen 1600x1200
"$BUILD/wanderer/wanderer" >/dev/null 2>&1 &
pids+=($!)
sleep 2
click 1192 340                     # START, at (596, 170) doubled
sleep 1
click 1504 80                      # SKIP
sleep 3
click 700 674                      # the prompt
sleep 2
xdotool keydown Right; sleep 1.3; xdotool keyup Right
sleep 0.5
xdotool keydown Down; sleep 1.6; xdotool keyup Down
sleep 0.5
shot scaled-2x
kill "${pids[@]}" 2>/dev/null || true
pids=()
sleep 1

# The window mode under a window manager: a movable window, twice the size.
new_screen 1920x1440
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi
"$BUILD/wanderer/wanderer" --window --scale 2 >/dev/null 2>&1 &
pids+=($!)
sleep 2
menu=$(xdotool search --onlyvisible --name '^Form2$' | head -1)
xdotool windowmove "$menu" 100 60
sleep 0.5
xdotool mousemove 1000 500         # over the desktop: no hover
sleep 0.5
shot window-mode
fi

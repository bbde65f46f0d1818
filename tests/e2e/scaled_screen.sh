#!/usr/bin/env bash
# The game on displays that offer no 800 x 600 mode, under Xvfb without a
# window manager:
#   1600 x 1200: every screen fills the display at twice its size (each art
#     pixel a solid 2 x 2 square), START, SKIP and the prompt answer at their
#     doubled places, arrow keys and letters walk, the bag opens centred;
#   1920 x 1080: the screens at their own size, centred on black;
#   --window --scale 2 on 1600 x 1200: a 1600 x 1200 window drawn as the 2x
#     full screen is, the display untouched; --scale 3 there is refused with
#     exit code 2.
# The display keeps its size throughout.
#
# Usage: scaled_screen.sh <wanderer program> <x11_test_tool>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

game=$1
tool=$2
source "$(dirname "$0")/x11_session.sh"
require_x_tools
begin_work

pixel() { "$tool" checksum "$1" "$2" 1 1; }
area() { "$tool" checksum "$1" "$2" "$3" "$4"; }
# The checksum of one black pixel (FNV-1a of the value 0).
black=$(printf '%016x' $(((1469598103934665603 ^ 0) * 1099511628211)))

# Art pixel (x, y) of a screen drawn k times its size from (ox, oy) on the
# display is a solid k x k square.
expect_square() { # k ox oy x y what
    local k=$1 ox=$2 oy=$3 x=$4 y=$5 corner dx dy
    corner=$(pixel $((ox + x * k)) $((oy + y * k)))
    for ((dy = 0; dy < k; dy++)); do
        for ((dx = 0; dx < k; dx++)); do
            [ "$(pixel $((ox + x * k + dx)) $((oy + y * k + dy)))" = "$corner" ] ||
                fail "$6: art pixel ($x, $y) is not a solid $k x $k square"
        done
    done
}

geometry_of() { # window id -> "X Y W H"
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

restart_xvfb() { # WxH
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    fi
    START_SIZE=$1
    start_xvfb
    [ "$(screen_size)" = "$1" ] || fail "Xvfb started at $(screen_size), not $1"
}

stop_game() {
    kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    program_pid=
}

# The first visible window of the game other than $1.
next_window() {
    local before=$1 now i
    for ((i = 0; i < 150; i++)); do
        now=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$before" | tail -n1)
        [ -n "$now" ] && { echo "$now"; return 0; }
        sleep 0.1
    done
    return 1
}

# --- 1600 x 1200: twice the size ------------------------------------------
restart_xvfb 1600x1200
start_program "$game" game2x
menu=$(next_window none) || fail "2x: no start menu"
sleep 0.5
[ "$(geometry_of "$menu")" = "0 0 1600 1200" ] || fail "2x: the menu lies at $(geometry_of "$menu")"
for point in "10 10" "300 500" "799 599" "600 170"; do
    expect_square 2 0 0 $point "2x start menu"
done
# The whole menu as drawn at 2x, the pointer resting off the buttons: the
# window mode's drawing must be the same.
menu_full=$(area 0 0 1600 1200)
start_before=$(area 1024 272 338 136)
xdotool mousemove 1192 340 # over START, (596, 170) doubled
sleep 0.5
[ "$(area 1024 272 338 136)" != "$start_before" ] || fail "2x: START shows no hover picture at its doubled place"
xdotool click 1
story=$(next_window "$menu") || fail "2x: START at its doubled place did not start the story"
sleep 0.5
xdotool mousemove 1504 80 click 1 # SKIP
# The prompt comes to rest at (193, 320): clicked there, doubled, until the map is up.
play_to_the_map "$program_pid" 700 674 || fail "2x: the prompt did not open the map"
map=$map_window
sleep 1
[ "$(geometry_of "$map")" = "0 0 1600 1200" ] || fail "2x: the map lies at $(geometry_of "$map")"
expect_square 2 0 0 5 5 "2x figure"
walk() { xdotool keydown "$1" sleep 0.6 keyup "$1"; sleep 0.5; }
figure=$(area 0 0 128 64)
walk Right
[ "$(area 0 0 128 64)" != "$figure" ] || fail "2x: the right arrow did not walk the figure"
figure=$(area 0 0 128 64)
walk a
[ "$(area 0 0 128 64)" != "$figure" ] || fail "2x: A did not walk the figure"
xdotool key b
sleep 1.5
bag=$(next_window "$map") || fail "2x: B opened no bag"
read -r bx by bw bh <<<"$(geometry_of "$bag")"
[ "$bw $bh" = "832 666" ] || fail "2x: the bag is $bw x $bh, not 832 x 666"
[ "$bx" -eq 384 ] && [ "$by" -ge 266 ] && [ "$by" -le 268 ] || fail "2x: the bag lies at ($bx, $by), not centred"
[ "$(screen_size)" = 1600x1200 ] || fail "2x: the display changed to $(screen_size)"
echo "ok: 1600 x 1200: every screen at 2x, clicks at the doubled places, arrows and letters walk, the bag centred"
stop_game

# --- 1920 x 1080: own size, centred on black -------------------------------
restart_xvfb 1920x1080
start_program "$game" game1x
menu=$(next_window none) || fail "1x: no start menu"
sleep 0.5
[ "$(geometry_of "$menu")" = "0 0 1920 1080" ] || fail "1x: the menu lies at $(geometry_of "$menu")"
for point in "0 0" "559 500" "1360 500" "900 239" "900 840" "1919 1079"; do
    [ "$(pixel $point)" = "$black" ] || fail "1x: ($point) is not black"
done
[ "$(area 560 240 800 600)" != "$(area 0 0 800 600)" ] || fail "1x: nothing drawn in the middle"
xdotool mousemove $((560 + 596)) $((240 + 170)) sleep 0.3 click 1
next_window "$menu" >/dev/null || fail "1x: START at its centred place did not start the story"
echo "ok: 1920 x 1080: the screens at 1x, centred on black"
stop_game

# --- the window mode ---------------------------------------------------------
restart_xvfb 1600x1200
start_program "$game" window --window --scale 2
menu=$(next_window none) || fail "window: no start menu"
sleep 0.5
read -r wx wy ww wh <<<"$(geometry_of "$menu")"
[ "$ww x $wh" = "1600 x 1200" ] || fail "window: the window is $ww x $wh"
# Its drawing, not only its size: every art pixel a solid 2 x 2 square,
# the whole exactly as the 2x full screen drew it.
for point in "10 10" "300 500" "799 599" "600 170"; do
    expect_square 2 "$wx" "$wy" $point "window 2x start menu"
done
[ "$(area "$wx" "$wy" 1600 1200)" = "$menu_full" ] || fail "window: drawn otherwise than the 2x full screen"

[ "$(screen_size)" = 1600x1200 ] || fail "window: the display changed to $(screen_size)"
stop_game
start_program "$game" toolarge --window --scale 3
end_program
[ "$exit_code" -eq 2 ] || fail "--scale 3 on 1600 x 1200 ended with $exit_code, not 2"
grep -q -- "--scale 3" "$work/toolarge.log" || fail "--scale 3: no message saying why"
echo "ok: --window --scale 2 gives a 1600 x 1200 window; --scale 3 is refused with 2"
exit 0

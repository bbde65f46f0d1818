#!/usr/bin/env bash
# After the bag screen closes, the map screen takes the keys again at once:
# a held key walks the figure without a click on the map first. Run under a
# private Xvfb without a window manager (nobody hands the focus back but the
# game) and again under openbox when it is installed, with the display held
# at the game's 800 x 600 so that every screen lies where its design puts it.
#
# Usage: bag_keys.sh <wanderer program> <x11_test_tool>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

game=$1
tool=$2
readonly START_SIZE=1024x768
source "$(dirname "$0")/x11_session.sh"
require_x_tools

work=$(mktemp -d)
xvfb_pid=
holder_pid=
game_pid=
wm_pid=
cleanup() {
    for pid in $game_pid $wm_pid $holder_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The pixels of the first two cells of the top row, where the figure starts
# and where one step to the right takes it.
figure_area() { "$tool" checksum 0 0 64 32; }
# Holds a key long enough for one step (30 ms animation, then 5 x 45 ms).
walk() { xdotool keydown "$1" sleep 0.6 keyup "$1"; sleep 0.5; }

# run_case NAME: START, SKIP, the prompt; a step, the bag opened with B and
# closed with its close command; then a step with no click in between.
run_case() {
    local name=$1
    "$game" >"$work/$name.log" 2>&1 &
    game_pid=$!
    wait_for 150 eval '[ -n "$(window_named Form2)" ]' || fail "$name: no start menu"
    wait_for 100 eval '[ "$(screen_size)" = 800x600 ]' || fail "$name: the display stayed $(screen_size)"
    sleep 0.5
    click_at 596 170 # START
    sleep 1
    click_at 752 40 # SKIP
    play_to_the_map "$game_pid" 350 337 || fail "$name: the prompt did not open the map screen"
    sleep 1.5

    # The map screen fills the display; the figure stands on the first cell.
    local before walked after
    before=$(figure_area)
    walk d
    walked=$(figure_area)
    [ "$walked" != "$before" ] || fail "$name: D did not walk the figure on the fresh map screen"

    # B opens the bag, centred over the map; its close command "关闭背包"
    # lies at (344, 0) in the bag, which rises to (192, 133) on the display.
    xdotool key b
    sleep 1.5
    click_at 568 144
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || fail "$name: the game ended"

    # No click on the map: the next key must walk the figure, back to the
    # cell it came from (open ground, whatever the map).
    walk a
    after=$(figure_area)
    [ "$after" != "$walked" ] || fail "$name: after the bag closed A did not reach the map (focus $("$tool" focus))"
    echo "ok: $name: keys walk the figure right after the bag closes"

    # The bag closes with a key as well: B opens it, Esc closes it, and the
    # keys walk the figure again.
    xdotool key b
    sleep 1.5
    xdotool key Escape
    sleep 0.5
    walk d
    [ "$(figure_area)" != "$after" ] || fail "$name: after Esc closed the bag D did not reach the map"
    echo "ok: $name: Esc closes the bag and the keys walk again"

    kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    game_pid=
}

start_xvfb
hold_game_mode
run_case no-window-manager
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
    run_case openbox
else
    echo "openbox is not installed: the case with a window manager is left out"
fi
exit 0

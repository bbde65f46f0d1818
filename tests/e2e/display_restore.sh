#!/usr/bin/env bash
# The game gives the display its old size back however it ends.
#
# Under Xvfb started at 1024 x 768 with RandR, a helper offers an extra
# 800 x 600 mode (Xvfb offers only its own size). The game must switch the
# display to 800 x 600 and give 1024 x 768 back on EXIT (a click on the
# button), when its window is closed the way a window manager closes it, and
# on SIGTERM.
#
# Usage: display_restore.sh <wanderer program> <x11_test_tool>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

game=$1
tool=$2
readonly START_SIZE=1024x768
readonly GAME_SIZE=800x600
readonly EXIT_BUTTON_X=612 EXIT_BUTTON_Y=402 # the centre of EXIT on the start menu
source "$(dirname "$0")/x11_session.sh"
require_x_tools

work=$(mktemp -d)
xvfb_pid=
holder_pid=
game_pid=
cleanup() {
    for pid in $game_pid $holder_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Gone, or a zombie waiting for `wait`.
game_has_ended() {
    local state
    state=$(ps -o stat= -p "$game_pid" 2>/dev/null)
    [ -z "$state" ] || [[ $state == Z* ]]
}
screen_is() { [ "$(screen_size)" = "$1" ]; }

start_xvfb
hold_game_mode
screen_is $START_SIZE || fail "Xvfb started at $(screen_size), not $START_SIZE"

exit_press="$(dirname "$game")/bases/Runtime/Gstart/EXIT Press.gif"
[ -f "$exit_press" ] || fail "the game's data tree is missing beside it ($exit_press)"

# run_case NAME EXPECTED_CODE: starts the game, waits for the switch and the
# start menu, ends the game the NAME way and checks the display afterwards.
run_case() {
    local name=$1 expected=$2
    "$game" >"$work/$name.log" 2>&1 &
    game_pid=$!
    wait_for 150 screen_is $GAME_SIZE || fail "$name: the display stayed $(screen_size)"
    local window
    window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Form2$' | head -n1)
    [ -n "$window" ] || fail "$name: no start menu window"

    case $name in
    exit) xdotool mousemove $EXIT_BUTTON_X $EXIT_BUTTON_Y sleep 0.3 click 1 ;;
    close) "$tool" close-window "$window" ;;
    sigterm) kill -TERM "$game_pid" ;;
    esac

    wait_for 150 game_has_ended || fail "$name: the game did not end"
    wait "$game_pid"
    local code=$?
    game_pid=
    [ "$code" -eq "$expected" ] || fail "$name: the game ended with $code, expected $expected"
    screen_is $START_SIZE || fail "$name: the display is $(screen_size) after the game, not $START_SIZE"
    echo "ok: $name gives $START_SIZE back (exit code $code)"
}

run_case exit 0
run_case close 0
run_case sigterm 143
exit 0

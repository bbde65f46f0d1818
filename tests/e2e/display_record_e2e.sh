#!/usr/bin/env bash
# The record of games on the root window (_WANDERER_USER_MODE) is something
# any client can write: whatever it holds, the game gives the display back.
#
# Under Xvfb at 1024 x 768 with RandR (the game's 800 x 600 added by the
# display tool), the record is set with xprop before a game starts, and the
# game is ended with EXIT:
# - an entry for process 1, with and without its start time, and one for a
#   live process of this user that is no game: none of them counts, EXIT
#   gives 1024 x 768 back;
# - a recorded size the display does not offer (1 x 1, 99999 x 99999);
# - the record deleted while a game runs, so that a second game takes the
#   800 x 600 it finds for the user's size: the first one, ending first,
#   leaves its 1024 x 768 in the record for the second to give back;
# - the game and its watcher both killed with SIGKILL, leaving the record
#   with dead entries and the display at 800 x 600: the next game takes the
#   recorded 1024 x 768 for the user's size, starts a watcher, and its EXIT
#   gives it back; once more with that game killed, when its watcher does.
#
# Usage: display_record_e2e.sh <wanderer program> <x11_test_tool>
# Exit 77 (skipped) when Xvfb, xdotool or xprop is missing.
set -u

game=$1
tool=$2
readonly START_SIZE=1024x768
readonly GAME_SIZE=800x600
readonly EXIT_BUTTON_X=612 EXIT_BUTTON_Y=402 # the centre of EXIT on the start menu
source "$(dirname "$0")/x11_session.sh"
require_x_tools
command -v xprop >/dev/null 2>&1 || { echo "SKIP: xprop is not installed"; exit $SKIP; }
[ -x "$(dirname "$game")/wanderer-guardian" ] || { echo "SKIP: no display watcher built beside the game"; exit $SKIP; }

work=$(mktemp -d)
xvfb_pid=
holder_pid=
game_pid=
first_game=
watcher=
bystander=
cleanup() {
    for pid in $game_pid $first_game $watcher $bystander $holder_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
ulimit -c 0

screen_is() { [ "$(screen_size)" = "$1" ]; }
gone() { # pid: no process, or a zombie waiting for `wait`
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$state" ] || [[ $state == Z* ]]
}
watcher_of() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -q wanderer-guardian && echo "$child"
    done
}
# This host as the record names it: FNV-1a of its name, 32 bits.
host_id() {
    local name hash=2166136261 i code
    name=$(hostname)
    for ((i = 0; i < ${#name}; i++)); do
        printf -v code '%d' "'${name:i:1}"
        hash=$((((hash ^ code) * 16777619) & 0xFFFFFFFF))
    done
    echo "$hash"
}
start_time() { # field 22 of /proc/<pid>/stat, the 32 bits a record keeps
    local fields
    fields=$(sed 's/^.*) //' "/proc/$1/stat")
    set -- $fields
    echo $((${20} & 0xFFFFFFFF))
}
set_record() { xprop -root -f _WANDERER_USER_MODE 32c -set _WANDERER_USER_MODE "$1"; }
record() { xprop -root _WANDERER_USER_MODE 2>/dev/null; }

start_xvfb
hold_game_mode
screen_is $START_SIZE || fail "Xvfb started at $(screen_size), not $START_SIZE"
host=$(host_id)

start_game() { # name: a game whose start menu is up; sets game_pid
    "$game" >"$work/$1.log" 2>&1 &
    game_pid=$!
    wait_for 150 screen_is $GAME_SIZE || fail "$1: the display stayed $(screen_size)"
    timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null 2>&1 || fail "$1: no start menu"
}
exit_game() { # name: EXIT, then the display must be back
    xdotool mousemove $EXIT_BUTTON_X $EXIT_BUTTON_Y sleep 0.3 click 1
    wait_for 150 gone "$game_pid" || fail "$1: the game did not end on EXIT"
    wait "$game_pid" 2>/dev/null
    game_pid=
    screen_is $START_SIZE || fail "$1: EXIT left the display at $(screen_size)"
    [ -z "$(record | grep '=')" ] || fail "$1: the record outlived the last game: $(record)"
}

# --- records no game wrote
sleep 300 &
bystander=$!
init_start=$(start_time 1)
while read -r name value; do
    set_record "$value" || fail "xprop could not set the record"
    start_game "$name"
    exit_game "$name"
    echo "ok: record \"$value\" ($name): EXIT gives $START_SIZE back"
done <<EOF
init_with_start 1024, 768, $host, 1, $init_start
init_as_pair 1024, 768, $host, 1
not_a_game 1024, 768, $host, $bystander, $(start_time "$bystander")
one_by_one 1, 1, $host, 1, $init_start
huge 99999, 99999, $host, 1, $init_start
EOF
kill "$bystander" && wait "$bystander" 2>/dev/null
bystander=

# --- the record deleted under a running game
start_game deleted_first
first_game=$game_pid
xprop -root -remove _WANDERER_USER_MODE
start_game deleted_second
kill -TERM "$first_game"
wait_for 150 gone "$first_game" || fail "deleted: the first game did not end on SIGTERM"
wait "$first_game" 2>/dev/null
first_game=
sleep 0.3
screen_is $GAME_SIZE || fail "deleted: the display is $(screen_size) while the second game runs"
exit_game deleted_second
echo "ok: record deleted under a running game: the last one out gives $START_SIZE back"

# --- the game and its watcher killed outright
start_game killed
watcher=$(watcher_of "$game_pid")
[ -n "$watcher" ] || fail "killed: the game started no watcher"
kill -KILL "$watcher" "$game_pid"
wait_for 50 gone "$game_pid" || fail "killed: the game did not end"
wait "$game_pid" 2>/dev/null
game_pid=
wait_for 50 gone "$watcher" || fail "killed: the watcher did not end"
watcher=
screen_is $GAME_SIZE || fail "killed: the display is $(screen_size), not the $GAME_SIZE the game left"
record | grep -q "= 1024, 768, $host, " || fail "killed: the record is not what a dead game leaves: $(record)"
echo "ok: the game and its watcher killed: display $GAME_SIZE, record $(record | sed 's/^.*= //')"

start_game after_killed
[ -n "$(watcher_of "$game_pid")" ] || fail "after_killed: a game on a display left switched started no watcher"
exit_game after_killed
echo "ok: the next game takes $START_SIZE from the dead games' record, starts a watcher, and EXIT gives it back"

# Once more, and this time the watcher gives it back.
start_game killed_again
watcher=$(watcher_of "$game_pid")
kill -KILL "$watcher" "$game_pid"
wait_for 50 gone "$game_pid" && wait "$game_pid" 2>/dev/null
game_pid=
wait_for 50 gone "$watcher" || fail "killed_again: the watcher did not end"
watcher=
screen_is $GAME_SIZE || fail "killed_again: the display is $(screen_size)"
start_game after_killed_again
watcher=$(watcher_of "$game_pid")
[ -n "$watcher" ] || fail "after_killed_again: no watcher"
kill -KILL "$game_pid"
wait_for 50 gone "$game_pid" && wait "$game_pid" 2>/dev/null
game_pid=
wait_for 20 screen_is $START_SIZE || fail "after_killed_again: the watcher left the display at $(screen_size)"
wait_for 20 gone "$watcher" || fail "after_killed_again: the watcher did not end"
watcher=
echo "ok: that game killed too: its watcher gives $START_SIZE back"
exit 0

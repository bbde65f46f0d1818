#!/usr/bin/env bash
# The display comes back however the game ends, and after any number of
# games on one display.
#
# Under Xvfb at 1024 x 768 with RandR (the game's 800 x 600 mode added by the
# display tool):
# - the game killed with SIGKILL, SIGSEGV and SIGABRT while at 800 x 600: its
#   watcher gives 1024 x 768 back within a second, and is gone within a
#   second of the game;
# - the game ended normally (EXIT, SIGTERM): no watcher is left;
# - a game started on a display already at 800 x 600 starts no watcher, and
#   leaves the display at 800 x 600;
# - two and three games started one after the other and ended in every
#   order: the display stays 800 x 600 while one runs and is 1024 x 768 once
#   the last has ended; once more with all of them killed outright.
#
# Usage: guardian_e2e.sh <wanderer program> <x11_test_tool>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

game=$1
tool=$2
readonly START_SIZE=1024x768
readonly GAME_SIZE=800x600
readonly EXIT_BUTTON_X=612 EXIT_BUTTON_Y=402
source "$(dirname "$0")/x11_session.sh"
require_x_tools
[ -x "$(dirname "$game")/wanderer-guardian" ] || { echo "SKIP: no display watcher built beside the game"; exit $SKIP; }

work=$(mktemp -d)
xvfb_pid=
holder_pid=
games=()
cleanup() {
    for pid in "${games[@]}" $holder_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# No core files (a dump would hold the dying game's sockets open for its
# length), and crashes left to the signal, not to a sanitizer's report.
ulimit -c 0
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_abort=0:abort_on_error=1"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
screen_is() { [ "$(screen_size)" = "$1" ]; }
gone() { # pid: no process, or a zombie waiting for `wait`
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$state" ] || [[ $state == Z* ]]
}
watcher_of() { # the game's watcher process, if any
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -q wanderer-guardian && echo "$child"
    done
}

start_xvfb
hold_game_mode
screen_is $START_SIZE || fail "Xvfb started at $(screen_size), not $START_SIZE"

# start_game NAME: a game whose start menu is up; sets game_pid.
start_game() {
    "$game" >"$work/$1.log" 2>&1 &
    game_pid=$!
    games+=("$game_pid")
    timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null 2>&1 \
        || fail "$1: no start menu"
}

# end_game PID HOW: SIGTERM, SIGKILL, ... or EXIT (the button); waits for
# the process. Sets ended_at to the moment of the signal or the click.
end_game() {
    local pid=$1 how=$2
    case $how in
    EXIT)
        xdotool mousemove $EXIT_BUTTON_X $EXIT_BUTTON_Y sleep 0.3
        ended_at=$(now_ms)
        xdotool click 1
        ;;
    *)
        ended_at=$(now_ms)
        kill -"$how" "$pid"
        ;;
    esac
    wait_for 100 gone "$pid" || fail "game $pid did not end on $how"
    wait "$pid" 2>/dev/null
    local rest=() other
    for other in "${games[@]}"; do
        [ "$other" = "$pid" ] || rest+=("$other")
    done
    games=("${rest[@]}")
}

# --- the kill table
echo "| ending | display back after | watcher gone |"
for how in KILL SEGV ABRT TERM EXIT; do
    start_game "kill_$how"
    wait_for 150 screen_is $GAME_SIZE || fail "$how: the display stayed $(screen_size)"
    watcher=$(watcher_of "$game_pid")
    [ -n "$watcher" ] || fail "$how: the game started no watcher"
    end_game "$game_pid" "$how"
    wait_for 10 screen_is $START_SIZE || fail "$how: the display is $(screen_size) a second after the game ended"
    back=$(($(now_ms) - ended_at))
    wait_for 10 gone "$watcher" || fail "$how: the watcher $watcher outlived the game by more than a second"
    [ "$back" -le 1000 ] || fail "$how: the display came back only after $back ms"
    echo "| $how | $back ms | yes |"
done

# --- a display already at the game's size
xrandr -s $GAME_SIZE >/dev/null 2>&1 || "$tool" size >/dev/null
if wait_for 50 screen_is $GAME_SIZE; then
    start_game at_game_size
    sleep 0.5
    [ -z "$(watcher_of "$game_pid")" ] || fail "a game started at $GAME_SIZE started a watcher"
    end_game "$game_pid" TERM
    screen_is $GAME_SIZE || fail "a game started at $GAME_SIZE left the display at $(screen_size)"
    echo "ok: started at $GAME_SIZE, no watcher, and the display stays $GAME_SIZE"
    xrandr -s $START_SIZE >/dev/null 2>&1
    wait_for 50 screen_is $START_SIZE || fail "could not go back to $START_SIZE"
else
    echo "note: xrandr could not switch to $GAME_SIZE; that case is left out"
fi

# --- several games on one display, ended in every order
# run_games HOW ORDER...: starts as many games as ORDER names, one after the
# other, then ends them in ORDER (1-based) with HOW.
run_games() {
    local how=$1
    shift
    local pids=() n=$# k
    for ((k = 1; k <= n; k++)); do
        start_game "multi_$k"
        pids+=("$game_pid")
        wait_for 150 screen_is $GAME_SIZE || fail "games $*: the display is $(screen_size) with $k running"
    done
    local left=$n
    for k in "$@"; do
        end_game "${pids[k - 1]}" "$how"
        left=$((left - 1))
        if [ "$left" -gt 0 ]; then
            sleep 0.3
            screen_is $GAME_SIZE || fail "ending $how in order $*: $(screen_size) with $left games still running"
        fi
    done
    wait_for 10 screen_is $START_SIZE || fail "ending $how in order $*: $(screen_size) after the last game"
    echo "ok: $n games ended ($how) in the order $*: $START_SIZE"
}
run_games TERM 1 2
run_games TERM 2 1
for order in "1 2 3" "1 3 2" "2 1 3" "2 3 1" "3 1 2" "3 2 1"; do
    # shellcheck disable=SC2086
    run_games TERM $order
done
run_games KILL 2 1
run_games KILL 1 3 2
exit 0

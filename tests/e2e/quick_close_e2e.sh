#!/usr/bin/env bash
# Each program closed the way a window manager closes it, within a moment of
# its start, several times: it ends with code 0 and, in the sanitizer build,
# without a report (the monkey found a leak report at such an ending).
#
# Usage: quick_close_e2e.sh <wanderer> <mapsmith> <x11_test_tool>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

game=$1
editor=$2
tool=$3
readonly START_SIZE=1024x768
source "$(dirname "$0")/x11_session.sh"
require_x_tools

begin_session
hold_game_mode

# close_soon PROGRAM ROUND DELAY: starts it, closes its first window after
# DELAY seconds, and checks how it ended.
close_soon() {
    local program=$1 round=$2 delay=$3 name window
    name="$(basename "$program")_$round"
    "$program" >"$work/$name.log" 2>&1 &
    program_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" --name '.' 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "$name: no window"
    sleep "$delay"
    "$tool" close-window "$window"
    wait_for 300 eval '! kill -0 $program_pid 2>/dev/null || [ "$(ps -o stat= -p $program_pid)" = Z ]' \
        || fail "$name: did not end after its window was closed"
    wait "$program_pid"
    local code=$?
    program_pid=
    [ "$code" -eq 0 ] || fail "$name: ended with $code"
    ! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$name.log" || fail "$name: a sanitizer report"
}

for program in "$editor" "$game"; do
    for round in 1 2 3 4 5; do
        close_soon "$program" "$round" "0.$((round * 2 - 2))"
    done
    echo "ok: $(basename "$program") closed right after its start, five times: code 0, no report"
done
exit 0

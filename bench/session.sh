#!/usr/bin/env bash
# A played session under Xvfb, driven with xdotool like a player would: the
# start menu's START, the story's SKIP, the start prompt once it has come to
# rest, then on the map screen the keys D, S, A, W held for a few seconds
# each, then no input at all.
#
# The game's CPU time is read from /proc/<pid>/stat (utime + stime) before and
# after the walking and the idle spans; its peak RSS over the whole session
# comes from /usr/bin/time -v. Screenshots before and after the walk show that
# the figure moved (a walk that never reached the map screen would cost
# nothing and prove nothing).
#
# With "minimal" as the fourth argument the same keys go to the reference
# instead, minimal_window --walk-frames, which draws the same timers' worth of
# frames with nothing but fillRect (no menu, story or map to get through).
#
# "minimal-text" runs minimal_window --walk-frames --text: the same, plus two
# lines of Chinese text, the reference for the memory of showing Chinese.
#
# "game2x" plays the game on a 1600 x 1200 screen that offers no 800 x 600
# mode: the game fills it at twice its size, and the clicks go to the
# doubled places.
#
# Usage: session.sh <build dir> [seconds per key] [idle seconds] [game|game2x|minimal|minimal-text]
# Prints: walk-cpu-percent, idle-cpu-percent, xvfb-walk-cpu-percent,
#         session-peak-rss-kib, moved (yes/no).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
per_key=${2:-3}
idle=${3:-10}
subject=${4:-game}
source "$here/xvfb.sh"

game=$build/wanderer/wanderer
for tool in xdotool import /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
time_pid=
cleanup() {
    if [ -n "$time_pid" ]; then kill "$time_pid" 2>/dev/null || true; fi
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
# Where the game's 800 x 600 pixels land on the screen: times k.
k=1
if [ "$subject" = game2x ]; then
    k=2
    start_xvfb 1600x1200
else
    start_xvfb
fi

if [ "$subject" = minimal ]; then
    /usr/bin/time -v -o "$work/rss" "$build/bench/minimal_window" --walk-frames 2>"$work/game.log" &
elif [ "$subject" = minimal-text ]; then
    /usr/bin/time -v -o "$work/rss" "$build/bench/minimal_window" --walk-frames --text 2>"$work/game.log" &
else
    /usr/bin/time -v -o "$work/rss" "$game" 2>"$work/game.log" &
fi
time_pid=$!
game_pid=
for _ in $(seq 100); do
    game_pid=$(pgrep -P "$time_pid" || true)
    [ -n "$game_pid" ] && break
    sleep 0.1
done
[ -n "$game_pid" ] || { echo "the game did not start" >&2; exit 1; }

visible_window() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1; }
# Waits for a visible window of the game other than $1; prints its id.
next_window() {
    local before=$1 now
    for _ in $(seq 200); do
        now=$(visible_window)
        if [ -n "$now" ] && [ "$now" != "$before" ]; then
            echo "$now"
            return 0
        fi
        sleep 0.05
    done
    echo "no new window after $before" >&2
    return 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

start=$(next_window none)
sleep 0.5
if [ "$subject" = minimal ] || [ "$subject" = minimal-text ]; then
    story=-
    map=$start
    xdotool mousemove 790 590
    xdotool windowfocus --sync "$map"
else
    xdotool mousemove $((596 * k)) $((170 * k)) click 1 # START
    story=$(next_window "$start")
    sleep 0.5
    xdotool mousemove $((752 * k)) $((40 * k)) click 1 # SKIP: the prompt falls at once
    sleep 3                                           # it comes to rest at about (193, 320), 315 x 35
    xdotool mousemove $((350 * k)) $((337 * k)) click 1
    map=$(next_window "$story")
    xdotool mousemove $((790 * k)) $((590 * k)) # out of the way: no hover over the return button
fi
sleep 1

before=$(import -window root rgb:- | md5sum)
game0=$(cpu_ticks "$game_pid")
xvfb0=$(cpu_ticks "$XVFB_PID")
t0=$(date +%s.%N)
for key in d s a w; do
    xdotool keydown "$key"
    sleep "$per_key"
    xdotool keyup "$key"
done
t1=$(date +%s.%N)
game1=$(cpu_ticks "$game_pid")
xvfb1=$(cpu_ticks "$XVFB_PID")
sleep 0.5 # the last step finishes
after=$(import -window root rgb:- | md5sum)

game2=$(cpu_ticks "$game_pid")
t2=$(date +%s.%N)
sleep "$idle"
t3=$(date +%s.%N)
game3=$(cpu_ticks "$game_pid")

kill -TERM "$game_pid"
wait "$time_pid" || true
time_pid=

percent() { awk -v t="$1" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
walk_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
idle_s=$(awk -v a="$t2" -v b="$t3" 'BEGIN { print b - a }')
echo "windows $start $story $map"
echo "walk-seconds $walk_s"
echo "walk-cpu-percent $(percent $((game1 - game0)) "$walk_s")"
echo "xvfb-walk-cpu-percent $(percent $((xvfb1 - xvfb0)) "$walk_s")"
echo "idle-seconds $idle_s"
echo "idle-cpu-percent $(percent $((game3 - game2)) "$idle_s")"
echo "session-peak-rss-kib $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/rss")"
if [ "$before" != "$after" ]; then echo "moved yes"; else echo "moved no"; fi

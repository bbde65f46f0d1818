#!/usr/bin/env bash
# A played session under Xvfb, driven with xdotool like a player would: the
# start menu's START, the story's SKIP, the start prompt once it has come to
# rest, then on the map screen a walk, then no input at all.
#
# The walk is a loop with no wall on it: from the start cell five cells right,
# five down, five left and five up, back where it began. Each key is held for
# 1.1 s, which on the game's timers (a step begins at an animation tick, every
# 240 ms or so, and takes five 45 ms moves) starts exactly five steps with
# about a tenth of a second to spare on either side; a pause of 0.35 s lets
# the fifth step finish before the next key. A screenshot after the first side
# must differ from the one before the walk (the figure moved), and the map
# after the whole walk must equal the one before it (the loop closed: every
# side walked its five cells, so no step met a wall and both subjects made
# the same 100 moving ticks per loop).
#
# The X server's key repeat is off: a held key is one press and one release
# for every subject. (The game asks the server for releases it can tell from
# repeats; a subject that does not would see repeats as releases whenever the
# machine is busy, and walk fewer cells.)
#
# The game's CPU time is read from /proc/<pid>/schedstat (nanoseconds on the
# CPU) before and after the walking and the idle spans, the X server's too;
# peak RSS over the whole session comes from /usr/bin/time -v.
#
# Subjects (fourth argument):
#   game          the game
#   game2x        the game on a 1600 x 1200 screen that offers no 800 x 600
#                 mode: it fills it at twice its size, and the clicks and the
#                 screenshots go to the doubled places
#   map-reference map_walk_window, the fair reference: map 44's pictures, the
#                 figure and the coordinate line drawn with nothing but
#                 QPainter, on the game's two timers (bench/map_walk_reference.h)
#   minimal       minimal_window --walk-frames: a square filled on the same
#                 timers (no pictures at all)
#   minimal-text  minimal_window --walk-frames --text: the same, plus two lines
#                 of Chinese text, the reference for the memory of showing Chinese
#
# Usage: session.sh <build dir> [loops] [idle seconds] [subject]
# Prints: walk-cpu-percent, walk-cpu-ms, idle-cpu-percent, xvfb-walk-cpu-percent,
#         session-peak-rss-kib, moved (yes/no), loop-closed (yes/no).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
loops=${2:-4}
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

if [ "$subject" = map-reference ]; then
    /usr/bin/time -v -o "$work/rss" "$build/bench/map_walk_window" "$build/wanderer" 2>"$work/game.log" &
elif [ "$subject" = minimal ]; then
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
# Nanoseconds the process has spent on a CPU, all its threads.
cpu_ns() {
    local total=0 task
    for task in /proc/"$1"/task/*/schedstat; do
        total=$((total + $(cut -d' ' -f1 "$task")))
    done
    echo "$total"
}
# The map's area of the screen (the game's 800 x 576 grid, times k).
map_shot() { import -window root -crop "$((800 * k))x$((576 * k))+0+0" rgb:- | md5sum; }

xset r off
start=$(next_window none)
sleep 0.5
if [ "$subject" = minimal ] || [ "$subject" = minimal-text ] || [ "$subject" = map-reference ]; then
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

before=$(map_shot)
game0=$(cpu_ns "$game_pid")
xvfb0=$(cpu_ns "$XVFB_PID")
t0=$(date +%s.%N)
moved=
for loop in $(seq "$loops"); do
    for key in d s a w; do
        xdotool keydown "$key"
        sleep 1.1
        xdotool keyup "$key"
        sleep 0.35
        if [ -z "$moved" ]; then
            moved=$(map_shot)
        fi
    done
done
t1=$(date +%s.%N)
game1=$(cpu_ns "$game_pid")
xvfb1=$(cpu_ns "$XVFB_PID")
after=$(map_shot)

game2=$(cpu_ns "$game_pid")
t2=$(date +%s.%N)
sleep "$idle"
t3=$(date +%s.%N)
game3=$(cpu_ns "$game_pid")

kill -TERM "$game_pid"
wait "$time_pid" || true
time_pid=

percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.3f", 100 * ns / 1e9 / s }'; }
walk_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
idle_s=$(awk -v a="$t2" -v b="$t3" 'BEGIN { print b - a }')
echo "windows $start $story $map"
echo "walk-seconds $walk_s"
echo "walk-cpu-ms $(awk -v ns=$((game1 - game0)) 'BEGIN { printf "%.3f", ns / 1e6 }')"
echo "walk-cpu-percent $(percent $((game1 - game0)) "$walk_s")"
echo "xvfb-walk-cpu-percent $(percent $((xvfb1 - xvfb0)) "$walk_s")"
echo "idle-seconds $idle_s"
echo "idle-cpu-percent $(percent $((game3 - game2)) "$idle_s")"
echo "session-peak-rss-kib $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/rss")"
if [ "$before" != "$moved" ]; then echo "moved yes"; else echo "moved no"; fi
if [ "$before" = "$after" ]; then echo "loop-closed yes"; else echo "loop-closed no"; fi

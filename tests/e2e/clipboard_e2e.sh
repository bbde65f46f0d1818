#!/usr/bin/env bash
# Cells copied from one editor and pasted in another through the X
# clipboard, both ways, with the real programs: editor A on the shipped map
# selects a house (both layers) and copies it; editor B on a fresh map pastes
# it as a stamp and puts it down; B then cuts it again and A puts it down
# elsewhere. Each saves its own map file, which must hold the house's ids
# where it was put down (and B's the fresh cells after the cut).
#
# Usage: clipboard_e2e.sh <mapsmith> <shipped map file>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

editor=$1
shipped_map=$2
readonly START_SIZE=2000x1300
source "$(dirname "$0")/x11_session.sh"
require_x_tools

begin_session
cp "$shipped_map" "$work/a.txt"
cp "$shipped_map" "$work/a-before.txt"
for ((i = 0; i < 450; i++)); do printf '"2","0"\r\n'; done >"$work/b.txt"
cp "$work/b.txt" "$work/fresh.txt"
pid_a=
pid_b=
trap 'kill -KILL $pid_a $pid_b 2>/dev/null; end_session' EXIT

# The program's visible window of that title.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1; }

# Starts an editor on a map, clicks its splash and puts its canvas at X, Y
# and its tool window below it; sets the variables pid_<name> and
# <name>_canvas.
open_editor() { # name map x y
    local name=$1 map=$2 x=$3 y=$4 pid splash canvas tools
    start_program "$editor" "editor-$name" "$map"
    pid=$program_pid
    wait_for 150 eval '[ -n "$(window_of $pid Form3)" ]' || fail "editor $name showed no splash"
    splash=$(window_of "$pid" Form3)
    eval "$(xdotool getwindowgeometry --shell "$splash")"
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_for 300 eval '[ -n "$(window_of $pid Form1)" ] && [ -n "$(window_of $pid 地图编辑器)" ]' \
        || fail "editor $name showed no canvas and tool window"
    sleep 1
    canvas=$(window_of "$pid" Form1)
    tools=$(window_of "$pid" 地图编辑器)
    xdotool windowmove --sync "$canvas" "$x" "$y"
    xdotool windowmove --sync "$tools" "$x" $((y + 640))
    sleep 0.5
    eval "pid_${name}=$pid ${name}_canvas=$canvas"
}

# The middle of a cell of a canvas on the screen.
cell_at() { # canvas column row -> "X Y"
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo $((X + $2 * 32 + 16)) $((Y + $3 * 32 + 16))
}
keys() { # canvas keys...
    local canvas=$1
    shift
    xdotool windowfocus --sync "$canvas" 2>/dev/null
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}
select_cells() { # canvas from-column from-row to-column to-row
    keys "$1" s
    xdotool mousemove $(cell_at "$1" "$2" "$3") mousedown 1
    xdotool mousemove $(cell_at "$1" $(($2 + 1)) $(($3 + 1))) sleep 0.1
    xdotool mousemove $(cell_at "$1" "$4" "$5") sleep 0.1 mouseup 1
    sleep 0.3
}
put_down() { # canvas column row: the stamp's top-left there
    xdotool mousemove $(cell_at "$1" "$2" "$3") sleep 0.3 click 1
    sleep 0.3
}
# Line (column, row) of a map file.
cell_line() { sed -n "$(($3 * 25 + $2 + 1))p" "$1"; }
# The file holds, in the 3 x 3 cells at (column, row), what the other file
# holds at (column2, row2).
expect_block() { # file column row other column2 row2 what
    local r c
    for r in 0 1 2; do
        for c in 0 1 2; do
            [ "$(cell_line "$1" $(($2 + c)) $(($3 + r)))" = "$(cell_line "$4" $(($5 + c)) $(($6 + r)))" ] \
                || fail "$7: cell ($(($2 + c)), $(($3 + r))) holds $(cell_line "$1" $(($2 + c)) $(($3 + r)))"
        done
    done
}
saved() { # file before-save-checksum -> true once the file changed
    [ "$(md5sum <"$1")" != "$2" ]
}

open_editor a "$work/a.txt" 0 0
open_editor b "$work/b.txt" 900 0

# --- A: the house of the shipped map (columns 2 to 4, rows 2 to 4) copied
select_cells "$a_canvas" 4 4 2 2
keys "$a_canvas" ctrl+c

# --- B: pasted as a stamp and put down at (10, 12), then saved
keys "$b_canvas" ctrl+v
put_down "$b_canvas" 10 12
before=$(md5sum <"$work/b.txt")
keys "$b_canvas" ctrl+s
wait_for 50 saved "$work/b.txt" "$before" || fail "B did not save"
expect_block "$work/b.txt" 10 12 "$work/a-before.txt" 2 2 "the house pasted in B"
[ "$(cell_line "$work/b.txt" 13 12)" = "$(cell_line "$work/fresh.txt" 13 12)" ] || fail "B changed a cell beside the stamp"
[ "$(grep -c . "$work/b.txt")" -eq 450 ] || fail "B's file is not 450 lines"
echo "ok: a house copied in one editor was put down in another, both layers"

# --- B: the house cut again; A: pasted at (20, 14), saved
select_cells "$b_canvas" 10 12 12 14
keys "$b_canvas" ctrl+x
keys "$a_canvas" ctrl+v
put_down "$a_canvas" 20 14
before=$(md5sum <"$work/a.txt")
keys "$a_canvas" ctrl+s
wait_for 50 saved "$work/a.txt" "$before" || fail "A did not save"
expect_block "$work/a.txt" 20 14 "$work/a-before.txt" 2 2 "the house cut in B and pasted in A"
expect_block "$work/a.txt" 2 2 "$work/a-before.txt" 2 2 "the house A copied from"
before=$(md5sum <"$work/b.txt")
keys "$b_canvas" ctrl+s
wait_for 50 saved "$work/b.txt" "$before" || fail "B did not save after the cut"
expect_block "$work/b.txt" 10 12 "$work/fresh.txt" 10 12 "the cut in B"
echo "ok: cut in the second editor, put down in the first"
exit 0

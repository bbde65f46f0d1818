#!/usr/bin/env bash
# The play-test as a map maker does it, with the real programs: the editor on
# the shipped map, the pointer resting on a cell, F5; the game beside the
# editor starts on a copy of the canvas's map with the figure on that cell.
# A cell painted in the editor then shows in the running game, F5 on another
# cell restarts it there, and closing the editor ends the game.
#
# Usage: playtest_e2e.sh <mapsmith> <x11_test_tool> <shipped map file>
# The game is the one the editor finds beside itself (the build's layout).
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

editor=$1
tool=$2
shipped_map=$3
# Wide enough for the canvas and the game side by side; tall enough for
# the canvas, the tool window below it and the check window below that.
readonly START_SIZE=2400x1400
source "$(dirname "$0")/x11_session.sh"
require_x_tools

begin_session
# The editor's play-test folder goes below the test's own folder.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
cp "$shipped_map" "$work/start.txt"

game_pid=
trap 'kill -KILL $game_pid 2>/dev/null; end_session' EXIT

geometry() { # window -> X Y WIDTH HEIGHT variables
    eval "$(xdotool getwindowgeometry --shell "$1")"
}
# The games the editor started (its children named wanderer).
games() { pgrep -P "$editor_pid" -x wanderer; }
arguments() { tr '\0' '\n' <"/proc/$1/cmdline" | tail -n +2 | paste -sd ' '; }
game_window() { xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null | head -n1; }

# open_editor LOG: the editor on the map, its splash clicked; sets
# editor_pid and canvas.
open_editor() {
    start_program "$editor" "$1" "$work/start.txt"
    editor_pid=$program_pid
    wait_for_window Form3 "no splash ($1)"
    splash=$(window_named Form3)
    geometry "$splash"
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_for_window Form1 "no canvas after the splash click ($1)" 300
    canvas=$(window_named Form1)
}

open_editor editor
wait_for_window "地图编辑器" "no tool window"
sleep 1
# No window manager: the windows go where they are put. The canvas on the
# left, the tool window below it, the game (later) to the right.
xdotool windowmove --sync "$canvas" 0 0
xdotool windowmove --sync "$(window_named "地图编辑器")" 0 640
sleep 0.5
geometry "$canvas"
cx=$X
cy=$Y
cell_size=$((WIDTH / 25))
[ "$cell_size" -ge 32 ] || fail "the canvas is $WIDTH pixels wide"
point_at_cell() { # cell -> the pointer rests on its middle
    xdotool mousemove $((cx + ($1 % 25) * cell_size + cell_size / 2)) $((cy + ($1 / 25) * cell_size + cell_size / 2))
    sleep 0.3
}
press_on_canvas() { # keys
    xdotool windowfocus --sync "$canvas" 2>/dev/null
    xdotool key "$@"
}

# --- F5 with the pointer on cell 137
point_at_cell 137
press_on_canvas F5
wait_for 150 eval '[ -n "$(games)" ]' || fail "F5 started no game"
game_pid=$(games)
args=$(arguments "$game_pid")
echo "game started: wanderer $args"
# The window's place follows: beside the editor's windows.
[[ "$args" == "--map $work/tmp/mapsmith-playtest-"*"/start.txt --cell 137 --place "* ]] || fail "the game was started as: $args"
playtest_file=${args#--map }
playtest_file=${playtest_file% --cell 137 --place *}
cmp -s "$playtest_file" "$work/start.txt" || fail "the play-test file is not the canvas's map"
wait_for 150 eval '[ -n "$(game_window "$game_pid")" ]' || fail "the game showed no window"
game_win=$(game_window "$game_pid")
xdotool windowmove --sync "$game_win" 900 0
echo "ok: F5 started the game beside the editor on the canvas's map at the cell under the pointer"
# The shipped map has cells the figure cannot reach: the check ran first and
# its window shows the finding, away from the canvas.
check_win=$(window_named "检查地图")
[ -n "$check_win" ] || fail "the map check's findings were not shown"
geometry "$check_win"
[ "$Y" -ge "$((cy + 18 * cell_size))" ] || [ "$X" -ge "$((cx + 25 * cell_size))" ] \
    || fail "the check window covers the canvas (at $X,$Y)"
echo "ok: the map check's findings were shown, the game started anyway"

# --- a cell painted in the editor shows in the running game
sleep 1.5 # the figure comes to rest, the window is drawn
geometry "$game_win"
gx=$X gy=$Y gw=$WIDTH gh=$HEIGHT
game_pixels() { "$tool" checksum "$gx" "$gy" "$gw" "$gh"; }
before=$(game_pixels)
sleep 0.5
[ "$(game_pixels)" = "$before" ] || fail "the game's window changes by itself"
# A cell with a thing to pick, and an empty cell to paint it on.
thing_cell=$(($(grep -n ',"-1"' "$work/start.txt" | head -n1 | cut -d: -f1) - 1))
target=$(($(awk 'NR > 50 && $0 == "\"2\",\"0\"\r" { print NR; exit }' "$work/start.txt") - 1))
[ "$thing_cell" -ge 0 ] && [ "$target" -ge 0 ] || fail "no thing -1 or no empty cell in the shipped map"
echo "picking thing -1 from cell $thing_cell, painting it on cell $target"
geometry "$game_win"
[ "$X" -ge $((cx + 25 * cell_size)) ] || fail "the game's window covers the canvas"
point_at_cell "$thing_cell"
xdotool click 3
point_at_cell "$target"
xdotool click 1
wait_for 20 eval 'sed -n "$((target + 1))p" "$playtest_file" | grep -q "\"-1\""' \
    || fail "the painted cell did not reach the play-test file within 2 s"
wait_for 20 eval '[ "$(game_pixels)" != "$before" ]' || fail "the painted cell did not show in the running game"
echo "ok: a cell painted in the editor showed in the running game"

# Undo: back to the saved map, also in the game.
press_on_canvas ctrl+z
wait_for 20 eval 'cmp -s "$playtest_file" "$work/start.txt"' || fail "the undo did not reach the play-test file"
wait_for 30 eval '[ "$(game_pixels)" = "$before" ]' || fail "the game did not show the undone map"
echo "ok: the undo showed in the running game"

# --- F5 again on another cell: the first game ends, a new one starts there
first=$game_pid
point_at_cell 200
press_on_canvas F5
wait_for 150 eval '! kill -0 $first 2>/dev/null && [ -n "$(games)" ]' || fail "F5 again did not restart the game"
game_pid=$(games)
# Where the game was moved to (it told the editor): the new one opens there.
[ "$(arguments "$game_pid")" = "--map $playtest_file --cell 200 --place 900,0" ] || fail "restarted as: $(arguments "$game_pid")"
echo "ok: F5 again ended the running game and started one at the new cell, where the last one was put"

# --- closing the editor ends its game
"$tool" close-window "$canvas"
end_program
[ "$exit_code" -eq 0 ] || fail "the editor ended with $exit_code"
wait_for 50 eval '! kill -0 $game_pid 2>/dev/null' || fail "the game outlived the editor"
[ ! -e "$playtest_file" ] || fail "the play-test file stayed behind"
echo "ok: closing the editor ended its play-test"

# --- SIGTERM, SIGINT and SIGHUP end the editor as a close does: its game
# ends and its play-test folder goes, whatever the signal.
for signal in TERM INT HUP; do
    open_editor "editor-$signal"
    xdotool windowmove --sync "$canvas" 0 0
    sleep 0.5
    point_at_cell 30
    press_on_canvas F5
    wait_for 150 eval '[ -n "$(games)" ]' || fail "F5 started no game ($signal)"
    game_pid=$(games)
    args=$(arguments "$game_pid")
    folder=$(dirname "${args#--map }")
    [ -d "$folder" ] || fail "no play-test folder ($signal): $args"
    kill -"$signal" "$editor_pid"
    end_program
    [ "$exit_code" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: the editor ended with $exit_code"
    wait_for 50 eval '! kill -0 $game_pid 2>/dev/null' || fail "SIG$signal: the game outlived the editor"
    [ ! -e "$folder" ] || fail "SIG$signal: the play-test folder $folder stayed behind"
    echo "ok: SIG$signal ended the editor (code $exit_code), its game and its play-test folder"
done
exit 0

#!/usr/bin/env bash
# The real programs on damaged data trees, under Xvfb, driven with xdotool.
# A file that ends a program must end it normally (exit code 1, never a
# signal) after the unhandled-failure report, which names the error number
# and the file on stderr and in a message box; a bad bag file is told to the
# player and the game goes on. With the display tool, the game's display
# mode must be given back after the failure as well.
#
# Usage: bad_data_e2e.sh <wanderer> <mapsmith> <source data folder> [x11_test_tool]
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u
[ -n "${E2E_TRACE:-}" ] && { PS4='+ $(date +%s.%N) '; set -x; }

game=$1
editor=$2
data=$3
tool=${4:-}
readonly START_SIZE=1024x768
source "$(dirname "$0")/x11_session.sh"
require_x_tools

work=$(mktemp -d)
xvfb_pid=
holder_pid=
program_pid=
cleanup() {
    for pid in $program_pid $holder_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
export LANG=C.UTF-8 LC_ALL=C.UTF-8
[ -n "$tool" ] && hold_game_mode

# A program folder of its own: the program beside a copy of its data tree.
# install NAME PROGRAM TREE
install() {
    local folder=$work/$1
    mkdir -p "$folder"
    cp -r "$data/$3/." "$folder/"
    cp "$2" "$folder/"
    echo "$folder/$(basename "$2")"
}

# With the display tool: the display mode is back at START_SIZE.
expect_display_back() { # who
    if [ -n "$tool" ]; then
        [ "$(screen_size)" = "$START_SIZE" ] || fail "$1: the display is $(screen_size) after the failure"
        echo "ok: the display is back at $START_SIZE"
    fi
}

# The ending after an unhandled failure: code 1, the report on stderr with
# the error number and the file.
expect_fatal() { # name code number file-suffix
    local name=$1 code=$2 number=$3 file=$4
    [ "$code" -lt 128 ] || fail "$name: the program died by signal $((code - 128))"
    [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1"
    grep -q "运行时错误 '$number':" "$work/$name.log" || fail "$name: no report of error $number on stderr"
    grep -qF "$file" "$work/$name.log" || fail "$name: the report does not name $file"
    echo "ok: $name ends with error $number naming $file (exit code $code)"
}

# --- the editor: the splash click with no background count file
case_editor_no_count() {
    local program
    program=$(install editor "$editor" mapsmith)
    rm "$work/editor/pic/块数量.txt"
    start_program "$program" editor_count
    wait_for_window Form3 "editor: no splash"
    sleep 0.3
    # Form3 opens at (649, 473); a click anywhere on it starts the build.
    click_at 700 490
    answer_box mapsmith || fail "editor: no message box after the failed build"
    end_program
    expect_fatal editor_count "$exit_code" 53 "/pic/块数量.txt"
}

# --- the editor: the canvas picture 2 is garbage
case_editor_bad_picture() {
    local program
    program=$(install editor2 "$editor" mapsmith)
    head -c 3000 /dev/urandom >"$work/editor2/pic/2.jpg"
    start_program "$program" editor_picture
    wait_for_window Form3 "editor: no splash"
    sleep 0.3
    click_at 700 490
    answer_box mapsmith || fail "editor: no message box after the failed build"
    end_program
    expect_fatal editor_picture "$exit_code" 481 "/pic/2.jpg"
}

# --- the game: START with no story file
case_game_no_story() {
    local program
    program=$(install game "$game" wanderer)
    rm "$work/game/story.txt"
    start_program "$program" game_story
    wait_for_window Form2 "game: no start menu"
    sleep 0.5
    click_at 596 170 # START
    answer_box wanderer || fail "game: no message box after START"
    end_program
    expect_fatal game_story "$exit_code" 53 "/story.txt"
    expect_display_back game
}

# --- the game: the map screen with no item catalog (START, SKIP, the prompt)
case_game_no_catalog() {
    local program
    program=$(install game2 "$game" wanderer)
    rm "$work/game2/bases/props/propsinfo.txt"
    start_program "$program" game_catalog
    wait_for_window Form2 "game: no start menu"
    sleep 0.5
    click_at 596 170 # START
    wait_for_window Form1 "game: no story screen"
    sleep 0.5
    click_at 752 40 # SKIP
    sleep 3         # the prompt falls and comes to rest at (193, 320)
    click_at 350 337
    answer_box wanderer || fail "game: no message box when the map screen opened"
    end_program
    expect_fatal game_catalog "$exit_code" 53 "/bases/props/propsinfo.txt"
    expect_display_back game
}

# --- the game: LOAD with a bag file of garbage: told, and the game goes on
case_game_bad_bag() {
    local program
    program=$(install game3 "$game" wanderer)
    head -c 500 /dev/urandom | tr -d '0-9' >"$work/game3/data/savegames/bag.txt"
    start_program "$program" game_bag
    wait_for_window Form2 "game: no start menu"
    sleep 0.5
    click_at 596 250 # LOAD
    answer_box 读取背包 || fail "game: the bad bag file was not told"
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "game: it ended after the bad bag file"
    click_at 612 402 # EXIT
    end_program
    [ "$exit_code" -eq 0 ] || fail "game: EXIT after the bad bag ended with $exit_code"
    grep -q "运行时错误" "$work/game_bag.log" && fail "game: an unhandled failure was reported"
    echo "ok: a bad bag file is told and the game goes on to EXIT"
}

case_editor_no_count
case_editor_bad_picture
case_game_no_story
case_game_no_catalog
case_game_bad_bag
exit 0

#!/usr/bin/env bash
# The real programs on damaged data trees, under Xvfb, driven with xdotool.
# A file that ends a program must end it normally (exit code 1, never a
# signal) after the unhandled-failure report, which names the error number
# and the file on stderr and in a message box; a bad bag file is told to the
# player and the game goes on. With the display tool, the game's display
# mode must be given back after the failure as well. Something that is no
# file at all in a data file's place (a FIFO nobody writes to, a socket, a
# device) gives the same report, at once: it never makes a program wait.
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

begin_work

start_xvfb
export LANG=C.UTF-8 LC_ALL=C.UTF-8
[ -n "$tool" ] && hold_game_mode

# A program folder of its own: the program (and the game's display
# watcher, when built) beside a copy of its data tree.
# install NAME PROGRAM TREE
install() {
    local folder=$work/$1
    mkdir -p "$folder"
    cp -r "$data/$3/." "$folder/"
    cp "$2" "$folder/"
    local watcher
    watcher="$(dirname "$2")/wanderer-guardian"
    [ "$3" = wanderer ] && [ -x "$watcher" ] && cp "$watcher" "$folder/"
    echo "$folder/$(basename "$2")"
}

# Puts something that is no data file in the place of a file:
# replace_file KIND PATH, KIND missing, garbage, fifo, socket or device.
replace_file() {
    rm -f "$2"
    case $1 in
    missing) ;;
    garbage) head -c 500 /dev/urandom | tr -d '0-9' >"$2" ;;
    fifo) mkfifo "$2" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    device) ln -s /dev/zero "$2" ;;
    esac
}

# The error a file that cannot be opened gives: not found when nothing is
# there, else a file access error.
open_error() { [ "$1" = missing ] && echo 53 || echo 75; }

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

# --- the editor: the splash click with no background count file (KIND)
case_editor_count() {
    local kind=$1 program
    program=$(install "editor_$kind" "$editor" mapsmith)
    replace_file "$kind" "$work/editor_$kind/pic/块数量.txt"
    start_program "$program" "editor_count_$kind"
    wait_for_window Form3 "editor: no splash"
    sleep 0.3
    # Form3 opens at (649, 473); a click anywhere on it starts the build.
    click_at 700 490
    answer_box mapsmith || fail "editor ($kind count file): no message box after the failed build"
    end_program
    expect_fatal "editor_count_$kind" "$exit_code" "$(open_error "$kind")" "/pic/块数量.txt"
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

# --- the game: ACTION on the start menu reads FILE, which is missing or is
# no file (KIND): the report with ERROR naming it.
# case_game_reads KIND NAME FILE ERROR ACTION
case_game_reads() {
    local kind=$1 name=$2_$1 file=$3 error=$4 action=$5 program
    program=$(install "$name" "$game" wanderer)
    replace_file "$kind" "$work/$name/$file"
    start_program "$program" "$name"
    wait_for_window Form2 "game: no start menu"
    sleep 0.5
    $action
    answer_box wanderer || fail "$name: no message box after $action"
    end_program
    expect_fatal "$name" "$exit_code" "$error" "/$file"
    expect_display_back game
}
press_start() { click_at 596 170; }
hover_start() { xdotool mousemove 300 300 sleep 0.2 mousemove 596 170; } # from the bare background

# --- the game: LOAD with a bag file of garbage or none (KIND): told, and the
# game goes on
case_game_bag() {
    local kind=$1 program
    program=$(install "game_bag_$kind" "$game" wanderer)
    replace_file "$kind" "$work/game_bag_$kind/data/savegames/bag.txt"
    start_program "$program" "game_bag_$kind"
    wait_for_window Form2 "game: no start menu"
    sleep 0.5
    click_at 596 250 # LOAD
    answer_box 读取背包 || fail "game ($kind bag file): it was not told"
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "game ($kind bag file): it ended"
    click_at 612 402 # EXIT
    end_program
    [ "$exit_code" -eq 0 ] || fail "game ($kind bag file): EXIT ended with $exit_code"
    grep -q "运行时错误" "$work/game_bag_$kind.log" && fail "game ($kind bag file): an unhandled failure was reported"
    echo "ok: a $kind bag file is told and the game goes on to EXIT"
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
    play_to_the_map "$program_pid" 350 337 || fail "game: the prompt did not open the map screen"
    answer_box wanderer || fail "game: no message box when the map screen opened"
    end_program
    expect_fatal game_catalog "$exit_code" 53 "/bases/props/propsinfo.txt"
    expect_display_back game
}

case_editor_count missing
case_editor_bad_picture
case_game_reads missing story story.txt 53 press_start
case_game_no_catalog
case_game_bag garbage
for kind in fifo socket device; do
    case_editor_count $kind
    case_game_reads $kind story story.txt "$(open_error $kind)" press_start
    case_game_reads $kind face "bases/Runtime/Gstart/START Press.gif" 53 hover_start
    case_game_bag $kind
done
exit 0

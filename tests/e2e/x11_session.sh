# Sourced by the end-to-end scripts: the tools check (exit 77, skipped,
# without Xvfb or xdotool), a private Xvfb with RandR, the game's 800 x 600
# mode added through the display tool, waiting, and failing with the logs.
#
# The script sets before use: START_SIZE (Xvfb's size), tool (the
# x11_test_tool, may be empty) and work (its temporary folder) unless
# begin_session makes it; start_xvfb and hold_game_mode set xvfb_pid and
# holder_pid for the script's cleanup, start_program sets program_pid.

readonly SKIP=77

require_x_tools() {
    local program
    for program in Xvfb xdotool; do
        if ! command -v "$program" >/dev/null 2>&1; then
            echo "SKIP: $program is not installed"
            exit $SKIP
        fi
    done
}

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

# Waits up to $1 tenths of a second for the command in the other arguments.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

screen_size() { "$tool" size 2>/dev/null; }

# Xvfb picks a free display itself and reports its number when ready. The
# programs talk to it, whatever platform the test run asks for. The server
# must not reset when its last client leaves: a check that connects and
# leaves just before a program starts would otherwise have the program find
# the server in the middle of its reset, unable to take connections. A
# server started again (restart) must not be taken for the last one by its
# number left in the file.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${START_SIZE}x24" +extension RANDR -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 100 grep -q . "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$work/display")
    export QT_QPA_PLATFORM=xcb
}

# Xvfb offers only its own size; the tool adds the game's 800 x 600 and
# keeps it while it runs.
hold_game_mode() {
    "$tool" hold-mode 800 600 >"$work/holder.out" 2>"$work/holder.log" &
    holder_pid=$!
    wait_for 100 grep -q ready "$work/holder.out" || fail "the 800 x 600 mode could not be added"
}

window_named() { # the first visible window with this exact title
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# Waits for the window titled $1 to show, up to $3 tenths of a second (15 s
# by default); fails with $2 when it does not.
wait_for_window() {
    local title=$1
    wait_for "${3:-150}" eval '[ -n "$(window_named "$title")" ]' || fail "$2"
}

click_at() { # x y on the screen
    xdotool mousemove "$1" "$2" sleep 0.2 click 1
}

# After SKIP on the story screen: clicks the falling prompt at the place it
# comes to rest ($2 $3 on the screen) until the game ($1, a process id) shows
# a window other than the story's (the map screen, or a box over it), and
# sets map_window to it. The fall takes as long as the machine makes it; a
# click before the prompt is there lands on the story's background, which
# takes no clicks. False after 30 s.
play_to_the_map() {
    local pid=$1 x=$2 y=$3 story i
    story=$(xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | tail -n1)
    map_window=
    for ((i = 0; i < 60; i++)); do
        xdotool mousemove "$x" "$y" click 1
        sleep 0.5
        map_window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$story" | tail -n1)
        [ -n "$map_window" ] && return 0
    done
    return 1
}

# Answers the message box titled $1 with Enter; false when none comes.
answer_box() {
    box_title=$1
    box=
    wait_for 150 eval 'box=$(window_named "$box_title"); [ -n "$box" ]' || return 1
    sleep 0.3
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key --clearmodifiers Return
    return 0
}

# Each program keeps its own files (the editor's recovery file, its window
# places) in the test's folder: nothing of the user's is read, and nothing
# left by a program that a test killed comes up in the next one.
start_program() { # program log [arguments...]
    local program=$1 log=$2
    shift 2
    XDG_DATA_HOME="$work/data-home" XDG_CONFIG_HOME="$work/config-home" "$program" "$@" >"$work/$log.out" 2>"$work/$log.log" &
    program_pid=$!
}

# Waits for the program to end by itself and sets exit_code; one that has
# not ended after 30 seconds is killed (137).
end_program() {
    local tenths=0
    while kill -0 "$program_pid" 2>/dev/null && [ "$(ps -o stat= -p "$program_pid")" != Z ]; do
        tenths=$((tenths + 1))
        [ "$tenths" -le 300 ] || kill -KILL "$program_pid" 2>/dev/null
        sleep 0.1
    done
    wait "$program_pid" 2>/dev/null
    exit_code=$?
    program_pid=
}

# The usual start of a script that runs one program at a time: a temporary
# work folder, a private Xvfb, and at exit the program ($program_pid), the
# mode holder and Xvfb killed and the folder removed.
begin_work() { # the folder and the cleanup at exit, without Xvfb yet
    work=$(mktemp -d)
    xvfb_pid=
    holder_pid=
    program_pid=
    trap end_session EXIT
}
begin_session() {
    begin_work
    start_xvfb
}
end_session() {
    local pid
    for pid in $program_pid $holder_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}

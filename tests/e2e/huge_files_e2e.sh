#!/usr/bin/env bash
# Map files of gigabytes (sparse, so they cost no disk) against the real
# programs: each reads no further than the map it can use, so its peak
# resident memory (VmHWM, or /usr/bin/time's maximum) stays that of a
# program with a map, whatever the file's size.
#
# Usage: huge_files_e2e.sh <wanderer> <mapsmith>
# The game runs on the offscreen platform; no display is needed.
set -u
[ -x /usr/bin/time ] || { echo "skipped: /usr/bin/time is missing"; exit 77; }

game=$1
editor=$2
readonly HUGE=3G
# Far below the 3 GiB a whole read takes, far above what the programs need.
readonly MOST_KIB=$((400 * 1024))

work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

# map FILE BACKGROUND: 450 cells of that background, no things.
map() {
    local k
    : >"$1"
    for ((k = 0; k < 450; k++)); do printf '"%s","0"\r\n' "$2" >>"$1"; done
}

field() { awk -v key="$2" '$1 == key":" { print $2 }' "/proc/$1/$3"; }

# settled PID: waits until the process has read nothing and used no
# processor time for a second (the map read, the screen up); at most 60 s.
settled() {
    local pid=$1 last= now i
    for ((i = 0; i < 120; i++)); do
        kill -0 "$pid" 2>/dev/null || return 1
        now="$(field "$pid" rchar io) $(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 1
    done
    return 1
}

peak_of() { field "$1" VmHWM status; }

# start_game FILE LOG: the game on the map file, settled; sets game_pid.
start_game() {
    QT_QPA_PLATFORM=offscreen "$game" --map "$1" >"$work/$2" 2>&1 &
    game_pid=$!
    settled "$game_pid" || fail "the game on $(basename "$1") did not settle: $(cat "$work/$2")"
}
stop_game() {
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
}

# The game started on a huge file.
map "$work/start.txt" 1
truncate -s "$HUGE" "$work/start.txt"
start_game "$work/start.txt" game1.log
peak=$(peak_of "$game_pid")
[ "$peak" -lt "$MOST_KIB" ] || fail "the game started on a $HUGE map reached $peak KiB"
echo "ok: the game started on a $HUGE map file: peak $peak KiB"
stop_game

# The game's live reload: its map replaced by a huge one while it runs.
map "$work/live.txt" 1
start_game "$work/live.txt" game2.log
before=$(field "$game_pid" rchar io)
map "$work/live.new" 3
truncate -s "$HUGE" "$work/live.new"
mv "$work/live.new" "$work/live.txt"
# The reload has read the new map (its first 450 lines at least).
for ((i = 0; i < 60; i++)); do
    [ $(($(field "$game_pid" rchar io) - before)) -ge 4000 ] && break
    sleep 0.5
done
settled "$game_pid" || fail "the game did not settle after the reload: $(cat "$work/game2.log")"
[ $(($(field "$game_pid" rchar io) - before)) -ge 4000 ] || fail "the game never read the changed map"
peak=$(peak_of "$game_pid")
[ "$peak" -lt "$MOST_KIB" ] || fail "the game reloading a $HUGE map reached $peak KiB"
echo "ok: the game reloaded its map replaced by a $HUGE file: peak $peak KiB"
stop_game

# The editor's commands on huge files: zeros from the first byte, and a
# whole map followed by zeros.
: >"$work/zeros.txt"
truncate -s "$HUGE" "$work/zeros.txt"
map "$work/tail.txt" 1
truncate -s "$HUGE" "$work/tail.txt"
# The codes: zeros are no map (the check finds errors, the conversion is
# refused); a map with zeros after it has content that is never read (a
# warning; written, but said).
while read -r input command expected; do
    if [ "$command" = check ]; then
        args=(--check "$work/$input.txt")
    else
        args=(--convert "$work/$input.txt" "$work/$input-out.tmx")
    fi
    /usr/bin/time -f %M -o "$work/peak" "$editor" "${args[@]}" </dev/null >"$work/out.log" 2>&1
    code=$?
    peak=$(tail -n1 "$work/peak")
    [ "$code" -eq "$expected" ] || fail "--$command of $input ($HUGE) ended with $code: $(head -c 500 "$work/out.log")"
    [ "$peak" -lt "$MOST_KIB" ] || fail "--$command of $input ($HUGE) reached $peak KiB"
    echo "ok: mapsmith --$command of a $HUGE file ($input): exit $code, peak $peak KiB"
done <<'CASES'
zeros check 1
zeros convert 2
tail check 1
tail convert 1
CASES
exit 0

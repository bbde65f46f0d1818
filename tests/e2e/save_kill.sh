#!/usr/bin/env bash
# The editor's save killed at random moments: 200 saves of a large map into
# one file, the saving process killed with SIGKILL again and again while it
# works. After every kill the file must hold, byte for byte, either the map
# of the last save that finished or the map of the save that was cut short,
# never a mixture, a shortened file or nothing.
#
# Then the same for the recovery file: 100 writes by the editor's recovery
# writer (on its own thread), killed at random moments. After every kill the
# recovery file must read back whole as the map of the last finished write
# or of the one cut short, never as damaged.
#
# Usage: save_kill.sh <save_loop_driver> [saves] [seconds] [recovery writes] [seconds]
set -u
driver=$1
total=${2:-200}
budget=${3:-18} # seconds; the kills stop then and the remaining saves run uncut
writes=${4:-100}
write_budget=${5:-12}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

"$driver" expected "$work" || fail "the expected maps could not be written"
target=$work/map.txt
"$driver" save "$target" 0 1 >/dev/null || fail "the first save failed"
cmp -s "$target" "$work/0.txt" || fail "the first save did not write map 0"

# The time one run takes to start and to finish a save, to spread the kills
# over start-up, whole saves and the moments between them.
start_ms=$(date +%s%3N)
"$driver" save "$target" 1 3 >/dev/null || fail "saving failed"
per_run_ms=$(($(date +%s%3N) - start_ms))
max_delay_ms=$((per_run_ms + 50))

next=1 # the save to do next; saves 0 .. next-1 have finished
kills=0
cut_mid_save=0
begin=$SECONDS
while [ "$next" -lt "$total" ]; do
    remaining=$((total - next))
    "$driver" save "$target" "$next" "$remaining" >"$work/out" 2>"$work/err" &
    pid=$!
    if [ $((SECONDS - begin)) -lt "$budget" ]; then
        delay_ms=$((RANDOM * 32768 + RANDOM))
        delay_ms=$((delay_ms % max_delay_ms))
        sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null # (the shell would report every kill)
    code=$?
    last=$(sed -n 's/^saved //p' "$work/out" | tail -n1)
    if [ "$code" -eq 0 ]; then
        [ "${last:-}" = $((total - 1)) ] || fail "the driver ended without finishing its saves"
    elif [ "$code" -eq 137 ]; then
        kills=$((kills + 1))
    else
        cat "$work/err"
        fail "the driver failed with exit code $code"
    fi
    done_through=$((next - 1))
    [ -n "$last" ] && done_through=$last
    # The file is the map of the last finished save, or of the one after it
    # (killed after its file was in place but before it said so).
    old=$work/$((done_through % 3)).txt
    new=$work/$(((done_through + 1) % 3)).txt
    if cmp -s "$target" "$old"; then
        :
    elif cmp -s "$target" "$new"; then
        cut_mid_save=$((cut_mid_save + 1))
    else
        fail "after kill $kills (saves up to $done_through finished) the file is neither map: $(stat -c %s "$target") bytes"
    fi
    next=$((done_through + 1))
done

cmp -s "$target" "$work/$(((total - 1) % 3)).txt" || fail "the last save is not in the file"
leftovers=$(find "$work" -maxdepth 1 -name 'map.txt?*' | wc -l)
echo "ok: $total saves, $kills kills, $cut_mid_save with the new map in place before the save reported," \
     "$leftovers temporary files left behind by killed saves"

# The recovery file.
data=$work/data
"$driver" recover "$data" 0 1 >/dev/null || fail "the first recovery write failed"
[ "$("$driver" recovered "$data")" = 0 ] || fail "the first recovery write does not read back"
start_ms=$(date +%s%3N)
"$driver" recover "$data" 1 3 >/dev/null || fail "recovery writing failed"
per_run_ms=$(($(date +%s%3N) - start_ms))
max_delay_ms=$((per_run_ms + 50))

next=1
kills=0
cut_mid_write=0
begin=$SECONDS
while [ "$next" -lt "$writes" ]; do
    "$driver" recover "$data" "$next" $((writes - next)) >"$work/out" 2>"$work/err" &
    pid=$!
    if [ $((SECONDS - begin)) -lt "$write_budget" ]; then
        delay_ms=$((RANDOM * 32768 + RANDOM))
        delay_ms=$((delay_ms % max_delay_ms))
        sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    code=$?
    last=$(sed -n 's/^written //p' "$work/out" | tail -n1)
    if [ "$code" -eq 137 ]; then
        kills=$((kills + 1))
    elif [ "$code" -ne 0 ]; then
        cat "$work/err"
        fail "the recovery driver failed with exit code $code"
    fi
    done_through=$((next - 1))
    [ -n "$last" ] && done_through=$last
    holds=$("$driver" recovered "$data")
    if [ "$holds" = $((done_through % 3)) ]; then
        :
    elif [ "$holds" = $(((done_through + 1) % 3)) ]; then
        cut_mid_write=$((cut_mid_write + 1))
    else
        fail "after recovery kill $kills (writes up to $done_through finished) the recovery file holds: $holds"
    fi
    next=$((done_through + 1))
done
[ "$("$driver" recovered "$data")" = $(((writes - 1) % 3)) ] || fail "the last recovery write is not in the file"
echo "ok: $writes recovery writes, $kills kills, $cut_mid_write with the new copy in place before the write reported"
exit 0

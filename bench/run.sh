#!/usr/bin/env bash
# Builds and runs every benchmark, then writes the results table into
# bench/README.md (between its "results" markers) with the machine it ran on.
#
# Usage: bench/run.sh [build dir]   (default: build-bench beside the sources)
#
# Measure on a quiet machine: the script says what the load average was
# before and after, and nothing it measures runs under nice. Takes about
# twenty minutes. Installs the benchmarks' own packages (BENCH_PACKAGES of
# tools/deps.sh) when missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
out=$build/bench-results
reps=8

ROOT=$root
source "$root/tools/deps.sh"
ensure_packages "${BENCH_PACKAGES[@]}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWITH_ARTGEN=OFF -DWITH_TESTS=OFF
fi
targets=(decode_floor_bench map_screen_bench field_reader_bench map_convert_bench walk_bench minimal_window first_frame
         map_walk_window wanderer)
targets+=(mapsmith canvas_build_bench editor_edit_bench palette_growth_bench map_check_bench undo_memory_bench)
cmake --build "$build" -j2 --target "${targets[@]}"

rm -rf "$out"
mkdir -p "$out"
{
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "cpu: $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), $(nproc) cores"
    echo "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
    echo "system: $(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r)"
    echo "qt: $(pkg-config --modversion Qt6Widgets 2>/dev/null || echo unknown)"
    echo "compiler: $(c++ --version | head -n1)"
    echo "load-before: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$out/machine.txt"

load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v l="$load" 'BEGIN { exit !(l > 3) }'; then
    echo "warning: load average $load; the figures will be noisy" >&2
fi

run_bench() {
    local name=$1
    shift
    echo "== $name" >&2
    "$build/bench/$name" --benchmark_repetitions=$reps --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >&2
}
run_bench decode_floor_bench
run_bench map_screen_bench
run_bench field_reader_bench
run_bench map_convert_bench
run_bench canvas_build_bench
run_bench editor_edit_bench
run_bench palette_growth_bench --benchmark_repetitions=5
run_bench walk_bench --benchmark_repetitions=5
run_bench map_check_bench --benchmark_repetitions=5
# Memory in a fresh process: one run, no aggregates.
echo "== undo_memory_bench" >&2
"$build/bench/undo_memory_bench" --benchmark_out="$out/undo_memory_bench.json" --benchmark_out_format=json >&2

# Instructions of the same fixed walk (four loops of map 44, 400 moving ticks
# on each side), which do not move with the machine's load.
echo "== callgrind: the walking loop, game and fair reference" >&2
count_instructions() {
    local name=$1 function=$2 filter=$3
    (cd "$out" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/$name.callgrind" \
        --toggle-collect="$function" "$build/bench/walk_bench" --benchmark_filter="$filter" >"$out/$name.log" 2>&1)
    echo "$name $(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$name.log")"
}
{
    count_instructions game '(anonymous namespace)::walkLoop(map1&)' '^BM_WalkLoopCounted/'
    count_instructions reference '(anonymous namespace)::referenceLoop(bench::MapWalkReference&)' \
        '^BM_ReferenceMapLoopCounted/'
} >"$out/callgrind.txt"

echo "== start-up" >&2
"$here/startup.sh" "$build" 10 >"$out/startup.txt"

echo "== sessions" >&2
# Four loops of the walk each (about 23 s of walking, 400 moving ticks).
for i in 1 2 3 4 5; do
    "$here/session.sh" "$build" 4 10 game >"$out/session-game-$i.txt"
    "$here/session.sh" "$build" 4 1 map-reference >"$out/session-map-reference-$i.txt"
    "$here/session.sh" "$build" 4 1 game2x >"$out/session-game2x-$i.txt"
    "$here/session.sh" "$build" 4 1 minimal >"$out/session-minimal-$i.txt"
    "$here/session.sh" "$build" 1 1 minimal-text >"$out/session-minimal-text-$i.txt"
done

echo "== the editor against its peer" >&2
"$here/peer.sh" "$build" 10 "$out" >"$out/peer.txt"

echo "== palettes of 68, 1000 and 10000 pictures" >&2
"$here/growth.sh" "$build" 3 >"$out/growth.txt"

echo "load-after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"
python3 "$here/report.py" "$out" "$here/README.md"
echo "results in $out; table written to $here/README.md" >&2

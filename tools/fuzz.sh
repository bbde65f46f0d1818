#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan + UBSan, every
# library instrumented) in build-fuzz/ and runs each of them for a while.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 600); without targets, all of them. Targets run
# two at a time under nice (FUZZ_PARALLEL changes that). Each starts from its
# seeds in tests/fuzz/corpus/<target> (copied from the shipped data trees) and
# keeps what it finds in build-fuzz/corpus/<target>; a crashing input lands
# in build-fuzz/artifacts/<target>/ and makes the script fail. Such an input
# belongs in tests/fuzz/regressions/<target>/ once its fault is fixed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-600}
shift || true
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
PARALLEL=${FUZZ_PARALLEL:-2}
ALL_TARGETS=(fuzz_field_reader fuzz_map_reader fuzz_tile_tables fuzz_item_catalog
             fuzz_bag_file fuzz_story fuzz_count_file fuzz_tmx_reader fuzz_tmj_reader)
if [ $# -gt 0 ]; then TARGETS=("$@"); else TARGETS=("${ALL_TARGETS[@]}"); fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DWITH_FUZZERS=ON \
        -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF -DWITH_ARTGEN=OFF >/dev/null
fi
nice cmake --build "$BUILD" -j "${FUZZ_BUILD_JOBS:-2}" --target "${TARGETS[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
    local target=$1
    local corpus=$BUILD/corpus/$target artifacts=$BUILD/artifacts/$target
    local seeds=$ROOT/tests/fuzz/corpus/$target
    mkdir -p "$corpus" "$artifacts"
    local extra=()
    [ -d "$seeds" ] && extra+=("$seeds")
    [ -d "$ROOT/tests/fuzz/regressions/$target" ] && extra+=("$ROOT/tests/fuzz/regressions/$target")
    nice -n 10 "$BUILD/tests/fuzz/$target" "$corpus" "${extra[@]}" \
        -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
        -dict="$ROOT/tests/fuzz/fields.dict" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" >"$BUILD/$target.log" 2>&1
}

running() {
    local n=0 pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
}

mkdir -p "$BUILD"
pids=()
for target in "${TARGETS[@]}"; do
    while [ "$(running)" -ge "$PARALLEL" ]; do sleep 2; done
    echo "== $target: ${SECONDS_EACH} s"
    rm -f "$BUILD/$target.status"
    ( if run_one "$target"; then echo ok; else echo FAILED; fi >"$BUILD/$target.status" ) &
    pids+=($!)
done
wait
failed=0
declare -A STATUS
for target in "${TARGETS[@]}"; do
    STATUS[$target]=$(cat "$BUILD/$target.status" 2>/dev/null || echo FAILED)
    [ "${STATUS[$target]}" = ok ] || failed=1
done

echo
printf '%-20s %-7s %12s %8s %s\n' target result executions seconds artifacts
for target in "${TARGETS[@]}"; do
    log=$BUILD/$target.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    found=$(find "$BUILD/artifacts/$target" -type f | wc -l)
    printf '%-20s %-7s %12s %8s %s\n' "$target" "${STATUS[$target]}" "${runs:-?}" "${secs:-?}" "$found"
done
[ "$failed" -eq 0 ] || { echo "a fuzzer failed: see $BUILD/<target>.log and $BUILD/artifacts/" >&2; exit 1; }

#!/usr/bin/env bash
# Builds everything and runs all tests: the normal build, then the same tests
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# `./test.sh --quick` skips the sanitizer build.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/tools/deps.sh"

ensure_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
# One test more than there are cores: many GUI and end-to-end tests spend
# much of their time waiting for a window system or a child program.
jobs=$(( $(nproc) + 1 ))

echo "== normal build"
build_tree "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$ROOT/build" --output-on-failure -j "$jobs"

if [ "${1:-}" != "--quick" ]; then
    echo "== sanitizer build (ASan + UBSan)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$ROOT/tests/support/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build_tree "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DWITH_SANITIZERS=ON -DWITH_BENCHMARKS=OFF
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$jobs"
fi

#!/usr/bin/env bash
# Builds and starts the game, or the editor with `./run.sh mapsmith`.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/tools/deps.sh"

program=${1:-wanderer}
case "$program" in
    wanderer|mapsmith) ;;
    *) echo "usage: ./run.sh [wanderer|mapsmith]" >&2; exit 2 ;;
esac

ensure_packages "${RUN_PACKAGES[@]}"
build_tree "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "$program: no display found (set DISPLAY, or run it under Xvfb: xvfb-run ./run.sh $program)." >&2
    exit 1
fi
exec "$ROOT/build/$program/$program"

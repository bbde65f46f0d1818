#!/bin/sh
# Builds artgen and regenerates every picture and data file below data/, and
# the programs' menu icons below packaging/icons/.
#
#   tools/make-art.sh            regenerate data/
#   tools/make-art.sh --preview  also write map44.png and sheet.png into the
#                                build folder, to look at the results
#
# The build folder defaults to $TMPDIR/artgen-build; set ARTGEN_BUILD to
# use another one. The output is identical on every run.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${ARTGEN_BUILD:-${TMPDIR:-/tmp}/artgen-build}

cmake -S "$repo/tools/artgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2
"$build/artgen" "$repo/data"
"$build/artgen" --icons "$repo/packaging/icons"

if [ "${1:-}" = "--preview" ]; then
  "$build/artgen" --preview "$build/map44.png" "$repo/data"
  "$build/artgen" --sheet "$build/sheet.png" "$repo/data"
  echo "previews: $build/map44.png $build/sheet.png"
fi

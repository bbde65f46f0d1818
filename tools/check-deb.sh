#!/usr/bin/env bash
# Makes the Debian package from a build folder and checks it by hand, on the
# machine itself (not run by the tests: it installs into the system):
#   1. cpack -G DEB in the build folder;
#   2. lintian: no errors (the warnings that are kept are listed in the README);
#   3. dpkg -i: the launchers (in /usr/games, as Debian keeps games), menu
#      entries, icons, metadata and manual pages are in place, and the
#      programs answer and start from the home folder (offscreen, for three
#      seconds);
#   4. dpkg -r: every file of the package is gone again.
# The package must not be installed before; it is removed at the end even
# when a check fails.
#
# Usage: tools/check-deb.sh [build folder]   (default: build; needs root or sudo)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$ROOT/build}" && pwd)
source "$ROOT/tools/deps.sh"
ensure_packages "${PACKAGING_PACKAGES[@]}"

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

if dpkg-query -W -f='${Status}' wanderer 2>/dev/null | grep -q "ok installed"; then
    echo "The package wanderer is installed already; remove it first (dpkg -r wanderer)." >&2
    exit 1
fi

cmake --build "$build" -j "$(nproc)"
rm -f "$build"/wanderer_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/wanderer_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

echo "== lintian"
lintian --fail-on error --display-info "$deb" || { echo "FAIL: lintian reports errors"; exit 1; }

files=$(mktemp)
cleanup() {
    if dpkg-query -W -f='${Status}' wanderer 2>/dev/null | grep -q "ok installed"; then
        "${sudo[@]}" dpkg -r wanderer >/dev/null
    fi
    rm -f "$files"
}
trap cleanup EXIT

echo "== dpkg -i"
"${sudo[@]}" dpkg -i "$deb"
dpkg -L wanderer >"$files"
for path in /usr/games/wanderer /usr/games/mapsmith /usr/share/man/man6/wanderer.6.gz \
    /usr/share/applications/net.wandererteam.wanderer.desktop \
    /usr/share/applications/net.wandererteam.mapsmith.desktop \
    /usr/share/metainfo/net.wandererteam.wanderer.metainfo.xml \
    /usr/share/metainfo/net.wandererteam.mapsmith.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/wanderer.png /usr/share/icons/hicolor/256x256/apps/mapsmith.png \
    /usr/lib/wanderer/story.txt "/usr/lib/mapsmith/pic/块数量.txt"; do
    [ -e "$path" ] || { echo "FAIL: $path is missing"; exit 1; }
done
cd "$HOME"
for program in wanderer mapsmith; do
    # Through the PATH, as a user at a terminal starts them.
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games "$program" --version
    # Still running after three seconds: it started (timeout ends it with 124).
    code=0
    QT_QPA_PLATFORM=offscreen timeout 3 "/usr/games/$program" >/dev/null 2>&1 || code=$?
    [ "$code" -eq 124 ] || { echo "FAIL: $program ended with $code on start"; exit 1; }
    echo "ok: $program starts from $HOME"
done

echo "== dpkg -r"
"${sudo[@]}" dpkg -r wanderer
left=0
while IFS= read -r path; do
    # Folders the package shares with others (/usr/share/icons/...) stay.
    if [ -f "$path" ] || [ -L "$path" ]; then
        echo "FAIL: left behind: $path"
        left=1
    fi
done <"$files"
for folder in /usr/lib/wanderer /usr/lib/mapsmith /usr/share/doc/wanderer; do
    [ -e "$folder" ] && { echo "FAIL: left behind: $folder"; left=1; }
done
[ "$left" -eq 0 ] || exit 1
echo "ok: installed, ran and removed without leftovers"

#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by run.sh and test.sh; quick when everything is already there.
set -euo pipefail

RUN_PACKAGES=(g++ cmake make pkg-config qt6-base-dev libgl-dev libgif-dev libjpeg-dev
              libx11-dev libxrandr-dev fonts-wqy-zenhei qt6-translations-l10n zlib1g-dev)
# tiled: the peer map editor, run as a black box by the map-format tests
# (tests/mapsmith/convert_test.cpp), which skip themselves without it.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-xserver-utils x11-utils xdotool
               desktop-file-utils appstream imagemagick openbox python3 tiled)
# Making and checking the Debian package (tools/check-deb.sh): CPack finds the
# programs with file and their libraries with dpkg-shlibdeps.
PACKAGING_PACKAGES=(dpkg-dev file lintian)
# The benchmarks (bench/run.sh installs them when missing): the probe's X
# extensions (DAMAGE, XTEST), /usr/bin/time for peak RSS, and the peer map
# editor that bench/peer.sh runs as a black box beside ours.
BENCH_PACKAGES=(libxdamage-dev libxtst-dev time tiled)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds a build folder: build_tree DIR [cmake options...]
build_tree() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)"
}

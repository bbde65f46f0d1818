#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary DESTDIR whose
# path holds spaces and Chinese characters, then
# - the layout: each program beside its data tree in lib/<program>, a
#   relative launcher symlink in bin, menu entries, icons, metadata and
#   manual pages, and nothing else;
# - desktop-file-validate and appstreamcli validate, when installed;
# - --help, --version and refused arguments through the launchers, from
#   another folder and without a display;
# - under Xvfb (xdotool): the game through its launcher from another folder
#   reaches the start menu and, with START, the story screen read from its
#   data tree; the editor opens a good, a short and a damaged map given on
#   its command line once the splash is clicked, tells a missing one, and
#   reports a missing data tree naming the file.
#
# Usage: install_test.sh <build folder> <source folder> [x11_test_tool]
# (CMAKE names the cmake to install with; the one on the PATH by default.)
# Exit 77 (skipped) when only the parts without a display could run.
set -u
[ -n "${E2E_TRACE:-}" ] && { PS4='+ $(date +%s.%N) '; set -x; }

build=$1
source_dir=$2
tool=${3:-}
readonly START_SIZE=1024x768
source "$source_dir/tests/e2e/x11_session.sh"

begin_work
export LANG=C.UTF-8 LC_ALL=C.UTF-8

destdir="$work/安装 根目录"
prefix=/usr/local
P="$destdir$prefix"
elsewhere="$work/别处 folder"
mkdir -p "$elsewhere"

DESTDIR="$destdir" "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed"
echo "ok: installed into $P"

# --- the layout
for program in wanderer mapsmith; do
    link="$P/bin/$program"
    [ -L "$link" ] || fail "$link is not a symlink"
    [ "$(readlink "$link")" = "../lib/$program/$program" ] || fail "$link points to $(readlink "$link")"
    [ -x "$P/lib/$program/$program" ] || fail "no program in lib/$program"
    # The program folder holds the program and its whole data tree (the game
    # also its display watcher), no more.
    helpers=
    [ "$program" = wanderer ] && [ -e "$P/lib/wanderer/wanderer-guardian" ] && helpers=./wanderer-guardian
    diff <(cd "$P/lib/$program" && find . -type f | sort) \
         <(cd "$source_dir/data/$program" && { find . -type f; echo "./$program"; [ -n "$helpers" ] && echo "$helpers"; } | sort) \
        >"$work/tree_$program.log" || fail "lib/$program is not the program and its data tree"
    for size in 16 32 48 64 128 256; do
        icon="$P/share/icons/hicolor/${size}x${size}/apps/$program.png"
        # A PNG signature, then the header's width and height.
        [ "$(od -An -tx1 -N24 "$icon" 2>/dev/null | tr -d ' \n')" = \
          "89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size")" ] \
            || fail "no $size px PNG icon: $icon"
    done
done
expected_other=$(printf '%s\n' bin/mapsmith bin/wanderer \
    share/applications/net.wandererteam.mapsmith.desktop share/applications/net.wandererteam.wanderer.desktop \
    share/doc/wanderer/changelog.gz share/doc/wanderer/copyright \
    share/man/man6/mapsmith.6.gz share/man/man6/wanderer.6.gz \
    share/metainfo/net.wandererteam.mapsmith.metainfo.xml share/metainfo/net.wandererteam.wanderer.metainfo.xml)
other=$(cd "$P" && find . \( -type f -o -type l \) -printf '%P\n' | grep -v -e '^lib/wanderer/' -e '^lib/mapsmith/' \
    -e '^share/icons/hicolor/[0-9]*x[0-9]*/apps/[a-z]*\.png$' | sort)
[ "$other" = "$expected_other" ] || fail "unexpected files installed: $(comm -13 <(echo "$expected_other") <(echo "$other"))"
echo "ok: the layout (programs beside their data trees, launchers, menu entries, icons, metadata)"

# --- the validators
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$P"/share/applications/*.desktop >"$work/desktop.log" 2>&1 \
        || fail "desktop-file-validate"
    [ -s "$work/desktop.log" ] && fail "desktop-file-validate has remarks"
    echo "ok: desktop-file-validate"
else
    echo "skip: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$P"/share/metainfo/*.xml >"$work/appstream.log" 2>&1 \
        || fail "appstreamcli validate"
    echo "ok: appstreamcli validate --no-net"
else
    echo "skip: appstreamcli is not installed"
fi

# --- the command line through the launchers, from elsewhere, no display
cd "$elsewhere" || fail "cannot enter $elsewhere"
# run NAME EXPECTED_CODE PROGRAM ARGUMENTS...: stdout in NAME.out, stderr in NAME.log
run() {
    local name=$1 expected=$2 program=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$P/bin/$program" "$@" \
        >"$work/$name.out" 2>"$work/$name.log"
    local code=$?
    [ "$code" -eq "$expected" ] || fail "$name: exit code $code, expected $expected"
}
expect_in() { # name file text
    grep -qF -- "$3" "$work/$1.$2" || fail "$1: \"$3\" not in its $2"
}
for program in wanderer mapsmith; do
    run "${program}_help" 0 "$program" --help
    expect_in "${program}_help" out "用法：$program"
    expect_in "${program}_help" out "退出码"
    run "${program}_version" 0 "$program" --version
    grep -qx "$program [0-9]*\.[0-9]*\.[0-9]*" "$work/${program}_version.out" || fail "$program --version"
    run "${program}_unknown" 2 "$program" --fullscreen
    expect_in "${program}_unknown" log "未知选项：fullscreen"
    run "${program}_nodisplay" 2 "$program"
    expect_in "${program}_nodisplay" log "no display"
    # An answer that cannot be written is no success.
    for answer in --help --version; do
        env -u DISPLAY timeout 20 "$P/bin/$program" "$answer" >/dev/full 2>"$work/${program}_full.log"
        code=$?
        [ "$code" -eq 1 ] || fail "$program $answer >/dev/full: exit code $code, expected 1"
        expect_in "${program}_full" log "无法写出"
    done
done
run wanderer_argument 2 wanderer "$source_dir/data/wanderer/data/maps/44.txt"
expect_in wanderer_argument log "不接受参数"
run mapsmith_folder 2 mapsmith "$elsewhere"
expect_in mapsmith_folder log "是文件夹"
echo "ok: --help, --version, refused arguments and no display, through the launchers"

# --- the programs on a display
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: the parts on a display need Xvfb and xdotool"
    exit $SKIP
fi
start_xvfb
[ -n "$tool" ] && hold_game_mode

no_report() { # name
    grep -q "运行时错误" "$work/$1.log" && fail "$1: an unhandled failure was reported"
    kill -0 "$program_pid" 2>/dev/null || fail "$1: the program ended"
}
stop_program() {
    kill -TERM "$program_pid" 2>/dev/null
    end_program
}

# The game: the start menu, then START reads the story from the data tree.
# The first program on a fresh display may take long in a sanitizer build
# on a busy machine.
start_program "$P/bin/wanderer" game
wait_for_window Form2 "game: no start menu" 300
sleep 0.5
click_at 596 170 # START
wait_for_window Form1 "game: no story screen after START"
sleep 0.5
no_report game
stop_program
echo "ok: the installed game reaches its start menu and its story"

# The editor with a map on its command line: after the splash click the tool
# window comes up and the program goes on, whatever the map holds.
maps="$work/地图 maps"
mkdir -p "$maps"
cp "$source_dir/data/wanderer/data/maps/44.txt" "$maps/good.txt"
head -n 10 "$maps/good.txt" >"$maps/short.txt"
head -c 3000 /dev/urandom >"$maps/damaged.txt"
editor_with() { # name map
    start_program "$P/bin/mapsmith" "$1" "$2"
    wait_for_window Form3 "$1: no splash"
    sleep 0.3
    click_at 700 490
    wait_for_window 地图编辑器 "$1: no tool window after the splash click"
    sleep 0.3
    no_report "$1"
}
for map in good short damaged; do
    editor_with "editor_$map" "$maps/$map.txt"
    grep -q "地图文件未能载入" "$work/editor_$map.log" && fail "editor_$map: the map was not loaded"
    stop_program
done
start_program "$P/bin/mapsmith" editor_missing "$maps/gone.txt"
wait_for_window Form3 "editor_missing: no splash"
sleep 0.3
click_at 700 490
answer_box mapsmith || fail "editor_missing: the missing map was not reported"
wait_for_window 地图编辑器 "editor_missing: no tool window"
no_report editor_missing
expect_in editor_missing log "地图文件未能载入：$maps/gone.txt"
stop_program
echo "ok: the installed editor opens good, short and damaged maps, and tells a missing one"

# A data tree lost after installing: the splash click reports the file.
mv "$P/lib/mapsmith/pic" "$work/pic.moved"
start_program "$P/bin/mapsmith" editor_lost
wait_for_window Form3 "editor without its tree: no splash"
sleep 0.3
click_at 700 490
answer_box mapsmith || fail "editor without its tree: no message box"
end_program
expect_in editor_lost log "运行时错误 '53':"
expect_in editor_lost log "$P/lib/mapsmith/pic/2.jpg"
[ "$exit_code" -eq 1 ] || fail "editor without its tree: exit code $exit_code"
echo "ok: a lost data tree is reported naming $P/lib/mapsmith/pic/2.jpg"
exit 0

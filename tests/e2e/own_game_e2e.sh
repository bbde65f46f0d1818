#!/bin/bash
# A game installed where the map maker cannot write, as the package installs
# it: the game's folder is mounted read-only in a mount namespace of this
# script's own (skipped where that is not allowed). mapsmith --import refuses
# it and names the way out; mapsmith --copy-game makes a game folder of one's
# own; --import then writes there and never into the installed game; and
# wanderer --data plays the copy, the new picture included.
#
# usage: own_game_e2e.sh MAPSMITH WANDERER
set -u
mapsmith_build=$(dirname "$1")
wanderer_build=$(dirname "$2")

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

command -v unshare >/dev/null || skip "unshare is not installed"
command -v convert >/dev/null || skip "ImageMagick's convert is not installed"
unshare -m true 2>/dev/null || skip "no right to make a mount namespace"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The install's layout: each program in its own folder beside its data tree.
mkdir -p "$work/lib/wanderer" "$work/lib/mapsmith"
cp -a "$wanderer_build/wanderer" "$wanderer_build/wanderer-guardian" "$wanderer_build/bases" \
      "$wanderer_build/data" "$wanderer_build/story.txt" "$work/lib/wanderer/"
cp -a "$mapsmith_build/mapsmith" "$mapsmith_build/pic" "$mapsmith_build/thi" "$work/lib/mapsmith/"
convert -size 32x32 xc:'#a05010' "$work/crate.png" || fail "no picture made"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY

# Everything below runs in the namespace, where the game's folder is read-only.
export work
unshare -m bash -s <<'INSIDE' || exit $?
set -u
fail() { echo "FAIL: $*"; exit 1; }
game="$work/lib/wanderer"
mount --bind "$game" "$game" && mount -o remount,ro,bind "$game" || { echo "SKIP: cannot mount read-only"; exit 77; }
touch "$game/probe" 2>/dev/null && fail "the game's folder is still writable"
mapsmith="$work/lib/mapsmith/mapsmith"
own="$XDG_DATA_HOME/wanderer/games/wanderer"
before=$(cd "$work/lib" && find . -type f -exec md5sum {} + | sort)

# 1. Nobody to ask: refused, nothing written, the own folder and the command named.
"$mapsmith" --import "$work/crate.png" --layer thing --blocking --name crate >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 2 ] || fail "--import into the read-only game ended with $code: $(cat "$work/err")"
grep -q -- "--copy-game" "$work/err" || fail "the message does not name --copy-game: $(cat "$work/err")"
grep -q -- "$own" "$work/err" || fail "the message does not name $own: $(cat "$work/err")"
[ "$(cd "$work/lib" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "something was written"

# 2. The copy, and how to play it.
"$mapsmith" --copy-game >"$work/out" 2>"$work/err" || fail "--copy-game failed: $(cat "$work/err")"
grep -q -- "wanderer --data $own" "$work/out" || fail "--copy-game did not say how to play it: $(cat "$work/out")"
cmp -s "$game/bases/thi/TID.txt" "$own/bases/thi/TID.txt" || fail "the copy's thing table differs"
[ -e "$own/wanderer" ] && fail "the program was copied too"

# 3. --import now writes into the copy, never into the installed game.
"$mapsmith" --import "$work/crate.png" --layer thing --blocking --name crate >"$work/out" 2>"$work/err" \
    || fail "--import into the copy failed: $(cat "$work/err")"
line=$(cat "$work/out")
id=${line##*thing }
[[ "$id" =~ ^-[0-9]+$ ]] || fail "--import said: $line"
[ -f "$own/bases/thi/$id.gif" ] || fail "no $id.gif in the copy"
[ -f "$work/lib/mapsmith/thi/$id.gif" ] || fail "no $id.gif in the editor's folder"
[ -e "$game/bases/thi/$id.gif" ] && fail "the installed game got $id.gif"
grep -q "crate" "$own/bases/thi/TID.txt" || fail "the copy's thing table has no crate"

# 4. The game plays the copy: a map with the crate shows it (nothing it cannot show).
map="$work/crate-map.txt"
for k in $(seq 0 449); do
    if [ "$k" = 30 ]; then printf '"2","%s"\r\n' "$id"; else printf '"2","0"\r\n'; fi
done >"$map"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="common.mapcells.debug=true" \
    timeout 5 "$game/wanderer" --data "$own" --map "$map" 2>"$work/game-err"
code=$?
[ "$code" = 124 ] || fail "the game ended with $code instead of playing: $(cat "$work/game-err")"
grep -q "cannot be read" "$work/game-err" && fail "the game could not show a picture: $(cat "$work/game-err")"
# Without --data the installed game lacks the crate, and says so.
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="common.mapcells.debug=true" \
    timeout 5 "$game/wanderer" --map "$map" 2>"$work/game-err"
grep -q -- "$id.gif cannot be read" "$work/game-err" || fail "the installed game showed the crate: $(cat "$work/game-err")"
echo "PASS"
INSIDE

# Sourced by the start-up and session scripts: a private Xvfb of the game's
# own size (800 x 600, so the game's display mode switch finds the display
# already there and changes nothing), with RandR and DAMAGE.
#
# start_xvfb [WxH] sets DISPLAY and XVFB_PID; stop_xvfb ends it. The editor's
# windows need a larger screen than the game's: its splash lies at (649, 473).

start_xvfb() {
    local fdfile size=${1:-800x600}
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" +extension RANDR -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        grep -q . "$fdfile" && break
        sleep 0.1
    done
    if ! grep -q . "$fdfile"; then
        echo "Xvfb did not start" >&2
        rm -f "$fdfile"
        return 1
    fi
    export DISPLAY=:$(head -n1 "$fdfile")
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
    rm -f "$fdfile"
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
}

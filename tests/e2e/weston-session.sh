#!/bin/bash
# Runs a command as a client of its own Wayland compositor (weston, headless)
# and removes the compositor afterwards, whatever happens.
# Usage: weston-session.sh [--xwayland] [--input] COMMAND [ARG...]
#   --xwayland  weston serves X clients too (XWayland): DISPLAY names its X
#               display, and QT_QPA_PLATFORM is left for the program to choose
#   --input     weston shows its screen in the X server of the session this
#               runs in (xvfb-session.sh), whose keyboard and pointer it
#               takes: xdotool with DISPLAY=$ZV_INPUT_DISPLAY types into it
# The screen can be read with weston-screenshooter (weston runs with --debug).
# The compositor's socket lies in a runtime folder of the session's own
# (XDG_RUNTIME_DIR, mode 0700), so sessions running side by side never meet.
# Exits 77 (CTest's skip) without weston.
set -u
source "$(dirname "$0")/x-windows.sh"
if ! command -v weston >/dev/null 2>&1; then
    echo "weston-session: weston is not installed" >&2
    exit 77
fi

xwayland=0 input=0
while [ $# -gt 0 ]; do
    case $1 in
    --xwayland) xwayland=1 ;;
    --input) input=1 ;;
    *) break ;;
    esac
    shift
done
backend=(--backend=headless-backend.so)
if [ "$input" = 1 ]; then
    [ -n "${DISPLAY:-}" ] || { echo "weston-session: --input needs an X session" >&2; exit 1; }
    export ZV_INPUT_DISPLAY=$DISPLAY
    backend=(--backend=x11-backend.so --use-pixman)
fi
extra=()
if [ "$xwayland" = 1 ]; then
    command -v Xwayland >/dev/null 2>&1 || { echo "weston-session: Xwayland is not installed" >&2; exit 77; }
    extra+=(--xwayland)
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
    x_stop_server "$weston_pid"
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=zv-wayland
# Under the sanitizers: whole call stacks for every allocation, so that what
# the Wayland libraries keep until exit is told by its library
# (tests/sanitizer/lsan.supp) and not by the one frame a fast unwind finds.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
env -u LD_PRELOAD -u FAKETIME weston "${backend[@]}" "${extra[@]}" --debug --no-config --idle-time=0 --width=1280 --height=1024 \
    --socket="$WAYLAND_DISPLAY" --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
unset DISPLAY

# The socket is there once weston accepts clients.
for _ in $(seq 1 400); do
    [ -S "$runtime/$WAYLAND_DISPLAY" ] && break
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston-session: weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -S "$runtime/$WAYLAND_DISPLAY" ]; then
    echo "weston-session: weston made no socket" >&2
    exit 1
fi
if [ "$xwayland" = 1 ]; then
    # weston names the X display it listens on once it does.
    for _ in $(seq 1 200); do
        x_display=$(grep -oE 'xserver listening on display :[0-9]+' "$runtime/weston.log" | grep -oE ':[0-9]+$') && break
        sleep 0.05
    done
    [ -n "${x_display:-}" ] || { echo "weston-session: no XWayland display" >&2; exit 1; }
    export DISPLAY=$x_display
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM=wayland
fi
"$@"

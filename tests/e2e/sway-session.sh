#!/bin/bash
# Runs a command as a client of its own sway (headless, no input devices)
# and removes the compositor afterwards, whatever happens.
# Usage: sway-session.sh [--xwayland] COMMAND [ARG...]
#   --xwayland  sway serves X clients too (XWayland): DISPLAY names its X
#               display, and QT_QPA_PLATFORM is left for the program to choose
# Without --xwayland QT_QPA_PLATFORM is wayland. SWAYSOCK names sway's IPC
# socket (swaymsg -t get_tree tells the windows, their places and the
# focus), and SWAY_RUN the folder sway keeps its log in (sway.log). Sway has
# no keyboard or pointer of its own: one virtual keyboard is plugged in for
# the session (wtype types on the seat), and swaymsg's seat commands move
# and press a virtual pointer.
#
# sway refuses to run as root: run so, it runs as nobody in a runtime folder
# of its own, and the command (still root) reaches its socket by the path
# in WAYLAND_DISPLAY. The command keeps the runtime folder it was given;
# SWAY_USER names the user sway runs as when it is not the command's own.
# Sessions running side by side never meet: each has its own folders.
# Exits 77 (CTest's skip) without sway.
set -u
source "$(dirname "$0")/x-windows.sh"
x_require sway swaymsg
xwayland=0
if [ "${1:-}" = --xwayland ]; then
    xwayland=1
    shift
    x_require Xwayland
fi

run=$(mktemp -d)
chmod 755 "$run"
sway_run=$run/sway
mkdir -m 700 "$sway_run" "$run/home"
as_user=()
export SWAY_USER=
if [ "$(id -u)" -eq 0 ]; then
    x_require setpriv
    chown nobody "$sway_run" "$run/home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    export SWAY_USER=nobody
fi
sway_pid= keyboard_pid=
cleanup() {
    x_stop_server "$keyboard_pid"
    x_stop_server "$sway_pid"
    rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A floating window is placed by sway; an activated one gets the focus, as
# a user who asked for it wants (sway's own default only marks it urgent).
# The exec runs once sway has set up its outputs and X display: it tells
# both.
{
    echo "output HEADLESS-1 resolution 1280x1024 position 0 0"
    if [ "$xwayland" = 1 ]; then echo "xwayland enable"; else echo "xwayland disable"; fi
    echo "focus_on_window_activation focus"
    echo "exec sh -c 'echo \"\${DISPLAY:-}\" >$sway_run/display.part && mv $sway_run/display.part $sway_run/display'"
} >"$run/config"

env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED -u DISPLAY -u WAYLAND_DISPLAY "${as_user[@]}" \
    env HOME="$run/home" XDG_RUNTIME_DIR="$sway_run" XDG_CONFIG_HOME="$run/home" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$run/config" --debug >"$sway_run/sway.log" 2>&1 &
sway_pid=$!

# sway is there once its start-up exec has run.
for _ in $(seq 1 400); do
    [ -f "$sway_run/display" ] && break
    if ! kill -0 "$sway_pid" 2>/dev/null; then
        echo "sway-session: sway did not start:" >&2
        tail -40 "$sway_run/sway.log" >&2
        exit 1
    fi
    sleep 0.05
done
[ -f "$sway_run/display" ] || { echo "sway-session: sway did not start" >&2; tail -40 "$sway_run/sway.log" >&2; exit 1; }
socket=$(cd "$sway_run" && ls wayland-[0-9] 2>/dev/null | head -n 1)
SWAYSOCK=$(ls "$sway_run"/sway-ipc.*.sock 2>/dev/null | head -n 1)
[ -n "$socket" ] && [ -n "$SWAYSOCK" ] || { echo "sway-session: sway made no sockets" >&2; exit 1; }
export WAYLAND_DISPLAY=$sway_run/$socket SWAYSOCK SWAY_RUN=$sway_run
# Under the sanitizers: whole call stacks, as in weston-session.sh.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
# A keyboard plugged in all along (a virtual one that waits): a client
# binds it when it starts, so it misses none of the keys typed later (wtype
# in the test; each run adds a keyboard of its own for a moment).
if command -v wtype >/dev/null 2>&1; then
    wtype -s 3600000 &
    keyboard_pid=$!
    for _ in $(seq 1 200); do
        swaymsg -t get_inputs | grep -q '"type": "keyboard"' && break
        sleep 0.05
    done
fi
unset DISPLAY
if [ "$xwayland" = 1 ]; then
    DISPLAY=$(cat "$sway_run/display")
    [ -n "$DISPLAY" ] || { echo "sway-session: no XWayland display" >&2; exit 1; }
    export DISPLAY
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM=wayland
fi
"$@"

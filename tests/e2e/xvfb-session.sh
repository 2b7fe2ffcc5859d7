#!/bin/bash
# Runs a command inside its own virtual X server and removes the server
# afterwards, whatever happens. Usage: xvfb-session.sh COMMAND [ARG...]
# The server takes the first free display (Xvfb -displayfd), so sessions
# running side by side never meet. The session has a home and runtime folder
# of its own (own-home.sh), and its programs see the same pinned day whatever
# the machine's date (x_pin_today; a script may pin another). Exits 77
# (CTest's skip) without Xvfb.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${ZV_OWN_HOME:-}" ] || exec bash "$here/../session/own-home.sh" bash "$here/xvfb-session.sh" "$@"
source "$here/x-windows.sh"
x_require Xvfb

display_file=$(mktemp)
xvfb_pid=
cleanup() {
    x_clock_state_stop
    x_stop_server "$xvfb_pid"
    rm -f "$display_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -noreset: by default the server resets whenever its last client leaves,
# and a program connecting during the reset is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb_pid=$!

# Xvfb writes its display number once it accepts connections.
for _ in $(seq 1 200); do
    [ -s "$display_file" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "xvfb-session: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -s "$display_file" ]; then
    echo "xvfb-session: Xvfb gave no display" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$display_file" | tr -d '[:space:]')"

# Under load the number can come before the server answers a client; wait
# until one gets through, so the programs under test never meet a dead display.
if command -v xdpyinfo >/dev/null 2>&1; then
    for _ in $(seq 1 200); do
        xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "xvfb-session: Xvfb ended on $DISPLAY" >&2; exit 1; }
        sleep 0.05
    done
    xdpyinfo >/dev/null 2>&1 || { echo "xvfb-session: nothing answers on $DISPLAY" >&2; exit 1; }
fi
export QT_QPA_PLATFORM=xcb
# After the server has started: only the programs of the session run on the
# pinned clock.
x_clock_state_start
x_pin_today "$x_default_today"
"$@"

#!/bin/bash
# Runs a command as a client of its own Wayland compositor (weston, headless)
# and removes the compositor afterwards, whatever happens.
# Usage: weston-session.sh COMMAND [ARG...]
# The compositor's socket lies in a runtime folder of the session's own
# (XDG_RUNTIME_DIR, mode 0700), so sessions running side by side never meet.
# Exits 77 (CTest's skip) without weston.
set -u
if ! command -v weston >/dev/null 2>&1; then
    echo "weston-session: weston is not installed" >&2
    exit 77
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=zv-wayland
unset DISPLAY
# Under the sanitizers: whole call stacks for every allocation, so that what
# the Wayland libraries keep until exit is told by its library
# (tests/sanitizer/lsan.supp) and not by the one frame a fast unwind finds.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
weston --backend=headless-backend.so --no-config --idle-time=0 --width=1280 --height=1024 \
    --socket="$WAYLAND_DISPLAY" --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!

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
export QT_QPA_PLATFORM=wayland
"$@"

#!/bin/bash
# Runs a command as a fresh user session would: a home, configuration, cache,
# data, state and runtime folder of its own, a UTF-8 locale and no session
# bus, all removed afterwards however the command ends. Nothing a test's
# programs write for "the user" (file-dialog history, locks, sockets) reaches
# the real home or /tmp/runtime-*, and tests running side by side never share
# any of it. Usage: own-home.sh COMMAND [ARG...]
set -u
session=$(mktemp -d "${TMPDIR:-/tmp}/zv-session.XXXXXX") || exit 1
cleanup() {
    chmod -R u+w "$session" 2>/dev/null
    rm -rf "$session"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$session/home/.config" "$session/home/.cache" "$session/home/.local/share" "$session/home/.local/state"
mkdir -m 700 "$session/run"
export HOME="$session/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_RUNTIME_DIR="$session/run"
# Without a UTF-8 locale Qt writes window names as Latin-1 STRING holding
# UTF-8 bytes, and nothing finds a window by its Japanese caption.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE SESSION_MANAGER
# The session's bus is where a desktop session puts it, in the runtime
# folder: there is none unless a test starts one (dbus-run-session names its
# own). Left unset, libdbus would start a bus through the X display for each
# program (dbus-launch --autolaunch), forking from a program whose threads
# are busy starting; under the address sanitizer that child can hang on the
# sanitizer's own locks before it runs dbus-launch.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
export ZV_OWN_HOME="$session"

# Not exec: the trap must remove the folder once the command ends.
"$@"

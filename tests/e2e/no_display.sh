#!/bin/bash
# A program started where there is no window system to show it on (a console,
# an ssh login without forwarding, a display that has gone): it says in one
# line what is missing and ends with status 1, with no core dump and nothing
# written in its folder.
# Usage: no_display.sh PROGRAM...
set -eu
source "$(dirname "$0")/x-windows.sh"
x_work_folder

# A display number no server has.
free_display() {
    local n
    for n in $(seq 500 900); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return 0; }
    done
    return 1
}
gone=$(free_display) || x_fail "no free display number"

check() {
    local program=$1 expected=$2 status=0 lines
    shift 2
    mkdir -p "$work/folder"
    (cd "$work/folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program") \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || x_fail "$(basename "$program") $*: status $status, not 1"
    lines=$(wc -l <"$work/err")
    [ "$lines" -eq 1 ] || { cat "$work/err" >&2; x_fail "$(basename "$program") $*: $lines lines on stderr, not one"; }
    grep -q -- "$expected" "$work/err" || x_fail "$(basename "$program") $*: said '$(cat "$work/err")'"
    [ -z "$(ls -A "$work/folder")" ] || x_fail "$(basename "$program") $*: wrote $(ls -A "$work/folder")"
}

for program in "$@"; do
    check "$program" "DISPLAY and WAYLAND_DISPLAY are not set" env
    check "$program" "no X or Wayland display answers (DISPLAY=$gone" env DISPLAY="$gone"
    check "$program" "WAYLAND_DISPLAY=zv-none" env WAYLAND_DISPLAY=zv-none
done
echo "no_display: each program said what is missing and ended with 1"

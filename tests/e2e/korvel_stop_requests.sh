#!/bin/bash
# A stop request (SIGTERM, SIGHUP) when nobody may be at the screen: Korvel
# ends with status 0 after one signal, and no box waits for a person.
# Usage: korvel_stop_requests.sh KORVEL SAMPLEMAKER SCENARIO SIGNAL
#   settings-not-writable  Option.dat cannot be made (a folder the user
#                          cannot write): the error goes to standard error
#   quit-asked             the same folder, the user's 終了 first: the signal
#                          comes while Korvel asks whether to quit without
#                          its settings (after the error's box, answered);
#                          the question goes as cancelled
#   start-up-box           a Wall.jpg that cannot be read: the signal comes
#                          while the start-up's error box is up; the box
#                          goes, Option.dat is written
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
scenario=$3
signal=$4
x_name="korvel_stop_requests ($scenario, $signal)"
korvel_sample_session "$samplemaker"
chmod 755 "$work"
export LC_ALL=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
x_start_window_manager
[ ! -e "$base/Option.dat" ] || x_fail "the sample folder has an Option.dat"

# ends_after_one_signal PID: sends the signal once; Korvel must end by itself
# with status 0.
ends_after_one_signal() {
    kill "-$signal" "$1"
    local status=0
    x_wait_end "$1" || status=$?
    [ "$status" -eq 0 ] || x_fail "Korvel ended with $status after one SIG$signal (124: still running)"
}

case "$scenario" in
settings-not-writable | quit-asked)
    # An ordinary user's view of a folder owned by someone else.
    if [ "$(id -u)" -eq 0 ]; then
        x_require setpriv
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody "$HOME" "$XDG_RUNTIME_DIR"
        chmod 755 "$base"
    else
        as_user=()
        chmod 555 "$base"
    fi
    (cd "$base" && exec "${as_user[@]}" "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    window=$(x_window_of "$korvel_pid" "$main_title") || x_fail "Korvel's window did not come"
    if [ "$scenario" = quit-asked ]; then
        korvel_menu_item "$korvel_pid" "$window" 1 || x_fail "the menu did not open"
        # The save's error first, answered as the user would.
        box=$(x_window_of "$korvel_pid" '^Zelvanto$') || x_fail "the settings' error box did not come"
        xdotool windowactivate --sync "$box" 2>/dev/null || true
        xdotool key Return
        x_window_of "$korvel_pid" '^終了$' >/dev/null || x_fail "Korvel did not ask whether to quit"
    fi
    ends_after_one_signal "$korvel_pid"
    chmod 755 "$base"
    [ ! -e "$base/Option.dat" ] || x_fail "Option.dat was made in a folder the user cannot write"
    grep -q 'Option\.dat' "$work/korvel.err" || x_fail "the settings' error is not on standard error"
    ;;
start-up-box)
    printf 'not a picture' >"$base/Wall.jpg"
    (cd "$base" && exec "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    # The main window is not shown yet: the one visible window is the box.
    x_window_of "$korvel_pid" '^Zelvanto$' >/dev/null || x_fail "the start-up error box did not come"
    ends_after_one_signal "$korvel_pid"
    [ -f "$base/Option.dat" ] || x_fail "Option.dat was not written"
    [ "$(wc -l <"$base/Option.dat")" -eq 34 ] || x_fail "Option.dat has not 34 lines"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "korvel_stop_requests: $scenario, $signal passed"

#!/bin/bash
# One Korvel per folder, whatever the environment of each start says, under a
# window manager. One scenario per run.
# Usage: korvel_one_copy.sh KORVEL SAMPLEMAKER SCENARIO
#   other-runtime-dir  a second start with another XDG_RUNTIME_DIR, and one
#                      with none, finds the first: it comes back to the
#                      front, and the second ends
#   long-runtime-dir   a runtime folder path far over a socket address's
#                      length: the second start still brings the first back
#   folder-gone        the first Korvel's folder deleted: it gives up its
#                      claim, and a Korvel whose folder has the same identity
#                      (its working folder is the deleted one) runs
set -eu
source "$(dirname "$0")/x-windows.sh"

scenario=$3
korvel_case_session "$1" "$2" "$scenario"
export LC_ALL=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
# Korvels asked to end as a logout does, before the cleanup's kill: their
# claims live outside the work folder and go with an ordinary end.
end_korvels() {
    local pid
    for pid in $(jobs -p); do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in $(jobs -p); do x_wait_end "$pid" >/dev/null 2>&1 || true; done
}
trap 'end_korvels; x_cleanup' EXIT
x_start_window_manager

# start_first [ENV...]: the first Korvel in the base folder; sets first_pid
# and window.
start_first() {
    (cd "$base" && exec env "$@" "$korvel") 2>>"$work/korvel.err" &
    first_pid=$!
    window=$(x_window_of "$first_pid" "$main_title") || x_fail "the first Korvel's window did not come"
}

minimise_first() {
    xdotool windowminimize "$window"
    x_wait_for bash -c "! xdotool search --onlyvisible --pid $first_pid --name '$main_title' | grep -q ." ||
        x_fail "the first window did not go to the task bar"
}

# second_start_brings_back_first ENV...: a second start in the same folder
# ends at once with 0, and the first's window is on screen again.
second_start_brings_back_first() {
    minimise_first
    local status=0
    (cd "$base" && exec timeout 20 env "$@" "$korvel") 2>>"$work/korvel.err" || status=$?
    [ "$status" -eq 0 ] || x_fail "the second start ($*) ended with $status (124: it ran)"
    kill -0 "$first_pid" 2>/dev/null || x_fail "the first Korvel ended"
    x_window_of "$first_pid" "$main_title" >/dev/null || x_fail "the first window did not come back ($*)"
}

case "$scenario" in
other-runtime-dir)
    mkdir -m 700 "$work/run-first" "$work/run-second"
    start_first XDG_RUNTIME_DIR="$work/run-first"
    second_start_brings_back_first XDG_RUNTIME_DIR="$work/run-second"
    second_start_brings_back_first -u XDG_RUNTIME_DIR
    ;;
long-runtime-dir)
    long="$work/run"
    while [ "${#long}" -lt 160 ]; do long="$long/a-long-runtime-folder-name"; done
    mkdir -p -m 700 "$long"
    start_first XDG_RUNTIME_DIR="$long"
    second_start_brings_back_first XDG_RUNTIME_DIR="$long"
    ;;
folder-gone)
    start_first
    # Where every Korvel of the user keeps its claims, named after the
    # folder's device and inode.
    uid=$(id -u)
    if [ -d "/run/user/$uid" ] && [ "$(stat -c %u "/run/user/$uid")" = "$uid" ]; then
        locks="/run/user/$uid"
    else
        locks="/tmp/zelvanto-$uid"
    fi
    read -r dev ino < <(stat -c '%d %i' "$base")
    claim="$locks/$(printf 'zelvanto-korvel-%x-%x' "$dev" "$ino")"
    [ -e "$claim.lock" ] && [ -S "$claim.socket" ] || x_fail "the first Korvel's claim is not in $locks"
    [ "$(stat -c %a "$locks")" = 700 ] || [ "$locks" = "/run/user/$uid" ] || x_fail "$locks is not private"
    # A Korvel in the deleted folder itself has that folder's identity: the
    # first must not turn it away, whether it has noticed the deletion yet
    # or is told by the second start.
    (cd "$base" && rm -rf "$base" && exec "$korvel") 2>>"$work/korvel.err" &
    second_pid=$!
    x_window_of "$second_pid" '' >/dev/null || x_fail "the Korvel in a folder of the same identity ended at once"
    kill -0 "$first_pid" 2>/dev/null || x_fail "the first Korvel ended"
    # The claim is the second's now (a lock file names its holder first).
    claim_of_second() { [ "$(head -n 1 "$claim.lock" 2>/dev/null)" = "$second_pid" ]; }
    x_wait_for claim_of_second || x_fail "the first Korvel kept its claim on a folder that is gone"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "korvel_one_copy: $scenario passed"

#!/bin/bash
# Korvel beside a real Syncthing pair: two instances on this machine, each
# with a home of its own, share Korvel's folder with a second folder (the
# other machine). Plan.txt is changed on both sides while they cannot reach
# each other (Korvel's entry dialog on this side, a program on the other),
# then they meet and Syncthing keeps the losing version as
# Plan.sync-conflict-*.txt. Korvel takes the copy in once: every plan of
# both sides in Plan.txt (what the other side removed stays removed), the
# copy moved into conflicts/, the user told once, and Syncthing carries the
# result back to the other side.
# Usage: korvel_syncthing.sh KORVEL SAMPLEMAKER NEWER
#   NEWER  korvel  this side's change is the newer: it stays Plan.txt and
#                  the copy comes from the other side
#          other   the other side's is the newer: Syncthing moves Korvel's
#                  Plan.txt aside as the copy and puts the other one in place
set -eu
source "$(dirname "$0")/x-windows.sh"

newer=$3
pair_tool=$(cd "$(dirname "$0")" && pwd)/syncthing-pair.py
korvel_case_session "$1" "$2" "$newer" syncthing python3
x_start_window_manager

mine=$base            # Korvel's folder
theirs=$work/other    # the other machine's
mkdir "$theirs"
st_a=$work/st-a
st_b=$work/st-b

pair() { python3 "$pair_tool" "$@"; }
rest() { pair rest "$@" >/dev/null; }

fail() {
    local side window status=0
    if [ -n "${korvel_pid:-}" ] && ! kill -0 "$korvel_pid" 2>/dev/null; then
        wait "$korvel_pid" || status=$?
        echo "Korvel has ended, with status $status" >&2
    fi
    for side in "$mine" "$theirs"; do
        echo "$side:" >&2
        ls -la "$side" "$side/conflicts" >&2 2>/dev/null || true
        [ -f "$side/Plan.txt" ] && cat -A "$side/Plan.txt" >&2
    done
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "window on screen: $(xdotool getwindowname "$window" 2>/dev/null)" >&2
    done
    for side in a b; do
        [ -f "$work/st-$side.log" ] && { echo "syncthing $side (last lines):" >&2; tail -n 30 "$work/st-$side.log" >&2; }
    done
    x_fail "$@"
}

# wait_long SECONDS COMMAND...: polls until the command succeeds, for a
# sync round that may take a while on a loaded machine.
wait_long() {
    local tries=$(($1 * 5))
    shift
    for _ in $(seq 1 "$tries"); do
        "$@" 2>/dev/null && return 0
        sleep 0.2
    done
    "$@"
}

# Syncthing is not a program of the session: it runs on the real clock.
st_start() {
    (exec env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED -u FAKETIME_DONT_FAKE_MONOTONIC -u NO_FAKE_STAT \
        STNOUPGRADE=1 syncthing serve --home="$work/st-$1" --no-browser --no-restart --no-upgrade) \
        >>"$work/st-$1.log" 2>&1 &
    eval "st_pid_$1=\$!"
}
st_up() {
    local home=$1 pid=$2
    kill -0 "$pid" 2>/dev/null || return 1
    pair rest "$home" GET /rest/system/status 2>/dev/null |
        python3 -c 'import json, sys; s = json.load(sys.stdin)["connectionServiceStatus"]; sys.exit(0 if s and all(v.get("error") is None for v in s.values()) else 1)'
}
st_stop() {
    local name=$1 pid=$2
    rest "$work/st-$name" POST /rest/system/shutdown 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    x_wait_end "$pid" >/dev/null 2>&1 || { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; }
}

# Both instances up, each listening where the other dials: a port picked
# free may be taken by another program before Syncthing binds it, so the
# pair gets new ports and starts again.
start_pair() {
    local attempt
    for attempt in 1 2 3 4 5; do
        st_start a
        st_start b
        if wait_long 30 st_up "$st_a" "$st_pid_a" && wait_long 30 st_up "$st_b" "$st_pid_b"; then
            return 0
        fi
        echo "$x_name: the pair did not come up (attempt $attempt), new ports" >&2
        st_stop a "$st_pid_a"
        st_stop b "$st_pid_b"
        pair ports "$st_a" "$st_b"
    done
    fail "Syncthing did not start"
}

a_id() { pair other-id "$st_b"; }
b_id() { pair other-id "$st_a"; }
# The second instance first: the first dials it.
set_paused() {
    rest "$st_b" PATCH "/rest/config/devices/$(a_id)" "{\"paused\": $1}"
    rest "$st_a" PATCH "/rest/config/devices/$(b_id)" "{\"paused\": $1}"
}
scan() { rest "$1" POST /rest/db/scan?folder=zv-plans; }
both_connected() { pair connected "$st_a" "$1" && pair connected "$st_b" "$1"; }
both_idle() { pair idle "$st_a" && pair idle "$st_b"; }
same_plan() { [ -f "$theirs/Plan.txt" ] && cmp -s "$mine/Plan.txt" "$theirs/Plan.txt"; }

# Lines as Korvel writes them: sorted (plain digits and ASCII here), CR LF.
lines_to() {
    local file=$1
    shift
    printf '%s\r\n' "$@" >"$file"
}
expect_lines() {
    local file=$1
    shift
    lines_to "$work/expected" "$@"
    wait_long 30 cmp -s "$work/expected" "$file" ||
        { diff <(cat -A "$work/expected") <(cat -A "$file") >&2 || true; fail "$file is not as expected"; }
}
notices() { { xdotool search --all --onlyvisible --pid "$korvel_pid" --name '^予定ファイル$' 2>/dev/null || true; } | wc -l; }
notice_shown() { [ "$(notices)" -gt 0 ]; }

first="$d:0:first:"
both="$((d + 5)):0:on both sides:"
removed="$((d + 6)):0:removed on the other side:"
typed="$d:0:typed on this side:"
other_added="$((d + 2)):0:from the other side:"

# The plan both sides start from, on this side; Syncthing brings it over.
lines_to "$mine/Plan.txt" "$first" "$both" "$removed"
pair generate "$st_a" "$st_b" "$mine" "$theirs"
start_pair
wait_long 60 both_connected yes || fail "the two instances did not connect"
wait_long 60 same_plan || fail "Plan.txt did not reach the other side"
wait_long 60 both_idle || fail "the folder was not in sync"

(cd "$mine" && exec "$korvel") 2>>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" "$main_title") || fail "Korvel's window did not come"

# Apart: each side changes the plan on its own.
set_paused true
wait_long 60 both_connected no || fail "the two instances did not part"

lines_to "$theirs/.editor.tmp" "$first" "$other_added" "$both"
mv "$theirs/.editor.tmp" "$theirs/Plan.txt"

dialog=$(korvel_entry_dialog "$korvel_pid" "$window" "$day_x" "$day_y" "$dialog_title") ||
    fail "the entry dialog did not open"
korvel_dialog_click "$dialog" 124 274   # EditP1
xdotool type --delay 40 "typed on this side"
sleep 0.2
korvel_dialog_click "$dialog" 45 300    # ButtonP1 追加
korvel_dialog_click "$dialog" 45 327    # Button1 予定更新
x_wait_for korvel_entry_dialog_gone || fail "the entry dialog did not close"
expect_lines "$mine/Plan.txt" "$first" "$typed" "$both" "$removed"
cp "$mine/Plan.txt" "$work/mine.txt"
cp "$theirs/Plan.txt" "$work/theirs.txt"

# Syncthing keeps the newer change as Plan.txt: the other side's stamp is
# set a while before or after this side's.
mine_stamp=$(stat -c %Y "$mine/Plan.txt")
case "$newer" in
korvel) theirs_stamp=$((mine_stamp - 100)) loser=$work/theirs.txt ;;
other) theirs_stamp=$((mine_stamp + 100)) loser=$work/mine.txt ;;
*)
    echo "unknown side $newer" >&2
    exit 2
    ;;
esac
env -u LD_PRELOAD touch -d "@$theirs_stamp" "$theirs/Plan.txt"
scan "$st_a" || fail "this side's scan failed"
scan "$st_b" || fail "the other side's scan failed"

# They meet: Syncthing writes its conflict copy, Korvel takes it in.
set_paused false
wait_long 60 notice_shown || fail "the user was not told of a conflict copy"
notice=$(xdotool search --all --onlyvisible --pid "$korvel_pid" --name '^予定ファイル$' | head -n 1)
xdotool windowactivate --sync "$notice" 2>/dev/null || true
xdotool key Return
notice_gone() { [ "$(notices)" -eq 0 ]; }
x_wait_for notice_gone || fail "the notice did not close"

merged=("$first" "$typed" "$other_added" "$both")
expect_lines "$mine/Plan.txt" "${merged[@]}"
copies=("$mine"/conflicts/Plan.sync-conflict-*.txt)
[ "${#copies[@]}" -eq 1 ] && [ -f "${copies[0]}" ] || fail "not one conflict copy in conflicts/"
copy=$(basename "${copies[0]}")
[[ $copy =~ ^Plan\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7}\.txt$ ]] || fail "$copy is not Syncthing's name"
cmp -s "$loser" "${copies[0]}" || fail "the copy in conflicts/ is not the losing version"
[ ! -e "$mine/$copy" ] || fail "the copy was left beside Plan.txt"

# Syncthing carries Korvel's result and the move to the other side.
scan "$st_a" || fail "this side's scan failed"
wait_long 60 same_plan || fail "the other side did not get the merged Plan.txt"
wait_long 60 test -f "$theirs/conflicts/$copy" || fail "the other side did not get conflicts/$copy"
wait_long 60 test ! -e "$theirs/$copy" || fail "the copy stayed beside the other side's Plan.txt"
wait_long 60 both_idle || fail "the folder did not settle"
expect_lines "$theirs/Plan.txt" "${merged[@]}"
expect_lines "$mine/Plan.txt" "${merged[@]}"
notice_gone || fail "the user was told again"
leftovers=$(find "$mine" "$theirs" -maxdepth 1 -name 'Plan.sync-conflict-*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "a conflict copy is left beside Plan.txt"

kill -TERM "$korvel_pid"
x_wait_end "$korvel_pid" || fail "Korvel did not end after SIGTERM"
st_stop a "$st_pid_a"
st_stop b "$st_pid_b"
echo "korvel_syncthing: $newer passed"

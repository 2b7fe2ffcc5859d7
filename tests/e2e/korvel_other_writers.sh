#!/bin/bash
# Korvel in an X session under a window manager (openbox) with other
# programs at its folder: a second copy, an editor or sync tool replacing or
# rewriting Plan.txt, Brimsel, signals and a kill. One scenario per run.
# Usage: korvel_other_writers.sh KORVEL BRIMSEL SAMPLEMAKER SCENARIO
#   second-copy       a second Korvel in the same folder (by a link) brings
#                     the first back to the front and ends, touching nothing
#   replaced          Plan.txt replaced and rewritten in place while Korvel
#                     runs, then a dialog cancelled: every new line is kept
#   case-name         Plan.txt removed and PLAN.TXT written while the dialog is
#                     open, then a Plan.txt written beside it: each time the
#                     file under the new name is merged, nothing lost
#   slow-writer       a program rewriting Plan.txt in place, ten lines every
#                     0.5 s, when the dialog closes: nothing written half-read
#   conflict-copy     a sync tool's conflict copy beside Plan.txt: its plans
#                     taken in, the copy moved into conflicts/, the user told
#   during-dialog     Plan.txt changed while the entry dialog is open: merged
#   brimsel           Brimsel converting while Korvel adds a plan between its
#                     two clicks: nothing lost
#   sigterm           SIGTERM with the entry dialog open: cancelled, Plan.txt
#                     saved as after any dialog, Option.dat written, status 0
#   after-kill        a Korvel killed with SIGKILL does not block the next
#   read-only-folder  a folder the user cannot write: Korvel starts, and a
#                     plan file the user may write still gets saved, in place
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
brimsel=$(realpath "$2")
samplemaker=$(realpath "$3")
scenario=$4
x_name="korvel_other_writers ($scenario)"
korvel_sample_session "$samplemaker"
chmod 755 "$work"
x_start_window_manager

fail() {
    [ -f "$base/Plan.txt" ] && { echo "Plan.txt:" >&2; cat -A "$base/Plan.txt" >&2; }
    x_fail "$@"
}

# start_korvel [COMMAND PREFIX...]: Korvel in the base folder; sets
# korvel_pid and window.
start_korvel() {
    (cd "$base" && exec "$@" "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    window=$(x_window_of "$korvel_pid" "$main_title") || fail "Korvel's window did not come"
}

# Lines as Korvel writes them: sorted (plain digits and ASCII here), CR LF.
write_plan() { printf '%s\r\n' "$@" >"$base/Plan.txt"; }
expect_plan() { expect_file Plan.txt "$@"; }
# expect_file NAME LINE...: the file of that name in the base folder.
expect_file() {
    local name=$1
    shift
    printf '%s\r\n' "$@" >"$work/expected"
    x_wait_for cmp -s "$work/expected" "$base/$name" || { diff <(cat -A "$work/expected") <(cat -A "$base/$name") >&2; fail "$name is not as expected"; }
}

# The entry dialog of $day; sets dialog.
open_entry_dialog() {
    dialog=$(korvel_entry_dialog "$korvel_pid" "$window" "$day_x" "$day_y" "$dialog_title") ||
        fail "the entry dialog did not open"
}
type_and_add() {
    korvel_dialog_click "$dialog" 124 274   # EditP1
    xdotool type --delay 40 "$1"
    sleep 0.2
    korvel_dialog_click "$dialog" 45 300    # ButtonP1 追加
}
commit_dialog() { korvel_dialog_click "$dialog" 45 327; }    # Button1 予定更新
cancel_dialog() { korvel_dialog_click "$dialog" 338 327; }   # Button2 キャンセル
wait_dialog_gone() { x_wait_for korvel_entry_dialog_gone || fail "the entry dialog did not close"; }

# Another program's save: a new file renamed over Plan.txt.
replace_plan() {
    printf '%s\r\n' "$@" >"$base/.other.tmp"
    mv "$base/.other.tmp" "$base/Plan.txt"
}

case "$scenario" in
second-copy)
    write_plan "$d:0:first:"
    start_korvel
    xdotool windowminimize "$window"
    x_wait_for bash -c "! xdotool search --onlyvisible --pid $korvel_pid --name '$main_title' | grep -q ." ||
        fail "the window did not go to the task bar"
    ln -s "$base" "$work/link"
    listing() { ls -la --time-style=full-iso "$base"; }
    before=$(listing)
    status=0
    (cd "$work/link" && timeout 20 "$korvel") 2>>"$work/korvel.err" || status=$?
    [ "$status" -eq 0 ] || fail "the second copy ended with $status"
    kill -0 "$korvel_pid" 2>/dev/null || fail "the first copy ended"
    x_window_of "$korvel_pid" "$main_title" >/dev/null || fail "the first copy's window did not come back"
    [ "$(listing)" = "$before" ] || fail "the second copy touched the folder"
    # A Korvel in another folder runs beside it.
    mkdir "$work/other"
    "$samplemaker" "$work/other" >/dev/null
    (cd "$work/other" && exec "$korvel") 2>>"$work/korvel.err" &
    other_pid=$!
    x_window_of "$other_pid" "$main_title" >/dev/null || fail "a Korvel in another folder did not start"
    ;;
replaced)
    write_plan "$d:0:first:"
    start_korvel
    sleep 0.5
    replace_plan "$d:0:first:" "$((d + 1)):0:replaced:"
    sleep 1.5
    # In place: the same file truncated and written.
    printf '%s\r\n' "$d:0:first:" "$((d + 1)):0:replaced:" "$((d + 2)):0:in place:" >"$base/Plan.txt"
    sleep 1.5
    open_entry_dialog
    cancel_dialog
    wait_dialog_gone
    expect_plan "$d:0:first:" "$((d + 1)):0:replaced:" "$((d + 2)):0:in place:"
    ;;
case-name)
    write_plan "$d:0:first:"
    start_korvel
    open_entry_dialog
    rm "$base/Plan.txt"
    printf '%s\r\n' "$d:0:first:" "$((d + 1)):0:in PLAN.TXT:" >"$base/PLAN.TXT"
    cancel_dialog
    wait_dialog_gone
    expect_file PLAN.TXT "$d:0:first:" "$((d + 1)):0:in PLAN.TXT:"
    [ ! -e "$base/Plan.txt" ] || fail "a Plan.txt was made beside PLAN.TXT"
    # The other way: Korvel on PLAN.TXT, another program writes Plan.txt.
    open_entry_dialog
    printf '%s\r\n' "$((d + 2)):0:in Plan.txt:" >"$base/Plan.txt"
    cancel_dialog
    wait_dialog_gone
    expect_plan "$d:0:first:" "$((d + 1)):0:in PLAN.TXT:" "$((d + 2)):0:in Plan.txt:"
    ;;
slow-writer)
    lines=()
    for n in $(seq 10 50); do lines+=("$((d + 3)):0:slow $n:"); done
    write_plan "${lines[@]}"
    start_korvel
    open_entry_dialog
    type_and_add "typed"
    # Truncated, then ten lines every 0.5 s through the same open file.
    (
        exec 3>"$base/Plan.txt"
        for at in 0 10 20 30 40; do
            printf '%s\r\n' "${lines[@]:$at:10}" >&3
            if [ "$at" -lt 40 ]; then sleep 0.5; fi
        done
    ) &
    writer_pid=$!
    sleep 0.8
    commit_dialog
    wait_dialog_gone
    wait "$writer_pid"
    expect_plan "$d:0:typed:" "${lines[@]}"
    sleep 2   # a save that waited for the file to hold still comes and goes
    expect_plan "$d:0:typed:" "${lines[@]}"
    ;;
conflict-copy)
    write_plan "$d:0:first:"
    start_korvel
    copy=Plan.sync-conflict-20270101-120000-ABCDEF7.txt
    printf '%s\r\n' "$d:0:first:" "$((d + 2)):0:from the other machine:" >"$base/.sync.tmp"
    mv "$base/.sync.tmp" "$base/$copy"
    notice=$(x_window_of "$korvel_pid" '^予定ファイル$') || fail "the user was not told"
    xdotool windowactivate --sync "$notice" 2>/dev/null || true
    xdotool key Return
    expect_plan "$d:0:first:" "$((d + 2)):0:from the other machine:"
    [ -f "$base/conflicts/$copy" ] && [ ! -e "$base/$copy" ] || fail "the copy was not moved into conflicts/"
    ;;
during-dialog)
    write_plan "$d:0:first:" "$((d + 5)):0:later:"
    start_korvel
    open_entry_dialog
    type_and_add "typed"
    replace_plan "$d:0:first:" "$((d + 3)):0:theirs:" "$((d + 5)):0:later:"
    commit_dialog
    wait_dialog_gone
    expect_plan "$d:0:first:" "$d:0:typed:" "$((d + 3)):0:theirs:" "$((d + 5)):0:later:"
    ;;
brimsel)
    write_plan "$d:0:first:"
    start_korvel
    (cd "$base" && exec "$brimsel") 2>>"$work/korvel.err" &
    brimsel_pid=$!
    converter=$(x_window_of "$brimsel_pid" '^Drov2 -> Drov3$') || fail "Brimsel's window did not come"
    # Raised first: Korvel's window may lie over it.
    button() {
        xdotool windowactivate --sync "$converter" 2>/dev/null || xdotool windowraise "$converter"
        xdotool mousemove --window "$converter" 156 52 click 1
        sleep 0.3
    }
    button   # converts
    open_entry_dialog
    type_and_add "added in Korvel"
    commit_dialog
    wait_dialog_gone
    expect_plan "$d:0:added in Korvel:" "$d:0:first:"
    button   # saves, having read the file again
    x_wait_end "$brimsel_pid" || fail "Brimsel did not end after saving"
    expect_plan "$d:0:added in Korvel:" "$d:0:first:"
    ;;
sigterm)
    write_plan "$((d + 5)):0:later:" "$d:0:first:"   # not in order: the save sorts
    [ ! -e "$base/Option.dat" ] || fail "the sample folder has an Option.dat"
    start_korvel
    open_entry_dialog
    type_and_add "never committed"
    kill -TERM "$korvel_pid"
    status=0
    x_wait_end "$korvel_pid" || status=$?
    [ "$status" -eq 0 ] || fail "Korvel ended with $status after SIGTERM"
    expect_plan "$d:0:first:" "$((d + 5)):0:later:"
    [ -f "$base/Option.dat" ] || fail "Option.dat was not written"
    [ "$(wc -l <"$base/Option.dat")" -eq 34 ] || fail "Option.dat has not 34 lines"
    ;;
after-kill)
    start_korvel
    kill -KILL "$korvel_pid"
    wait "$korvel_pid" 2>/dev/null || true
    start_korvel
    ;;
read-only-folder)
    # An ordinary user's view of a folder owned by someone else: its files
    # readable, Plan.txt and Option.dat the user's own.
    write_plan "$d:0:first:"
    if [ "$(id -u)" -eq 0 ]; then
        x_require setpriv
        chown nobody "$base/Plan.txt"
        # The build may lie in a home only its owner enters (a clone in
        # /root): the other user runs a copy of the program. It has a home
        # and a runtime folder of its own.
        mkdir -m 755 "$work/bin"
        cp "$korvel" "$work/bin/korvel"
        korvel=$work/bin/korvel
        mkdir -m 700 "$work/nobody-home" "$work/nobody-run"
        chown nobody "$work/nobody-home" "$work/nobody-run"
        # libfaketime's shared clock state (x_pin_today) belongs to root:
        # the other user's Korvel makes one of its own, and removes it when
        # it ends; setpriv itself runs on the real clock.
        as_user=(env -u LD_PRELOAD -u FAKETIME_SHARED setpriv --reuid=nobody --regid=nogroup --clear-groups
            env LD_PRELOAD="$LD_PRELOAD" HOME="$work/nobody-home" XDG_CONFIG_HOME= XDG_CACHE_HOME= XDG_DATA_HOME=
            XDG_STATE_HOME= XDG_RUNTIME_DIR="$work/nobody-run")
        chmod 755 "$base"
    else
        as_user=()
        chmod 555 "$base"
    fi
    start_korvel "${as_user[@]}"
    open_entry_dialog
    type_and_add "saved in place"
    commit_dialog
    wait_dialog_gone
    expect_plan "$d:0:first:" "$d:0:saved in place:"
    kill -TERM "$korvel_pid"
    x_wait_end "$korvel_pid" || fail "Korvel did not end after SIGTERM"
    chmod 755 "$base"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "korvel_other_writers: $scenario passed"

#!/bin/bash
# Korvel pinned to the desktop (Korvel.ini [Desktop] Pinned=true) under a
# window manager (openbox): the window's _NET_WM_STATE holds below, sticky,
# skip taskbar and skip pager, it opens at its stored position, keeps all of
# it without the title bar, and has it all again after a restart.
# Usage: korvel_pinned.sh KORVEL SAMPLEMAKER
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
x_require xwininfo xprop
korvel_sample_session "$samplemaker"
x_start_window_manager

start_korvel() {
    (cd "$base" && exec "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    window=$(x_window_of "$korvel_pid" '') || x_fail "no window"
    x_wait_for bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q '='" || x_fail "openbox took no window"
}
quit_korvel() {
    korvel_menu_item "$korvel_pid" "$window" 1
    x_wait_end "$korvel_pid" || x_fail "Korvel did not end from its menu"
}
states() { xprop -id "$window" _NET_WM_STATE; }
# Below, out of taskbar and pager, and on every workspace: sticky, or (for a
# window manager without that state, as openbox) on desktop 0xFFFFFFFF.
pinned() {
    local s
    s=$(states)
    for state in BELOW SKIP_TASKBAR SKIP_PAGER; do
        case $s in *"_NET_WM_STATE_$state"*) ;; *) return 1 ;; esac
    done
    case $s in *_NET_WM_STATE_STICKY*) return 0 ;; esac
    [ "$(xprop -id "$window" _NET_WM_DESKTOP | sed -n 's/.*= *//p')" = 4294967295 ]
}
viewable() { xwininfo -id "$window" | grep -q 'IsViewable'; }
outer_corner() {
    local x y left top
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}')"
    read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',') || true
    echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}
at_stored_corner() { [ "$(outer_corner)" = "237 181" ]; }

# A first run writes Option.dat; then the position and the switch are set.
start_korvel
states | grep -q BELOW && x_fail "pinned before it was asked: $(states)"
xdotool set_desktop 1
x_wait_for bash -c "! xwininfo -id $window | grep -q IsViewable" || x_fail "an unpinned window shows on every workspace"
xdotool set_desktop 0
x_wait_for viewable || x_fail "the unpinned window did not come back with its workspace"
quit_korvel
sed -i '10s/.*/237\r/;11s/.*/181\r/' "$base/Option.dat"
printf '[Desktop]\nPinned=true\n' >"$base/Korvel.ini"

for run in 1 2; do
    start_korvel
    x_wait_for pinned || x_fail "run $run: not pinned: $(states)"
    x_wait_for at_stored_corner || x_fail "run $run: opened at $(outer_corner), not at the stored 237 181"
    # Another workspace shows it too.
    xdotool set_desktop 1
    x_wait_for bash -c "[ \"\$(xdotool get_desktop)\" = 1 ]" || x_fail "openbox did not switch workspaces"
    viewable || x_fail "run $run: not shown on another workspace"
    xdotool set_desktop 0
    # Without the title bar (pop-up menu, タイトルバー表示, 非表示) it stays pinned.
    korvel_menu_item_open "$korvel_pid" "$window"
    xdotool key --repeat 4 --delay 60 Up
    sleep 0.1
    xdotool key Right
    sleep 0.2
    xdotool key Down Return
    x_wait_for bash -c "[ \"\$(xprop -id $window _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')\" = '0,0,0,0' ]" ||
        x_fail "run $run: the title bar did not go"
    sleep 0.3
    pinned || x_fail "run $run: no longer pinned without the title bar: $(states)"
    quit_korvel
done
grep -q '^Pinned=true' "$base/Korvel.ini" || x_fail "Korvel.ini lost the switch: $(cat "$base/Korvel.ini")"

# Switched off and on again on the settings dialog's desktop page: the
# window follows at once, where it is.
start_korvel
x_wait_for pinned || x_fail "not pinned at the third start: $(states)"
corner=$(outer_corner)
toggle_pinned() {
    local dialog
    dialog=$(korvel_desktop_page "$korvel_pid" "$window") || x_fail "no settings dialog on its desktop page"
    korvel_dialog_click "$dialog" 80 105
    korvel_settings_apply "$dialog" || x_fail "the settings dialog stayed"
}
toggle_pinned
x_wait_for bash -c "! xprop -id $window _NET_WM_STATE | grep -q 'BELOW\|SKIP_TASKBAR'" || x_fail "still pinned after the switch: $(states)"
x_wait_for bash -c "[ \"\$(xprop -id $window _NET_WM_DESKTOP | sed -n 's/.*= *//p')\" = 0 ]" ||
    x_fail "not back on its workspace: $(xprop -id "$window" _NET_WM_DESKTOP)"
grep -q '^Pinned=false' "$base/Korvel.ini" || x_fail "Korvel.ini: $(cat "$base/Korvel.ini")"
toggle_pinned
x_wait_for pinned || x_fail "not pinned again after the switch: $(states)"
[ "$(outer_corner)" = "$corner" ] || x_fail "the switch moved the window from $corner to $(outer_corner)"
quit_korvel
exit 0

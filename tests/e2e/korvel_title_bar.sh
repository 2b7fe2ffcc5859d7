#!/bin/bash
# Korvel's title bar switched off and on (pop-up menu, タイトルバー表示) under a
# window manager (openbox): through several cycles the window keeps its outer
# top-left corner, the picture moves to that corner while the bar is off, a
# right click opens the menu at the pointer, and closing stores the window's
# real outer position in Option.dat.
# Usage: korvel_title_bar.sh KORVEL SAMPLEMAKER placed|stored
#   placed  no stored position: the window manager places the window
#   stored  Option.dat holds a position: the window opens there
set -eu
source "$(dirname "$0")/x-windows.sh"

how=$3
korvel_case_session "$1" "$2" "$how" xwininfo xprop
x_start_window_manager
if [ "$how" = stored ]; then
    # The defaults with the position changed: lines 10 and 11.
    (cd "$base" && exec "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    window=$(x_window_of "$korvel_pid" '') || x_fail "no window"
    korvel_menu_item "$korvel_pid" "$window" 1
    x_wait_end "$korvel_pid" || x_fail "Korvel did not end from its menu"
    sed -i '10s/.*/237\r/;11s/.*/181\r/' "$base/Option.dat"
fi

# The outer top-left corner of a client window (frame included), from the
# window manager's frame extents, as "x y".
outer_corner() {
    local x y left top
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}')"
    read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',') || true
    echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}
client_corner() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x " " y}'
}
frame_top() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',' | awk '{print $3 + 0}'; }

(cd "$base" && exec "$korvel") 2>>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" '') || x_fail "no window"
x_wait_for bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q '='" || x_fail "openbox gave no frame"
sleep 0.5
corner=$(outer_corner "$window")
[ "$how" != stored ] || [ "$corner" = "237 181" ] || x_fail "opened at $corner, not at the stored 237 181"
[ "$(frame_top "$window")" -gt 0 ] || x_fail "no title bar at start"

# Pop-up menu, タイトルバー表示 (4th from the end), then its N-th item: 1 表示, 2 非表示.
title_bar_item() {
    korvel_menu_item_open "$korvel_pid" "$window"
    xdotool key --repeat 4 --delay 60 Up
    sleep 0.1
    xdotool key Right
    sleep 0.2
    [ "$1" -eq 2 ] && xdotool key Down
    sleep 0.1
    xdotool key Return
    sleep 0.5
}

for cycle in 1 2 3; do
    title_bar_item 2
    x_wait_for bash -c "[ \"\$(xprop -id $window _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')\" = '0,0,0,0' ]" ||
        x_fail "cycle $cycle: the frame is still there after 非表示"
    sleep 0.3
    [ "$(client_corner "$window")" = "$corner" ] ||
        x_fail "cycle $cycle: the picture is at $(client_corner "$window"), not at the outer corner $corner"
    title_bar_item 1
    x_wait_for bash -c "[ \"\$(xprop -id $window _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')\" != '0,0,0,0' ]" ||
        x_fail "cycle $cycle: no frame after 表示"
    sleep 0.3
    [ "$(outer_corner "$window")" = "$corner" ] ||
        x_fail "cycle $cycle: the window moved from $corner to $(outer_corner "$window")"
done

# The menu opens at the pointer: the window that comes with the right click.
read -r cx cy < <(client_corner "$window")
visible() { xdotool search --onlyvisible --pid "$korvel_pid" --name '' | sort; }
visible >"$work/before"
xdotool mousemove --window "$window" 120 207 click 3
x_wait_for bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $korvel_pid --name '' | sort | comm -13 $work/before -)\" ]" ||
    x_fail "no pop-up menu"
menu=$(visible | comm -13 "$work/before" - | head -n 1)
read -r mx my < <(client_corner "$menu")
px=$((cx + 120)); py=$((cy + 207))
[ $((mx - px)) -ge -2 ] && [ $((mx - px)) -le 2 ] && [ $((my - py)) -ge -2 ] && [ $((my - py)) -le 2 ] ||
    x_fail "the menu opened at $mx $my, the pointer was at $px $py"
xdotool key Escape
sleep 0.3

# Closing stores the real outer position.
korvel_menu_item "$korvel_pid" "$window" 1
x_wait_end "$korvel_pid" || x_fail "Korvel did not end from its menu"
stored=$(sed -n '10p;11p' "$base/Option.dat" | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')
[ "$stored" = "$corner" ] || x_fail "Option.dat holds $stored, the window was at $corner"
echo "korvel_title_bar: $how passed"

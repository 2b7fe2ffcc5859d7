#!/bin/bash
# Korvel at QT_SCALE_FACTOR=2 in an X session, clicked with real X events at
# the last screen pixel of a day's cell (its bottom right, half a logical
# pixel past the cell's last logical pixel): the window system's path must
# still pick that day, not its neighbour to the right or below.
# Usage: hidpi_click.sh KORVEL SAMPLEMAKER   (needs DISPLAY)
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
korvel_sample_session "$samplemaker"
cd "$base"
QT_SCALE_FACTOR=2 "$korvel" 2>"$work/korvel.err" &
pid=$!

window=$(x_window_of "$pid" "$main_title") || x_fail "no window titled with today's date"
width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
[ "$width" = 480 ] || x_fail "the window is $width screen pixels wide, not 2 x 240"

for day in 9 10 16 17; do
    [ "$day" = "$today" ] && continue
    korvel_sample_cell "$day"
    last_x=$((cell_left + 29))
    last_y=$((cell_top + 29))
    xdotool mousemove --window "$window" $((2 * last_x + 1)) $((2 * last_y + 1)) click 1
    want="${year}年${month}月${day}日"
    x_wait_for x_caption_is "$window" "$want" ||
        x_fail "a click at the last screen pixel of day $day selected '$(xdotool getwindowname "$window")'"
done
echo "hidpi_click: the last screen pixel of each cell picked its own day"

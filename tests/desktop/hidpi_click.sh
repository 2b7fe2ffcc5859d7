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
if ! command -v xdotool >/dev/null 2>&1; then
    echo "hidpi_click: xdotool is not installed" >&2
    exit 77
fi

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "hidpi_click: $*" >&2
    exit 1
}

"$samplemaker" "$work" >/dev/null
cd "$work"
QT_SCALE_FACTOR=2 "$korvel" 2>"$work/korvel.err" &
pid=$!

year=$(date +%Y) month=$(date +%-m) today=$(date +%-d)
window=$(x_window_of "$pid" "^${year}年${month}月${today}日\$") ||
    { cat "$work/korvel.err" >&2; fail "no window titled with today's date"; }
width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
[ "$width" = 480 ] || fail "the window is $width screen pixels wide, not 2 x 240"

# The sample layout: the calendar at (15, 20), cells of 30 x 30, Sunday first.
first_weekday=$(date -d "$(date +%Y-%m-01)" +%w)
for day in 9 10 16 17; do
    [ "$day" = "$today" ] && continue
    position=$((first_weekday + day - 1))
    last_x=$((15 + (position % 7) * 30 + 29))
    last_y=$((20 + (position / 7) * 30 + 29))
    xdotool mousemove --window "$window" $((2 * last_x + 1)) $((2 * last_y + 1)) click 1
    want="${year}年${month}月${day}日"
    caption=
    for _ in $(seq 1 50); do
        caption=$(xdotool getwindowname "$window")
        [ "$caption" = "$want" ] && break
        sleep 0.1
    done
    [ "$caption" = "$want" ] || fail "a click at the last screen pixel of day $day selected '$caption'"
done
echo "hidpi_click: the last screen pixel of each cell picked its own day"

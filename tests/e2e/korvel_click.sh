#!/bin/bash
# The whole Korvel program in an X session: started in a folder of sample
# files, a day clicked with real X events, the caption and the picture on
# screen checked against the calendar model, then closed from its pop-up menu
# as a user would, which must save Option.dat.
# Usage: korvel_click.sh KORVEL SAMPLEMAKER EXPECTED-PICTURE   (needs DISPLAY)
set -eu
source "$(dirname "$0")/x-windows.sh"

# Absolute paths: the programs run from the base folder.
korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
expected_picture=$(realpath "$3")
for tool in xdotool import compare convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "korvel_click: $tool is not installed" >&2
        exit 77
    fi
done

work=$(mktemp -d)
korvel_pid=
cleanup() {
    if [ -n "$korvel_pid" ] && kill -0 "$korvel_pid" 2>/dev/null; then
        kill "$korvel_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

base="$work/base"
mkdir "$base"
"$samplemaker" "$base" --plans >/dev/null

# Today's month as Korvel lays it out with the sample files: the calendar at
# (15, 20), cells of 30 x 30, Sunday first.
year=$(date +%Y)
month=$(date +%-m)
today=$(date +%-d)
first_weekday=$(date -d "$(date +%Y-%m-01)" +%w)
if [ "$today" -eq 10 ]; then day=11; else day=10; fi
position=$((first_weekday + day - 1))
x=$((15 + (position % 7) * 30 + 15))
y=$((20 + (position / 7) * 30 + 15))

# The model's picture for that day, composed before Korvel writes anything.
labels=$("$expected_picture" "$base" "$year" "$month" "$day" "$work/expected.ppm")

cd "$base"
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!

window=$(x_window_of "$korvel_pid" "^${year}年${month}月${today}日\$") ||
    { echo "no window titled ${year}年${month}月${today}日" >&2; cat "$work/korvel.err" >&2; exit 1; }

xdotool mousemove --window "$window" "$x" "$y" click 1
want="${year}年${month}月${day}日"
caption=
for _ in $(seq 1 50); do
    caption=$(xdotool getwindowname "$window")
    [ "$caption" = "$want" ] && break
    sleep 0.1
done
[ "$caption" = "$want" ] || { echo "caption after the click: '$caption', expected '$want'" >&2; exit 1; }

# The labels' rectangles hold text the window system draws: blank them in
# both pictures, then every other pixel must be the model's.
blank=()
while read -r _ left top width height; do
    blank+=(-draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))")
done <<<"$labels"
convert "$work/expected.ppm" -fill black "${blank[@]}" "$work/expected.png"
size=$(identify -format '%wx%h' "$work/expected.png")
differing=unknown
for _ in $(seq 1 20); do
    # The picture is repainted after the caption changes; look again until it has.
    import -window "$window" "$work/screen.png"
    convert "$work/screen.png" -crop "$size+0+0" +repage -fill black "${blank[@]}" "$work/shown.png"
    differing=$(compare -metric AE "$work/expected.png" "$work/shown.png" null: 2>&1) || true
    [ "$differing" = "0" ] && break
    sleep 0.2
done
if [ "$differing" != "0" ]; then
    echo "the picture on screen differs from the model's in $differing pixels" >&2
    # KORVEL_CLICK_KEEP=<folder> keeps both pictures for a look.
    if [ -n "${KORVEL_CLICK_KEEP:-}" ]; then cp "$work/shown.png" "$work/expected.png" "$KORVEL_CLICK_KEEP"/; fi
    exit 1
fi

# Close as a user would: the pop-up menu's last item, 終了. Outside the grid,
# the corners and the labels a right click changes nothing but opens it.
rm -f "$base/Option.dat"
korvel_menu_item "$korvel_pid" "$window" 1 || exit 1
status=0
x_wait_end "$korvel_pid" || status=$?
korvel_pid=
[ "$status" -ne 124 ] || { echo "korvel did not end after 終了" >&2; exit 1; }
[ "$status" -eq 0 ] || { echo "korvel ended with status $status" >&2; cat "$work/korvel.err" >&2; exit 1; }

[ -f "$base/Option.dat" ] || { echo "closing wrote no Option.dat" >&2; exit 1; }
lines=$(tr -cd '\n' <"$base/Option.dat" | wc -c)
[ "$lines" -eq 34 ] || { echo "Option.dat has $lines lines, not 34" >&2; exit 1; }
echo "korvel showed $want as the model composes it and saved Option.dat on 終了"

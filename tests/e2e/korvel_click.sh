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
x_require import compare convert
korvel_sample_session "$samplemaker" --plans

# The model's picture for that day, composed before Korvel writes anything.
labels=$("$expected_picture" "$base" "$year" "$month" "$day" "$work/expected.ppm")

cd "$base"
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" "$main_title") || x_fail "no window titled ${year}年${month}月${today}日"

xdotool mousemove --window "$window" "$day_x" "$day_y" click 1
want="${year}年${month}月${day}日"
x_wait_for x_caption_is "$window" "$want" ||
    x_fail "caption after the click: '$(xdotool getwindowname "$window")', expected '$want'"

# The picture is repainted after the caption changes; look again until it
# has (the slot labels' text aside).
if ! korvel_shows_picture "$window" "$work/expected.ppm" "$labels"; then
    # KORVEL_CLICK_KEEP=<folder> keeps both pictures for a look.
    if [ -n "${KORVEL_CLICK_KEEP:-}" ]; then cp "$work/shown.png" "$work/expected.png" "$KORVEL_CLICK_KEEP"/; fi
    x_fail "the picture on screen differs from the model's in $differing pixels"
fi

# Close as a user would: the pop-up menu's last item, 終了. Outside the grid,
# the corners and the labels a right click changes nothing but opens it.
rm -f "$base/Option.dat"
korvel_menu_item "$korvel_pid" "$window" 1 || x_fail "no pop-up menu"
status=0
x_wait_end "$korvel_pid" || status=$?
[ "$status" -ne 124 ] || x_fail "korvel did not end after 終了"
[ "$status" -eq 0 ] || x_fail "korvel ended with status $status"

[ -f "$base/Option.dat" ] || x_fail "closing wrote no Option.dat"
lines=$(tr -cd '\n' <"$base/Option.dat" | wc -c)
[ "$lines" -eq 34 ] || x_fail "Option.dat has $lines lines, not 34"
echo "korvel showed $want as the model composes it and saved Option.dat on 終了"

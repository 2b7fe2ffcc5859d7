#!/bin/bash
# The whole Brimsel program in an X session: started in a folder holding a
# plan file of the previous edition, its button clicked twice as a user
# would, the program must end and leave the converted file, byte for byte.
# Usage: brimsel_convert.sh PATH-TO-BRIMSEL   (needs DISPLAY; see xvfb-session.sh)
set -eu
source "$(dirname "$0")/x-windows.sh"

brimsel=$1
x_require xdotool
x_work_folder
base="$work/base"
mkdir "$base"

# Lines of both forms, LF and CR breaks, no break at the end, and a
# Shift-JIS text whose second byte is a backslash (表 = 95 5C).
printf '38766:abc\n38767:\x95\x5c\x95\x5c\r38768:3:x:\r\n\r\n38769:10:00 meeting\n:y' >"$work/original"
cp "$work/original" "$base/Plan.txt"
printf '38766:0:abc:\r\n38767:0:\x95\x5c\x95\x5c:\r\n38768:3:x:\r\n\r\n38769:10:00 meeting\r\n:0:y:\r\n' >"$work/expected"

cd "$base"
"$brimsel" 2>"$work/brimsel.err" &
brimsel_pid=$!
window=$(x_window_of "" '^Drov2 -> Drov3$' "$brimsel_pid") || x_fail "no window titled 'Drov2 -> Drov3'"

# The middle of Button1 at (104, 40), 105 x 25, in window coordinates.
click_button() {
    xdotool mousemove --window "$window" 156 52 click 1
}

click_button
# Two clicks closer than the double-click interval would still be two
# clicks, but keep them apart as a user would.
sleep 1
cmp -s "$work/original" "$base/Plan.txt" || x_fail "the first click wrote Plan.txt"
click_button

status=0
x_wait_end "$brimsel_pid" || status=$?
[ "$status" -ne 124 ] || x_fail "brimsel did not end after the second click"
[ "$status" -eq 0 ] || x_fail "brimsel ended with status $status"

if ! cmp "$work/expected" "$base/Plan.txt"; then
    od -c "$base/Plan.txt" >&2
    x_fail "converted Plan.txt differs"
fi
leftovers=$(find "$base" -mindepth 1 -not -name Plan.txt)
[ -z "$leftovers" ] || x_fail "files left behind: $leftovers"
echo "brimsel converted Plan.txt"

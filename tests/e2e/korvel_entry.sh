#!/bin/bash
# The whole Korvel program in an X session: a day double-clicked with real X
# events opens the entry dialog, a plan typed and set to three consecutive
# days with two lead days is added and committed with clicks at the dialog's
# button positions, and Plan.txt must then hold the sorted lines, byte for
# byte, with CR LF.
# Usage: korvel_entry.sh KORVEL SAMPLEMAKER   (needs DISPLAY; see xvfb-session.sh)
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
if ! command -v xdotool >/dev/null 2>&1; then
    echo "korvel_entry: xdotool is not installed" >&2
    exit 77
fi

work=$(mktemp -d)
korvel_pid=
cleanup() {
    if [ -n "$korvel_pid" ] && kill -0 "$korvel_pid" 2>/dev/null; then
        kill "$korvel_pid" 2>/dev/null || true
        wait "$korvel_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

base="$work/base"
mkdir "$base"
"$samplemaker" "$base" >/dev/null

korvel_sample_day
x=$day_x
y=$day_y

# One later plan, written with a bare LF, comes back after the new lines.
printf '%s:0:later:\n' $((d + 5)) >"$base/Plan.txt"
printf '%s:2:abc:\r\n%s:0:abc:\r\n%s:0:abc:\r\n%s:0:later:\r\n' "$d" $((d + 1)) $((d + 2)) $((d + 5)) >"$work/expected"

cd "$base"
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!

wait_for_window() {
    x_window_of "$korvel_pid" "$1" ||
        { echo "no window titled $1" >&2; cat "$work/korvel.err" >&2; exit 1; }
}

window=$(wait_for_window "^${year}年${month}月${today}日\$")

# The pointer comes to the day first: the window takes a double click's day
# from the last move.
xdotool mousemove --window "$window" "$x" "$y"
sleep 0.2
xdotool click --repeat 2 --delay 100 1

# The dialog's caption becomes the date once its set-up has run.
dialog=$(wait_for_window "^${year}年${month}月${day}日の予定入力\$")
sleep 0.3

# Window coordinates of the dialog at its design size: the bottom panel lies
# at (1, 240) inside the one-pixel frame of the outer panel.
click_at() {
    xdotool mousemove --window "$dialog" "$1" "$2" click 1
    sleep 0.15
}
click_at 124 274   # EditP1 (8, 24, 230 x 20)
xdotool type --delay 60 abc
sleep 0.2
click_at 284 268   # UpDownP2's upper arrow (276, 24, 15 x 20): 2
click_at 284 268   # 3 consecutive days
click_at 348 268   # UpDownP3's upper arrow (340, 24, 15 x 20): 1
click_at 348 268   # 2 lead days
click_at 45 300    # ButtonP1 追加 (7, 48, 75 x 25)
click_at 45 327    # Button1 予定更新 (7, 75, 75 x 25)

# The dialog closes and the main window writes Plan.txt.
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "の予定入力\$" >/dev/null 2>&1 || break
    sleep 0.1
done
if xdotool search --onlyvisible --name "の予定入力\$" >/dev/null 2>&1; then
    echo "the entry dialog did not close after 予定更新" >&2
    exit 1
fi
for _ in $(seq 1 50); do
    cmp -s "$work/expected" "$base/Plan.txt" && break
    sleep 0.1
done
if ! cmp "$work/expected" "$base/Plan.txt"; then
    echo "Plan.txt differs:" >&2
    od -c "$base/Plan.txt" >&2
    exit 1
fi
kill -0 "$korvel_pid" 2>/dev/null || { echo "korvel ended with the dialog" >&2; exit 1; }
echo "korvel added abc for 3 days with 2 lead days and wrote Plan.txt"

#!/bin/bash
# National holidays in a whole Korvel session under a window manager
# (openbox), with real X input: ticked in the settings dialog and applied,
# they reach Option.dat as its 35th line and the picture on screen as the
# model composes it with them; resting the pointer on a holiday brings up
# its tip, moving on to a working day takes it down; unticked, Option.dat is
# back to its 34 lines. Korvel runs on 12 May 2026 (x_pin_today): 3 May,
# 憲法記念日, is a Sunday and the 4th and 5th are holidays, so the 6th is
# its 振替休日.
# Usage: korvel_national_holidays.sh KORVEL SAMPLEMAKER EXPECTED-PICTURE
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
expected_picture=$(realpath "$3")
x_require xdotool xprop import compare convert
x_pin_today "2026-05-12 10:00:00"
x_work_folder
base=$work/base
"$samplemaker" "$base" >/dev/null
x_start_window_manager

# May 2026 in the sample layout: the calendar at (15, 20), 30 x 30 cells,
# the 1st a Friday.
cell_centre() {
    local position=$((5 + $1 - 1))
    echo $((15 + (position % 7) * 30 + 15)) $((20 + (position / 7) * 30 + 15))
}

cd "$base"
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" '^2026年5月12日$') || x_fail "no window titled 2026年5月12日"

# The settings dialog from the pop-up menu (環境設定 is third from the end);
# its first page is in front. The check box lies under the weekday boxes,
# at (16, 72) on the page, which starts below the tabs.
settings_round() {
    korvel_menu_item "$korvel_pid" "$window" 3 || x_fail "no pop-up menu"
    local dialog
    dialog=$(x_window_of "$korvel_pid" '^環境設定$') || x_fail "no settings dialog"
    sleep 0.3
    xdotool mousemove --window "$dialog" 26 105 click 1
    sleep 0.2
    xdotool mousemove --window "$dialog" 56 220 click 1  # 適用して終了
    x_wait_for dialog_gone || x_fail "the settings dialog stayed open"
}
dialog_gone() { ! xdotool search --all --onlyvisible --pid "$korvel_pid" --name '^環境設定$' >/dev/null 2>&1; }
option_lines() { tr -cd '\n' <"$base/Option.dat" | wc -c; }
last_option_line() { tail -n 1 "$base/Option.dat" | tr -d '\r'; }

settings_round
lines=$(option_lines)
[ "$lines" -eq 35 ] && [ "$(last_option_line)" = 1 ] ||
    x_fail "after ticking, Option.dat has $lines lines ending in '$(last_option_line)', not 35 ending in 1"

# The model's pictures of 12 May on a copy of these files, with national
# holidays and, the 35th line dropped, without them.
model=$work/model
cp -r "$base" "$model"
labels=$("$expected_picture" "$model" 2026 5 12 "$work/with.ppm")
head -n 34 "$base/Option.dat" >"$model/Option.dat"
"$expected_picture" "$model" 2026 5 12 "$work/without.ppm" >/dev/null
compare -metric AE "$work/without.ppm" "$work/with.ppm" null: 2>/dev/null &&
    x_fail "the model draws May 2026 the same with national holidays and without"

# The screen against the model's picture with national holidays.
korvel_shows_picture "$window" "$work/with.ppm" "$labels" ||
    x_fail "the picture differs from the model's with national holidays in $differing pixels"

# A tip is a window of its own, typed as one for the window manager.
tip_up() {
    local shown
    for shown in $(xdotool search --onlyvisible --pid "$korvel_pid" '' 2>/dev/null); do
        xprop -id "$shown" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
    done
    return 1
}
tip_down() { ! tip_up; }
# Tips come only to the active window: the dialog's close gave it back.
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
x_wait_for main_active || x_fail "the main window is not active after the settings dialog"
read -r x y <<<"$(cell_centre 6)"
xdotool mousemove --window "$window" "$x" "$y"
x_wait_for tip_up || x_fail "no tip over 6 May (振替休日)"
read -r x y <<<"$(cell_centre 7)"
xdotool mousemove --window "$window" "$x" "$y"
# Left alone, Qt would keep the tip up for its full 10 s: it must go well
# before that.
tip_gone_soon() {
    for _ in $(seq 1 50); do
        tip_down && return 0
        sleep 0.1
    done
    return 1
}
tip_gone_soon || x_fail "the tip stayed up over 7 May, a working day"
sleep 1.5  # resting on the working day brings no tip either
tip_down || x_fail "a tip came up over 7 May, a working day"

settings_round
lines=$(option_lines)
[ "$lines" -eq 34 ] || x_fail "after unticking, Option.dat has $lines lines, not 34"
cmp -s <(sed '10,11d' "$base/Option.dat") <(sed '10,11d' "$model/Option.dat") ||
    x_fail "after unticking, Option.dat differs from the one before (window position aside)"

korvel_menu_item "$korvel_pid" "$window" 1 || x_fail "no pop-up menu"
x_wait_end "$korvel_pid" || x_fail "korvel did not end after 終了"
echo "national holidays turned on and off in the settings dialog; 6 May drawn and named as a holiday"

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
korvel_sample_session "$samplemaker"

# One later plan, written with a bare LF, comes back after the new lines.
printf '%s:0:later:\n' $((d + 5)) >"$base/Plan.txt"
printf '%s:2:abc:\r\n%s:0:abc:\r\n%s:0:abc:\r\n%s:0:later:\r\n' "$d" $((d + 1)) $((d + 2)) $((d + 5)) >"$work/expected"

cd "$base"
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" "$main_title") || x_fail "no window titled $main_title"
dialog=$(korvel_entry_dialog "$korvel_pid" "$window" "$day_x" "$day_y" "$dialog_title") ||
    x_fail "no window titled $dialog_title"

korvel_dialog_click "$dialog" 124 274   # EditP1
xdotool type --delay 60 abc
sleep 0.2
korvel_dialog_click "$dialog" 284 268   # UpDownP2's upper arrow: 2
korvel_dialog_click "$dialog" 284 268   # 3 consecutive days
korvel_dialog_click "$dialog" 348 268   # UpDownP3's upper arrow: 1
korvel_dialog_click "$dialog" 348 268   # 2 lead days
korvel_dialog_click "$dialog" 45 300    # ButtonP1 追加
korvel_dialog_click "$dialog" 45 327    # Button1 予定更新

# The dialog closes and the main window writes Plan.txt.
x_wait_for korvel_entry_dialog_gone || x_fail "the entry dialog did not close after 予定更新"
if ! x_wait_for cmp -s "$work/expected" "$base/Plan.txt"; then
    od -c "$base/Plan.txt" >&2
    x_fail "Plan.txt differs"
fi
kill -0 "$korvel_pid" 2>/dev/null || x_fail "korvel ended with the dialog"
echo "korvel added abc for 3 days with 2 lead days and wrote Plan.txt"

#!/bin/bash
# Korvel's keys in an X session under a window manager, pressed with real X
# events: the arrows, Page Up/Down, Home, Enter, Space, the Menu key,
# Shift+F10 and F1. The caption tells the selected day; what a screen reader
# hears (the picture's name and description, the slot labels) is read over
# AT-SPI from a session bus of the test's own.
# Usage: korvel_keys.sh KORVEL SAMPLEMAKER   (needs DISPLAY)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-windows.sh"
x_require dbus-run-session xdotool
py=/usr/bin/python3  # Debian's, with Debian's AT-SPI bindings
$py -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || x_require gir1.2-atspi-2.0
# A session bus for this test alone, which the accessibility bus starts on.
[ -n "${KORVEL_KEYS_BUS:-}" ] || exec env KORVEL_KEYS_BUS=1 dbus-run-session -- bash "$0" "$@"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
korvel_sample_session "$samplemaker"
# Plans of their own, in plain letters: 19 and 20 November 2026.
printf '%s\r\n' "$(day_number 2026-11-19):0:dentist:" "$(day_number 2026-11-20):0:shopping:" >"$base/Plan.txt"
x_start_window_manager

cd "$base"
# Qt speaks to screen readers once the session asks for it, as a desktop's
# accessibility setting does.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$korvel" 2>"$work/korvel.err" &
korvel_pid=$!
window=$(x_window_of "$korvel_pid" "$main_title") || x_fail "no window titled $main_title"
xdotool windowactivate --sync "$window" 2>/dev/null || true

# press KEY CAPTION: a key, then the caption the selected day gives.
press() {
    xdotool key --window 0 "$1"
    x_wait_for x_caption_is "$window" "$2" ||
        x_fail "after $1: caption '$(xdotool getwindowname "$window")', expected '$2'"
}
press Right "2026年11月19日"
press Left "2026年11月18日"
press Down "2026年11月25日"
press Up "2026年11月18日"
press Next "2026年12月18日"
press Prior "2026年11月18日"
press Up "2026年11月11日"
press Up "2026年11月4日"
press Up "2026年10月28日"
press Home "2026年11月18日"
press Prior "2026年10月18日"
for _ in $(seq 1 13); do xdotool key --window 0 Right; done
x_wait_for x_caption_is "$window" "2026年10月31日" || x_fail "13 days on from 18 October is not the 31st"
press Next "2026年11月30日"
press Left "2026年11月29日"

# What a screen reader finds now: the picture named by the day with its
# weekday, its description the slots as their labels read.
spoken() {
    $py "$here/accessible_tree.py" "$korvel_pid" >"$work/tree" 2>/dev/null || return 1
    grep -qF "$1" "$work/tree"
}
press Home "2026年11月18日"
press Right "2026年11月19日"
x_wait_for spoken $'\t2026年11月19日（木）\t今日の予定 dentist\\n明日の予定 shopping' ||
    x_fail "the picture is not read as the 19th with its slots:"$'\n'"$(cat "$work/tree")"
spoken $'\t今日の予定 dentist\t' || x_fail "the first slot is not read with its plan"
press Right "2026年11月20日"
x_wait_for spoken $'\t2026年11月20日（金）\t今日の予定 shopping\\n明日の予定' ||
    x_fail "the picture is not read as the 20th:"$'\n'"$(cat "$work/tree")"

# Enter and Space: the entry dialog of the selected day (closed with its
# キャンセル: Escape does nothing there).
for key in Return space; do
    xdotool key --window 0 "$key"
    dialog=$(x_window_of "$korvel_pid" '^2026年11月20日の予定入力$') || x_fail "$key opened no entry dialog for the 20th"
    sleep 0.3
    korvel_dialog_click "$dialog" 338 327
    x_wait_for korvel_entry_dialog_gone || x_fail "the entry dialog did not close after $key"
done

# The Menu key and Shift+F10: the pop-up menu, which Escape closes again.
windows_before=$(x_visible_windows "$korvel_pid")
menu_open() { [ "$(x_visible_windows "$korvel_pid")" -gt "$windows_before" ]; }
menu_closed() { [ "$(x_visible_windows "$korvel_pid")" -eq "$windows_before" ]; }
for key in Menu shift+F10; do
    xdotool key --window 0 "$key"
    x_wait_for menu_open || x_fail "$key opened no pop-up menu"
    xdotool key --window 0 Escape
    x_wait_for menu_closed || x_fail "the pop-up menu stayed after Escape"
done
# From the Menu key to an item, as the mouse would: 次の月 is the second.
xdotool key --window 0 Menu
x_wait_for menu_open || x_fail "the Menu key opened no pop-up menu"
xdotool key --delay 60 Down Down Return
x_wait_for x_caption_is "$window" "2026年12月20日" || x_fail "次の月 from the keyboard did not step the month"

# F1: the About window.
xdotool key --window 0 F1
x_window_of "$korvel_pid" '^FormInfo$' >/dev/null || x_fail "F1 showed no About window"

kill -TERM "$korvel_pid"
status=0
x_wait_end "$korvel_pid" || status=$?
[ "$status" -eq 0 ] || x_fail "korvel ended with $status"
echo "korvel_keys: every key did its part"

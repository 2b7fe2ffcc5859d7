#!/bin/bash
# Korvel on sway (inside sway-session.sh, as an ordinary user: sway's own
# runtime folder is the session's), natively (MODE native) or through
# XWayland, as Korvel chooses on a Wayland session that has it (MODE
# xwayland). sway places every window itself, floating a window of a fixed
# size in the middle of the screen, and tells where in its tree. Checked:
# the window's size; the title bar hidden and shown from the pop-up menu by
# keys (a virtual keyboard), the window staying where it is; the settings
# and entry dialogs opened over the window and closed; a second start
# giving the focus back to the first from another program's window;
# Option.dat's position lines after a close, as they were read: the place
# sway chose is not the user's; once the user has moved the window, its
# place through XWayland.
# Usage: korvel_sway.sh KORVEL SAMPLEMAKER MODE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-windows.sh"
korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
mode=$3
x_name="korvel_sway ($mode)"
x_require swaymsg wtype weston-flower xdotool
py=/usr/bin/python3
x_work_folder
chmod 755 "$work"
base="$work/base"
"$samplemaker" "$base" >/dev/null
korvel_sample_day
export LC_ALL=C.UTF-8

korvel_options_at 140 120

# Korvel runs as the user sway runs as (nobody when the test is root's),
# with sway's runtime folder, as in a desktop session. The build may lie in
# a home only its owner enters: that user runs a copy of the program.
# libfaketime's shared clock state belongs to root: the other user's Korvel
# makes one of its own.
as_user=(env XDG_RUNTIME_DIR="$SWAY_RUN")
if [ -n "$SWAY_USER" ]; then
    mkdir -m 755 "$work/bin"
    cp "$korvel" "$work/bin/korvel"
    korvel=$work/bin/korvel
    mkdir -m 700 "$work/home"
    chown -R "$SWAY_USER" "$base" "$work/home"
    as_user=(env -u LD_PRELOAD -u FAKETIME_SHARED setpriv --reuid="$SWAY_USER" --regid=nogroup --clear-groups
        env LD_PRELOAD="${LD_PRELOAD:-}" HOME="$work/home" XDG_CONFIG_HOME= XDG_CACHE_HOME= XDG_DATA_HOME=
        XDG_STATE_HOME= XDG_RUNTIME_DIR="$SWAY_RUN")
fi

# The windows of a process, as sway_windows.py prints them.
windows_of() { swaymsg -t get_tree | $py "$here/sway_windows.py" "$1"; }
# window_of PID TITLE: the line of the process's window of that title.
window_of() { windows_of "$1" | awk -F'\t' -v title="$2" '$1 == title' | grep .; }
# keys KEY...: typed on the seat's virtual keyboard, which sway gives to the
# focused window.
keys() {
    local key args=()
    for key in "$@"; do
        case $key in
        shift+*) args+=(-M shift -k "${key#shift+}" -m shift) ;;
        *) args+=(-k "$key") ;;
        esac
    done
    wtype -d 80 "${args[@]}"
}

# menu_key KEY: a key that opens a menu (or a submenu), typed alone; the
# keys after it wait until the menu is there, or they would go to the
# picture. Natively the menus are popups in Korvel's trace of its Wayland
# messages; through XWayland, windows of the process.
if [ "$mode" = native ]; then
    trace=(WAYLAND_DEBUG=client)
    menus() { grep -cE 'xdg_popup@[0-9]+\.grab' "$work/korvel.err" || true; }
else
    trace=()
    menus() { { "${as_user[@]}" xdotool search --onlyvisible --pid "$korvel_pid" '' 2>/dev/null || true; } | wc -l; }
fi
more_menus_than() { [ "$(menus)" -gt "$1" ]; }
menu_key() {
    local before
    before=$(menus)
    keys "$1"
    x_wait_for more_menus_than "$before" || x_fail "no menu came with $1"
}

cd "$base"
"${as_user[@]}" "${trace[@]}" "$korvel" 2>>"$work/korvel.err" &
korvel_pid=$!
main_title=${main_title#^}
main_title=${main_title%\$}
x_wait_for window_of "$korvel_pid" "$main_title" >/dev/null || x_fail "Korvel's window did not come"
IFS=$'\t' read -r _ kind _ x y w h ox oy <<<"$(window_of "$korvel_pid" "$main_title")"
if [ "$mode" = native ]; then want=xdg_shell; else want=xwayland; fi
[ "$kind" = "$want" ] || x_fail "Korvel's window is a $kind window, not $want"
[ "${w}x$h" = 240x313 ] || x_fail "the window is ${w}x$h, not the wallpaper's size"
framed_x=$x framed_y=$y

# The title bar off and on from the pop-up menu: タイトルバー表示 is the
# fourth item, 非表示 the second of its submenu.
title_bar() {
    menu_key Menu
    keys Down Down Down Down
    menu_key Right
    keys "$@" Return
}
main_is() {  # CONDITION: a test on the main window's x y w h ox oy
    IFS=$'\t' read -r _ _ _ x y w h ox oy <<<"$(window_of "$korvel_pid" "$main_title")" || return 1
    eval "$1"
}
# sway's title bar goes, and the picture stays where it was.
title_bar Down
bare() { [ "$x $y ${w}x$h" = "$framed_x $framed_y 240x313" ] && [ "$ox $oy" = "$x $y" ]; }
x_wait_for main_is bare || x_fail "without the title bar the window is at $x $y (${w}x$h, outer $ox $oy), was at $framed_x $framed_y"
# A title bar comes back, one only: the window keeps its corner and grows by
# the bar, or (XWayland) it is sway's again over the picture where it was.
title_bar
if [ "$mode" = native ]; then
    framed_again() { [ "$ox $oy" = "$framed_x $framed_y" ] && [ "$h" -gt 313 ] && [ "$h" -le 360 ] && [ "$w" -le 250 ]; }
else
    framed_again() { [ "$x $y ${w}x$h" = "$framed_x $framed_y 240x313" ] && [ "$oy" -lt "$y" ]; }
fi
x_wait_for main_is framed_again || x_fail "with the title bar back the window is at $x $y (${w}x$h, outer $ox $oy), was at $framed_x $framed_y"
read -r main_x main_y main_w main_h <<<"$x $y $w $h"

# A dialog comes over the main window, its middle within a frame's size of
# the main window's (sway puts both in the middle of the screen), and has
# the keyboard.
over_main() {  # TITLE
    local line dx dy dw dh focused
    line=$(window_of "$korvel_pid" "$1") || return 1
    IFS=$'\t' read -r _ _ focused dx dy dw dh _ _ <<<"$line"
    [ "$focused" = 1 ] || return 1
    [ $((2 * dx + dw - 2 * main_x - main_w)) -le 40 ] && [ $((2 * dx + dw - 2 * main_x - main_w)) -ge -40 ] &&
        [ $((2 * dy + dh - 2 * main_y - main_h)) -le 40 ] && [ $((2 * dy + dh - 2 * main_y - main_h)) -ge -40 ] ||
        { echo "$1 at $dx $dy (${dw}x$dh), the main window at $main_x $main_y (${main_w}x$main_h)" >&2; return 1; }
}
gone() { ! window_of "$korvel_pid" "$1" >/dev/null; }
# The settings dialog (環境設定, the fifth item), closed from its キャンセル,
# the last control in the focus order.
menu_key Menu
keys Down Down Down Down Down Return
x_wait_for over_main 環境設定 || x_fail "the settings dialog did not open over the main window"
keys shift+Tab space
x_wait_for gone 環境設定 || x_fail "the settings dialog did not close"
# Enter: the entry dialog of the selected day, closed from its キャンセル
# (Escape does nothing there).
focused_main() { main_is '[ "$(window_of "$korvel_pid" "$main_title" | cut -f3)" = 1 ]'; }
x_wait_for focused_main || x_fail "the main window did not get the keyboard back after the settings dialog"
entry_title="${year}年${month}月${today}日の予定入力"
keys Return
x_wait_for over_main "$entry_title" || x_fail "Enter opened no entry dialog over the main window"
# From the first edit (the focus) back past the list and 登録 to キャンセル.
sleep 0.3
keys shift+Tab shift+Tab shift+Tab space
x_wait_for gone "$entry_title" || { windows_of "$korvel_pid" >&2; x_fail "the entry dialog did not close from its キャンセル"; }

# Another program's window takes the focus; a second start in the folder
# gives it back to the first copy (xdg-activation natively, the X11 request
# through XWayland) and ends.
weston-flower >/dev/null 2>&1 &
flower_pid=$!
flower_focused() { [ "$(windows_of "$flower_pid" | cut -f3)" = 1 ]; }
x_wait_for flower_focused || x_fail "the other program's window did not take the focus"
("${as_user[@]}" "$korvel" 2>>"$work/second.err") &
second=$!
status=0
x_wait_end "$second" || status=$?
[ "$status" -eq 0 ] || x_fail "the second start ended with $status"
x_wait_for focused_main || x_fail "the second start did not give the focus to the first copy: $(swaymsg -t get_tree | $py "$here/sway_windows.py" "$flower_pid")"
kill "$flower_pid"

# Moved by the user, the window is where it is now: through XWayland the
# X server tells so, and that place is saved; natively nothing is told, and
# the stored position stays.
swaymsg -q "[pid=$korvel_pid] move position 300 200"
moved() { [ "$ox $oy" = "300 200" ]; }
x_wait_for main_is moved || x_fail "sway did not move the window (outer corner at $ox $oy)"
[ "$mode" = native ] || stored_position="$x $y "
korvel_stop_keeps_position "$korvel_pid"
echo "korvel_sway ($mode): passed"

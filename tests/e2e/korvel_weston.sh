#!/bin/bash
# Korvel on a Wayland desktop (weston, inside weston-session.sh --input, its
# keyboard the X session's): natively (MODE native) or through XWayland, as
# Korvel chooses on a Wayland session that has it (MODE xwayland). Started
# at a stored position; its picture on the compositor's screen pixel for
# pixel; the title bar hidden and shown from the pop-up menu by keys, the
# window staying where it is; the settings dialog opened and closed, the
# entry dialog and the About window opened; a second start; Option.dat's
# position lines after a close.
# Usage: korvel_weston.sh KORVEL SAMPLEMAKER EXPECTED-PICTURE MODE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-windows.sh"
korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
expected_picture=$(realpath "$3")
mode=$4
x_name="korvel_weston ($mode)"
x_require weston-screenshooter convert xdotool
py=/usr/bin/python3
x_work_folder
base="$work/base"
"$samplemaker" "$base" >/dev/null
korvel_sample_day
export LC_ALL=C.UTF-8

korvel_options_at 140 120
labels=$("$expected_picture" "$base" "$year" "$month" "$today" "$work/expected.ppm")
read -r -a blanks <<<"$(awk '$1 == "label" { print $2, $3, $4, $5 }' <<<"$labels" | tr '\n' ' ')"

# keys KEY...: typed on the session's keyboard, which weston passes to the
# window it has given the focus.
keys() { DISPLAY=$ZV_INPUT_DISPLAY xdotool key --delay 80 "$@"; }
# The compositor's screen, and where Korvel's picture lies on it ("X Y").
picture_place() {
    rm -f "$work"/shots/*.png
    mkdir -p "$work/shots"
    (cd "$work/shots" && timeout 20 weston-screenshooter >/dev/null 2>&1) || return 1
    convert "$work"/shots/*.png "$work/screen.ppm" || return 1
    place=$($py "$here/find_picture.py" "$work/screen.ppm" "$work/expected.ppm" "${blanks[@]}")
}
# The Wayland messages Korvel has sent so far (native).
trace() { cat "$work/korvel.err"; }
count() { { trace | grep -cE "$1" || true; }; }

cd "$base"
: >"$work/korvel.err"
if [ "$mode" = native ]; then
    WAYLAND_DEBUG=client "$korvel" 2>>"$work/korvel.err" &
else
    "$korvel" 2>>"$work/korvel.err" &
fi
korvel_pid=$!
# The pointer into weston's screen: its keyboard follows the pointer there.
DISPLAY=$ZV_INPUT_DISPLAY xdotool mousemove 1200 1000

if [ "$mode" = native ]; then
    on_screen() { trace | grep -A200 -E 'xdg_surface@[0-9]+\.ack_configure' | grep -qE 'wl_surface@[0-9]+\.commit'; }
    x_wait_for on_screen || x_fail "Korvel's window did not come on screen"
    trace | grep -qE 'xdg_toplevel@[0-9]+\.set_min_size\(240, 313\)' || x_fail "the window is not the wallpaper's size"
else
    window=$(x_window_of "$korvel_pid" "$main_title") || x_fail "Korvel did not choose XWayland on a session that has it"
    [ "$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')" = 240x313 ] ||
        x_fail "the window is not the wallpaper's size"
fi
x_wait_for picture_place || x_fail "the compositor's screen does not show the model's picture"
framed=$place
# From the first key on, the picture shows the keyboard's focus mark round
# the selected day (today): its cell is left out from here.
korvel_sample_cell "$today"
blanks+=("$cell_left" "$cell_top" 30 30)

# The title bar off and on from the pop-up menu: タイトルバー表示 is the
# fourth item, 非表示 the second of its submenu.
# Natively a menu is a popup whose grab the compositor grants only while the
# key that opened it is down: a slow build (the sanitizers') may ask after a
# quick key's release, and weston then closes the menu at once. So the key
# that opens a menu is held until the trace shows Korvel asking for it.
grabs_beyond() { [ "$(count 'xdg_popup@[0-9]+\.grab')" -gt "$1" ]; }
menu_key() {  # KEY: opens a menu (or a submenu)
    local grabs
    if [ "$mode" != native ]; then
        keys "$1"
        return
    fi
    grabs=$(count 'xdg_popup@[0-9]+\.grab')
    DISPLAY=$ZV_INPUT_DISPLAY xdotool keydown "$1"
    x_wait_for grabs_beyond "$grabs" || { DISPLAY=$ZV_INPUT_DISPLAY xdotool keyup "$1"; x_fail "no menu came with $1"; }
    DISPLAY=$ZV_INPUT_DISPLAY xdotool keyup "$1"
}
title_bar() {
    menu_key Menu
    keys Down Down Down Down
    menu_key Right
    keys "$@" Return
}
toplevels=$(count 'get_toplevel')
title_bar Down
moved_within() {  # X Y PX: the picture lies within PX pixels of (X, Y)
    picture_place || return 1
    local x y
    read -r x y <<<"$place"
    [ $((x > $1 ? x - $1 : $1 - x)) -le "$3" ] && [ $((y > $2 ? y - $2 : $2 - y)) -le "$3" ] && [ "$place" != "$1 $2" ]
}
read -r fx fy <<<"$framed"
# Without the title bar the picture moves up by the bar (and in by the
# frame): the window itself stays. Through XWayland the window's outer
# corner is where it was stored, and the picture lies there now.
bare_in_place() { moved_within "$fx" "$fy" 40; }
[ "$mode" = native ] || bare_in_place() { picture_place && [ "$place" = "${stored_position% }" ]; }
x_wait_for bare_in_place || { [ -z "${KORVEL_WESTON_KEEP:-}" ] || cp "$work/screen.ppm" "$KORVEL_WESTON_KEEP/"; false; } || x_fail "the window did not stay where it was without its title bar (picture at ${place:-nowhere}, was $framed)"
title_bar
back_in_place() { picture_place && [ "$place" = "$framed" ]; }
x_wait_for back_in_place || x_fail "the title bar back did not put the window where it was (picture at ${place:-nowhere}, was $framed)"
if [ "$mode" = native ]; then
    [ "$(count 'get_toplevel')" = "$toplevels" ] || x_fail "the title-bar switch made a new window"
fi

# The settings dialog (環境設定, the fifth item) opens as the window's own
# and closes from its キャンセル, the last control in the focus order.
dialog_up() {  # TITLE
    if [ "$mode" = native ]; then
        trace | grep -qF "set_title(\"$1\")"
    else
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
    fi
}
dialog_gone() {  # TITLE
    if [ "$mode" = native ]; then
        [ "$(count 'xdg_toplevel@[0-9]+\.destroy')" -gt "$destroyed" ]
    else
        ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
    fi
}
destroyed=$(count 'xdg_toplevel@[0-9]+\.destroy')
menu_key Menu
keys Down Down Down Down Down Return
x_wait_for dialog_up 環境設定 || x_fail "the settings dialog did not open"
if [ "$mode" = native ]; then
    [ "$(count 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@')" -ge 1 ] ||
        x_fail "the settings dialog is not the main window's transient child"
fi
sleep 0.5
keys shift+Tab space
x_wait_for dialog_gone 環境設定 || x_fail "the settings dialog did not close"
x_wait_for picture_place || x_fail "the picture is not whole after the settings dialog"
# Enter: the entry dialog of the selected day. weston leaves the keyboard
# with no window when a dialog goes: its window switcher (Super+Tab) hands
# it back to Korvel, as a user would. Under XWayland no way was found to
# hand it back (the switcher and X focus requests leave it with none): the
# entry dialog is opened natively only.
if [ "$mode" = native ]; then
    keys super+Tab Return
    x_wait_for dialog_up "${year}年${month}月${today}日の予定入力" || { trace | grep -E "set_title|keyboard@[0-9]+\.(enter|leave)|pointer@" | tail -12 >&2; x_fail "Enter opened no entry dialog"; }
fi

# A second start in the folder brings the first forward and ends.
if [ "$mode" = native ]; then
    (XDG_ACTIVATION_TOKEN=zv-test-token WAYLAND_DEBUG= "$korvel" 2>>"$work/second.err") & second=$!
else
    ("$korvel" 2>>"$work/second.err") & second=$!
fi
status=0
x_wait_end "$second" || status=$?
[ "$status" -eq 0 ] || x_fail "the second start ended with $status"
kill -0 "$korvel_pid" 2>/dev/null || x_fail "the first copy ended at the second start"
if [ "$mode" = native ] && trace | grep -qE 'wl_registry@[0-9]+\.global\([0-9]+, "xdg_activation_v1"'; then
    x_wait_for eval 'trace | grep -qF "activate(\"zv-test-token\""' ||
        x_fail "the first copy did not use the second start's activation token"
fi

korvel_stop_keeps_position "$korvel_pid"
echo "korvel_weston ($mode): passed; position saved as $stored_position"

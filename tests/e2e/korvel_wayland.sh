#!/bin/bash
# Korvel as a native Wayland client (run inside weston-session.sh), where the
# compositor neither places windows nor tells where they are: the window
# position in Option.dat (lines 10 and 11) is kept as it was read, and the
# rest of the file as Korvel writes it. A window pinned in Korvel.ini opens
# as any other.
# Usage: korvel_wayland.sh KORVEL SAMPLEMAKER
set -eu
source "$(dirname "$0")/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
x_work_folder
base="$work/base"
"$samplemaker" "$base" >/dev/null
export LC_ALL=C.UTF-8 HOME="$work/home"
mkdir -m 700 "$HOME"

# A settings file as a session that knew the position left it: the built-in
# values but for the position (the font's name in code page 932).
font=$'\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e'
option_lines=(1 0 0 0 0 0 1 0 1 417 -23 15 20
    10 215 220 40 "$font" 9 16777215 1 0
    10 265 220 40 "$font" 9 16777215 1 0
    "$base/Wall.jpg" "$base/Panel.bmp" 30)
write_options() { printf '%s\r\n' "${option_lines[@]}" >"$base/Option.dat"; }

# run_korvel: starts Korvel, waits until the compositor has its window on
# screen (the first configure acknowledged and a picture handed over, as
# the protocol trace shows), then stops it as a logout does.
run_korvel() {
    : >"$work/korvel.err"
    (cd "$base" && WAYLAND_DEBUG=client exec "$korvel") 2>>"$work/korvel.err" &
    local pid=$!
    shown() { grep -A200 -E 'xdg_surface@[0-9]+\.ack_configure' "$work/korvel.err" | grep -qE 'wl_surface@[0-9]+\.commit'; }
    x_wait_for shown || x_fail "Korvel's window did not come on screen"
    [ "$(grep -m1 -oE 'xdg_wm_base|zxdg_shell' "$work/korvel.err")" ] || x_fail "Korvel did not run as a Wayland client"
    kill -TERM "$pid"
    local status=0
    x_wait_end "$pid" || status=$?
    [ "$status" -eq 0 ] || x_fail "Korvel ended with $status"
}

write_options
cp "$base/Option.dat" "$work/expected"
run_korvel
if ! cmp -s "$work/expected" "$base/Option.dat"; then
    diff <(cat -A "$work/expected") <(cat -A "$base/Option.dat") >&2 || true
    x_fail "Option.dat changed, its window position most of all"
fi

# Without a settings file there is no position to keep: 0, 0, as ever.
rm "$base/Option.dat"
run_korvel
[ "$(sed -n '10,11p' "$base/Option.dat" | tr -d '\r' | tr '\n' ' ')" = "0 0 " ] ||
    x_fail "a first start did not write the position as 0, 0"
# Pinned to the desktop in Korvel.ini, as an X11 session left it: a
# compositor that lets no client do so gets the window as ever, and the
# switch stays for the next X11 session.
printf '[Desktop]\nPinned=true\n' >"$base/Korvel.ini"
run_korvel
grep -qx 'Pinned=true' "$base/Korvel.ini" || x_fail "Korvel.ini lost the switch: $(cat "$base/Korvel.ini")"
echo "korvel_wayland: passed"

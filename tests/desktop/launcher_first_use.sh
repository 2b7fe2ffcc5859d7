#!/bin/bash
# The installed launchers in an X session, as a desktop menu starts them.
#  - zelvanto-korvel with XDG_DATA_HOME set: the calendar folder is made under
#    it and filled with the sample files; Korvel runs with the folder as its
#    current (base) directory and, closed from its menu, writes Option.dat
#    there, with the folder's own wallpaper path.
#  - A second start finds Option.dat and makes no sample file again.
#  - zelvanto-brimsel with a relative XDG_DATA_HOME (which the XDG base
#    directory rules say to ignore): Brimsel runs in ~/.local/share/zelvanto.
# Usage: launcher_first_use.sh TREE PREFIX   (TREE: install_tree.sh's; needs DISPLAY)
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
tree=$1 prefix=$2
bin=$tree$prefix/bin
if ! command -v xdotool >/dev/null 2>&1; then
    echo "launcher_first_use: xdotool is not installed" >&2
    exit 77
fi
[ -x "$bin/zelvanto-korvel" ] || { echo "launcher_first_use: nothing installed in $tree" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    cat "$work"/*.err >&2 2>/dev/null
    echo "launcher_first_use: $*" >&2
    exit 1
}

export HOME=$work/home
mkdir -p "$HOME"

# Closes Korvel from its pop-up menu (the last item, 終了) and waits for it.
close_korvel() {
    korvel_menu_item "$pid" "$1" 1 || fail "no pop-up menu"
    local status=0
    x_wait_end "$pid" || status=$?
    [ "$status" -ne 124 ] || fail "korvel did not end after 終了"
    [ "$status" -eq 0 ] || fail "korvel ended with status $status"
    pid=
}

today="^$(date +%Y)年$(date +%-m)月$(date +%-d)日\$"

# ---- Korvel, first use ----
export XDG_DATA_HOME=$work/data
folder=$XDG_DATA_HOME/zelvanto
"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" "$today") || fail "no Korvel window titled with today's date"
[ "$(readlink "/proc/$pid/cwd")" = "$folder" ] || fail "korvel runs in $(readlink "/proc/$pid/cwd"), not $folder"
for name in Panel.bmp Wall.jpg Help.TXT; do
    [ -s "$folder/$name" ] || fail "first use made no $name in $folder"
done
[ ! -e "$folder/Plan.txt" ] || fail "first use wrote plans the user never made"
close_korvel "$window"
[ -f "$folder/Option.dat" ] || fail "closing Korvel wrote no Option.dat in $folder"
# Line 31 (counted from 0) is the wallpaper's path, a full path into the
# base directory.
wall=$(sed -n '32p' "$folder/Option.dat" | tr -d '\r')
[ "$wall" = "$folder/Wall.jpg" ] || fail "Option.dat names the wallpaper '$wall', not $folder/Wall.jpg"

# ---- Korvel, second start: the folder is the user's now ----
rm "$folder/Help.TXT"
"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" "$today") || fail "no Korvel window at the second start"
[ ! -e "$folder/Help.TXT" ] || fail "the second start made the sample files again"
close_korvel "$window"

# ---- Brimsel, with XDG_DATA_HOME to be ignored ----
export XDG_DATA_HOME=relative/data
"$bin/zelvanto-brimsel" 2>"$work/brimsel.err" &
pid=$!
x_window_of "$pid" '^Drov2 -> Drov3$' >/dev/null || fail "no Brimsel window"
default_folder=$HOME/.local/share/zelvanto
[ "$(readlink "/proc/$pid/cwd")" = "$default_folder" ] ||
    fail "brimsel runs in $(readlink "/proc/$pid/cwd"), not $default_folder"
[ -z "$(ls -A "$default_folder")" ] || fail "Brimsel's launcher put files into $default_folder"
echo "launcher_first_use: Korvel ran in $folder and filled it once; Brimsel ran in $default_folder"

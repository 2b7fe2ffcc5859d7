#!/bin/bash
# The installed launchers in an X session, as a desktop menu starts them.
#  - zelvanto-korvel with XDG_DATA_HOME set: the calendar folder is made under
#    it and filled with the sample files and the welcome plans; Korvel runs
#    with the folder as its current (base) directory, shows today's welcome
#    plan, has the window class its menu entry names and, closed from its menu,
#    writes Option.dat there, with the folder's own wallpaper path.
#  - A second start finds Option.dat and makes no sample file again, not
#    even the plans the user has since deleted.
#  - A first start in a folder where the user already put a Plan.txt keeps it.
#  - zelvanto-brimsel with a relative XDG_DATA_HOME (which the XDG base
#    directory rules say to ignore): Brimsel runs in ~/.local/share/zelvanto,
#    its window with its own icon and the class its menu entry names.
# Usage: launcher_first_use.sh TREE PREFIX   (TREE: install_tree.sh's; needs DISPLAY)
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
tree=$1 prefix=$2
bin=$tree$prefix/bin
x_require xdotool
[ -x "$bin/zelvanto-korvel" ] || x_fail "nothing installed in $tree"
x_work_folder

export HOME=$work/home
mkdir -p "$HOME"

# Closes Korvel from its pop-up menu (the last item, 終了) and waits for it.
close_korvel() {
    korvel_menu_item "$pid" "$1" 1 || x_fail "no pop-up menu"
    local status=0
    x_wait_end "$pid" || status=$?
    [ "$status" -ne 124 ] || x_fail "korvel did not end after 終了"
    [ "$status" -eq 0 ] || x_fail "korvel ended with status $status"
}

today="^$(date +%Y)年$(date +%-m)月$(date +%-d)日\$"
today_number=$(day_number "$(date +%F)")

# x_property WINDOW NAME: the window's property as xprop prints it.
x_property() { xprop -id "$1" -notype "$2" 2>/dev/null; }
# expect_menu_entry WINDOW ENTRY: an X11 desktop matches a window to its menu
# entry (and shows the entry's icon for it) when the window's class, the
# second string of WM_CLASS, is the entry's StartupWMClass.
expect_menu_entry() {
    local entry=$tree$prefix/share/applications/$2.desktop shown wanted
    shown=$(x_property "$1" WM_CLASS | sed -n 's/^WM_CLASS = "[^"]*", "\([^"]*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$wanted" ] && [ "$shown" = "$wanted" ] ||
        x_fail "the window's class '$shown' is not the StartupWMClass '$wanted' of $2.desktop"
}

# ---- Korvel, first use ----
export XDG_DATA_HOME=$work/data
folder=$XDG_DATA_HOME/zelvanto
"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" "$today") || x_fail "no Korvel window titled with today's date"
[ "$(readlink "/proc/$pid/cwd")" = "$folder" ] || x_fail "korvel runs in $(readlink "/proc/$pid/cwd"), not $folder"
for name in Panel.bmp Wall.jpg Help.TXT; do
    [ -s "$folder/$name" ] || x_fail "first use made no $name in $folder"
done
[ -s "$folder/Plan.txt" ] || x_fail "first use made no welcome plans in $folder"
iconv -f CP932 -t UTF-8 "$folder/Plan.txt" | grep -q "^$today_number:0:ようこそ" ||
    x_fail "the welcome plans have no plan for today: $(iconv -f CP932 -t UTF-8 "$folder/Plan.txt")"
expect_menu_entry "$window" org.zelvanto.Korvel
close_korvel "$window"
[ -f "$folder/Option.dat" ] || x_fail "closing Korvel wrote no Option.dat in $folder"
# Line 31 (counted from 0) is the wallpaper's path, a full path into the
# base directory.
wall=$(sed -n '32p' "$folder/Option.dat" | tr -d '\r')
[ "$wall" = "$folder/Wall.jpg" ] || x_fail "Option.dat names the wallpaper '$wall', not $folder/Wall.jpg"

# ---- Korvel, second start: the folder is the user's now ----
rm "$folder/Help.TXT" "$folder/Plan.txt"
"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" "$today") || x_fail "no Korvel window at the second start"
[ ! -e "$folder/Help.TXT" ] || x_fail "the second start made the sample files again"
[ ! -e "$folder/Plan.txt" ] || x_fail "the second start wrote the welcome plans again"
close_korvel "$window"

# ---- Korvel, first start where the user already put a plan file ----
export XDG_DATA_HOME=$work/own
folder=$XDG_DATA_HOME/zelvanto
mkdir -p "$folder"
printf '46000:0:mine:\r\n' >"$work/mine.txt"
cp "$work/mine.txt" "$folder/Plan.txt"
"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" "$today") || x_fail "no Korvel window in a folder with a plan file"
[ -s "$folder/Wall.jpg" ] || x_fail "first use beside the user's plan file made no Wall.jpg"
cmp -s "$work/mine.txt" "$folder/Plan.txt" || x_fail "first use replaced the user's Plan.txt"
close_korvel "$window"

# ---- Brimsel, with XDG_DATA_HOME to be ignored ----
export XDG_DATA_HOME=relative/data
"$bin/zelvanto-brimsel" 2>"$work/brimsel.err" &
pid=$!
window=$(x_window_of "$pid" '^Drov2 -> Drov3$') || x_fail "no Brimsel window"
expect_menu_entry "$window" org.zelvanto.Brimsel
# xprop draws each size of _NET_WM_ICON under a line "Icon (W x H):".
for size in 16 24 32 48; do
    x_property "$window" _NET_WM_ICON | grep -q "Icon ($size x $size):" ||
        x_fail "Brimsel's window carries no icon of $size x $size"
done
default_folder=$HOME/.local/share/zelvanto
[ "$(readlink "/proc/$pid/cwd")" = "$default_folder" ] ||
    x_fail "brimsel runs in $(readlink "/proc/$pid/cwd"), not $default_folder"
[ -z "$(ls -A "$default_folder")" ] || x_fail "Brimsel's launcher put files into $default_folder"
echo "launcher_first_use: Korvel ran in its folder and filled it once; Brimsel ran in $default_folder"

#!/bin/bash
# 「ログイン時に起動」 on the settings dialog's desktop page of the installed
# Korvel, started by its launcher as the menu starts it: switched on, it
# writes an XDG autostart entry under $XDG_CONFIG_HOME that starts the
# installed launcher and passes desktop-file-validate; switched off, the
# entry goes. Korvel.ini keeps the switch.
# Usage: autostart_page.sh TREE PREFIX   (TREE: install_tree.sh's; needs DISPLAY)
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
tree=$1 prefix=$2
bin=$(realpath -m "$tree$prefix/bin")
x_require xdotool desktop-file-validate
[ -x "$bin/zelvanto-korvel" ] || x_fail "nothing installed in $tree"
x_work_folder
x_start_window_manager
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME="$work/config dir"
mkdir -p "$HOME"
entry="$XDG_CONFIG_HOME/autostart/zelvanto-korvel.desktop"
folder=$XDG_DATA_HOME/zelvanto

# toggle_start_at_login: the desktop page's second switch, applied.
toggle_start_at_login() {
    local dialog
    dialog=$(korvel_desktop_page "$pid" "$window") || x_fail "no settings dialog on its desktop page"
    korvel_dialog_click "$dialog" 80 77
    korvel_settings_apply "$dialog" || x_fail "the settings dialog stayed"
}

"$bin/zelvanto-korvel" 2>"$work/korvel.err" &
pid=$!
window=$(x_window_of "$pid" '') || x_fail "no Korvel window"
[ -e "$entry" ] && x_fail "an entry before the switch"

toggle_start_at_login
x_wait_for test -f "$entry" || x_fail "no autostart entry after the switch: $(ls -R "$XDG_CONFIG_HOME" 2>&1)"
grep -qx "Exec=$bin/zelvanto-korvel" "$entry" || x_fail "the entry starts something else: $(cat "$entry")"
desktop-file-validate "$entry" || x_fail "the entry is not valid: $(cat "$entry")"
grep -qx 'StartAtLogin=true' "$folder/Korvel.ini" || x_fail "Korvel.ini: $(cat "$folder/Korvel.ini")"

toggle_start_at_login
x_wait_for bash -c "[ ! -e '$entry' ]" || x_fail "the entry stayed after the switch went off"
grep -qx 'StartAtLogin=false' "$folder/Korvel.ini" || x_fail "Korvel.ini: $(cat "$folder/Korvel.ini")"
korvel_menu_item "$pid" "$window" 1
x_wait_end "$pid" || x_fail "Korvel did not end from its menu"
exit 0

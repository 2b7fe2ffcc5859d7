#!/bin/bash
# The installed launchers asked for --help or --version, as a user does from
# a terminal before trusting a program with their files: each answers on
# standard output and ends with status 0, without making the calendar folder
# or starting its program (which, without a display, would fail).
# Usage: launcher_options.sh TREE PREFIX VERSION   (TREE: install_tree.sh's)
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
tree=$1 prefix=$2 version=$3
bin=$tree$prefix/bin
[ -x "$bin/zelvanto-korvel" ] || x_fail "nothing installed in $tree"
x_work_folder
export HOME=$work/home
unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME
mkdir -p "$HOME"
folder=$HOME/.local/share/zelvanto

# launcher | arguments | a line the answer must hold (grep -x pattern)
rows=(
    "zelvanto-korvel|--version|zelvanto-korvel (Zelvanto) $version"
    "zelvanto-brimsel|--version|zelvanto-brimsel (Zelvanto) $version"
    "zelvanto-korvel|--help|usage: zelvanto-korvel \[--help | --version\]"
    "zelvanto-korvel|-h|Starts Korvel in your calendar folder, $folder"
    "zelvanto-brimsel|--help|Starts Brimsel in your calendar folder, $folder"
    "zelvanto-korvel|-style fusion --version|zelvanto-korvel (Zelvanto) $version"
)
status=0
for row in "${rows[@]}"; do
    IFS='|' read -r launcher arguments line <<<"$row"
    # shellcheck disable=SC2086  # the arguments are split on purpose
    answer=$("$bin/$launcher" $arguments 2>"$work/err")
    code=$?
    problem=
    if [ "$code" -ne 0 ]; then
        problem="ended with status $code"
    elif ! grep -qx -- "$line" <<<"$answer"; then
        problem="answered without the line '$line'"
    elif [ -s "$work/err" ]; then
        problem="wrote to standard error: $(cat "$work/err")"
    elif [ -e "$folder" ]; then
        problem="made $folder"
    fi
    if [ -n "$problem" ]; then
        echo "launcher_options: $launcher $arguments $problem; it answered:" >&2
        echo "$answer" >&2
        status=1
    fi
    rm -rf "$HOME/.local"
done
exit $status

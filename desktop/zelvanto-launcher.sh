#!/bin/sh
# Starts Korvel or Brimsel from a desktop menu in the user's calendar folder,
# $XDG_DATA_HOME/zelvanto (~/.local/share/zelvanto when XDG_DATA_HOME is not
# set). Both programs keep their files in the folder they start in, so the
# folder becomes their base directory: Plan.txt, Option.dat, the wallpaper,
# the panel sheet and Help.TXT live there.
#
# Installed twice, as zelvanto-korvel and zelvanto-brimsel; the name it is
# called by says which program to start. On Korvel's first use (no Option.dat
# yet: Korvel writes it when it closes) the folder is made and given the
# sample wallpaper, panel sheet and help text, where those are missing.
set -u

here=$(dirname "$(readlink -f "$0")")
case ${0##*/} in
    zelvanto-korvel) program=korvel ;;
    zelvanto-brimsel) program=brimsel ;;
    *)
        echo "${0##*/}: install this script as zelvanto-korvel or zelvanto-brimsel" >&2
        exit 2
        ;;
esac

# XDG base directory rules: only an absolute path counts here.
data_home=${XDG_DATA_HOME:-}
case $data_home in
    /*) ;;
    *) data_home=$HOME/.local/share ;;
esac
folder=$data_home/zelvanto

if ! mkdir -p "$folder"; then
    echo "${0##*/}: cannot create $folder" >&2
    exit 1
fi
if [ "$program" = korvel ] && [ ! -e "$folder/Option.dat" ]; then
    # Never fatal: Korvel itself reports a picture it cannot read.
    "$here/zv-samplemaker" "$folder" >/dev/null ||
        echo "${0##*/}: could not make the sample files in $folder" >&2
fi
cd "$folder" || exit 1
exec "$here/$program" "$@"

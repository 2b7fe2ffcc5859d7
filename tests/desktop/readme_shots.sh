#!/bin/bash
# The README's pictures made again from the real programs into a temporary
# folder: the script must still run end to end, and each picture must come out
# at the size of the one the README shows (a window or dialog that changed its
# size, or a picture the script no longer makes, means the README is stale).
# Usage: readme_shots.sh SOURCE-DIR BUILD-DIR
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
source_dir=$1 build=$2
x_require Xvfb xdotool convert identify
x_work_folder
out=$work

bash "$source_dir/tools/readme-shots/make-shots.sh" "$build" "$out" >"$work/make-shots.err" 2>&1 ||
    x_fail "the picture script failed"

status=0
for committed in "$source_dir"/docs/images/*.png; do
    name=$(basename "$committed")
    made=$out/$name
    if [ ! -s "$made" ]; then
        echo "readme_shots: the script no longer makes $name" >&2
        status=1
        continue
    fi
    want=$(identify -format '%wx%h' "$committed")
    got=$(identify -format '%wx%h' "$made")
    [ "$want" = "$got" ] || { echo "readme_shots: $name is $got now, the README shows $want" >&2; status=1; }
done
for made in "$out"/*.png; do
    [ -e "$source_dir/docs/images/$(basename "$made")" ] ||
        { echo "readme_shots: $(basename "$made") is made but not in docs/images" >&2; status=1; }
done
exit $status

#!/bin/bash
# The whole Brimsel program in an X session: started in a folder holding a
# plan file of the previous edition, its button clicked twice as a user
# would, the program must end and leave the converted file, byte for byte.
# Usage: brimsel_convert.sh PATH-TO-BRIMSEL   (needs DISPLAY; see xvfb-session.sh)
set -eu

brimsel=$1
if ! command -v xdotool >/dev/null 2>&1; then
    echo "brimsel_convert: xdotool is not installed" >&2
    exit 77
fi

work=$(mktemp -d)
brimsel_pid=
cleanup() {
    if [ -n "$brimsel_pid" ] && kill -0 "$brimsel_pid" 2>/dev/null; then
        kill "$brimsel_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Lines of both forms, LF and CR breaks, no break at the end, and a
# Shift-JIS text whose second byte is a backslash (表 = 95 5C).
printf '38766:abc\n38767:\x95\x5c\x95\x5c\r38768:3:x:\r\n\r\n38769:10:00 meeting\n:y' >"$work/Plan.txt"
printf '38766:0:abc:\r\n38767:0:\x95\x5c\x95\x5c:\r\n38768:3:x:\r\n\r\n38769:10:00 meeting\r\n:0:y:\r\n' >"$work/expected"

cd "$work"
"$brimsel" &
brimsel_pid=$!

window=
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name '^Drov2 -> Drov3$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$brimsel_pid" 2>/dev/null || { echo "brimsel ended before showing its window" >&2; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "no window titled 'Drov2 -> Drov3'" >&2; exit 1; }

# The middle of Button1 at (104, 40), 105 x 25, in window coordinates.
click_button() {
    xdotool mousemove --window "$window" 156 52 click 1
}

click_button
# Two clicks closer than the double-click interval would still be two
# clicks, but keep them apart as a user would.
sleep 1
if ! cmp -s "$work/Plan.txt" <(printf '38766:abc\n38767:\x95\x5c\x95\x5c\r38768:3:x:\r\n\r\n38769:10:00 meeting\n:y'); then
    echo "the first click wrote Plan.txt" >&2
    exit 1
fi
click_button

for _ in $(seq 1 100); do
    kill -0 "$brimsel_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$brimsel_pid" 2>/dev/null; then
    echo "brimsel did not end after the second click" >&2
    exit 1
fi
status=0
wait "$brimsel_pid" || status=$?
brimsel_pid=
[ "$status" -eq 0 ] || { echo "brimsel ended with status $status" >&2; exit 1; }

if ! cmp "$work/expected" "$work/Plan.txt"; then
    echo "converted Plan.txt differs:" >&2
    od -c "$work/Plan.txt" >&2
    exit 1
fi
leftovers=$(find "$work" -mindepth 1 -not -name Plan.txt -not -name expected)
[ -z "$leftovers" ] || { echo "files left behind: $leftovers" >&2; exit 1; }
echo "brimsel converted Plan.txt"

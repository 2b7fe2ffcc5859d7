#!/bin/bash
# Whole-program figures of Korvel beside a minimal Qt program
# (zv_bench_minimal_window), both under one virtual X server with openbox (bench_idle
# has the same wake-ups on the offscreen platform, against idle Qt windows):
#   97  wake-ups per second of a Korvel left alone (no dialog open), counted
#       as the context switches of all its threads over ZV_IDLE_SECONDS
#       (default 30), against the minimal window running over the same
#       seconds; the row's ratio is the difference (the goal is none at all);
#   98  resident memory with a 3840x2160 wallpaper, against the minimal
#       program showing the same file whole as a QPixmap, in a window of
#       the picture's size as Korvel's is, in alternating rounds.
# Rows go to ZV_BENCH_ROWS as the other benchmark programs write them.
set -u
bin=$(cd "$(dirname "$0")" && pwd)
korvel=$bin/korvel minimal=$bin/zv_bench_minimal_window samplemaker=$bin/zv-samplemaker
seconds=${ZV_IDLE_SECONDS:-30}
# shellcheck source=x-session.sh
source "$bin/zv_bench_x_session.sh"
require_programs bench_desktop "$korvel" "$minimal" "$samplemaker" Xvfb openbox xdotool
start_x_session 3840x2160

# Starts a program in a folder and waits for its window; its pid in $pid
# (not printed: a child of a command substitution is no child of this shell).
start_in() {
    local folder=$1 search
    shift
    (cd "$folder" && exec "$@") >/dev/null 2>>"$work/errors" &
    pid=$!
    started+=("$pid")
    xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 &
    search=$!
    for _ in $(seq 200); do kill -0 "$search" 2>/dev/null || break; sleep 0.05; done
    kill "$search" 2>/dev/null
    wait "$search" 2>/dev/null
}
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# Context switches of every thread of a process, voluntary or not.
switches() {
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' /proc/"$1"/task/*/status 2>/dev/null
}
resident_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }

"$samplemaker" "$work/sample" --plans >/dev/null || exit 1

# ---- 97: idle wake-ups ----
start_in "$work/sample" "$korvel"
k=$pid
start_in "$work/sample" "$minimal"
m=$pid
sleep 3 # the first paint, the font cache, the watch's first look are over
k0=$(switches "$k") m0=$(switches "$m")
sleep "$seconds"
k1=$(switches "$k") m1=$(switches "$m")
stop "$k"
stop "$m"
read -r kr mr diff <<<"$(awk -v k=$((k1 - k0)) -v m=$((m1 - m0)) -v s="$seconds" \
    'BEGIN { printf "%.2f %.2f %.2f", k / s, m / s, (k - m) / s }')"
verdict=$(awk -v d="$diff" 'BEGIN { print d <= 0.1 ? "PASS" : "MISS" }')
row 97 "idle wake-ups per second, no dialog open, vs a minimal Qt window (ratio: the difference)" \
    "$kr /s" "$mr /s" "$diff" "<= 0.1" "$verdict"

# ---- 98: resident memory with a 3840x2160 wallpaper ----
"$samplemaker" "$work/large" --plans >/dev/null || exit 1  # Option.dat names its own pictures
"$minimal" --make-jpeg 3840 2160 "$work/large/Wall.jpg" || exit 1
ratios=() kor=() min=()
for round in 1 2 3 4 5; do
    for side in korvel minimal; do
        [ $((round % 2)) = 0 ] && side=$([ "$side" = korvel ] && echo minimal || echo korvel)
        if [ "$side" = korvel ]; then start_in "$work/large" "$korvel"; else start_in "$work/large" "$minimal" Wall.jpg; fi
        sleep 2
        kib=$(resident_kib "$pid")
        stop "$pid"
        if [ "$side" = korvel ]; then kor+=("$kib"); else min+=("$kib"); fi
    done
    ratios+=("$(awk -v a="${kor[-1]}" -v b="${min[-1]}" 'BEGIN { printf "%.4f", a / b }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio=$(median "${ratios[@]}")
verdict=$(awk -v r="$ratio" 'BEGIN { print r <= 1.2 ? "PASS" : "MISS" }')
row 98 "resident memory, 3840x2160 wallpaper, vs a minimal Qt program showing it whole as a QPixmap" \
    "$(awk -v k="$(median "${kor[@]}")" 'BEGIN { printf "%.1f MiB", k / 1024 }')" \
    "$(awk -v k="$(median "${min[@]}")" 'BEGIN { printf "%.1f MiB", k / 1024 }')" \
    "$(awk -v r="$ratio" 'BEGIN { printf "%.2f", r }')" "<= 1.2" "$verdict"

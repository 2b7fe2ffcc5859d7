#!/bin/bash
# Korvel's launch to its first painted window beside a minimal Qt program
# (zv_bench_minimal_window), each timed from outside by zv_bench_first_paint
# under one virtual X server of 1920x1080 with openbox, in interleaved
# rounds (taking turns going first), after a launch of each that is not
# counted (the file cache, the font cache):
#   85  the sample folder, against the minimal window with a line of text;
#   86  a 1920x1080 Wall.jpg, against the minimal program showing the same
#       file as a QPixmap, in the median of the rounds' ratios;
#   87  the same, the slowest tenth of Korvel's launches against the
#       slowest tenth of the minimal program's (a start that stalls now and
#       then is what a user remembers).
# ZV_FIRST_PAINT_ROUNDS sets the rounds (default 21). Rows go to
# ZV_BENCH_ROWS as the other benchmark programs write them.
set -u
bin=$(cd "$(dirname "$0")" && pwd)
korvel=$bin/korvel minimal=$bin/zv_bench_minimal_window samplemaker=$bin/zv-samplemaker observer=$bin/zv_bench_first_paint
rounds=${ZV_FIRST_PAINT_ROUNDS:-21}
# shellcheck source=x-session.sh
source "$bin/zv_bench_x_session.sh"
require_programs bench_first_paint "$korvel" "$minimal" "$samplemaker" "$observer" Xvfb openbox
start_x_session 1920x1080

# Milliseconds from the launch to the first paint, or nothing on failure.
first_paint() {
    local folder=$1
    shift
    "$observer" "$folder" "$@" 2>>"$work/errors" | cut -d' ' -f1
}

"$samplemaker" "$work/sample" --plans >/dev/null || exit 1
"$samplemaker" "$work/wall" --plans >/dev/null || exit 1
"$minimal" --make-jpeg 1920 1080 "$work/wall/Wall.jpg" || exit 1

# Rounds of Korvel in FOLDER against the minimal program with ARGUMENTS;
# the times go to the files korvel and minimal under $work/NAME.
pair() {
    local name=$1 folder=$2 round side ms
    shift 2
    mkdir -p "$work/$name"
    first_paint "$folder" "$korvel" >/dev/null
    first_paint "$folder" "$minimal" "$@" >/dev/null
    for round in $(seq "$rounds"); do
        for side in korvel minimal; do
            [ $((round % 2)) = 0 ] && side=$([ "$side" = korvel ] && echo minimal || echo korvel)
            if [ "$side" = korvel ]; then
                ms=$(first_paint "$folder" "$korvel")
            else
                ms=$(first_paint "$folder" "$minimal" "$@")
            fi
            [ -n "$ms" ] || { echo "bench_first_paint: $side showed no window in $name"; cat "$work/errors"; exit 1; }
            echo "$ms" >>"$work/$name/$side"
        done
    done
}

# The median of the rounds' own ratios, and the medians and slowest tenths
# of each side: "ratio korvel_median minimal_median korvel_p90 minimal_p90".
figures() {
    paste "$work/$1/korvel" "$work/$1/minimal" | awk '
        function sorted_at(a, n, q,    i, j, t) {
            for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return a[int((n - 1) * q) + 1]
        }
        { k[NR] = $1; m[NR] = $2; r[NR] = $1 / $2 }
        END {
            printf "%.4f %.1f %.1f %.1f %.1f\n", sorted_at(r, NR, 0.5), sorted_at(k, NR, 0.5), sorted_at(m, NR, 0.5),
                sorted_at(k, NR, 0.9), sorted_at(m, NR, 0.9)
        }'
}
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print r <= t ? "PASS" : "MISS" }'; }

pair sample "$work/sample"
read -r ratio km mm _ _ <<<"$(figures sample)"
row 85 "launch to first paint, sample folder, vs a minimal Qt window (Xvfb 1920x1080, openbox)" \
    "$km ms" "$mm ms" "$(printf '%.2f' "$ratio")" "<= 1.1" "$(verdict "$ratio" 1.1)"

pair wall "$work/wall" Wall.jpg
read -r ratio km mm kp mp <<<"$(figures wall)"
row 86 "launch to first paint, 1920x1080 Wall.jpg, vs a minimal Qt program showing it as a QPixmap" \
    "$km ms" "$mm ms" "$(printf '%.2f' "$ratio")" "<= 1.2" "$(verdict "$ratio" 1.2)"
slow=$(awk -v k="$kp" -v m="$mp" 'BEGIN { printf "%.4f", k / m }')
row 87 "  the same, the slowest tenth of each side's launches" \
    "$kp ms" "$mp ms" "$(printf '%.2f' "$slow")" "<= 1.2" "$(verdict "$slow" 1.2)"

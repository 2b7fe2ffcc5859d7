#!/usr/bin/env bash
# Runs every benchmark program of a build, then prints one table of their
# figures. Each program measures its baseline in the same run and reports
# ratios, so the table holds on a noisy machine; the programs hand their rows
# over in a tab-separated file (order, what, measured, baseline, ratio,
# target, verdict).
set -euo pipefail
build=${1:-build-bench}
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
export ZV_BENCH_ROWS=$rows
status=0
for bench in "$build"/bin/bench_*; do
  [[ -x $bench ]] || continue
  echo "== $(basename "$bench")"
  "$bench" || status=1
  echo
done

# A row reported twice (a benchmark repeated) keeps its last figures; two
# rows of one number that say different things would hide one of them.
sort -t $'\t' -k1,1n -s "$rows" | awk -F '\t' '
  {
    if (($1 in what) && what[$1] != $2) printf "row %s is taken twice: \"%s\" and \"%s\"\n", $1, what[$1], $2 > "/dev/stderr"
    what[$1] = $2; last[$1] = $0; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
  }
  END {
    head[2] = "what"; head[3] = "measured"; head[4] = "baseline"; head[5] = "ratio"; head[6] = "target"; head[7] = "result"
    for (c = 2; c <= 7; ++c) width[c] = length(head[c])
    for (i = 1; i <= n; ++i) {
      split(last[order[i]], f, "\t")
      for (c = 2; c <= 7; ++c) { cell[i, c] = f[c]; if (length(f[c]) > width[c]) width[c] = length(f[c]) }
    }
    line = ""
    for (c = 2; c <= 6; ++c) line = line sprintf("%-" width[c] "s  ", head[c])
    print line head[7]
    rule = ""
    for (c = 2; c <= 7; ++c) { r = ""; for (k = 0; k < width[c]; ++k) r = r "-"; rule = rule (c > 2 ? "  " : "") r }
    print rule
    for (i = 1; i <= n; ++i) {
      line = ""
      for (c = 2; c <= 6; ++c) {
        if (c >= 3 && c <= 5) line = line sprintf("%" width[c] "s  ", cell[i, c])
        else line = line sprintf("%-" width[c] "s  ", cell[i, c])
      }
      print line cell[i, 7]
      if (cell[i, 7] == "MISS") missed++
    }
    printf "\n%d rows, %d missing their target\n", n, missed
  }'
exit $status

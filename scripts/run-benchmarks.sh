#!/usr/bin/env bash
# Runs every benchmark program of a build and prints their tables one after
# the other. Each program reports its figures as ratios to a baseline it
# measures in the same run, so they hold on a noisy machine.
set -euo pipefail
build=${1:-build-bench}
status=0
for bench in "$build"/bin/bench_*; do
  [[ -x $bench ]] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2 || status=1
  echo
done
exit $status

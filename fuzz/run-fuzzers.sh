#!/usr/bin/env bash
# Runs each fuzz target of a libFuzzer build for a given time.
#   fuzz/run-fuzzers.sh <fuzz build folder> <seconds per target> [target names...]
# Without names every target runs (bmp jpeg line_file ...). New inputs that
# reach new code collect in <build>/fuzz-work/<name>/ (kept between runs);
# crashes, leaks, timeouts and oversized allocations are saved in
# <build>/fuzz-artifacts/ and make the script fail at the end. The kept
# corpus in fuzz/corpus/ is only read; to keep a find, minimise it into
# there with fuzz/merge-corpus.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?fuzz build folder}
seconds=${2:-60}
shift 2 || true
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for dir in "$here"/corpus/*/; do names+=("$(basename "$dir")"); done
fi

# Longest inputs worth trying: pictures need room for headers, palettes and
# pixel data; texts stay small so each run is quick.
max_len() {
  case $1 in
    jpeg) echo 16384 ;;
    bmp) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
failed=()
for name in "${names[@]}"; do
  program="$build/bin/fuzz_$name"
  [[ -x $program ]] || { echo "no fuzz target $program" >&2; failed+=("$name"); continue; }
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  echo "=== fuzz_$name for ${seconds}s"
  # -rss_limit_mb and -malloc_limit_mb: the readers' own limits allow a
  # picture of at most 1 GiB; anything above 2 GiB at once is a finding.
  "$program" "$work" "$here/corpus/$name" \
    -max_total_time="$seconds" -max_len="$(max_len "$name")" \
    -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
    >"$build/fuzz-$name.log" 2>&1
  status=$?
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)|^#[0-9]+ +DONE|ERROR|SUMMARY" \
    "$build/fuzz-$name.log" | tail -8
  [[ $status -eq 0 ]] || { echo "fuzz_$name FAILED (exit $status), log: $build/fuzz-$name.log"; failed+=("$name"); }
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "findings in: ${failed[*]} (artifacts in $artifacts)" >&2
  exit 1
fi

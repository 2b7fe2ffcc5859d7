#!/usr/bin/env bash
# Folds the finds of fuzz runs into the kept corpus, minimised:
#   fuzz/merge-corpus.sh <fuzz build folder> [target names...]
# libFuzzer's merge picks the smallest set of inputs, out of the kept corpus
# and <build>/fuzz-work/<name>/, that reaches all the code they reach
# together. Seeds (seed-*) and named regression inputs stay as they are; the
# earlier finds (named by their SHA-1) are replaced by the new selection.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?fuzz build folder}
shift
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for dir in "$here"/corpus/*/; do names+=("$(basename "$dir")"); done
fi
for name in "${names[@]}"; do
  kept="$here/corpus/$name"
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  merged=$(mktemp -d)
  "$build/bin/fuzz_$name" -merge=1 -rss_limit_mb=2048 -timeout=20 "$merged" "$kept" "$work" >/dev/null 2>&1
  # Keep the named files; drop the SHA-1 named ones, then add what the merge
  # chose that no named file already holds.
  find "$kept" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
  declare -A named=()
  for f in "$kept"/*; do named[$(sha1sum <"$f" | cut -c1-40)]=1; done
  for f in "$merged"/*; do
    [[ -e $f ]] || continue
    [[ -n ${named[$(basename "$f")]:-} ]] || cp "$f" "$kept/"
  done
  unset named
  rm -rf "$merged"
  echo "$name: $(find "$kept" -type f | wc -l) files, $(du -sb "$kept" | cut -f1) bytes"
done

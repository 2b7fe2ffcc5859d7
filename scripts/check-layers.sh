#!/usr/bin/env bash
# Compares every product folder's #include "..." lines with the table
# "Who includes whom" in CONTRIBUTING.md: a file may include its own folder
# and the folders its row names, nothing else. A folder missing from the
# table is refused too, so a new layer is placed before it is used.
# make test runs it; it names each file, line and folder it refuses.
set -euo pipefail
cd "$(dirname "$0")/.."

table=CONTRIBUTING.md
declare -A allowed
# The rows between the table's heading and the next heading:
# | `folder` | `a`, `b` |
while IFS= read -r row; do
  folder=$(sed -E 's/^\| *`([^`]+)`.*/\1/' <<<"$row")
  rest=$(cut -d'|' -f3 <<<"$row")
  allowed[$folder]=" $folder $(tr -d '`,' <<<"$rest") "
done < <(awk '/^### Who includes whom/ {on = 1; next} /^#/ {on = 0} on && /^\| *`/' "$table")
if [[ ${#allowed[@]} -eq 0 ]]; then
  echo "$table: no rows under \"### Who includes whom\"" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v -E '^(tests|bench|fuzz|build[^/]*)/')
else
  mapfile -t files < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | grep -v -E '^(tests|bench|fuzz|build[^/]*)/' | sort)
fi

status=0
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  folder=$(dirname "$f")
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "$f: folder $folder has no row in $table (Who includes whom)" >&2
    status=1
    continue
  fi
  while IFS=: read -r line included; do
    target=$(dirname "$included")
    [[ $target == . ]] && target=$folder  # a bare name is the file's own folder
    if [[ ${allowed[$folder]} != *" $target "* ]]; then
      echo "$f:$line: includes $included, but $folder may include only:${allowed[$folder]}" >&2
      status=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$f" | sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done
exit $status

#!/usr/bin/env bash
# Formats every C++ source the project keeps with clang-format and the rules
# of .clang-format. With --check it changes nothing and fails, naming the
# files and lines, where a file is not formatted (make test runs it so).
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

# The rules were written against clang-format 14, Debian 12's; other
# versions break a few lines differently.
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $format ]]; then
  echo "format.sh: clang-format is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
# Only the files that are there (a deleted file not yet committed is not).
present=()
for f in "${files[@]}"; do [[ -f $f ]] && present+=("$f"); done

if [[ ${1:-} == --check ]]; then
  "$format" --dry-run --Werror "${present[@]}"
else
  "$format" -i "${present[@]}"
fi

#!/usr/bin/env bash
# Removes what the last `make install` put in place: the files listed in the
# install manifest CMake wrote then, and nothing else. Every listed file must
# lie under PREFIX; a manifest of an install elsewhere (another PREFIX) is
# refused whole, so a wrong PREFIX removes nothing. The manifest names the
# files without DESTDIR, so a staged install is removed with the same
# DESTDIR. Folders are left: other programs may keep files in them.
# Usage: uninstall.sh MANIFEST PREFIX   (DESTDIR from the environment)
set -euo pipefail
manifest=$1 prefix=$2

if [[ ! -f $manifest ]]; then
    echo "make uninstall: $manifest does not exist: nothing was installed from this build" >&2
    exit 1
fi
# Both sides made absolute and free of // and trailing slashes, as the
# manifest's own entries are.
root=$(realpath -m -s -- "$prefix")

files=()
while IFS= read -r file || [[ -n $file ]]; do
    [[ -n $file ]] || continue
    case $(realpath -m -s -- "$file") in
        "$root"/*) files+=("${DESTDIR:-}$file") ;;
        *)
            echo "make uninstall: $manifest lists $file, which is not under $root;" >&2
            echo "the last make install used another PREFIX: give that one" >&2
            exit 1
            ;;
    esac
done <"$manifest"

for file in "${files[@]}"; do
    if [[ -e $file || -L $file ]]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
done
rm -f -- "$manifest"

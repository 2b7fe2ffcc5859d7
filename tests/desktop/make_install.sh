#!/bin/bash
# `make install` and `make uninstall` as the README gives them, on the tree
# the tests were built in: the build part of `make programs` (its configure
# step is skipped, so this build keeps its tests), then for each row an
# install, which must put exactly the files of EXPECTED under the prefix with
# menu entries and launchers that work from there, and an uninstall, which
# must remove every one of them. Also: an install with nothing built refuses
# before installing anything, an uninstall with another PREFIX refuses before
# removing anything, and an uninstall with nothing installed says so.
# Usage: make_install.sh SOURCE-DIR BUILD-DIR EXPECTED VERSION
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
source_dir=$1 build=$(realpath "$2") expected=$3 version=$4
x_work_folder
installed_files() { (cd "$1" 2>/dev/null && find . \( -type f -o -type l \) | sed 's|^\./||' | sort); }
# The project's make, untouched by the make that may run these tests.
project_make() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$source_dir" "$@"; }
export HOME=$work/home
mkdir -p "$HOME"

# ---- nothing built: refused before anything is installed ----
if project_make install BUILD="$work/unbuilt" PREFIX="$work/unbuilt-prefix" >"$work/unbuilt.log" 2>&1; then
    x_fail "make install with nothing built succeeded"
fi
grep -q "make programs" "$work/unbuilt.log" || { cat "$work/unbuilt.log" >&2; x_fail "no hint to build first"; }
[ ! -e "$work/unbuilt-prefix" ] || x_fail "make install with nothing built made its prefix"

project_make -o configure-programs programs BUILD="$build" >"$work/programs.log" 2>&1 ||
    { tail -n 30 "$work/programs.log" >&2; x_fail "make programs (its build part) failed"; }

want=$(grep -v '^#' "$expected" | sort)
# name | DESTDIR | PREFIX: a user's own prefix, and a packager's staged one.
rows=(
    "own prefix||$work/prefix"
    "staged for a package|$work/stage|/opt/zelvanto-staged"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name destdir prefix <<<"$row"
    root=$destdir$prefix
    staging=()
    [ -z "$destdir" ] || staging=(DESTDIR="$destdir")

    project_make install BUILD="$build" PREFIX="$prefix" "${staging[@]}" >"$work/install.log" 2>&1 ||
        { tail -n 30 "$work/install.log" >&2; x_fail "$name: make install failed"; }
    have=$(installed_files "$root")
    if [ "$want" != "$have" ]; then
        echo "make_install: $name: the installed files differ from $expected (< expected, > installed):" >&2
        diff <(echo "$want") <(echo "$have") >&2
        exit 1
    fi
    for entry in "$root"/share/applications/*.desktop; do
        grep -qx "Exec=$prefix/bin/zelvanto-[a-z]*" "$entry" ||
            x_fail "$name: $entry starts no launcher under $prefix/bin"
    done
    [ "$("$root/bin/zelvanto-korvel" --version)" = "zelvanto-korvel (Zelvanto) $version" ] ||
        x_fail "$name: the installed launcher does not tell version $version"

    # Another PREFIX: refused, nothing removed.
    if project_make uninstall BUILD="$build" PREFIX="$work/elsewhere" "${staging[@]}" >"$work/wrong.log" 2>&1; then
        x_fail "$name: make uninstall with another PREFIX succeeded"
    fi
    grep -q "another PREFIX" "$work/wrong.log" ||
        { cat "$work/wrong.log" >&2; x_fail "$name: no word of the other PREFIX"; }
    [ "$(installed_files "$root")" = "$have" ] || x_fail "$name: make uninstall with another PREFIX removed files"

    project_make uninstall BUILD="$build" PREFIX="$prefix" "${staging[@]}" >"$work/uninstall.log" 2>&1 ||
        { cat "$work/uninstall.log" >&2; x_fail "$name: make uninstall failed"; }
    left=$(installed_files "$root")
    [ -z "$left" ] || x_fail "$name: make uninstall left files: $left"
    # Once more: nothing is left to remove, and it says so.
    if project_make uninstall BUILD="$build" PREFIX="$prefix" "${staging[@]}" >"$work/again.log" 2>&1; then
        x_fail "$name: a second make uninstall succeeded"
    fi
    grep -q "nothing was installed" "$work/again.log" || { cat "$work/again.log" >&2; x_fail "$name: no word why"; }
done
echo "make_install: $(echo "$want" | wc -l) files installed and removed again, in each of ${#rows[@]} ways"

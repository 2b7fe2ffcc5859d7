#!/bin/bash
# Installs the build into TREE (as DESTDIR) under PREFIX and checks what
# landed there: exactly the files of EXPECTED, programs executable, menu
# entries pointing at launchers that exist under that prefix, icons of the
# size their folder names, metainfo with the project's licence and this
# version's release. Later tests (validation, the launchers) use TREE.
# Usage: install_tree.sh BUILD-DIR TREE PREFIX EXPECTED VERSION
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
build=$1 tree=$2 prefix=$3 expected=$4 version=$5

rm -rf "$tree"
mkdir -p "$tree"
# A prefix other than the configured one: the menu entries must follow it.
DESTDIR=$tree cmake --install "$build" --prefix "$prefix" >"$tree.log" 2>&1 ||
    { cat "$tree.log" >&2; x_fail "cmake --install failed"; }
root=$tree$prefix

want=$(grep -v '^#' "$expected" | sort)
have=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
if [ "$want" != "$have" ]; then
    echo "install_tree: the installed files differ from $expected (< expected, > installed):" >&2
    diff <(echo "$want") <(echo "$have") >&2
    exit 1
fi
outside=$(cd "$tree" && find . -type f | grep -v "^\.$prefix/") || true
[ -z "$outside" ] || x_fail "files outside the prefix: $outside"

for program in "$root"/bin/*; do
    [ -x "$program" ] || x_fail "not executable: $program"
done

for entry in "$root"/share/applications/*.desktop; do
    exec_line=$(grep '^Exec=' "$entry" | cut -d= -f2-)
    try_exec=$(grep '^TryExec=' "$entry" | cut -d= -f2-)
    icon=$(grep '^Icon=' "$entry" | cut -d= -f2-)
    case $exec_line in
        "$prefix"/bin/zelvanto-*) ;;
        *) x_fail "$entry: Exec=$exec_line is not a launcher under $prefix/bin" ;;
    esac
    [ "$try_exec" = "$exec_line" ] || x_fail "$entry: TryExec=$try_exec differs from Exec"
    [ -x "$tree$exec_line" ] || x_fail "$entry: $exec_line is not installed"
    [ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] || x_fail "$entry: no 48x48 icon $icon"
done

# PNG: the width and height are big-endian 32-bit numbers at bytes 16 and 20.
for icon in "$root"/share/icons/hicolor/*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || x_fail "$icon is no PNG file"
    width=$(od -An -j16 -N4 -tu1 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    height=$(od -An -j20 -N4 -tu1 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "${width}x${height}" = "$size" ] || x_fail "$icon is ${width}x${height}, not $size"
done

metainfo=$root/share/metainfo/org.zelvanto.Korvel.metainfo.xml
grep -q '<launchable type="desktop-id">org.zelvanto.Korvel.desktop</launchable>' "$metainfo" ||
    x_fail "the metainfo names no installed launcher"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" || x_fail "the metainfo has no release $version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || x_fail "the metainfo names no project licence"
grep -q '^MIT License' "$root/share/doc/zelvanto/LICENSE" || x_fail "the licence installed is not the MIT licence"
echo "install_tree: $(echo "$have" | wc -l) files under $prefix, all as expected"

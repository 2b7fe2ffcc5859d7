#!/bin/bash
# The menu entries and the AppStream metainfo as the desktop's own tools read
# them: desktop-file-validate on each launcher entry, appstreamcli (offline,
# strict: any warning or info fails) on the metainfo.
# Usage: validate_desktop_files.sh METAINFO DESKTOP-FILE...
# Exits 77 (CTest's skip) when a validator is not installed.
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
metainfo=$1
shift
x_require desktop-file-validate appstreamcli

status=0
for entry in "$@"; do
    # desktop-file-validate exits 0 on hints; it prints errors and warnings.
    report=$(desktop-file-validate "$entry" 2>&1)
    if [ $? -ne 0 ] || grep -qE "error:|warning:" <<<"$report"; then
        echo "$entry:" >&2
        echo "$report" >&2
        status=1
    fi
done
if ! appstreamcli validate --no-net --strict --explain "$metainfo"; then
    status=1
fi
exit $status

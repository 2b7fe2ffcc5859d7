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

# Keys newer than the validators of Debian 12 (desktop-file-utils 0.26,
# AppStream 0.16), which report them as unknown: the desktop entry's
# SingleMainWindow (entry format 1.5) and the metainfo's <developer id>
# (AppStream 1.0). Only these reports are let through; a newer validator
# checks the keys themselves.
newer_entry_key='key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"'
newer_metainfo_tag='^I: [^ ]+ unknown-tag developer$'

status=0
for entry in "$@"; do
    # desktop-file-validate prints errors and warnings (and exits 0 on hints).
    report=$(desktop-file-validate "$entry" 2>&1 | grep -vF "$newer_entry_key")
    if grep -qE "error:|warning:" <<<"$report"; then
        echo "$entry:" >&2
        echo "$report" >&2
        status=1
    fi
done
# Without --explain: one line for each report, and a last line that counts.
report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1)
issues=$(grep -E '^[EWIP]: ' <<<"$report" | grep -vE "$newer_metainfo_tag")
if [ -n "$issues" ] || ! grep -qE '^(✔|✘)' <<<"$report"; then
    appstreamcli validate --no-net --strict --explain "$metainfo" >&2
    status=1
fi
exit $status

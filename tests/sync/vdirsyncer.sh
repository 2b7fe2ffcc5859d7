#!/usr/bin/env bash
# A sync round (sync_once) and clients no one here wrote, vdirsyncer and
# khal, sharing one calendar on a Radicale server started here: Korvel's
# plans reach khal, khal's events reach Plan.txt, a deletion in Plan.txt
# reaches khal.
# Usage: vdirsyncer.sh <sync_once>
set -euo pipefail
source "$(dirname "$0")/../support/khal-env.sh"
once=$1
py=/usr/bin/python3
for tool in radicale vdirsyncer khal curl; do
  command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }
done

work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/khal" "$XDG_RUNTIME_DIR" "$work/vdir" "$work/plans" "$work/status"
chmod 700 "$XDG_RUNTIME_DIR"
export ZV_TODAY=$(( $(date -u -d 2027-01-01 +%s) / 86400 + 25569 ))  # the day number of 2027-01-01

fail() { echo "FAIL: $*" >&2; exit 1; }
day() { echo $(( $(date -u -d "$1" +%s) / 86400 + 25569 )); }
# A Plan.txt line of day ($1, ISO) and text ($2, UTF-8), as code page 932 bytes.
plan_line() { printf '%s:0:%s:\r\n' "$(day "$1")" "$2" | iconv -f UTF-8 -t CP932; }

# --- the server ---------------------------------------------------------------
mkdir -p "$work/storage/collection-root/test/cal"
echo '{"tag": "VCALENDAR", "C:supported-calendar-component-set": "VEVENT"}' \
  >"$work/storage/collection-root/test/cal/.Radicale.props"
port=$($py -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/radicale.conf" <<EOF2
[server]
hosts = 127.0.0.1:$port
[storage]
filesystem_folder = $work/storage
[auth]
type = none
[rights]
type = authenticated
[logging]
level = warning
EOF2
radicale --config "$work/radicale.conf" &
server=$!
url=http://127.0.0.1:$port/test/cal/
for _ in $(seq 200); do curl -s -o /dev/null "$url" && break; sleep 0.05; done
curl -s -o /dev/null "$url" || fail "Radicale did not start"

# --- the other clients --------------------------------------------------------
cat >"$work/vdirsyncer.conf" <<EOF2
[general]
status_path = "$work/status"
[pair cal]
a = "local"
b = "server"
collections = null
conflict_resolution = "b wins"
[storage local]
type = "filesystem"
path = "$work/vdir"
fileext = ".ics"
[storage server]
type = "caldav"
url = "$url"
EOF2
khal_config korvel="$work/vdir"
vds() { vdirsyncer -c "$work/vdirsyncer.conf" "$@" >/dev/null 2>"$work/vds.err" || { cat "$work/vds.err" >&2; fail "vdirsyncer $*"; }; }
listed() { khal list -df '' --format '{start-date}|{title}' 2027-01-01 2027-12-31 | sort; }

# --- Korvel's plans to khal -----------------------------------------------------
{ plan_line 2027-01-05 '歯医者'; plan_line 2027-01-06 '会議'; } >"$work/plans/Plan.txt"
"$once" "$work/plans/" "$url" || fail "the first round"
vds discover
vds sync
[[ $(listed) == $'2027-01-05|歯医者\n2027-01-06|会議' ]] || fail "khal lists: $(listed)"

# --- khal's event to Plan.txt ---------------------------------------------------
khal new -a korvel 2027-01-09 '飲み会' >/dev/null
vds sync
"$once" "$work/plans/" "$url" || fail "the round after khal's event"
grep -aq "$(plan_line 2027-01-09 '飲み会' | tr -d '\r')" "$work/plans/Plan.txt" || fail "Plan.txt lacks khal's event"

# --- a deletion in Plan.txt to khal -------------------------------------------
grep -av "^$(day 2027-01-05):" "$work/plans/Plan.txt" >"$work/plans/Plan.new" || true
mv "$work/plans/Plan.new" "$work/plans/Plan.txt"
"$once" "$work/plans/" "$url" || fail "the round after the deletion"
vds sync
[[ $(listed) == $'2027-01-06|会議\n2027-01-09|飲み会' ]] || fail "khal lists after the deletion: $(listed)"
[[ $(ls "$work"/storage/collection-root/test/cal/*.ics | wc -l) -eq 2 ]] || fail "the server holds other than 2 events"
echo "vdirsyncer and khal agree with Plan.txt"

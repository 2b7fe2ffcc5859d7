#!/usr/bin/env bash
# zv-ics against calendars no one here wrote: its export read by Python's
# icalendar and by khal, and files those two write read back by its import.
# Usage: peers.sh <zv-ics>
set -euo pipefail
source "$(dirname "$0")/../support/khal-env.sh"
zv=$1
py=/usr/bin/python3  # Debian's, with Debian's icalendar
command -v khal >/dev/null && $py -c 'import icalendar' 2>/dev/null || { echo "khal or python3-icalendar missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/khal" "$XDG_RUNTIME_DIR" "$work/vdir" "$work/peer" "$work/plans" "$work/back"
chmod 700 "$XDG_RUNTIME_DIR"
today=2027-01-01

fail() { echo "FAIL: $*" >&2; exit 1; }
# "2027-01-05:3:text:" lines (UTF-8) as Plan.txt bytes: day numbers, code page 932, CR LF.
plan_file() {
  $py -c '
import sys, datetime
out = []
for line in sys.argv[2].splitlines():
    day = (datetime.date.fromisoformat(line[:10]) - datetime.date(1899, 12, 30)).days
    out.append(str(day) + line[10:])
open(sys.argv[1], "wb").write("".join(l + "\r\n" for l in out).encode("cp932"))
' "$1" "$(cat)"
}
# Plan.txt back as "2027-01-05:3:text:" lines, sorted.
readable() {
  $py - "$1" <<'PY'
import sys, datetime
for line in sorted(open(sys.argv[1], 'rb').read().decode('cp932').splitlines()):
    day, rest = line.split(':', 1)
    print((datetime.date(1899, 12, 30) + datetime.timedelta(days=int(day))).isoformat() + ':' + rest)
PY
}

# --- export, read by others -------------------------------------------------
plan_file "$work/plans/Plan.txt" <<'EOF2'
2027-01-01:0:会議:
2027-01-01:0:会議:
2027-01-05:0:ｶﾗｵｹ:
2027-01-05:3:誕生日 ①:
2027-02-28:1:締切とても長い予定の文字列とても長い予定の文字列とても長い予定の文字列とても長い予定:
EOF2
"$zv" export -d "$work/plans" -o "$work/plans.ics" 2>"$work/export.txt"
grep -q '予定 5 件を書き出しました。' "$work/export.txt" || fail "export report: $(cat "$work/export.txt")"
"$zv" export -d "$work/plans" 2>/dev/null | cmp - "$work/plans.ics" || fail "two exports differ"

$py - "$work/plans.ics" <<'PY' || fail "icalendar read the export wrongly"
import sys, icalendar, datetime
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
assert str(cal['PRODID']) == '-//Zelvanto//Korvel//JA', cal['PRODID']
got = []
for e in cal.walk('VEVENT'):
    start, end = e.decoded('DTSTART'), e.decoded('DTEND')
    assert type(start) is datetime.date and end - start == datetime.timedelta(days=1), (start, end)
    alarms = [a.decoded('TRIGGER') for a in e.walk('VALARM')]
    for a in e.walk('VALARM'):
        assert str(a['ACTION']) == 'DISPLAY' and str(a['DESCRIPTION']) == str(e['SUMMARY'])
    lead = -alarms[0].days if alarms else 0
    got.append('%s:%d:%s:' % (start.isoformat(), lead, e['SUMMARY']))
want = ['2027-01-01:0:会議:', '2027-01-01:0:会議:', '2027-01-05:3:誕生日 ①:', '2027-01-05:0:ｶﾗｵｹ:',
        '2027-02-28:1:締切' + 'とても長い予定の文字列' * 3 + 'とても長い予定:']
assert sorted(got) == sorted(want), got
uids = [str(e['UID']) for e in cal.walk('VEVENT')]
assert len(set(uids)) == len(uids), uids
PY

khal_config korvel="$work/vdir" peer="$work/peer"
khal import --batch -a korvel "$work/plans.ics" || fail "khal import"
khal list -a korvel -df '' --format '{start-date}|{title}|{alarm-symbol}' 2026-12-01 2027-12-31 >"$work/khal.txt"
cat >"$work/khal-want.txt" <<'EOF2'
2027-01-01|会議|
2027-01-01|会議|
2027-01-05|誕生日 ①| ⏰
2027-01-05|ｶﾗｵｹ|
2027-02-28|締切とても長い予定の文字列とても長い予定の文字列とても長い予定の文字列とても長い予定| ⏰
EOF2
diff <(sort "$work/khal.txt") <(sort "$work/khal-want.txt") || fail "khal lists the export otherwise"

# --- files of others, imported -----------------------------------------------
$py - "$work/python.ics" <<'PY'
import sys, datetime, icalendar, pytz
cal = icalendar.Calendar()
cal.add('prodid', '-//Python icalendar test//EN')
cal.add('version', '2.0')
def event(uid, summary, start, **more):
    e = icalendar.Event()
    e.add('uid', uid)
    e.add('summary', summary)
    e.add('dtstart', start)
    for key, value in more.items():
        e.add(key.replace('_', '-'), value)
    cal.add_component(e)
    return e
tokyo, utc, ny = pytz.timezone('Asia/Tokyo'), pytz.utc, pytz.timezone('America/New_York')
event('tokyo', '会議: 予算', tokyo.localize(datetime.datetime(2027, 1, 5, 9, 5)))
event('utc', 'Call', datetime.datetime(2027, 1, 10, 23, 30, tzinfo=utc))
event('floating', '歯医者', datetime.datetime(2027, 1, 6, 14, 0))
event('dst', 'Standup', ny.localize(datetime.datetime(2027, 3, 13, 9, 0)), rrule={'freq': 'daily', 'count': 2})
e = event('birthday', '誕生日🎂', datetime.date(1990, 5, 20), dtend=datetime.date(1990, 5, 21),
          rrule={'freq': 'yearly'}, exdate=datetime.date(2027, 5, 20))
alarm = icalendar.Alarm()
alarm.add('action', 'DISPLAY')
alarm.add('description', 'birthday')
alarm.add('trigger', datetime.timedelta(hours=-15))
e.add_component(alarm)
event('birthday', '誕生会', datetime.date(2028, 5, 21), dtend=datetime.date(2028, 5, 22),
      recurrence_id=datetime.date(2028, 5, 20))
event('trip', '旅行\n北海道', datetime.date(2027, 2, 10), dtend=datetime.date(2027, 2, 13))
event('long', 'ながい' * 30, datetime.date(2027, 1, 20))
event('gone', '中止', datetime.date(2027, 1, 21), status='CANCELLED')
open(sys.argv[1], 'wb').write(cal.to_ical())
PY
grep -q '^ ' "$work/python.ics" || fail "icalendar folded no line"
khal new -a peer 2027-01-15 18:00 19:00 '飲み会' --alarms 1d >/dev/null
khal new -a peer 2027-01-16 '終日' >/dev/null
khal_files=$(ls "$work"/peer/*.ics)
[[ $(echo "$khal_files" | wc -l) -eq 2 ]] || fail "khal wrote $(echo "$khal_files" | wc -l) files"

# shellcheck disable=SC2086
"$zv" import -d "$work/back" --today $today "$work/python.ics" $khal_files >"$work/import.txt" \
  || fail "import: $(cat "$work/import.txt")"
grep -q '読み込まなかったもの: 取り消された予定 1 件' "$work/import.txt" || fail "import report: $(cat "$work/import.txt")"
cat >"$work/want.txt" <<EOF2
2027-01-05:0:会議： 予算 9時05分:
2027-01-06:0:歯医者 14時00分:
2027-01-11:0:Call 8時30分:
2027-01-15:1:飲み会 18時00分:
2027-01-16:0:終日:
2027-01-20:0:$($py -c "print('ながい' * 30)"):
2027-02-10:0:旅行 北海道:
2027-02-11:0:旅行 北海道:
2027-02-12:0:旅行 北海道:
2027-03-13:0:Standup 23時00分:
2027-03-14:0:Standup 22時00分:
2028-05-21:0:誕生会:
EOF2
diff <(readable "$work/back/Plan.txt") <(sort "$work/want.txt") || fail "imported plans differ"

# Plan.txt -> export -> import into an empty folder: the same bytes.
mkdir "$work/empty"
"$zv" export -d "$work/plans" 2>/dev/null | "$zv" import -d "$work/empty" --today $today - >/dev/null
cmp "$work/plans/Plan.txt" "$work/empty/Plan.txt" || fail "round trip changed Plan.txt"
echo "peers: all read as expected"

#!/bin/bash
# Korvel's reminders as desktop notifications, shown by a real notification
# server (dunst) on a session bus of the test's own, and read back from it
# (dunstctl). Usage: korvel_reminders.sh KORVEL SAMPLEMAKER SCENARIO
#   start      today's plans and those inside their lead days at start, one
#              notification per day; nothing again at a second start that day
#   midnight   started at 23:59:50: at midnight the calendar shows the new
#              day (caption, picture and slots as a fresh start shows them)
#              and announces its plans
#   action     a notification's default action brings Korvel up on its day
#   no-server  a bus without a notification service: Korvel runs as ever
#   off        Reminders=false in Korvel.ini: nothing shown, nothing remembered
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-windows.sh"

korvel=$(realpath "$1")
samplemaker=$(realpath "$2")
scenario=$3
x_name="korvel_reminders ($scenario)"
x_require dbus-run-session dunst dunstctl dunstify python3 xdotool

# A session bus that starts nothing by itself: the server the test starts is
# the only one, and a scenario without it has none.
if [ -z "${ZV_REMINDER_BUS:-}" ]; then
    config="$ZV_OWN_HOME/bus.conf"
    cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    ZV_REMINDER_BUS=1 exec dbus-run-session --config-file="$config" -- bash "$0" "$@"
fi

korvel_sample_session "$samplemaker"
x_start_window_manager

# ---- the notification server ----

# start_dunst [MARKUP]: dunst with its markup setting (no: plain texts).
start_dunst() {
    # Nothing expires by itself, so what was shown stays to be read.
    cat >"$work/dunstrc" <<CONF
[global]
    markup = ${1:-no}
    notification_limit = 0
    idle_threshold = 0
    history_length = 100
    sticky_history = yes
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
CONF
    dunst -config "$work/dunstrc" >>"$work/dunst.log" 2>&1 &
    dunst_pid=$!
    x_wait_for dunstctl is-paused >/dev/null 2>&1 || x_fail "dunst did not come up on the bus"
}

displayed() { dunstctl count displayed; }
displayed_is() { [ "$(displayed)" = "$1" ]; }

# What was shown, oldest first, one "summary|body" line each (body lines
# joined by "/"): everything on screen is closed into the history first.
shown() {
    dunstctl close-all
    x_wait_for displayed_is 0 || x_fail "dunst kept notifications on screen"
    dunstctl history | python3 -c '
import json, sys
items = json.load(sys.stdin)["data"][0]
for item in sorted(items, key=lambda n: n["id"]["data"]):
    if item["appname"]["data"] != "Korvel":
        continue
    print(item["summary"]["data"] + "|" + item["body"]["data"].replace("\n", "/"))
'
}

# ---- Korvel ----

# plans LINE...: Plan.txt in code page 932, each "DAY:LEAD:TEXT:" with DAY a date.
plans() {
    local line
    for line in "$@"; do
        printf '%s:%s\r\n' "$(day_number "${line%%:*}")" "${line#*:}"
    done | iconv -f UTF-8 -t CP932 >"$base/Plan.txt"
}

start_korvel() {
    (cd "$base" && exec "$korvel") 2>>"$work/korvel.err" &
    korvel_pid=$!
    window=$(x_window_of "$korvel_pid" '') || x_fail "no window"
}

# send_marker: a notification of the test's own, sent once Korvel has had
# time for what it sends at start (two round trips on the bus: the server's
# capabilities, then the notifications), so that it comes after them.
send_marker() {
    sleep 1
    dunstify -a marker "marker"
}

quit_korvel() {
    korvel_menu_item "$korvel_pid" "$window" 1
    x_wait_end "$korvel_pid" || x_fail "Korvel did not end from its menu"
}

# wait_long SECONDS COMMAND...: polls until the command succeeds.
wait_long() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

on_top() {
    local top
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')
    [ $((top)) = $(($1)) ]
}

memory_files() { find "$XDG_STATE_HOME" -type f -path '*zelvanto*' 2>/dev/null | wc -l; }

case $scenario in
start)
    start_dunst
    plans "2026-11-17:3:昨日の会議" "2026-11-18:0:歯医者 <10時>" "2026-11-18:2:資料 & 見積" \
        "2026-11-19:1:打ち合わせ" "2026-11-19:0:明日だが前触れなし" "2026-11-21:5:締切" "2026-11-21:3:発表" \
        "2026-11-21:2:まだ早い" "2026-12-31:43:大晦日" "2026-12-31:42:大晦日にはまだ"
    start_korvel
    x_wait_for displayed_is 4 || x_fail "$(displayed) notifications shown, not 4"
    got=$(shown)
    want="今日 11月18日(水)|歯医者 <10時>/資料 & 見積
明日 11月19日(木)|打ち合わせ
残り 3日 11月21日(土)|締切/発表
残り 43日 12月31日(木)|大晦日"
    [ "$got" = "$want" ] || x_fail "shown:
$got
not:
$want"
    quit_korvel
    kill "$dunst_pid"
    wait "$dunst_pid" || true

    # The same day, with a server that reads markup: nothing new, and a
    # plan added meanwhile has its "<" and "&" as text, not as markup.
    plans "2026-11-18:0:歯医者 <10時>" "2026-11-18:2:資料 & 見積" "2026-11-18:0:追加 <b>"
    start_dunst full
    start_korvel
    send_marker
    x_wait_for displayed_is 2 || x_fail "$(displayed) notifications shown at the second start, not the new plan's and the marker"
    got=$(shown)
    [ "$got" = "今日 11月18日(水)|追加 &lt;b&gt;" ] || x_fail "the second start showed: $got"
    quit_korvel
    ;;
midnight)
    start_dunst
    plans "2026-11-18:0:今日の分" "2026-11-19:0:新しい日の予定"
    x_pin_today "2026-11-18 23:59:50"
    start_korvel
    x_caption_is "$window" "2026年11月18日" || x_fail "caption $(xdotool getwindowname "$window") before midnight"
    x_wait_for displayed_is 1 || x_fail "no notification of the 18th"
    # The turn comes some seconds after the start.
    wait_long 30 x_caption_is "$window" "2026年11月19日" ||
        x_fail "caption $(xdotool getwindowname "$window") after midnight"
    x_wait_for displayed_is 2 || x_fail "no notification of the new day"
    got=$(shown)
    want="今日 11月18日(水)|今日の分
今日 11月19日(木)|新しい日の予定"
    [ "$got" = "$want" ] || x_fail "shown:
$got
not:
$want"
    sleep 0.5
    import -window "$window" "$work/turned.png"
    quit_korvel
    # The calendar after the turn looks as one started on the new day.
    x_pin_today "2026-11-19 00:05:00"
    start_korvel
    x_wait_for x_caption_is "$window" "2026年11月19日" || x_fail "a fresh start shows another day"
    sleep 0.5
    import -window "$window" "$work/fresh.png"
    differing=$(compare -metric AE "$work/turned.png" "$work/fresh.png" null: 2>&1) || true
    [ "$differing" = 0 ] || x_fail "the turned calendar differs from a fresh start in $differing pixels"
    quit_korvel
    ;;
action)
    start_dunst
    plans "2026-11-20:3:三日後の予定"
    start_korvel
    x_wait_for displayed_is 1 || x_fail "no notification"
    # Out of sight, where the action must bring it back from.
    xdotool windowminimize "$window"
    x_wait_for bash -c "xprop -id $window _NET_WM_STATE | grep -q HIDDEN" || x_fail "Korvel could not be minimized"
    dunstctl action 0
    x_wait_for x_caption_is "$window" "2026年11月20日" ||
        x_fail "the action left the caption at $(xdotool getwindowname "$window")"
    x_wait_for bash -c "! xprop -id $window _NET_WM_STATE | grep -q HIDDEN" || x_fail "Korvel stayed minimized"
    # On top of the stack (focus is the window manager's to give).
    x_wait_for on_top "$window" || x_fail "Korvel did not come to the front"
    quit_korvel
    ;;
no-server)
    plans "2026-11-18:0:今日の分"
    start_korvel
    x_caption_is "$window" "2026年11月18日" || x_fail "caption $(xdotool getwindowname "$window")"
    quit_korvel
    [ "$(memory_files)" = 0 ] || x_fail "a reminder nobody showed was remembered as announced"
    if grep -v '^$' "$work/korvel.err" | grep -q .; then x_fail "Korvel complained"; fi
    # A server that comes later gets the day's plans at the next start.
    start_dunst
    start_korvel
    x_wait_for displayed_is 1 || x_fail "nothing shown once a server runs"
    quit_korvel
    ;;
off)
    start_dunst
    plans "2026-11-18:0:今日の分" "2026-11-19:1:明日の分"
    printf '[Desktop]\nReminders=false\n' >"$base/Korvel.ini"
    start_korvel
    send_marker
    x_wait_for displayed_is 1 || x_fail "$(displayed) notifications shown with reminders off, not the marker alone"
    [ -z "$(shown)" ] || x_fail "reminders off, yet shown: $(shown)"
    quit_korvel
    [ "$(memory_files)" = 0 ] || x_fail "reminders off, yet remembered as announced"
    ;;
*) x_fail "unknown scenario $scenario" ;;
esac
exit 0

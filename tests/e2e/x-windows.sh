# Steps shared by the test scripts, most of them driving Korvel and Brimsel
# in an X session with xdotool. Source it; it only defines functions (and
# x_name), so a script's own traps stay as they are until it asks for
# x_work_folder. Every wait polls until the thing happened, so a loaded
# machine only makes a run slower, never wrong.

# The name the script's messages start with; a script may set it to say more
# (its scenario, say).
x_name=$(basename "$0" .sh)

# x_require TOOL...: ends the script with 77 (CTest's skip) when a tool it
# needs is not installed.
x_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$x_name: $tool is not installed" >&2
            exit 77
        fi
    done
}

# The day and time the session's programs take as now, unless a script pins
# another: a Wednesday in a month that starts on a Sunday, so the days the
# scripts click lie where no other window is placed.
x_default_today="2026-11-18 10:00:00"

# x_pin_today "YYYY-MM-DD HH:MM:SS": from here on every program the script
# starts (date, the sample maker, Korvel) finds the clock at that time, going
# on from there at the real pace (libfaketime with an offset, the same for
# every process). Monotonic clocks stay real, so timers keep their length,
# and file time stamps are left as the file system has them, so caches such
# as fontconfig's never look stale. Exits 77 without libfaketime. Needs the
# session's clock state (x_clock_state_start, which xvfb-session.sh runs).
x_pin_today() {
    local library offset
    library=$(x_faketime_library) || { echo "$x_name: libfaketime is not installed" >&2; exit 77; }
    offset=$(($(env -u LD_PRELOAD -u FAKETIME date -d "$1" +%s) - $(env -u LD_PRELOAD -u FAKETIME date +%s)))
    case ":${LD_PRELOAD:-}:" in
    *":$library:"*) ;;
    *) export LD_PRELOAD="$library${LD_PRELOAD:+:$LD_PRELOAD}" ;;
    esac
    export FAKETIME="$(printf '%+d' "$offset")" FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
}

x_faketime_library() {
    local library
    for library in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
        [ -f "$library" ] && { echo "$library"; return 0; }
    done
    return 1
}

# x_clock_state_start: libfaketime keeps a little state in /dev/shm, made by
# the first process that loads it and named after that process; whoever
# made it (and every child it forks) removes it on exit, under the feet of
# the others. So the session makes it once, in a process of its own that
# forks nothing and ends only with x_clock_state_stop, which removes it.
# Every program of the session shares it (FAKETIME_SHARED).
x_clock_state_start() {
    local library
    library=$(x_faketime_library) || return 0  # x_pin_today says so
    env -u FAKETIME_SHARED LD_PRELOAD="$library" FAKETIME=+0 sleep infinity &
    x_clock_state_pid=$!
    for _ in $(seq 1 200); do
        [ -e "/dev/shm/faketime_shm_$x_clock_state_pid" ] && [ -e "/dev/shm/sem.faketime_sem_$x_clock_state_pid" ] && break
        sleep 0.01
    done
    export FAKETIME_SHARED="/faketime_sem_$x_clock_state_pid /faketime_shm_$x_clock_state_pid"
}
x_clock_state_stop() {
    [ -n "${x_clock_state_pid:-}" ] || return 0
    kill "$x_clock_state_pid" 2>/dev/null  # ended by the signal: it removes nothing itself
    wait "$x_clock_state_pid" 2>/dev/null
    rm -f "/dev/shm/faketime_shm_$x_clock_state_pid" "/dev/shm/sem.faketime_sem_$x_clock_state_pid"
}

# x_work_folder: a fresh folder in $work, removed when the script ends,
# however it ends, together with every program the script started in the
# background and has not waited for (those are still its jobs, so no other
# process can have taken their pids): asked to stop, then killed.
x_work_folder() {
    work=$(mktemp -d)
    trap x_cleanup EXIT
}

x_cleanup() {
    local pid pids
    # Asked to stop first, as the session's end asks: a program that ends
    # so removes what it keeps outside the folder (Korvel's lock and
    # socket). What is still running a few seconds later is killed.
    pids=$(jobs -p)
    for pid in $pids; do kill -TERM "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 50); do
        x_any_running $pids || break
        sleep 0.1
    done
    for pid in $pids; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    chmod -R u+w "$work" 2>/dev/null || true  # a test may have made a folder read-only
    rm -rf "$work"
}

# x_stop_server PID: ends a server the session started and reaps it; nothing
# when PID is empty (the server never started).
x_stop_server() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null
        wait "$1" 2>/dev/null
    fi
}

x_any_running() {
    local pid
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}

# x_fail MESSAGE...: says what went wrong, then what the programs wrote to
# their error files ($work/*.err), and ends the script with 1.
x_fail() {
    echo "$x_name: $*" >&2
    local errors
    for errors in "${work:-/nonexistent}"/*.err; do
        [ -s "$errors" ] && { echo "$(basename "$errors"):" >&2; cat "$errors" >&2; }
    done
    exit 1
}

# x_wait_for COMMAND...: polls up to 10 s until the command succeeds.
x_wait_for() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# x_wait_end PID: waits up to 20 s for the process to end, then reaps it and
# returns its exit status (124 when it is still running).
x_wait_end() {
    local pid=$1
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 124
    wait "$pid"
}

# x_window_of PID PATTERN: waits up to 20 s for a visible window of the
# process whose name matches PATTERN and prints its id (--all: xdotool would
# otherwise take any window of the process, or any of that name). Fails when
# the process ends first or no such window comes. A program started through
# a wrapper that forks (faketime) has a pid of its own: its windows are found
# by name alone with x_window_of "" PATTERN WRAPPER-PID.
x_window_of() {
    local pid=$1 pattern=$2 watched=${3:-$1} window=
    local which=(--all --onlyvisible)
    [ -n "$pid" ] && which+=(--pid "$pid")
    which+=(--name "$pattern")  # --name is a switch: the pattern comes last
    for _ in $(seq 1 200); do
        window=$(xdotool search "${which[@]}" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$watched" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

x_visible_windows() { { xdotool search --onlyvisible --pid "$1" '' 2>/dev/null || true; } | wc -l; }

# x_caption_is WINDOW CAPTION: whether the window's caption is CAPTION now;
# for x_wait_for.
x_caption_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }

# x_start_window_manager: starts openbox on the display, as users run one,
# and waits until it manages windows. Exits 77 (CTest's skip) when openbox is
# not installed. Its pid is in x_wm_pid; it ends with the X server.
#
# openbox announces itself on the root window (_NET_SUPPORTING_WM_CHECK)
# before it has loaded its theme and entered its event loop. A window mapped
# in that gap has its map request read into openbox's queue during start-up,
# and openbox does not look at that queue again until something else reaches
# its connection: on an idle display the window stays unmapped for good. So
# the wait goes on until openbox has answered a request from its event loop
# (a change of the number of desktops, asked again until it is done, then
# undone): from then on a map request is handled as it comes.
x_start_window_manager() {
    x_require openbox xdotool xprop
    openbox --sm-disable >/dev/null 2>&1 &
    x_wm_pid=$!
    local desktops=
    for _ in $(seq 1 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            desktops=$(xdotool get_num_desktops 2>/dev/null) || desktops=
            [ -n "$desktops" ] && break
        fi
        kill -0 "$x_wm_pid" 2>/dev/null || { echo "x-windows: openbox ended at start" >&2; return 1; }
        sleep 0.05
    done
    [ -n "$desktops" ] || { echo "x-windows: openbox did not take the screen" >&2; return 1; }
    x_wm_answers $((desktops + 1)) && x_wm_answers "$desktops" && return 0
    echo "x-windows: openbox does not answer requests" >&2
    return 1
}

# x_wm_answers N: asks the window manager for N desktops until it has them.
x_wm_answers() {
    for _ in $(seq 1 200); do
        xdotool set_num_desktops "$1" 2>/dev/null
        [ "$(xdotool get_num_desktops 2>/dev/null)" = "$1" ] && return 0
        kill -0 "$x_wm_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# ---- Korvel ----

# korvel_menu_item_open PID WINDOW: opens Korvel's pop-up menu with a right
# click beside the calendar and waits until it is on screen.
korvel_menu_item_open() {
    local pid=$1 window=$2 before
    before=$(x_visible_windows "$pid")
    xdotool mousemove --window "$window" 120 207 click 3
    for _ in $(seq 1 100); do
        [ "$(x_visible_windows "$pid")" -gt "$before" ] && return 0
        sleep 0.1
    done
    echo "x-windows: Korvel's pop-up menu did not open" >&2
    return 1
}

# korvel_menu_item PID WINDOW N: opens Korvel's pop-up menu with a right click
# beside the calendar (where a right click changes nothing), waits until the
# menu is on screen, and picks its N-th item counted from the end (終了 is 1).
korvel_menu_item() {
    local pid=$1 window=$2 from_end=$3
    korvel_menu_item_open "$pid" "$window" || return 1
    xdotool key --repeat "$from_end" --delay 60 Up
    sleep 0.1
    xdotool key Return
}

# korvel_sample_cell DAY: where a day of this month lies as Korvel lays it
# out with the sample files (the calendar at (15, 20), cells of 30 x 30,
# Sunday first). Sets cell_left and cell_top, its top-left picture pixel.
korvel_sample_cell() {
    local first_weekday position
    first_weekday=$(date -d "$(date +%Y-%m-01)" +%w)
    position=$((first_weekday + $1 - 1))
    cell_left=$((15 + (position % 7) * 30))
    cell_top=$((20 + (position / 7) * 30))
}

# korvel_sample_day: this month with the sample files. Sets year, month,
# today, main_title (the pattern of Korvel's window title), day (a day of
# this month that is not today), day_x and day_y (its cell's centre on the
# picture), d (its day number) and dialog_title (the pattern of its entry
# dialog's title).
korvel_sample_day() {
    year=$(date +%Y)
    month=$(date +%-m)
    today=$(date +%-d)
    main_title="^${year}年${month}月${today}日\$"
    if [ "$today" -eq 10 ]; then day=11; else day=10; fi
    korvel_sample_cell "$day"
    day_x=$((cell_left + 15))
    day_y=$((cell_top + 15))
    d=$(day_number "$year-$month-$day")
    dialog_title="^${year}年${month}月${day}日の予定入力\$"
}

# korvel_options_at LEFT TOP: an Option.dat in $base with the built-in
# values but for the window position (lines 10 and 11; the font's name in
# code page 932). Sets stored_position ("LEFT TOP ", as a script reads the
# two lines back).
korvel_options_at() {
    local font=$'\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e'
    printf '%s\r\n' 1 0 0 0 0 0 1 0 1 "$1" "$2" 15 20 \
        10 215 220 40 "$font" 9 16777215 1 0 \
        10 265 220 40 "$font" 9 16777215 1 0 \
        "$base/Wall.jpg" "$base/Panel.bmp" 30 >"$base/Option.dat"
    stored_position="$1 $2 "
}

# korvel_stop_keeps_position PID: stops Korvel as a logout does and fails
# unless it ended well with Option.dat's position lines as stored_position.
korvel_stop_keeps_position() {
    local status=0 saved
    kill -TERM "$1"
    x_wait_end "$1" || status=$?
    [ "$status" -eq 0 ] || x_fail "Korvel ended with $status"
    saved=$(sed -n '10,11p' "$base/Option.dat" | tr -d '\r' | tr '\n' ' ')
    [ "$saved" = "$stored_position" ] || x_fail "Option.dat's position became '$saved', was '$stored_position'"
}

# korvel_sample_session SAMPLEMAKER [OPTION...]: what a script driving
# Korvel on the sample files does first. Skips without xdotool, makes the
# work folder (x_work_folder), fills $base ($work/base) with the sample files
# (and the options' extras: --plans) and sets this month's layout
# (korvel_sample_day).
korvel_sample_session() {
    x_require xdotool
    x_work_folder
    base="$work/base"
    "$1" "$base" "${@:2}" >/dev/null
    korvel_sample_day
}

# korvel_case_session KORVEL SAMPLEMAKER CASE [TOOL...]: the start of a
# script run as "script KORVEL SAMPLEMAKER CASE": sets korvel and
# samplemaker (absolute paths, as the script changes folders), names its
# messages after the case, requires the tools and starts the sample session.
korvel_case_session() {
    korvel=$(realpath "$1")
    samplemaker=$(realpath "$2")
    x_name="$x_name ($3)"
    x_require "${@:4}"
    korvel_sample_session "$samplemaker"
}

# korvel_shows_picture WINDOW EXPECTED LABELS: waits until Korvel's picture
# on screen is EXPECTED (a picture of korvel_expected_picture) pixel for
# pixel. The slot labels' rectangles (LABELS: its "label left top width
# height" lines) hold text the window system draws: they are blanked in
# both. Sets differing (the pixels that differed at the last look) and
# leaves both pictures in $work (expected.png, shown.png). Needs ImageMagick.
korvel_shows_picture() {
    local _ left top width height
    korvel_window=$1
    korvel_blank=()
    while read -r _ left top width height; do
        korvel_blank+=(-draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))")
    done <<<"$3"
    convert "$2" -fill black "${korvel_blank[@]}" "$work/expected.png"
    korvel_size=$(identify -format '%wx%h' "$work/expected.png")
    differing=unknown
    x_wait_for korvel_picture_is_expected
}
korvel_picture_is_expected() {
    import -window "$korvel_window" "$work/screen.png"
    convert "$work/screen.png" -crop "$korvel_size+0+0" +repage -fill black "${korvel_blank[@]}" "$work/shown.png"
    differing=$(compare -metric AE "$work/expected.png" "$work/shown.png" null: 2>&1) || true
    [ "$differing" = "0" ]
}

# day_number DATE: the day number of a date (days since 30 December 1899).
day_number() { echo $((($(date -u -d "$1" +%s) - $(date -u -d 1899-12-30 +%s)) / 86400)); }

# korvel_entry_dialog PID WINDOW X Y TITLE: double-clicks the day at (X, Y)
# of the main window and prints the entry dialog's window once its set-up
# has run: its caption then matches TITLE, the day's date (dialog_title of
# korvel_sample_day). The window is brought to the front and the pointer
# comes to the day first: the window takes a double click's day from the
# last move.
korvel_entry_dialog() {
    local pid=$1 window=$2 x=$3 y=$4 title=$5 dialog
    # Another program's window (Brimsel's, say) may have been placed over the day.
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowraise "$window"
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.2
    xdotool click --repeat 2 --delay 100 1
    dialog=$(x_window_of "$pid" "$title") || return 1
    sleep 0.3
    echo "$dialog"
}

# korvel_dialog_click DIALOG X Y: a click at window coordinates of the entry
# dialog at its design size. The bottom panel lies at (1, 240) inside the
# one-pixel frame of the outer panel, so its controls are at:
#   EditP1 (8, 24, 230 x 20)              124 274
#   UpDownP2's upper arrow (276, 24)      284 268   consecutive days
#   UpDownP3's upper arrow (340, 24)      348 268   lead days
#   ButtonP1 追加 (7, 48, 75 x 25)        45 300
#   Button1 予定更新 (7, 75, 75 x 25)      45 327
#   Button2 キャンセル                     338 327
korvel_dialog_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.15
}

# korvel_entry_dialog_gone: whether no entry dialog is on screen; for
# x_wait_for.
korvel_entry_dialog_gone() { ! xdotool search --onlyvisible --name "の予定入力\$" >/dev/null 2>&1; }

# korvel_desktop_page PID WINDOW: opens the settings dialog (環境設定, third
# from the end of the pop-up menu) on its last page, デスクトップ, and prints
# the dialog's window. The first page's tab is clicked, so the tab bar has
# the focus; Ctrl+Shift+Tab from the first page goes round to the last one
# (whose tab lies beyond the bar's end). The page's switches' texts are then
# at dialog coordinates (80, 49) reminders, (80, 77) start at login and
# (80, 105) pinned, for korvel_dialog_click.
korvel_desktop_page() {
    local pid=$1 window=$2 dialog
    korvel_menu_item "$pid" "$window" 3 || return 1
    dialog=$(x_window_of "$pid" '^環境設定$') || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    sleep 0.3
    xdotool mousemove --window "$dialog" 30 12 click 1
    sleep 0.2
    xdotool key ctrl+shift+Tab
    sleep 0.3
    echo "$dialog"
}

# korvel_settings_apply DIALOG: 適用して終了, then waits for the dialog to go.
korvel_settings_apply() {
    xdotool mousemove --window "$1" 56 220 click 1
    x_wait_for bash -c "! xdotool search --onlyvisible --name '^環境設定\$' >/dev/null 2>&1"
}

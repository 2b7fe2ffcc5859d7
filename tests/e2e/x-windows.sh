# Steps shared by the scripts that drive Korvel and Brimsel in an X session
# with xdotool. Source it. Every wait polls until the thing happened, so a
# loaded machine only makes a run slower, never wrong.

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

# x_start_window_manager: starts openbox on the display, as users run one,
# and waits until it manages the screen (it announces itself on the root
# window). Exits 77 (CTest's skip) when openbox is not installed. Its pid is
# in x_wm_pid; it ends with the X server.
x_start_window_manager() {
    if ! command -v openbox >/dev/null 2>&1; then
        echo "x-windows: openbox is not installed" >&2
        exit 77
    fi
    openbox --sm-disable >/dev/null 2>&1 &
    x_wm_pid=$!
    for _ in $(seq 1 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$x_wm_pid" 2>/dev/null || { echo "x-windows: openbox ended at start" >&2; return 1; }
        sleep 0.05
    done
    echo "x-windows: openbox did not take the screen" >&2
    return 1
}

# x_wait_for COMMAND...: polls up to 10 s until the command succeeds.
x_wait_for() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# korvel_sample_day: this month as Korvel lays it out with the sample files
# (the calendar at (15, 20), cells of 30 x 30, Sunday first). Sets year,
# month, today, day (a day of this month that is not today), day_x and day_y
# (its cell's centre on the picture) and d (its day number).
korvel_sample_day() {
    year=$(date +%Y)
    month=$(date +%-m)
    today=$(date +%-d)
    local first_weekday position
    first_weekday=$(date -d "$(date +%Y-%m-01)" +%w)
    if [ "$today" -eq 10 ]; then day=11; else day=10; fi
    position=$((first_weekday + day - 1))
    day_x=$((15 + (position % 7) * 30 + 15))
    day_y=$((20 + (position / 7) * 30 + 15))
    d=$(day_number "$year-$month-$day")
}

# day_number DATE: the day number of a date (days since 30 December 1899).
day_number() { echo $((($(date -u -d "$1" +%s) - $(date -u -d 1899-12-30 +%s)) / 86400)); }

# What the whole-program benchmark scripts share, sourced by them: a folder
# of their own ($work, removed at the end with every program in $started),
# a private home, one virtual X server with openbox, and rows written as the
# other benchmark programs write them.
work=$(mktemp -d)
xvfb_pid= wm_pid= started=()
cleanup() {
    local pid
    for pid in "${started[@]}" $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Ends the script $1, skipped, unless every program after it is there.
require_programs() {
    local name=$1 program
    shift
    for program; do
        command -v "$program" >/dev/null || { echo "$name: $program is missing: skipped"; exit 0; }
    done
}

# Xvfb with one screen of $1 (WIDTHxHEIGHT) and openbox on it.
start_x_session() {
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
}

row() { # order what measured baseline ratio target verdict
    local line
    line=$(printf '%s\t' "$@")
    line=${line%$'\t'}
    echo "row: $line"
    [ -n "${ZV_BENCH_ROWS:-}" ] && echo "$line" >>"$ZV_BENCH_ROWS"
}

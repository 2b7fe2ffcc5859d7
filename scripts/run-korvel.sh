#!/usr/bin/env bash
# Prepares the sample base directory and starts Korvel in it. Without a display
# Korvel runs in a virtual X server and a screenshot of its window is saved.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
sample="$root/$build/sample"

mkdir -p "$sample"
"$bin/zv-samplemaker" "$sample" --plans

if [[ -n "${DISPLAY:-}" ]]; then
  echo "Korvel is starting in $sample"
  cd "$sample" && exec "$bin/korvel"
fi

# No display: a virtual one, then a screenshot of Korvel's window.
shot="$root/$build/korvel.png"
display=""
for n in $(seq 90 130); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
korvel=""
# Korvel is ended as the session's end would end it (a stop request: it
# saves Option.dat and closes), and only then the server.
cleanup() {
  if [[ -n $korvel ]] && kill -TERM "$korvel" 2>/dev/null; then
    for _ in $(seq 100); do kill -0 "$korvel" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$korvel" 2>/dev/null || true
    wait "$korvel" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$sample" && exec "$bin/korvel") &
korvel=$!
window=""
for _ in $(seq 100); do
  # Qt keeps a hidden 1x1 helper window of the same name: take the real one,
  # captioned with the date after the first refresh (or "Zelvanto" before it).
  window=$(xwininfo -root -children 2>/dev/null |
    awk '/"[0-9]+年[0-9]+月[0-9]+日"|"Zelvanto"/ && !/ 1x1\+/ { print $1; exit }')
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "Korvel's window did not appear" >&2; exit 1; }
sleep 1  # let the first picture reach the screen
"$bin/zv-screenshot" "$window" "$shot"
echo "No display: Korvel ran in a virtual X server on the sample files in $sample."
echo "Screenshot of its window: $shot"

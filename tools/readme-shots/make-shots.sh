#!/bin/bash
# Makes the README's pictures from the real programs, so they never go stale:
# Korvel on its sample files, its entry dialog, the first two pages of its
# settings dialog and its About window, each taken from a virtual X server,
# and the panel sheet: the sample Panel.bmp whole, and explained with its
# cells enlarged and the calendar's own stamping cropped from Korvel's window.
#
# Usage: tools/readme-shots/make-shots.sh [BUILD-DIR] [OUT-DIR]
#   BUILD-DIR  a build with korvel, zv-samplemaker, zv-screenshot and zv-panelmaker
#              (default build)
#   OUT-DIR    where the PNG files go (default docs/images)
# Needs Xvfb, xdotool, libfaketime and ImageMagick. The calendar shows a
# fixed day (SHOTS_DATE, default 2026-06-10), so the pictures change only
# when the programs do.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$root" && realpath "${1:-build}")
out=$(mkdir -p "${2:-$root/docs/images}" && cd "${2:-$root/docs/images}" && pwd)
bin=$build/bin

if [ -z "${SHOTS_IN_X:-}" ]; then
    for tool in xdotool convert; do
        command -v "$tool" >/dev/null || { echo "make-shots: $tool is not installed" >&2; exit 1; }
    done
    for program in korvel zv-samplemaker zv-screenshot; do
        [ -x "$bin/$program" ] || { echo "make-shots: build $bin/$program first" >&2; exit 1; }
    done
    exec bash "$root/tests/e2e/xvfb-session.sh" env SHOTS_IN_X=1 bash "$0" "$build" "$out"
fi

# ---- the day the pictures show ----
source "$root/tests/e2e/x-windows.sh"
day=${SHOTS_DATE:-2026-06-10}
x_pin_today "$day 10:00:00"
year=$(date -d "$day" +%Y) month=$(date -d "$day" +%-m) today=$(date -d "$day" +%-d)
first_weekday=$(date -d "$year-$month-01" +%w)
days_in_month=$(date -d "$year-$month-01 +1 month -1 day" +%-d)

# The sample layout: the calendar at (15, 20), cells of 30 x 30, Sunday first.
cell_left() { echo $((15 + ((first_weekday + $1 - 1) % 7) * 30)); }
cell_top() { echo $((20 + ((first_weekday + $1 - 1) / 7) * 30)); }

work=$(mktemp -d)
korvel_pid=
cleanup() {
    if [ -n "$korvel_pid" ] && kill -0 "$korvel_pid" 2>/dev/null; then kill "$korvel_pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT

base=$work/base
"$bin/zv-samplemaker" "$base" --plans >/dev/null

# Waits for a visible window named like $1 while Korvel runs; prints its id.
window_named() {
    x_window_of "$korvel_pid" "$1" || { echo "make-shots: no window named $1" >&2; return 1; }
}
# A window that is mapped may not be painted yet: it reads as all black.
shot() {
    for _ in $(seq 1 50); do
        sleep 0.3
        "$bin/zv-screenshot" "$1" "$out/$2"
        [ "$(convert "$out/$2" -format '%[fx:maxima > 0.1]' info:)" = 1 ] && break
    done
    echo "make-shots: $out/$2"
}
# A pop-up menu item, counted from the menu's end (終了 is 1).
menu_item_from_end() { korvel_menu_item "$(xdotool getwindowpid "$main")" "$main" "$1"; }

cd "$base"
"$bin/korvel" 2>"$work/korvel.err" &
korvel_pid=$!
main=$(window_named "^${year}年${month}月${today}日\$")
shot "$main" korvel.png

# ---- the entry dialog, on the day with two plans, its first plan picked ----
busy_day=$((today + 3))
[ "$busy_day" -le "$days_in_month" ] || busy_day=$today
xdotool mousemove --window "$main" $(($(cell_left $busy_day) + 15)) $(($(cell_top $busy_day) + 15)) \
    click --repeat 2 --delay 80 1
entry=$(window_named "^${year}年${month}月${busy_day}日の予定入力\$")
sleep 0.3
xdotool mousemove --window "$entry" 60 7 click 1
shot "$entry" entry-dialog.png
xdotool mousemove --window "$entry" 338 327 click 1  # キャンセル
sleep 0.5

# ---- the settings dialog, first and second page ----
menu_item_from_end 3
option=$(window_named '^環境設定$')
shot "$option" settings-holidays.png
xdotool key ctrl+Tab
shot "$option" settings-positions.png
xdotool mousemove --window "$option" 480 220 click 1  # キャンセル
sleep 0.5

# ---- the About window ----
menu_item_from_end 2
about=$(window_named '^FormInfo$')
shot "$about" about.png
# It opens over the main window: the main window comes back on top for its menu.
xdotool windowraise "$main"

menu_item_from_end 1
wait "$korvel_pid" || true
korvel_pid=

# ---- the README's zv-panelmaker example, on the calendar ----
if [ -x "$bin/zv-panelmaker" ]; then
    own=$work/own
    cp -r "$base" "$own"
    rm "$own/Panel.bmp" "$own/Option.dat"
    (cd "$own" && "$bin/zv-panelmaker" --font IPAPMincho --color '#fff6d8' --outline-color '#3a2410' \
        --holiday-color '#ffb347' --holiday-outline-color '#3a1a00' \
        --highlight-color '#30283a' --highlight-rim-color '#e0e0ff' >/dev/null)
    cd "$own"
    "$bin/korvel" 2>"$work/korvel.err" &
    korvel_pid=$!
    main=$(window_named "^${year}年${month}月${today}日\$")
    shot "$main" panelmaker-example.png
    menu_item_from_end 1
    wait "$korvel_pid" || true
    korvel_pid=
    cd "$base"
fi

# ---- the panel sheet explained ----
# The font list is read whole first: grep -q stopping early would end
# convert with SIGPIPE, and pipefail would then read that as "no such font".
fonts=$(convert -list font)
font=()
for name in DejaVu-Sans IPAPGothic IPAGothic; do
    if grep -q "Font: $name\$" <<<"$fonts"; then font=(-font "$name"); break; fi
done
zoom=3
tile=$((30 * zoom))
panel=$base/Panel.bmp
cell_picture() {  # column row out
    convert "$panel" -crop "30x30+$(($1 * 30))+$(($2 * 30))" +repage -filter point -resize "$((zoom * 100))%" \
        -bordercolor '#9098a8' -border 1 "$3"
}
text_box() {  # width height gravity text out
    convert -size "$1x$2" -background white -fill '#202830' "${font[@]}" -pointsize 15 -gravity "$3" \
        caption:"$4" "$5"
}
gap() { convert -size "$1x$2" xc:white "$3"; }

columns=(0 1 2 dots 30 31)
headings=("day 1" "day 2" "day 3" "" "day 31" "mark of the selected day")
heading_height=60
rows=("row 1: glyphs of ordinary days, ORed" "row 2: glyphs of holidays, ORed" "row 3: masks, ANDed first")
label_width=290
parts=()
for r in 0 1 2; do
    line=("$work/label$r.png")
    text_box $label_width $((tile + 2)) East "${rows[$r]}  " "$work/label$r.png"
    for c in "${columns[@]}"; do
        gap 8 $((tile + 2)) "$work/gap.png"
        line+=("$work/gap.png")
        if [ "$c" = dots ]; then
            text_box 40 $((tile + 2)) Center "…" "$work/dots.png"
            line+=("$work/dots.png")
        else
            cell_picture "$c" "$r" "$work/cell$c-$r.png"
            line+=("$work/cell$c-$r.png")
        fi
    done
    convert "${line[@]}" +append "$work/row$r.png"
    parts+=("$work/row$r.png")
    gap 1 6 "$work/space$r.png"
    parts+=("$work/space$r.png")
done
heading=("$work/hlabel.png")
gap $label_width $heading_height "$work/hlabel.png"
for i in "${!columns[@]}"; do
    gap 8 $heading_height "$work/hgap.png"
    heading+=("$work/hgap.png")
    width=$((tile + 2))
    [ "${columns[$i]}" = dots ] && width=40
    text_box $width $heading_height South "${headings[$i]}" "$work/heading$i.png"
    heading+=("$work/heading$i.png")
done
convert "${heading[@]}" +append "$work/heading.png"

# What the calendar makes of them: cells cropped from Korvel's own window.
sunday=$((1 + (7 - first_weekday) % 7))
ordinary=$((sunday + 1))
[ "$ordinary" -ne "$today" ] || ordinary=$((ordinary + 1))
result=("$work/rlabel.png")
text_box $label_width $((tile + 2)) East "on the wallpaper:  " "$work/rlabel.png"
captions=()
for d in $ordinary $sunday $today; do
    convert "$out/korvel.png" -crop "30x30+$(cell_left "$d")+$(cell_top "$d")" +repage -filter point \
        -resize "$((zoom * 100))%" -bordercolor '#9098a8' -border 1 "$work/result$d.png"
    gap 8 $((tile + 2)) "$work/rgap.png"
    result+=("$work/rgap.png" "$work/result$d.png")
done
convert "${result[@]}" +append "$work/result.png"
caption=("$work/clabel.png")
gap $label_width 40 "$work/clabel.png"
for name in "ordinary day" "holiday" "selected day"; do
    text_box $((tile + 10)) 40 North "$name" "$work/caption-$name.png"
    caption+=("$work/caption-$name.png")
done
convert "${caption[@]}" +append "$work/captions.png"
text_box 830 70 West "Each pixel of a day's cell becomes (wallpaper AND mask) OR glyph: white mask pixels let the wallpaper through, black ones clear it for the glyph. The selected day also gets the mark's mask and glyph." \
    "$work/rule.png"

convert -background white "$work/heading.png" "${parts[@]}" "$work/result.png" "$work/captions.png" \
    "$work/rule.png" -append -bordercolor white -border 12 "$out/panel-sheet.png"
echo "make-shots: $out/panel-sheet.png"
# The whole sample sheet as it is, for scale.
convert "$panel" -bordercolor '#9098a8' -border 1 "$out/panel-sheet-whole.png"
echo "make-shots: $out/panel-sheet-whole.png"

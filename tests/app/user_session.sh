#!/bin/bash
# Runs the program on a private X server as a user would: reads the help, answers all 99
# questions with the keyboard, opens each report page, types a name and saves the report through
# the file dialog. Every page on the screen must match the window's own rendering of itself.
# Usage: user_session.sh PROGRAM
# KORDINEL_SCALE=2 runs it on a screen of twice the density (QT_SCALE_FACTOR): the window is then
# twice as large in screen pixels, and positions on the screen are doubled.
set -euo pipefail

scale=${KORDINEL_SCALE:-1}
if [ "$scale" != 1 ]; then
    export QT_SCALE_FACTOR=$scale
    xvfb_screen="$((1280 * scale))x$((800 * scale))x24"
fi

program=$(realpath "$1")
work=$(mktemp -d)
xvfb_log="$work/xvfb.log"
source "$(dirname "$0")/../support/session.sh"
trap end_session EXIT

export QT_QPA_PLATFORM=xcb
# A user of our own, whose program keeps no test from an earlier run.
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/grabs" "$work/out"

start_server || fail "no X server could be started"
"$program" --grab "$work/grabs" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Кординель$' >/dev/null 2>&1 && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" "$work/xvfb.log" >&2; fail "the program did not start"; }
    sleep 0.1
done
wid=$(xdotool search --onlyvisible --name '^Кординель$' | head -n1)
[ -n "$wid" ] || fail "the window did not open"
xdotool windowfocus --sync "$wid"

# The window's geometry on the screen.
read -r win_w win_h < <(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$win_w" = $((545 * scale)) ] && [ "$win_h" = $((569 * scale)) ] ||
    fail "client area is ${win_w}x${win_h}, not $((545 * scale))x$((569 * scale))"

loan=700
click() { xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale)) click 1; }
grabs=0

# Whether the page tag whose middle is at column $2 stands raised, as the selected tag does, on the
# screen of page $1: its top rows are then drawn over the window's grey background.
raised() {
    [ "$(convert "$work/screen-$1.png" -format '%[pixel:p{'$(($2 * scale))','$((12 * scale))'}]' info:)" != "srgb(160,160,160)" ]
}

# The page on the screen must be the picture the window draws of itself; the pointer is moved
# away first so that no control shows its hover look.
check_page() {
    local name=$1
    xdotool mousemove 1 1
    sleep 0.2
    grabs=$((grabs + 1))
    xdotool key F12
    # The keys typed before F12 are handled first, which takes longer on a denser screen.
    wait_for $((30 * scale * scale)) test -s "$work/grabs/$grabs.png" || fail "$name: the window wrote no picture of itself"
    local differing=""
    for _ in 1 2 3 4 5 6; do
        import -window "$wid" "$work/screen-$name.png"
        differing=$(compare -metric AE "$work/grabs/$grabs.png" "$work/screen-$name.png" null: 2>&1 || true)
        [ "$differing" = 0 ] && { echo "page $name: screen matches"; return 0; }
        sleep 0.5
    done
    fail "$name: $differing pixels of the screen differ from the window's own picture"
}

check_page about
xdotool key Next Down
check_page about-scrolled

click 160 25                       # "Тест"
check_page test-block-message
xdotool key space
check_page test-question
raised test-question 160 || fail "the test page did not open"

# Question 1 yes and question 2 no with the Russian letters, then yes to the rest; Space passes
# each block's message and does nothing on a question. xdotool lends a Russian letter a key only
# while it presses it, so it waits between press and release to let the program read the loan.
xdotool key --delay "$loan" Cyrillic_en Cyrillic_te
keys=()
for _ in $(seq 97); do keys+=(space y); done
xdotool key --delay 5 "${keys[@]}"
check_page report-table
raised report-table 264 || fail "the report page did not open after the last answer"

click 176 73                       # "График"
check_page report-graph
click 280 73                       # "Сохранить"
check_page report-save

click 208 156                      # the name box
xdotool type --delay "$loan" 'Иванов Иван'
check_page report-name

click 272 196                      # "Сохранить отчет"
wait_for 60 xdotool search --onlyvisible --name '^Сохранить отчет$' || fail "the save dialog did not open"
dialog=$(xdotool search --onlyvisible --name '^Сохранить отчет$' | head -n1)
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$work/out/"
xdotool type --delay "$loan" "отчет"
xdotool type "1"
sleep 0.3
xdotool key Return

wait_for 60 test -s "$work/out/отчет1.xml" || fail "the report was not saved: $(ls "$work/out")"
identify -format '%m %w %h' "$work/out/отчет1.jpg" | grep -qx 'JPEG 465 329' || fail "the picture is not a 465x329 JPEG"
page=$(iconv -f WINDOWS-1251 -t UTF-8 "$work/out/отчет1.html")
summary=$(iconv -f WINDOWS-1251 -t UTF-8 "$work/out/отчет1.xml")
grep -q '<td>Иванов Иван</td>' <<<"$page" || fail "the page does not name the user"
grep -q '<img src="отчет1.jpg">' <<<"$page" || fail "the page does not show the picture"
grep -q '^  <name>Иванов Иван</name>' <<<"$summary" || fail "the summary does not name the user"
[ "$(grep -c '^      <value>[0-9]*</value>' <<<"$summary")" = 21 ] || fail "the summary does not hold 21 values"

# No error box came up on the way.
[ "$(xdotool search --onlyvisible --name '^Кординель$' | wc -l)" = 1 ] || fail "an error box is open"
kill -0 "$app_pid" || fail "the program has stopped"
echo "report saved: $(ls "$work/out" | tr '\n' ' ')"

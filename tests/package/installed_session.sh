#!/bin/bash
# The installed package as a user meets it, run as that user: the programs found on the PATH,
# the window started on a private X server, a report saved through the file dialog, and a batch
# written by the report tool. Usage: installed_session.sh VERSION
set -euo pipefail

version=$1
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
xvfb_log="$work/xvfb.log"
source "$here/session.sh"
trap end_session EXIT

[ "$(id -u)" != 0 ] || fail "run this as an ordinary user"
[ "$(command -v kordinel)" = /usr/bin/kordinel ] || fail "kordinel is not the installed one: $(command -v kordinel)"
[ "$(command -v kordinel-report)" = /usr/bin/kordinel-report ] || fail "kordinel-report is not on the PATH"

# Both answers come without a display.
[ "$(env -u DISPLAY kordinel --version)" = "kordinel $version" ] || fail "kordinel --version"
[ "$(kordinel-report --version)" = "kordinel-report $version" ] || fail "kordinel-report --version"
env -u DISPLAY kordinel --help | grep -q devmode || fail "kordinel --help does not name devmode"

mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" QT_QPA_PLATFORM=xcb
mkdir -p "$work/out"
cd "$work"

start_server || fail "no X server could be started"
kordinel devmode >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Кординель$' >/dev/null 2>&1 && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" "$work/xvfb.log" >&2; fail "the program did not start"; }
    sleep 0.1
done
wid=$(xdotool search --onlyvisible --name '^Кординель$' | head -n1)
[ -n "$wid" ] || fail "the window did not open"
xdotool windowfocus --sync "$wid"
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.3; }

# devmode has answered every question; the report opens at once.
click 264 25                       # "Отчет"
click 280 73                       # "Сохранить"
click 208 156                      # the name box
xdotool type --delay 20 'Ivanov Ivan'
click 272 196                      # "Сохранить отчет"
wait_for 60 xdotool search --onlyvisible --name '^Сохранить отчет$' || fail "the save dialog did not open"
dialog=$(xdotool search --onlyvisible --name '^Сохранить отчет$' | head -n1)
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$work/out/report"
sleep 0.3
xdotool key Return

wait_for 60 test -s "$work/out/report.xml" || fail "the report was not saved: $(ls "$work/out")"
identify -format '%m %w %h' "$work/out/report.jpg" | grep -qx 'JPEG 465 329' || fail "the picture is not a 465x329 JPEG"
grep -q '<td>Ivanov Ivan</td>' "$work/out/report.html" || fail "the page does not name the user"
[ "$(grep -c '^      <value>[0-9]*</value>' "$work/out/report.xml")" = 21 ] || fail "the summary does not hold 21 values"
[ "$(xdotool search --onlyvisible --name '^Кординель$' | wc -l)" = 1 ] || fail "an error box is open"
kill -0 "$app_pid" || fail "the program has stopped"
echo "window: report saved: $(ls "$work/out" | tr '\n' ' ')"

# The report tool reads the installed content too.
yes_no=$(printf '10%.0s' $(seq 49))1
{
    echo "Иванов Иван;$yes_no"
    echo "Петров Петр;$(printf '1%.0s' $(seq 99))"
    echo "Сидорова Анна;$(printf '0%.0s' $(seq 99))"
} >"$work/answers.csv"
kordinel-report --batch "$work/answers.csv" --out-dir "$work/batch" >"$work/batch.log" 2>&1 ||
    { cat "$work/batch.log" >&2; fail "the batch failed"; }
[ "$(find "$work/batch" -name '*.html' | wc -l)" = 3 ] || fail "the batch did not write three reports: $(ls "$work/batch")"
[ -s "$work/batch/summary.csv" ] || fail "the batch wrote no summary"
echo "report tool: batch written: $(ls "$work/batch" | tr '\n' ' ')"

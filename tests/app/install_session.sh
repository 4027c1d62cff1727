#!/bin/bash
# The installed program as an ordinary user meets it: installed into a fresh prefix, started by a
# user who owns nothing there, its test kept in that user's own folder, and its report saved
# through the file dialog in the folder the dialog starts in. CI runs as root, so a user is made.
# Usage: install_session.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
chmod 755 "$work"
made_user=""
xvfb_log="$work/xvfb.log"
source "$(dirname "$0")/../support/session.sh"

finish() {
    end_session
    if [ -n "$made_user" ]; then userdel "$made_user" 2>/dev/null || true; fi
}
trap finish EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
program=""
for candidate in "$prefix/bin/kordinel" "$prefix/lib/kordinel/kordinel"; do
    [ -x "$candidate" ] && { program=$candidate; break; }
done
[ -n "$program" ] || fail "no installed kordinel under $prefix: $(cd "$prefix" && find . -name 'kordinel*')"

home="$work/home"
mkdir -p "$home/Documents" "$work/runtime"
chmod 700 "$work/runtime"
if [ "$(id -u)" = 0 ]; then
    user=kordinel-install-test
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
        made_user=$user
    fi
    chown -R "$user:" "$home" "$work/runtime"
    # Started in the background, the program replaces the shell that starts it, so that the
    # process id the script keeps is the program's.
    as_user() { exec setpriv --reuid="$user" --regid="$user" --init-groups "$@"; }
else
    user=$(id -un)
    as_user() { exec "$@"; }
fi

start_server || fail "no X server could be started"
run() {
    as_user env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
        LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 60 xdotool search --onlyvisible --name '^Кординель$' || fail "the window did not open"
    wid=$(xdotool search --onlyvisible --name '^Кординель$' | head -n1)
    xdotool windowfocus --sync "$wid"
}
stop() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# Two answers are kept in the user's own folder.
run
click 160 25                       # "Тест"
xdotool key --delay 50 space y n
state="$home/.local/share/kordinel/progress.txt"
wait_for 30 grep -qx 'max 3' "$state" || fail "the test was not kept in the user's folder"
[ "$(stat -c %U "$state")" = "$user" ] || fail "the kept test does not belong to $user"
stop

# With the report open at once, the report is saved under the name alone, where the dialog starts.
run devmode
click 264 25                       # "Отчет"
click 280 73                       # "Сохранить"
click 208 156                      # the name box
xdotool type --delay 20 "Test"
click 272 196                      # "Сохранить отчет"
wait_for 60 xdotool search --onlyvisible --name '^Сохранить отчет$' || fail "the save dialog did not open"
dialog=$(xdotool search --onlyvisible --name '^Сохранить отчет$' | head -n1)
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "report"
sleep 0.3
xdotool key Return

# An ordinary user cannot write beside the installed program: the dialog started in Documents.
folder="$home/Documents"
if [ "$(id -u)" != 0 ] && [ -w "$(dirname "$program")/Results" ]; then folder="$(dirname "$program")/Results"; fi
wait_for 60 test -s "$folder/report.xml" || fail "the report was not saved in $folder: $(ls -R "$home" "$prefix" | head -50)"
identify -format '%m %w %h' "$folder/report.jpg" | grep -qx 'JPEG 465 329' || fail "the picture is not a 465x329 JPEG"
grep -q '<td>Test</td>' "$folder/report.html" || fail "the page does not name the user"
[ "$(xdotool search --onlyvisible --name '^Кординель$' | wc -l)" = 1 ] || fail "an error box is open"
kill -0 "$app_pid" || fail "the program has stopped"
echo "installed as $(realpath -s --relative-to="$prefix" "$program"), run by $user, report saved in $folder: $(ls "$folder" | tr '\n' ' ')"

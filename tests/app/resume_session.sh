#!/bin/bash
# A test in progress survives its program: answered in part, the program killed or closed, started
# again and the test taken up; the report of the two runs must equal the report of one run without
# a break. Also: "Начать заново" starts at question 1, and a held answer key answers once.
# Usage: resume_session.sh PROGRAM WM_CLOSE
set -euo pipefail

program=$(realpath "$1")
wm_close=$(realpath "$2")
work=$(mktemp -d)
xvfb_log="$work/xvfb.log"
source "$(dirname "$0")/../support/session.sh"
trap end_session EXIT

export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$work/out"
state="$XDG_DATA_HOME/kordinel/progress.txt"

windows() { xdotool search --onlyvisible --name '^Кординель$' 2>/dev/null || true; }
# The main window is the one of the program's own size; a message box has the same title.
main_window() {
    for w in $(windows); do
        xwininfo -id "$w" | grep -q 'Width: 545' && { echo "$w"; return 0; }
    done
    return 1
}
box_window() {
    for w in $(windows); do [ "$w" != "$wid" ] && { echo "$w"; return 0; }; done
    return 1
}

# Starts the program (and the server, the first time) and waits for its window.
start_program() {
    [ -n "$xvfb_pid" ] || start_server || fail "no X server could be started"
    "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    if ! wait_for 60 main_window; then
        cat "$work/app.log" "$xvfb_log" >&2
        fail "the program did not start"
    fi
    wid=$(main_window)
}

# The box that offers the kept test: up, focused, and its text as the program wrote it.
expect_box() {
    wait_for 30 box_window || fail "no question about the kept test came up"
    box=$(box_window)
    xdotool windowfocus --sync "$box"
    sleep 0.3
}
expect_no_box() {
    sleep 1.5
    box_window >/dev/null && fail "a question came up although no test was kept"
    xdotool windowfocus --sync "$wid"
}
# After the box: the keys go to the main window again.
after_box() {
    wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Кординель$' | grep -vx $wid" ||
        fail "the box did not close"
    xdotool windowfocus --sync "$wid"
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
kept() { grep -qx "$1" "$state" 2>/dev/null; }

# The answer every run gives to question k.
answer_key() { if [ $(($1 % 3)) = 1 ] || [ $(($1 % 5)) = 0 ]; then echo y; else echo n; fi; }
# Answers questions $1 to $2 with the keys, Space before each to pass a block's message.
answer() {
    local keys=()
    for k in $(seq "$1" "$2"); do keys+=(space "$(answer_key "$k")"); done
    xdotool key --delay 5 "${keys[@]}"
}

# Saves the report shown through the file dialog as $work/out/$1.
save_report() {
    click 280 73                   # "Сохранить"
    click 208 156                  # the name box
    xdotool type --delay 20 "Test"
    click 272 196                  # "Сохранить отчет"
    wait_for 60 xdotool search --onlyvisible --name '^Сохранить отчет$' || fail "the save dialog did not open"
    local dialog
    dialog=$(xdotool search --onlyvisible --name '^Сохранить отчет$' | head -n1)
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool type --delay 20 "$work/out/$1"
    sleep 0.3
    xdotool key Return
    wait_for 60 test -s "$work/out/$1.xml" || fail "the report $1 was not saved"
    grep -a '<value>' "$work/out/$1.xml" >"$work/$1.values"
    [ "$(wc -l <"$work/$1.values")" = 21 ] || fail "the report $1 does not hold 21 values"
}

stop_program() {
    kill "-$1" "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# 1. A first run: a held Y answers question 1 only; 40 answers are kept; the program is killed.
start_program
expect_no_box
click 160 25                       # "Тест"
xdotool key space
xdotool keydown y
sleep 1.5
xdotool keyup y
wait_for 10 kept "max 2" || fail "the held key did not answer question 1: $(cat "$state" 2>&1)"
sleep 0.5
kept "max 2" || fail "the held key answered more than one question: $(cat "$state")"
[ "$(answer_key 1)" = y ] || fail "the answers must begin with yes"
answer 2 40
wait_for 30 kept "max 41" || fail "40 answers were not kept: $(cat "$state" 2>&1)"
stop_program KILL
echo "killed after 40 answers"

# 2. Enter takes the test up at question 41; the rest is answered and the report saved.
start_program
expect_box
xdotool key Return
after_box
answer 41 99
save_report killed
wait_for 10 test ! -e "$state" || fail "the saved report's test is still kept"
stop_program TERM

# 3. Closed as a window manager closes it, after 40 answers; Escape takes the test up.
start_program
expect_no_box
click 160 25
answer 1 40
wait_for 30 kept "max 41" || fail "40 answers were not kept before the close"
"$wm_close" "$wid"
wait_for 30 bash -c "! kill -0 $app_pid" || fail "the close request did not end the program"
wait "$app_pid" || fail "the program did not end cleanly after the close request"
app_pid=""
kept "max 41" || fail "the close lost the kept test"
start_program
expect_box
xdotool key Escape
after_box
answer 41 99
save_report closed
stop_program TERM

# 4. "Начать заново": the kept test is gone, the test starts at question 1 behind its block message;
# then all 99 answers without a break give the report to compare with.
start_program
expect_no_box
click 160 25
answer 1 10
wait_for 30 kept "max 11" || fail "10 answers were not kept"
stop_program KILL
start_program
expect_box
xdotool key Tab space              # from "Продолжить" to "Начать заново"
after_box
wait_for 10 test ! -e "$state" || fail "starting over did not forget the kept test"
click 160 25
xdotool key y
sleep 1
[ ! -e "$state" ] || fail "Y answered although the block message should have been shown"
answer 1 99
save_report whole
stop_program TERM

diff "$work/whole.values" "$work/killed.values" || fail "the report after the kill differs"
diff "$work/whole.values" "$work/closed.values" || fail "the report after the close differs"
echo "reports after a kill, after a close and without a break agree: $(tr -dc '0-9\n' <"$work/whole.values" | tr '\n' ' ')"

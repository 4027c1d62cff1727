#!/bin/bash
# The whole test as a blind respondent takes it: Orca, the screen reader, on a private X server and
# a private D-Bus session, with its speech going nowhere but its debug log. orca_check.py starts
# the accessibility bus, the program and Orca, answers every question with the keyboard alone,
# goes back with Left, saves the report and checks what Orca said.
# Usage: orca_session.sh PROGRAM
set -euo pipefail

for tool in orca xdotool dbus-run-session Xvfb /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
done

program=$(realpath "$1")
work=$(mktemp -d)
xvfb_log="$work/xvfb.log"
source "$(dirname "$0")/../support/xserver.sh"

finish() {
    stop_server
    rm -rf "$work"
}
trap finish EXIT

start_server || { echo "FAIL: no X server could be started" >&2; exit 1; }
# dbus-run-session ends the session bus when the check ends; the check stops what it started.
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/orca_check.py" "$program" "$work"

#!/bin/bash
# Reads the program through the desktop's accessibility bus, as a screen reader does: on a private
# X server and a private D-Bus session, atspi_check.py starts the accessibility bus and the
# program, answers a question through the "Да (Y)" button and reads the report table.
# Usage: atspi_session.sh PROGRAM
set -euo pipefail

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
# dbus-run-session ends the session bus, and with it everything started on it, when the check ends.
# Debian's own Python, which holds python3-pyatspi, whatever python3 comes first on the PATH.
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$program" "$work"

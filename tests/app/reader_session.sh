#!/bin/bash
# Runs a screen-reader check on a private X server and a private D-Bus session: atspi_check.py reads
# the program through the desktop's accessibility bus (a question answered, the report table read);
# orca_check.py takes the whole test with Orca by the keyboard alone and checks what it said. Each
# starts the accessibility bus and what it drives, and stops them whatever happens.
# Usage: reader_session.sh CHECK.py PROGRAM [TOOL ...]   (TOOLs: programs the check needs)
set -euo pipefail

check="$(dirname "$0")/$1"
program=$(realpath "$2")
shift 2
for tool in "$@" dbus-run-session Xvfb /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
done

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
dbus-run-session -- /usr/bin/python3 "$check" "$program" "$work"

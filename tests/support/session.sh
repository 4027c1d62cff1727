# What every whole-program session shares; source it once $work is set (and $xvfb_log, if the
# server's messages are wanted). It brings start_server and stop_server, app_pid for the program's
# process id, end_session (the program, the server and $work go), fail (which shows the program's
# output) and wait_for.
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
app_pid=""

end_session() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    stop_server
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/app.log" ] && { echo "--- program output" >&2; cat "$work/app.log" >&2; }
    exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A private X server for whole-program tests and benchmarks; source this file.
# start_server: a display number that no server holds, tried until our server answers on it;
# exports DISPLAY and keeps the server's process id in xvfb_pid. stop_server ends it.
# The server's messages go to $xvfb_log when it is set.
xvfb_pid=""

start_server() {
    local first=$((100 + RANDOM % 800))
    for n in $(seq "$first" $((first + 40))); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp 2>"${xvfb_log:-/dev/null}" &
        xvfb_pid=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        stop_server
    done
    return 1
}

stop_server() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    xvfb_pid=""
}

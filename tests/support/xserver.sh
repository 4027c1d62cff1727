# A private X server for whole-program tests and benchmarks; source this file.
# start_server: the server takes a free display number itself (-displayfd: it claims the number's
# lock file and writes the number once it accepts clients), so two tests started at the same
# instant never share a display. Exports DISPLAY and keeps the server's process id in xvfb_pid.
# stop_server ends it. The server's messages go to $xvfb_log when it is set; $xvfb_screen sets the
# screen's size and depth.
xvfb_pid=""

start_server() {
    local number_file number=""
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp 3>"$number_file" 2>"${xvfb_log:-/dev/null}" &
    xvfb_pid=$!
    for _ in $(seq 600); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        # The number is complete once its line ends.
        if [ "$(wc -l <"$number_file")" -ge 1 ]; then
            number=$(head -n 1 "$number_file")
            break
        fi
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$number"
        return 0
    fi
    stop_server
    return 1
}

stop_server() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    xvfb_pid=""
}

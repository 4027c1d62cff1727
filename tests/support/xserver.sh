# A private X server for whole-program tests and benchmarks; source this file.
# start_server: a server on a display number that no other server holds. A server ends at once on
# a number that another one listens on, and writes the number to -displayfd only once it accepts
# clients, so a number written there is our server's own, whatever other tests start at the same
# instant. Exports DISPLAY and keeps the server's process id in xvfb_pid.
# stop_server ends it. The server's messages go to $xvfb_log when it is set; $xvfb_screen sets the
# screen's size and depth.
xvfb_pid=""

start_server() {
    local first=$((100 + RANDOM % 800)) number_file
    number_file=$(mktemp)
    for n in $(seq "$first" $((first + 40))); do
        [ -e "/tmp/.X$n-lock" ] && continue
        : >"$number_file"
        # -noreset: by default a server resets when its last client leaves, and a program that
        # connects during the reset is turned away (a probe such as xdotool leaving just then).
        Xvfb ":$n" -displayfd 3 -noreset -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp \
            3>"$number_file" 2>"${xvfb_log:-/dev/null}" &
        xvfb_pid=$!
        for _ in $(seq 600); do
            if [ "$(head -n 1 "$number_file")" = "$n" ]; then
                rm -f "$number_file"
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        stop_server
    done
    rm -f "$number_file"
    return 1
}

stop_server() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    xvfb_pid=""
}

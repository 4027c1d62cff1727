#!/bin/bash
# Start-up of the program: the time from its start to its first painted window, and its peak
# memory, on a private X server, each against an empty Qt window of the same size as reference.
# Usage: bench/startup.sh [BUILD_DIR]     (default: build, a Release build)
set -euo pipefail

build=$(realpath "${1:-build}")
program="$build/kordinel"
reference="$build/bench/bench_empty_window"
for file in "$program" "$reference"; do
    [ -x "$file" ] || { echo "missing $file: build the Release tree first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
finish() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT

start_server() {
    local first=$((100 + RANDOM % 800))
    for n in $(seq "$first" $((first + 40))); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
        xvfb_pid=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    return 1
}
start_server || { echo "no X server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"

hyperfine --style basic --warmup 3 --runs 30 --export-csv "$work/times.csv" \
    -n kordinel "$program --exit-after-paint" -n empty "$reference" >&2

# Peak resident memory in kilobytes, the largest of five runs.
peak() {
    local most=0
    for _ in 1 2 3 4 5; do
        local kb
        kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1)
        [ "$kb" -gt "$most" ] && most=$kb
    done
    echo "$most"
}
program_kb=$(peak "$program" --exit-after-paint)
reference_kb=$(peak "$reference")

awk -F, -v pk="$program_kb" -v rk="$reference_kb" '
    NR > 1 { mean[$1] = $2 * 1000; sd[$1] = $3 * 1000 }
    END {
        printf "start to first paint: kordinel %.1f ms ± %.1f, empty window %.1f ms ± %.1f, ratio %.2f\n",
               mean["kordinel"], sd["kordinel"], mean["empty"], sd["empty"], mean["kordinel"] / mean["empty"]
        printf "peak memory:          kordinel %.1f MB, empty window %.1f MB, ratio %.2f\n",
               pk / 1024, rk / 1024, pk / rk
    }' "$work/times.csv"

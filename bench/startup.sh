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
source "$(dirname "$0")/../tests/support/xserver.sh"
finish() {
    stop_server
    rm -rf "$work"
}
trap finish EXIT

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

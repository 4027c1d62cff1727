#!/bin/bash
# Start-up of the program: the time from its start to its first painted window, and its peak
# memory, on a private X server, each against an empty Qt window of the same size as reference;
# both also on a screen of twice the density (QT_SCALE_FACTOR=2). Then the CPU time of a start
# against the empty window and against the same first page made of plain Qt widgets, and the
# start-up with a test kept by an earlier run against the start-up without one.
# Usage: bench/startup.sh [BUILD_DIR]     (default: build, a Release build)
set -euo pipefail

build=$(realpath "${1:-build}")
program="$build/kordinel"
reference="$build/bench/bench_empty_window"
for file in "$program" "$reference" "$build/bench/bench_plain_about"; do
    [ -x "$file" ] || { echo "missing $file: build the Release tree first" >&2; exit 1; }
done

work=$(mktemp -d)
source "$(dirname "$0")/../tests/support/xserver.sh"
finish() {
    stop_server
    rm -rf "$work"
}
trap finish EXIT

xvfb_screen=2560x1600x24 # room for the window at twice the density
start_server || { echo "no X server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
# The program's own data (the kept test) in a folder of the benchmark's, never the user's.
export XDG_DATA_HOME="$work/none"

hyperfine --style basic --warmup 3 --runs 30 --export-csv "$work/times.csv" \
    -n kordinel "$program --exit-after-paint" -n empty "$reference" \
    -n kordinel-2x "env QT_SCALE_FACTOR=2 $program --exit-after-paint" \
    -n empty-2x "env QT_SCALE_FACTOR=2 $reference" >&2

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
        printf "at twice the density: kordinel %.1f ms ± %.1f, empty window %.1f ms ± %.1f, ratio %.2f\n",
               mean["kordinel-2x"], sd["kordinel-2x"], mean["empty-2x"], sd["empty-2x"],
               mean["kordinel-2x"] / mean["empty-2x"]
        printf "kordinel at 2x against 1x: %.2f (empty window %.2f)\n",
               mean["kordinel-2x"] / mean["kordinel"], mean["empty-2x"] / mean["empty"]
        printf "peak memory:          kordinel %.1f MB, empty window %.1f MB, ratio %.2f\n",
               pk / 1024, rk / 1024, pk / rk
    }' "$work/times.csv"

# CPU seconds (user + system) of one start of each: the program, the empty window, and the same
# first page made of plain Qt widgets (what showing this text costs any program), in rotating
# order so that the machine's load falls on all three.
TIMEFORMAT='%3R %3U %3S'
cpu_once() { { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ print $2 + $3 }'; }
for i in $(seq 30); do
    case $((i % 3)) in
    0) order="kordinel empty plain" ;;
    1) order="empty plain kordinel" ;;
    *) order="plain kordinel empty" ;;
    esac
    for who in $order; do
        case $who in
        kordinel) cpu_once "$program" --exit-after-paint >>"$work/cpu.kordinel" ;;
        empty) cpu_once "$reference" >>"$work/cpu.empty" ;;
        plain) cpu_once "$build/bench/bench_plain_about" >>"$work/cpu.plain" ;;
        esac
    done
done
paste "$work/cpu.kordinel" "$work/cpu.empty" "$work/cpu.plain" | awk '
    { k += $1; e += $2; p += $3; n++ }
    END {
        printf "start-up CPU:         kordinel %.1f ms, empty window %.1f ms, plain Qt page %.1f ms; kordinel / empty %.3f, plain / empty %.3f, kordinel / plain %.3f (%d rounds)\n",
               k / n * 1000, e / n * 1000, p / n * 1000, k / e, p / e, k / p, n
    }'

# A kept test of 40 answers, made by answering them.
XDG_DATA_HOME="$work/kept" "$program" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Кординель$' >/dev/null 2>&1 && break; sleep 0.1; done
wid=$(xdotool search --onlyvisible --name '^Кординель$' | head -n1)
xdotool mousemove --window "$wid" 160 25 click 1
# The first block holds questions 1 to 25; each block opens with its panel, passed with Space.
keys=(space)
for i in $(seq 40); do
    keys+=(y)
    [ "$i" = 25 ] && keys+=(space)
done
xdotool key --delay 20 "${keys[@]}"
for _ in $(seq 100); do grep -qx 'max 41' "$work/kept/kordinel/progress.txt" 2>/dev/null && break; sleep 0.1; done
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -qx 'max 41' "$work/kept/kordinel/progress.txt" || { echo "no test could be kept" >&2; exit 1; }

# Wall and CPU seconds of one start, in alternating order so that the machine's load falls on both.
TIMEFORMAT='%3R %3U %3S'
run_once() { { time XDG_DATA_HOME="$work/$1" "$program" --exit-after-paint >/dev/null 2>&1; } 2>>"$work/$1.times"; }
for i in $(seq 30); do
    if [ $((i % 2)) = 0 ]; then run_once none; run_once kept; else run_once kept; run_once none; fi
done
paste "$work/none.times" "$work/kept.times" | awk '
    { wn += $1; wk += $4; cn += $2 + $3; ck += $5 + $6; n++ }
    END {
        printf "with a kept test:     wall %.1f ms against %.1f ms, ratio %.3f; CPU %.1f ms against %.1f ms, ratio %.3f (%d pairs)\n",
               wk / n * 1000, wn / n * 1000, wk / wn, ck / n * 1000, cn / n * 1000, ck / cn, n
    }'

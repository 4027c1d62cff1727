#!/bin/bash
# What a long help text costs. Long helps are made from the shipped one by bench_shuffled_help: unique
# prose (its words shuffled into new paragraphs of about 120 words, no text line twice), 1 MB and
# 10 MB, and beside it the repeating text (its paragraphs shuffled, 1 MB), whose lines after the
# first copy the width caches already hold. First the viewer's layout in process, cold (a new width
# cache in every iteration) and warm, in ms per MB, and what loading costs before the first paint
# (the file read and checked, the first screen laid out); then whole starts of the program to its
# first paint with the shipped help and with each long one, as CPU time (user + system, from the
# kernel's accounting of each finished child) in rotating order, so that the machine's load falls on
# all four alike; then instructions counted by callgrind (off screen), which no load changes.
# Usage: bench/help_size.sh [BUILD_DIR] [ROUNDS]   (a Release build with the benchmarks)
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${2:-20}
here=$(dirname "$0")
source_dir=$(realpath "$here/..")
for file in kordinel bench/bench_controls bench/bench_shuffled_help; do
    [ -x "$build/$file" ] || { echo "missing $build/$file: build the Release tree with the benchmarks" >&2; exit 1; }
done
work=$(mktemp -d)
source "$source_dir/tests/support/xserver.sh"
finish() {
    stop_server
    rm -rf "$work"
}
trap finish EXIT
export XDG_RUNTIME_DIR="$work" KORDINEL_SOURCE_DIR="$source_dir" XDG_DATA_HOME="$work/none"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

QT_QPA_PLATFORM=offscreen "$build/bench/bench_controls" \
    --benchmark_filter='ViewerLayoutHelp/1048576/|ViewerFirstScreenHelp' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"|_median/, "", name); split(name, part, "/")
        mb = part[2] / 1048576
        if (part[1] == "ViewerFirstScreenHelp") { printf "loading before the first paint, %2d MB unique prose: %6.2f ms\n", mb, $4; next }
        cache = part[3] == "cold:1" ? "cold" : "warm"; prose = part[4] == "repeating:1" ? "repeating" : "unique"
        per[sprintf("whole layout, %-9s %d MB %s", prose, mb, cache)] = $4 / mb }
        END { for (text in per) printf "%-36s %6.1f ms per MB\n", text, per[text] | "sort" }'

# The program beside the content, with the help replaced: it finds its Data/ beside itself.
make_help() {
    mkdir -p "$work/$1/Data"
    cp "$build/kordinel" "$work/$1/"
    cp "$build"/Data/* "$work/$1/Data/"
    "$build/bench/bench_shuffled_help" "$source_dir/data/Data/help.txt" $(($2 << 20)) "$3" >"$work/$1/Data/help.txt"
}
make_help u1 1 unique
make_help u10 10 unique
make_help r1 1 repeating

start_server || { echo "no X server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
TIMEFORMAT='%3U %3S'
cpu_once() { { time "$1" --exit-after-paint >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'; }
for i in $(seq "$rounds"); do
    case $((i % 4)) in
    0) order="shipped u1 u10 r1" ;;
    1) order="u1 u10 r1 shipped" ;;
    2) order="u10 r1 shipped u1" ;;
    *) order="r1 shipped u1 u10" ;;
    esac
    for who in $order; do
        case $who in
        shipped) cpu_once "$build/kordinel" >>"$work/cpu.shipped" ;;
        *) cpu_once "$work/$who/kordinel" >>"$work/cpu.$who" ;;
        esac
    done
done
# The ratio of the means, and beside it the median of the rounds' own ratios.
paste "$work/cpu.shipped" "$work/cpu.u1" "$work/cpu.u10" "$work/cpu.r1" | awk '
    function median(list, n,    sorted, k, j, t) {
        for (k = 1; k <= n; k++) sorted[k] = list[k]
        for (k = 2; k <= n; k++) for (j = k; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    { n++; s += $1; a += $2; b += $3; r += $4; ra[n] = $2 / $1; rb[n] = $3 / $1; rr[n] = $4 / $1 }
    END {
        printf "start-up CPU (%d rounds): shipped help %.1f ms\n", n, s / n * 1000
        printf "  1 MB unique prose     %.1f ms: %.3f × the shipped (median of rounds %.3f), goal ≤ 1.15 ×\n", a / n * 1000, a / s, median(ra, n)
        printf "  10 MB unique prose    %.1f ms: %.3f × the shipped (median of rounds %.3f), goal ≤ 1.15 ×\n", b / n * 1000, b / s, median(rb, n)
        printf "  1 MB repeating text   %.1f ms: %.3f × the shipped (median of rounds %.3f)\n", r / n * 1000, r / s, median(rr, n)
    }'

if command -v valgrind >/dev/null; then
    instructions() { QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --exit-after-paint 2>&1 |
        awk '/Collected/ { print $NF }'; }
    shipped=$(instructions "$build/kordinel")
    u1=$(instructions "$work/u1/kordinel")
    u10=$(instructions "$work/u10/kordinel")
    r1=$(instructions "$work/r1/kordinel")
    awk -v s="$shipped" -v a="$u1" -v b="$u10" -v r="$r1" 'BEGIN {
        printf "start-up instructions: shipped help %.1f M; 1 MB unique %.1f M (%.3f ×), 10 MB unique %.1f M (%.3f ×), 1 MB repeating %.1f M (%.3f ×)\n",
               s / 1e6, a / 1e6, a / s, b / 1e6, b / s, r / 1e6, r / s }'
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

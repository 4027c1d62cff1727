#!/bin/bash
# What a long help text costs: the viewer's layout of a help made of the shipped help's shuffled
# paragraphs, 1 MB and 10 MB, and of generated mark-up, cold (a new width cache in every
# iteration) and warm, in ms per MB; then whole starts of the program to its first paint with the
# shipped help and with the 1 MB and 10 MB ones, as CPU time in rotating order (the machine's load
# falls on all three), and as instructions counted by callgrind (off screen), which no load changes.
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

QT_QPA_PLATFORM=offscreen "$build/bench/bench_controls" \
    --benchmark_filter='ViewerLayout(Help|Generated/1048576)/' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"|_median/, "", name); split(name, part, "/")
        mb = part[2] / 1048576; cache = part[3] == "cold:1" ? "cold" : "warm"
        per[part[1] " " mb " MB " cache] = $4 / mb }
        END { for (text in per) printf "layout %-32s %6.1f ms per MB\n", text, per[text] | "sort" }'

# The program beside the content, with the help replaced: it finds its Data/ beside itself.
for size in 1 10; do
    mkdir -p "$work/h$size/Data"
    cp "$build/kordinel" "$work/h$size/"
    cp "$build"/Data/* "$work/h$size/Data/"
    "$build/bench/bench_shuffled_help" "$source_dir/data/Data/help.txt" $((size << 20)) >"$work/h$size/Data/help.txt"
done

start_server || { echo "no X server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
TIMEFORMAT='%3U %3S'
cpu_once() { { time "$1" --exit-after-paint >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'; }
for i in $(seq "$rounds"); do
    case $((i % 3)) in
    0) order="shipped h1 h10" ;;
    1) order="h1 h10 shipped" ;;
    *) order="h10 shipped h1" ;;
    esac
    for who in $order; do
        case $who in
        shipped) cpu_once "$build/kordinel" >>"$work/cpu.shipped" ;;
        *) cpu_once "$work/$who/kordinel" >>"$work/cpu.$who" ;;
        esac
    done
done
paste "$work/cpu.shipped" "$work/cpu.h1" "$work/cpu.h10" | awk '
    { s += $1; a += $2; b += $3; n++ }
    END {
        printf "start-up CPU: shipped help %.1f ms, 1 MB help %.1f ms (%.3f ×, goal ≤ 1.3 ×), 10 MB help %.1f ms (%.1f ms per MB over the shipped) (%d rounds)\n",
               s / n * 1000, a / n * 1000, a / s, b / n * 1000, (b - s) / n * 100, n
    }'

if command -v valgrind >/dev/null; then
    instructions() { QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --exit-after-paint 2>&1 |
        awk '/Collected/ { print $NF }'; }
    shipped=$(instructions "$build/kordinel")
    h1=$(instructions "$work/h1/kordinel")
    awk -v s="$shipped" -v a="$h1" 'BEGIN {
        printf "start-up instructions: shipped help %.1f M, 1 MB help %.1f M: %.3f ×\n", s / 1e6, a / 1e6, a / s }'
fi

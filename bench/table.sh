#!/bin/bash
# The speed table in one run: every measure of the program's speed and memory with its reference,
# as a ratio where there is one. Google Benchmark figures are medians of three repetitions, CPU
# time, each measured in the same process as its reference; the whole-program runs alternate with
# their references. About five minutes on two cores.
# Usage: bench/table.sh [BUILD_DIR]     (a Release build with -DKORDINEL_BENCH=ON; default: build)
set -euo pipefail

build=$(realpath "${1:-build}")
here=$(dirname "$0")
source_dir=$(realpath "$here/..")
for file in kordinel-report bench/bench_key_response bench/bench_controls bench/bench_report \
    bench/bench_file_namer bench/bench_batch_memory bench/bench_shuffled_help; do
    [ -x "$build/$file" ] || { echo "missing $build/$file: build the Release tree with the benchmarks" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The report benchmarks read the content from the source tree.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" KORDINEL_SOURCE_DIR="$source_dir"

# The median CPU times of a benchmark's cases, one line of name, time and unit each, split by tabs.
medians() {
    "$build/bench/$1" --benchmark_filter="$2" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"|_median/, "", name); printf "%s\t%s\t%s\n", name, $4, $5 }'
}
# The time of the case whose name is the second argument, in the medians of the first.
timeOf() { awk -F'\t' -v name="$2" '$1 == name { print $2 }' "$1"; }

echo "== start-up (bench/startup.sh, under Xvfb)"
"$here/startup.sh" "$build" 2>/dev/null

echo "== key 'y' to the last repaint"
medians bench_key_response 'AnswerKey' >"$work/key"
awk -F'\t' '{ time[$1 ~ /^Kordinel/ ? "k" : "p"] = $2 }
    END { printf "kordinel %.0f µs, plain Qt labels and buttons %.0f µs: %.2f × (goal ≤ 1.5 ×)\n",
                 time["k"], time["p"], time["k"] / time["p"] }' "$work/key"

echo "== a long help text: layout cold and warm per MB, start-up against the shipped help (bench/help_size.sh)"
"$here/help_size.sh" "$build" 2>/dev/null

echo "== one report in process (score, draw, encode, write)"
medians bench_report 'BatchReportPerRespondent' >"$work/report"
awk -F'\t' '{ printf "%.2f ms CPU, %.0f reports/s per core (goal ≤ 1.0 ms)\n", $2 / 1000, 1e6 / $2 }' "$work/report"

echo "== naming the reports of 10,000 respondents"
medians bench_file_namer 'ReportFileNamer.*n:10000' >"$work/namer"
distinct=$(timeOf "$work/namer" "NameRespondents<ReportFileNamer>/one name:0/n:10000")
same=$(timeOf "$work/namer" "NameRespondents<ReportFileNamer>/one name:1/n:10000")
awk -v d="$distinct" -v s="$same" 'BEGIN {
    printf "one name %.1f ms, distinct names %.1f ms: %.2f × (goal ≤ 1.1 ×)\n", s, d, s / d }'

# A batch file of N respondents with random answers.
batchOf() { "$(dirname "$0")/random_batch.sh" "$1"; }
# Runs the tool on a batch; appends "wall CPU peak-KB" to the file named first.
batch() {
    local times=$1 csv=$2
    shift 2
    rm -rf "$work/out"
    /usr/bin/time -f "%e %U %S %M" -a -o "$times" "$build/kordinel-report" --date 15.12.2026 \
        --batch "$csv" --out-dir "$work/out" "$@" >/dev/null 2>&1
}

echo "== batch peak memory"
for n in 1000 10000; do
    batchOf "$n" >"$work/batch.csv"
    batch "$work/memory.$n" "$work/batch.csv"
done
awk '{ print $4 }' "$work/memory.1000" "$work/memory.10000" | paste -sd' ' |
    awk '{ printf "the tool: %.1f MB at 1,000 respondents, %.1f MB at 10,000\n", $1 / 1024, $2 / 1024 }'
reader() { "$build/bench/bench_batch_memory" "$1" | awk 'END { printf "%.1f MB", $(NF - 1) / 1024 }'; }
echo "reading and naming alone: $(reader 1000) at 1,000 respondents, $(reader 1000000) at 1,000,000"

echo "== a batch of 2,000 respondents on two jobs against one"
batchOf 2000 >"$work/batch.csv"
for i in 1 2 3; do
    if [ $((i % 2)) = 1 ]; then
        batch "$work/jobs.1" "$work/batch.csv" --jobs 1; batch "$work/jobs.2" "$work/batch.csv" --jobs 2
    else
        batch "$work/jobs.2" "$work/batch.csv" --jobs 2; batch "$work/jobs.1" "$work/batch.csv" --jobs 1
    fi
done
paste "$work/jobs.1" "$work/jobs.2" | awk '{ one += $1; two += $5; n++ }
    END { printf "wall %.2f s against %.2f s: %.2f × the throughput (goal ≥ 1.7 ×, %d pairs)\n",
                 two / n, one / n, one / two, n }'

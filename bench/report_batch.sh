#!/bin/sh
# Batch throughput of kordinel-report: 1,000 respondents (or as many as told) in one run, without
# and with --pdf, in alternating pairs of runs; prints the median CPU time (user + system) of each
# and their ratio, and the peak memory of the runs, which stays the same however many there are.
# Usage: bench/report_batch.sh [BUILD_DIR] [ROUNDS] [RESPONDENTS]
#   (a Release build; default: build, 5 rounds, 1000 respondents)
set -e
build=${1:-build}
rounds=${2:-5}
respondents=${3:-1000}
tool="$build/kordinel-report"
[ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/random_batch.sh" "$respondents" > "$work/batch.csv"

# CPU seconds of one batch run, appended to the file named by the first argument.
timed() {
  times=$1
  shift
  rm -rf "$work/out"
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$tool" --date 15.12.2026 --batch "$work/batch.csv" \
    --out-dir "$work/out" "$@"
  awk '{ print $1 + $2 }' "$work/time" >> "$times"
  awk '{ print $3 }' "$work/time" >> "$work/memory"
}

timed "$work/warmup" --pdf
i=0
while [ $i -lt "$rounds" ]; do
  timed "$work/plain"
  timed "$work/pdf" --pdf
  i=$((i + 1))
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
plain=$(median "$work/plain")
pdf=$(median "$work/pdf")
memory=$(median "$work/memory")
awk -v plain="$plain" -v pdf="$pdf" -v rounds="$rounds" -v n="$respondents" -v memory="$memory" 'BEGIN {
  printf "%d reports, median of %d CPU times: %.2f s (%.0f reports/s); with --pdf %.2f s (%.0f reports/s)\n",
         n, rounds, plain, n / plain, pdf, n / pdf;
  printf "peak memory, median of the runs: %.1f MB\n", memory / 1024;
  printf "with --pdf / without: %.2f\n", pdf / plain
}'

#!/bin/sh
# Batch throughput of kordinel-report: 1,000 respondents in one run, without and with --pdf, in
# alternating pairs of runs; prints the median CPU time (user + system) of each and their ratio.
# Usage: bench/report_batch.sh [BUILD_DIR] [ROUNDS]   (a Release build; default: build, 5 rounds)
set -e
build=${1:-build}
rounds=${2:-5}
tool="$build/kordinel-report"
[ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
  srand(1);
  for (r = 1; r <= 1000; ++r) {
    answers = "";
    for (k = 1; k <= 99; ++k) answers = answers (rand() < 0.5 ? "y" : "n");
    printf "Респондент %d;%s\n", r, answers;
  }
}' > "$work/batch.csv"

# CPU seconds of one batch run, appended to the file named by the first argument.
timed() {
  times=$1
  shift
  rm -rf "$work/out"
  /usr/bin/time -f "%U %S" -o "$work/time" "$tool" --date 15.12.2026 --batch "$work/batch.csv" \
    --out-dir "$work/out" "$@"
  awk '{ print $1 + $2 }' "$work/time" >> "$times"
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
awk -v plain="$plain" -v pdf="$pdf" -v rounds="$rounds" 'BEGIN {
  printf "1000 reports, median of %d CPU times: %.2f s (%.0f reports/s); with --pdf %.2f s (%.0f reports/s)\n",
         rounds, plain, 1000 / plain, pdf, 1000 / pdf;
  printf "with --pdf / without: %.2f\n", pdf / plain
}'

#!/bin/sh
# Batch throughput of kordinel-report: 1,000 respondents in one run, timed with hyperfine.
# Usage: bench/report_batch.sh [BUILD_DIR]   (a Release build; default: build)
set -e
build=${1:-build}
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
hyperfine --warmup 1 --runs 5 --export-json "$work/times.json" \
  --prepare "rm -rf '$work/out'" \
  "'$tool' --date 15.12.2026 --batch '$work/batch.csv' --out-dir '$work/out'"
mean=$(sed -n 's/.*"mean": *\([0-9.]*\).*/\1/p' "$work/times.json" | head -n 1)
awk -v mean="$mean" 'BEGIN { printf "1000 reports in %.2f s: %.0f reports per second\n", mean, 1000 / mean }'

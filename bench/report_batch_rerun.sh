#!/bin/sh
# A batch run again into the folder that holds its reports, against its first run into an empty
# folder: 2,000 respondents (or as many as told), three rounds (or as many as told) of a first run,
# a run again with --replace and a run again without it, one after the other. Prints the wall
# times of each round, the ratios of the runs again to the first, their median and their spread.
# Wall time, not CPU time: a flush of the disk for every replaced file costs waiting, not work.
# Usage: bench/report_batch_rerun.sh [BUILD_DIR] [ROUNDS] [RESPONDENTS]
#   (a Release build; default: build, 3 rounds, 2000 respondents)
set -e
build=${1:-build}
rounds=${2:-3}
respondents=${3:-2000}
tool="$build/kordinel-report"
[ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/random_batch.sh" "$respondents" > "$work/batch.csv"

# Wall seconds of one batch run into $work/out, with the options given.
timed() {
  /usr/bin/time -f "%e" -o "$work/time" "$tool" --date 15.12.2026 --batch "$work/batch.csv" \
    --out-dir "$work/out" "$@" >/dev/null
  cat "$work/time"
}

i=0
while [ $i -lt "$rounds" ]; do
  rm -rf "$work/out"
  sync
  first=$(timed)
  replaced=$(timed --replace)
  kept=$(timed)
  [ "$(ls "$work/out" | wc -l)" -eq $((3 * respondents + 1)) ] || { echo "a run again left other files" >&2; exit 1; }
  echo "$first $replaced $kept" >> "$work/rounds"
  i=$((i + 1))
done
awk -v n="$respondents" '
  { first[NR] = $1; replaced[NR] = $2 / $1; kept[NR] = $3 / $1;
    printf "round %d: first %.2f s, again with --replace %.2f s (%.2f x), again without %.2f s (%.2f x)\n",
           NR, $1, $2, $2 / $1, $3, $3 / $1 }
  function sorted(a, k,   i, j, t) { for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j)
      if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t } }
  END {
    sorted(replaced, NR); sorted(kept, NR);
    m = int((NR + 1) / 2);
    printf "%d reports; with --replace / first: median %.2f (spread %.2f to %.2f); without / first: median %.2f (spread %.2f to %.2f)\n",
           n, replaced[m], replaced[1], replaced[NR], kept[m], kept[1], kept[NR]
  }' "$work/rounds"

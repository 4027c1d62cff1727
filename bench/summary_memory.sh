#!/bin/bash
# Peak memory of kordinel-server sending the practitioner's summary.csv of N finished respondents
# (default 100,000): two builds of the server, a reference and a candidate, serve the same SQLite
# file in turn, alternating, RUNS times each (default 3). Each is started afresh, asked once for a
# page (its memory at rest), then once for summary.csv; its peak resident size (VmHWM) is read
# after each. Both must send the same bytes. Prints each run, then the median of each and the
# ratio of their growths.
# Usage: bench/summary_memory.sh FILL REFERENCE_SERVER CANDIDATE_SERVER DATA_DIR [N] [RUNS]
#   FILL: bench_summary_memory_fill (any build); the servers: Release builds of kordinel-server;
#   DATA_DIR: the content both serve (data/Data).
set -e
fill=$1
reference=$2
candidate=$3
data=$4
count=${5:-100000}
runs=${6:-3}
for program in "$fill" "$reference" "$candidate"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done
work=$(mktemp -d "${KORDINEL_BENCH_DIR:-/var/tmp}/summary_memory.XXXXXX")
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cookie=$("$fill" "$work/k.db" "$count" 2>/dev/null | tail -1)

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# One run of one build: "<rest KB> <peak KB> <bytes> <sha256>".
measure() {
  "$1" serve --db "$work/k.db" --listen 127.0.0.1:0 --data "$data" > "$work/out" 2> "$work/log" &
  server_pid=$!
  local url=
  for _ in $(seq 200); do
    url=$(sed -n 's/^kordinel-server: \(http:[^ ]*\)$/\1/p' "$work/out")
    [ -n "$url" ] && break
    sleep 0.05
  done
  [ -n "$url" ] || { echo "the server did not start" >&2; cat "$work/log" >&2; exit 1; }
  curl -sf -o /dev/null -H "Cookie: $cookie" "${url}admin/"
  local rest peak
  rest=$(peak_kb "$server_pid")
  curl -sf -o "$work/summary.csv" -H "Cookie: $cookie" "${url}admin/summary.csv"
  peak=$(peak_kb "$server_pid")
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=
  echo "$rest $peak $(stat -c %s "$work/summary.csv") $(sha256sum < "$work/summary.csv" | cut -c1-16)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "summary.csv of $count finished respondents; peak RSS in KB at rest and after the download"
: > "$work/reference"
: > "$work/candidate"
for run in $(seq "$runs"); do
  for which in reference candidate; do
    program=$reference
    [ "$which" = candidate ] && program=$candidate
    measure "$program" > "$work/run"
    read -r rest peak bytes sum < "$work/run"
    printf '%-9s run %d: rest %7d  peak %7d  growth %7d  (%d bytes, %s)\n' \
      "$which" "$run" "$rest" "$peak" $((peak - rest)) "$bytes" "$sum"
    echo "$rest $peak $bytes $sum" >> "$work/$which"
  done
done
[ "$(cut -d' ' -f3,4 "$work/reference" "$work/candidate" | sort -u | wc -l)" = 1 ] ||
  { echo "the two builds sent different files" >&2; exit 1; }
ref_growth=$(awk '{ print $2 - $1 }' "$work/reference" | median)
cand_growth=$(awk '{ print $2 - $1 }' "$work/candidate" | median)
awk -v r="$ref_growth" -v c="$cand_growth" \
  'BEGIN { printf "median growth: reference %d KB, candidate %d KB, ratio %.3f\n", r, c, c / r }'
printf 'median peak:   reference %d KB, candidate %d KB\n' "$(cut -d' ' -f2 "$work/reference" | median)" \
  "$(cut -d' ' -f2 "$work/candidate" | median)"

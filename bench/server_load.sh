#!/bin/bash
# Load on kordinel-server over loopback: CONNECTIONS respondents at once (default 500), each on a
# connection of its own answering its test as a browser does (the page, the step's POST, its
# redirect, the next page; a finished respondent's connection takes the next link), beside the
# same server sending its style sheet to as many connections, in alternating pairs in one run.
# Each round prints static pages/s and answers/s with the p50/p99 latency of each (an answer: its
# POST to the redirect, the commit included), their ratio, how many respondents have finished so
# far and the server's resident memory then, which must not grow with that number. The last lines
# give the median and the spread of the rounds.
# The database lies in $KORDINEL_BENCH_DIR (default /var/tmp): on a disk every answer waits for
# its fsync; on /dev/shm the same run shows the server without the disk.
# Usage: bench/server_load.sh [BUILD_DIR] [ROUNDS] [CONNECTIONS] [STATIC_SECONDS] [ANSWER_SECONDS] [LINKS]
#   (a Release build with bench_server_load; default: build, 3 rounds, 500, 5 s, 20 s, 3000 links)
set -e
build=${1:-build}
rounds=${2:-3}
connections=${3:-500}
static_seconds=${4:-5}
answer_seconds=${5:-20}
links=${6:-3000}
server="$build/kordinel-server"
client="$build/bench/bench_server_load"
for program in "$server" "$client"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done
work=$(mktemp -d -p "${KORDINEL_BENCH_DIR:-/var/tmp}")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

"$server" invite --db "$work/load.db" --count "$links" >"$work/links"
"$server" serve --db "$work/load.db" --listen 127.0.0.1:0 >"$work/said" 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q '^kordinel-server: http' "$work/said" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's|^kordinel-server: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/said")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }

echo "respondents at once: $connections; database in $(df --output=fstype "$work" | tail -1); $(nproc) cores shared with the client"
printf '%-5s %10s %8s %8s | %10s %8s %8s | %6s | %8s %7s\n' round static/s p50_ms p99_ms answers/s p50_ms p99_ms ratio \
  finished RSS_MB
"$client" "$port" static "$connections" 1 >/dev/null # warm up
finished_total=0
for round in $(seq "$rounds"); do
  read -r _ _ static_rate static_p50 static_p99 _ static_failures < <("$client" "$port" static "$connections" "$static_seconds")
  read -r _ _ answer_rate answer_p50 answer_p99 finished answer_failures < <("$client" "$port" answers "$connections" "$answer_seconds" "$work/links")
  [ "$static_failures" = 0 ] && [ "$answer_failures" = 0 ] ||
    { echo "round $round: $static_failures static and $answer_failures answer requests failed" >&2; exit 1; }
  finished_total=$((finished_total + finished))
  memory=$(rss)
  ratio=$(awk -v a="$answer_rate" -v s="$static_rate" 'BEGIN { printf "%.4f", a / s }')
  printf '%-5s %10s %8s %8s | %10s %8s %8s | %6s | %8s %7.1f\n' "$round" "$static_rate" "$static_p50" "$static_p99" \
    "$answer_rate" "$answer_p50" "$answer_p99" "$ratio" "$finished_total" "$(awk -v k="$memory" 'BEGIN { print k / 1024 }')"
  echo "$static_rate $answer_rate $answer_p50 $answer_p99 $ratio" >>"$work/rounds"
done
awk '{ for (i = 1; i <= 5; ++i) { v[i, NR] = $i } } END {
  split("static/s answers/s answer_p50_ms answer_p99_ms ratio", names, " ");
  for (i = 1; i <= 5; ++i) {
    n = 0; for (r = 1; r <= NR; ++r) { s[++n] = v[i, r] }
    for (a = 1; a <= n; ++a) for (b = a + 1; b <= n; ++b) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
    printf "%-14s median %10.4g   spread %.4g .. %.4g\n", names[i], s[int((n + 1) / 2)], s[1], s[n]
  } }' "$work/rounds"

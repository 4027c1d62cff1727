#!/bin/bash
# Load on kordinel-server over loopback: CONNECTIONS respondents in progress at once (default
# 500), each on a connection of its own answering its test as a browser does (the page, the step's
# POST, its redirect, the next page; a finished respondent's connection takes the next link).
# Every round has three phases in turn:
#   static   the same server sending its style sheet to as many connections, without pause, and
#            then (for as long) with the pauses of the paced phase: the references the answers
#            are compared with in the same run;
#   paced    the respondents read each question for a random time (exponential) whose mean makes
#            them offer RATE answers a second, as people do: the latency at that rate;
#   saturated  the respondents answer without pause: the most the server takes.
# Each round prints the rate and the p50/p99 latency of each phase (an answer: its POST to the
# redirect, the commit included), the ratio of saturated answers to static pages and of the paced
# answers' p99 to the paced static page's, how many
# respondents have finished so far and the servers' resident memory then, which must not grow with
# that number. The last lines give the median and the spread of the rounds.
# The database lies in $KORDINEL_BENCH_DIR (default /var/tmp): on a disk every answer waits for
# its flush; on /dev/shm the same run shows the server without the disk.
# Every respondent's connection comes from 127.0.0.1, as a class behind one address does; with
# --nginx they go through the README's nginx site (tests/server_flow/readme_nginx.py), as the
# respondents of an installed server do.
# Usage: bench/server_load.sh [--rate R] [--db DB] [--servers N] [--nginx]
#                             [BUILD_DIR] [ROUNDS] [CONNECTIONS] [STATIC_SECONDS] [ANSWER_SECONDS] [LINKS]
#   BUILD_DIR: a Release build with kordinel-server and bench_server_load; defaults: build, 3 rounds,
#   500, 5 s, 20 s, 3000 links.
#   --rate R     answers a second the paced respondents offer (default 2000; 0 leaves the phase out)
#   --db DB      the database, as `kordinel-server serve --db` takes it (a file or a URL; default a
#                fresh file); the links are invited into it
#   --servers N  server processes over that database (default 1); the respondents' connections go
#                to them in turn
#   --nginx      the respondents reach the (one) server through nginx, started by this script as
#                one process of its own, without workers
# $KORDINEL_BENCH_WRAP, if set, is put before each server's command line (a profiler: valgrind
# --tool=callgrind, heaptrack); the servers are stopped with SIGTERM, on which they end cleanly.
set -e
rate=${KORDINEL_BENCH_RATE:-2000}
db=${KORDINEL_BENCH_DB:-}
servers=${KORDINEL_BENCH_SERVERS:-1}
nginx=no
while [ $# -gt 0 ]; do
  case "$1" in
  --rate) rate=$2; shift 2 ;;
  --db) db=$2; shift 2 ;;
  --servers) servers=$2; shift 2 ;;
  --nginx) nginx=yes; shift ;;
  --) shift; break ;;
  -*) echo "unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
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
pids=()
served=() # the servers themselves, for their memory
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
# The server's own process among the descendants of PID (itself without a wrapper, or when the
# wrapper runs the program in its place), found after the server has started.
server_process() {
  local queue=("$1") p
  while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    [ "$(readlink -f "/proc/$p/exe")" = "$(readlink -f "$server")" ] && { echo "$p"; return; }
    # shellcheck disable=SC2207 # pids are words
    queue+=($(cat /proc/"$p"/task/*/children 2>/dev/null))
  done
  echo "$1"
}
[ -n "$db" ] || db="$work/load.db"

"$server" invite --db "$db" --count "$links" >"$work/links"
ports=""
for number in $(seq "$servers"); do
  # shellcheck disable=SC2086 # the wrapper is a command line
  ${KORDINEL_BENCH_WRAP:-} "$server" serve --db "$db" --listen 127.0.0.1:0 >"$work/said$number" 2>/dev/null &
  started=$!
  for _ in $(seq 600); do grep -q '^kordinel-server: http' "$work/said$number" 2>/dev/null && break; sleep 0.1; done
  # Stopped first, so that a wrapper sees it end and writes its report; then the wrapper.
  served+=("$(server_process "$started")")
  pids+=("${served[-1]}" "$started")
  port=$(sed -n 's|^kordinel-server: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/said$number")
  [ -n "$port" ] || { echo "server $number did not start" >&2; exit 1; }
  ports=${ports:+$ports,}$port
done
if [ "$nginx" = yes ]; then
  [ "$servers" = 1 ] || { echo "--nginx takes one server" >&2; exit 2; }
  proxy=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # shellcheck disable=SC2207 # a command line
  command=($(python3 "$(dirname "$0")/../tests/server_flow/readme_nginx.py" "$work" "$ports" "$proxy"))
  "${command[@]}" 2>"$work/nginx.err" &
  pids+=($!)
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$proxy") 2>/dev/null && break
    sleep 0.1
  done
  ports=$proxy
fi
rss() { for p in "${served[@]}"; do awk '/^VmRSS/ { print $2 }' "/proc/$p/status"; done | awk '{ s += $1 } END { print s }'; }
# The mean time a respondent reads a question, so that all of them offer the rate.
think_ms=$(awk -v n="$connections" -v r="$rate" 'BEGIN { if (r > 0) printf "%.3f", n * 1000 / r; else print 0 }')

echo "respondents at once: $connections; paced: $rate answers/s offered (mean reading time $think_ms ms);" \
  "database $(case "$db" in *://*) echo "$db" ;; *) echo "file on $(df --output=fstype "$(dirname "$db")" | tail -1)" ;; esac);" \
  "$servers server(s)$([ "$nginx" = yes ] && echo " behind nginx"); every client from 127.0.0.1;" \
  "$(nproc) cores shared with the client; load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-5s | %8s %6s %6s | %7s | %9s %6s %6s | %9s %6s %6s | %6s %6s | %8s %7s\n' round static/s p50 p99 \
  st_p99 paced/s p50 p99 saturated p50 p99 ratio p99_x finished RSS_MB
"$client" "$ports" static "$connections" 1 >/dev/null # warm up
finished_total=0
for round in $(seq "$rounds"); do
  read -r _ _ static_rate static_p50 static_p99 _ static_failures < <("$client" "$ports" static "$connections" "$static_seconds")
  paced_rate=0 paced_p50=0 paced_p99=0 paced_finished=0 paced_failures=0 static_paced_p99=0
  if [ "$think_ms" != 0 ]; then
    read -r _ _ _ _ static_paced_p99 _ static_paced_failures < <(
      "$client" "$ports" static "$connections" "$static_seconds" - "$think_ms")
    static_failures=$((static_failures + static_paced_failures))
    read -r _ _ paced_rate paced_p50 paced_p99 paced_finished paced_failures < <(
      "$client" "$ports" answers "$connections" "$answer_seconds" "$work/links" "$think_ms")
  fi
  read -r _ _ answer_rate answer_p50 answer_p99 finished answer_failures < <(
    "$client" "$ports" answers "$connections" "$answer_seconds" "$work/links")
  if [ "$static_failures" != 0 ] || [ "$paced_failures" != 0 ] || [ "$answer_failures" != 0 ]; then
    echo "round $round: $static_failures static, $paced_failures paced and $answer_failures answer requests failed" >&2
    exit 1
  fi
  finished_total=$((finished_total + paced_finished + finished))
  memory=$(rss)
  ratio=$(awk -v a="$answer_rate" -v s="$static_rate" 'BEGIN { printf "%.4f", a / s }')
  p99_ratio=$(awk -v a="$paced_p99" -v s="$static_paced_p99" 'BEGIN { printf "%.2f", (s > 0 ? a / s : 0) }')
  printf '%-5s | %8s %6.1f %6.1f | %7.1f | %9s %6.1f %6.1f | %9s %6.1f %6.1f | %6s %6s | %8s %7.1f\n' "$round" \
    "$static_rate" "$static_p50" "$static_p99" "$static_paced_p99" "$paced_rate" "$paced_p50" "$paced_p99" \
    "$answer_rate" "$answer_p50" "$answer_p99" "$ratio" "$p99_ratio" "$finished_total" \
    "$(awk -v k="$memory" 'BEGIN { print k / 1024 }')"
  echo "$static_rate $static_paced_p99 $paced_rate $paced_p50 $paced_p99 $answer_rate $answer_p99 $ratio $p99_ratio" \
    >>"$work/rounds"
done
awk '{ for (i = 1; i <= NF; ++i) { v[i, NR] = $i } } END {
  n = split("static/s static_paced_p99 paced/s paced_p50_ms paced_p99_ms saturated/s saturated_p99 ratio p99_ratio",
            names, " ");
  for (i = 1; i <= n; ++i) {
    for (r = 1; r <= NR; ++r) { s[r] = v[i, r] }
    for (a = 1; a <= NR; ++a) for (b = a + 1; b <= NR; ++b) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
    printf "%-14s median %10.4g   spread %.4g .. %.4g\n", names[i], s[int((NR + 1) / 2)], s[1], s[NR]
  } }' "$work/rounds"

#!/bin/bash
# The load benchmark on both databases in one run: one server over an SQLite file, and two servers
# over one PostgreSQL database (a cluster of the benchmark's own, flushing to the disk as a real one
# does; made and dropped here, as root), in alternating rounds so that both meet the same machine.
# Each round is one round of bench/server_load.sh on a fresh database; its lines are printed with
# the database's name in front.
# Usage: bench/server_load_databases.sh [BUILD_DIR] [ROUNDS] [CONNECTIONS] [STATIC_SECONDS] [ANSWER_SECONDS] [LINKS]
#   defaults: build, 3 rounds, 500, 5 s, 20 s, 3000 links
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-3}
shift 2 || true
cluster="$here/../tests/server_flow/pg_cluster.py"
folder=$(mktemp -d -u -p /tmp kordinel-bench-pg.XXXXXX)
name="kordinel_bench_$$"
trap 'python3 "$cluster" stop "$folder" "$name" >/dev/null' EXIT
KORDINEL_PG_FSYNC=on python3 "$cluster" start "$folder" "$name"
for round in $(seq 1 "$rounds"); do
  "$here/server_load.sh" "$build" 1 "$@" | sed "s/^/sqlite $round: /"
  database="load_$round"
  runuser -u postgres -- psql -q -h "$folder" -d postgres -c "CREATE DATABASE $database OWNER \"$(id -un)\""
  "$here/server_load.sh" --db "postgresql:///$database?host=$folder" --servers 2 "$build" 1 "$@" |
    sed "s/^/postgresql $round: /"
done

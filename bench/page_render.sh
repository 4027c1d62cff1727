#!/bin/sh
# Compares two builds of bench_page_render: runs them alternately, ROUNDS times, and prints for
# every page the CPU time of each (the least of five repetitions, the one least disturbed by the
# machine's other work) and the ratio AFTER / BEFORE, then each page's median ratio and its
# spread. The page sizes must agree, or the two builds did not render the same pages.
# On a shared machine the times wander; where valgrind is installed the instructions of one
# render of each page are counted as well (callgrind, the page's function alone), which do not.
# Usage: bench/page_render.sh BEFORE AFTER [ROUNDS]
set -eu
before=$1
after=$2
rounds=${3:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
round=1
while [ "$round" -le "$rounds" ]; do
    "$before" --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_format=json >"$out/before-$round.json" 2>/dev/null
    "$after" --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_format=json >"$out/after-$round.json" 2>/dev/null
    round=$((round + 1))
done
python3 - "$out" "$rounds" <<'PY'
import json, statistics, sys
folder, rounds = sys.argv[1], int(sys.argv[2])
def read(name):
    with open(f"{folder}/{name}.json") as f:
        least = {}
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration":
                continue
            name = b.get("run_name", b["name"])
            if name not in least or b["cpu_time"] < least[name]["cpu_time"]:
                least[name] = b
        return least
ratios = {}
for r in range(1, rounds + 1):
    before, after = read(f"before-{r}"), read(f"after-{r}")
    for name, b in before.items():
        a = after[name]
        if a["page_bytes"] != b["page_bytes"]:
            sys.exit(f"{name}: {b['page_bytes']} bytes before, {a['page_bytes']} after")
        ratio = a["cpu_time"] / b["cpu_time"]
        ratios.setdefault(name, []).append(ratio)
        print(f"round {r} {name:24} before {b['cpu_time']:9.2f} us  after {a['cpu_time']:9.2f} us  ratio {ratio:.3f}")
for name, values in ratios.items():
    print(f"{name:24} median ratio {statistics.median(values):.3f} ({min(values):.3f} .. {max(values):.3f})")
PY

command -v valgrind >/dev/null || exit 0
instructions() { # BINARY PAGE FUNCTION
    valgrind --tool=callgrind --toggle-collect="$3*" --callgrind-out-file="$out/count.cg" \
        "$1" --benchmark_filter="^$2\$" --benchmark_min_time=0.01 >/dev/null 2>&1
    sed -n 's/^summary: //p' "$out/count.cg"
}
for page in question:RespondentPages::question result:RespondentPages::result \
    practitionerRespondent:PractitionerPages::respondent list:PractitionerPages::list; do
    name=${page%%:*}
    function=${page#*:}
    echo "$name $(instructions "$before" "$name" "$function") $(instructions "$after" "$name" "$function")" |
        awk '{ printf "%-24s instructions before %8d after %8d ratio %.3f\n", $1, $2, $3, $3 / $2 }'
done

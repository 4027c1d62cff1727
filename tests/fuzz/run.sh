#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz/, runs each over its seed corpus, then
# fuzzes each for the given seconds (60 unless told), two at a time. Any finding fails the script;
# the input that caused it is kept in build-fuzz/fuzz/findings/ and its report is printed.
# Usage: tests/fuzz/run.sh [seconds] [target...]
set -e
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
build=build-fuzz
out=$build/fuzz
jobs=${FUZZ_JOBS:-2}

CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORDINEL_FUZZ=ON >/dev/null
cmake --build $build -j2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <$out/targets.txt

mkdir -p $out/findings $out/logs $out/xdg
chmod 700 $out/xdg
export XDG_RUNTIME_DIR=$PWD/$out/xdg QT_QPA_PLATFORM=offscreen
# A small quarantine: the Qt targets churn through memory, and page faults on fresh memory would
# otherwise take most of the time.
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

report() {
    echo "FAILED: fuzz target $1 ($2); its log ends:"
    tail -n 60 "$out/logs/$1.log"
    ls "$out/findings/$1-"* 2>/dev/null | sed 's/^/input: /'
}

# Every input of the corpus once, so that a fixed finding stays fixed.
regression() {
    "$out/fuzz_$1" -artifact_prefix="$out/findings/$1-" tests/fuzz/corpus/"$1"/* >"$out/logs/$1.log" 2>&1
}

fuzz() {
    local work=$out/work/$1 dict=()
    mkdir -p "$work"
    [ -f tests/fuzz/"$1".dict ] && dict=(-dict=tests/fuzz/"$1".dict)
    "$out/fuzz_$1" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$out/findings/$1-" "$work" tests/fuzz/corpus/"$1" >"$out/logs/$1.log" 2>&1
    echo "$1: $(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$1.log") runs in $seconds s," \
        "corpus $(ls "$work" | wc -l) inputs"
}

failed=0
for target in "${targets[@]}"; do
    [ -x "$out/fuzz_$target" ] || { echo "no fuzz target $target"; exit 2; }
    regression "$target" || { report "$target" "seed corpus"; failed=1; }
done
[ $failed = 0 ] || exit 1
[ "$seconds" -gt 0 ] || exit 0

for ((i = 0; i < ${#targets[@]}; i += jobs)); do
    pids=()
    for target in "${targets[@]:i:jobs}"; do
        fuzz "$target" &
        pids+=($!)
    done
    batch=("${targets[@]:i:jobs}")
    for k in "${!pids[@]}"; do
        wait "${pids[$k]}" || { report "${batch[$k]}" "fuzzing"; failed=1; }
    done
done
exit $failed

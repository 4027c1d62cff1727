#!/bin/bash
# --help and --version of both programs answer on a terminal without any display and end.
# Usage: command_line.sh KORDINEL KORDINEL_REPORT VERSION
set -euo pipefail
kordinel=$1
report=$2
version=$3
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Without a display, a program that tried to open its window would fail here.
bare() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }

for args in "--version" "devmode --version" "--version --help"; do
    # shellcheck disable=SC2086
    out=$(bare "$kordinel" $args 2>&1) || fail "kordinel $args ended with an error: $out"
    [ "$out" = "kordinel $version" ] || fail "kordinel $args printed: $out"
done
out=$(bare "$kordinel" --help 2>&1) || fail "kordinel --help ended with an error: $out"
grep -q '^Использование: kordinel \[devmode\]' <<<"$out" || fail "kordinel --help printed: $out"
grep -q -- '--version' <<<"$out" || fail "kordinel --help does not name --version"

# Each help fits a terminal of 80 columns.
for program in "$kordinel" "$report"; do
    width=$(bare "$program" --help | LC_ALL=C.UTF-8 wc -L)
    [ "$width" -le 80 ] || fail "$(basename "$program") --help is $width columns wide: $(bare "$program" --help |
        LC_ALL=C.UTF-8 grep -E '^.{81}')"
done

out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$report" --version 2>&1) || fail "kordinel-report --version ended with an error: $out"
[ "$out" = "kordinel-report $version" ] || fail "kordinel-report --version printed: $out"
# An answer that cannot be written (a full disk) is an error, not a success.
for args in --help --version; do
    out=$(bare "$kordinel" $args 2>&1 >/dev/full) && fail "kordinel $args succeeded on a full disk"
    grep -q '^kordinel: не удалось вывести' <<<"$out" || fail "kordinel $args on a full disk said: $out"
    out=$(bare "$report" $args 2>&1 >/dev/full) && fail "kordinel-report $args succeeded on a full disk"
    grep -q '^kordinel-report: не удалось вывести' <<<"$out" || fail "kordinel-report $args on a full disk said: $out"
done
exit $failed

#!/bin/bash
# kordinel-server(1), in English and in Russian, shows every command that kordinel-server --help
# lists, each with every option of its own --help in its synopsis line.
# Usage: server_manual.sh KORDINEL_SERVER PACKAGING_BUILD_DIR
set -euo pipefail
server=$1
build=$2
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

commands=$("$server" --help | sed -n 's/^  kordinel-server \([a-z]*\) .*/\1/p')
[ -n "$commands" ] || { echo "FAIL: kordinel-server --help lists no command" >&2; exit 1; }
for page in man/kordinel-server.1 man/ru/kordinel-server.1; do
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$build/$page" 2>/dev/null)
    for command in $commands; do
        synopsis=$(grep -E "^ *kordinel-server $command( |$)" <<<"$shown" || true)
        [ -n "$synopsis" ] || { fail "$page has no synopsis of $command"; continue; }
        for option in $("$server" "$command" --help | sed -n 's/^ \+\(-[a-zA-Z], \)\?\(--[a-z][a-z-]*\).*/\2/p'); do
            [ "$option" = --help ] && continue
            grep -q -- "$option\b" <<<"$synopsis" || fail "$page: the synopsis of $command lacks $option"
        done
    done
done
exit $failed

#!/bin/sh
# Checks the names in src/ against the rule in .clang-tidy, reading each source file as the build
# in the given folder (default build-test) compiles it. Prints only what breaks the rule.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-test}"
exec run-clang-tidy-14 -quiet -p "$build" -j "$(nproc)" "$root/src/"

#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-test/ and runs every test; any sanitizer report fails its test.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORDINEL_SANITIZE=ON >/dev/null
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure -j2 --timeout 900
